#pragma once
// The rules of saving a policy term that work on values: the field checks before a save, the state
// a term takes when it is saved, the matching form of a policy number, the entries of a rights
// text and what to do with the contract's commission agents when the sales person changes.
#include "platform/core/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace policies::policy_window {

// ---- Field checks ----

// What the checks read of the header.
struct TermFields
{
    bool formaPagamento = false; // FXForma_Pagamento_id has a selection
    bool localPagamento = false;
    core::Variant dataInicio; // as GetControlDate gives it: 01-01-1900 when empty
    core::Variant dataTermo;
    bool duracao = false;
    bool duracaoFirstEntry = false; // the first entry of FXDuracao_id is the one selected
    bool seguradora = false;
    bool ramo = false;
};

// Where the focus goes after a failed check.
enum class CheckFocus { None, FXForma_Pagamento_id, FXLocal_Pagamento_id, FXData_Inicio, FXData_Termo, FXDuracao_id };

struct TermCheck
{
    int number = 0;      // 0: every check passed
    std::string message; // empty for the short-period question (it was its own message)
    CheckFocus focus = CheckFocus::None;
};

// The question asked for a term of the first duration shorter than 360 days.
std::string ShortPeriodQuestion();

// Runs the checks in order and stops at the first that fails. askShortPeriod is called only when
// the question applies; False (No) fails check 7.
TermCheck CheckTermFields(const TermFields& fields, const std::function<bool()>& askShortPeriod);

// True when the date stands for no date (01-01-1900, also a value that is no date at all).
bool IsEmptyDate(const core::Variant& date);

// ---- State of a saved term ----

struct TermStateOnSave
{
    // Columns written to the term's row; nothing when both are empty.
    std::optional<long> tipoId;
    std::optional<long> nvigor;
    bool notInForce = false; // NotInForce afterwards
    std::string caption;     // Descrit2
    std::optional<std::string> mnAnularCaption, btAnularCaption;
    std::optional<bool> anularEnabled;  // mnAnular and btAnular
    std::optional<bool> renovarEnabled; // mnRenovar and btRenovar
    bool unlockNumber = false;          // FXapolice_no.Locked = False
};

// The state rules: a term with a number keeps its kind when new, continued, cancelled or suspended
// and becomes a new policy otherwise; a term without one is a proposal, rejected when a reason is
// given. storedTipo is Null (or Empty) when the row has none.
TermStateOnSave SettleTermState(const core::Variant& storedTipo, const std::string& apoliceNo,
                                const std::string& motivoReprovacao, bool notInForce);

// ---- Rights texts ----

// One entry of a rights text: a user or group code and its four right digits.
struct RightsEntry
{
    std::string code;
    std::string digits;
};

// The entries of a rights text. Every code begins with "$", so an entry runs to the next "$";
// a text that does not begin with "$" is read in entries of nine characters.
std::vector<RightsEntry> ParseRights(const std::string& text);
std::string JoinRights(const std::vector<RightsEntry>& entries);
// True when an entry has that code (letters without regard to case).
bool HasRightsEntry(const std::string& text, const std::string& code);
// The code's entry put in front; the text unchanged when the code has one already.
std::string GrantRightsEntry(const std::string& text, const std::string& code, const std::string& digits);
// The code's entry put at the end; the text unchanged when the code has one already.
std::string AppendRightsEntry(const std::string& text, const std::string& code, const std::string& digits);
// The text without the first entry of the code; the others unchanged and in their order.
std::string WithdrawRightsEntry(const std::string& text, const std::string& code);

// ---- Commission agents ----

enum class AgentStep {
    Nothing,
    InsertAutomatic,  // no agent yet: the sales person's configuration becomes the agent
    AskRemoved,       // one agent, the previous sales person, and the sales person was cleared
    AskNotRegistered, // one agent, a new sales person without a configuration
    AskReplace,       // one agent, a new sales person with a configuration
    NoticeSeveral,    // several agents and a new sales person
};

// agentCount: rows of the contract's agents; onlyAgent: the agent's id when there is one;
// previous: the stored sales person (-1 none); selected: the sales person chosen (none when empty);
// hasConfig: the chosen sales person has a configuration of kind 1.
AgentStep ChooseAgentStep(long agentCount, long onlyAgent, long previous, std::optional<long> selected, bool hasConfig);

std::string AgentRemovedQuestion(const std::string& agent);
std::string AgentNotRegisteredQuestion(const std::string& agent);
std::string AgentReplaceQuestion(const std::string& agent, const std::string& newAgent);

} // namespace policies::policy_window
