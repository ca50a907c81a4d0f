#pragma once
// The commission agents of a contract on values: the header and row texts of the agents list, the
// preselected configuration type, the statements of the configuration match, and the one write of
// an agent's terms. Values reach the statements as the SQL literals the windows read from their
// controls ("null" for an empty box or list).
#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

namespace policies::agents {

// The agents query before its WHERE clause.
extern const char* const AgentsQuery;

// "Apólice Nº " with the number, and the holder in parentheses only beside a number.
std::string HeaderText(const core::Variant& apoliceNo, const core::Variant& cliente);

// One row of the agents query as the list shows it.
struct AgentRow
{
    core::Variant nome, base, comissao, reducaoBase, reducaoComissao, franquia, maximo, minimo;
};
// The row text and the seven sub-items, in column order.
std::vector<std::string> RowTexts(const AgentRow& row);

// The position (from 0) of the type preselected for a new agent of a contract that has n agents,
// among types whose highest number is highest.
int TypePosition(long n, long highest);

// A typed rate kept to the column's four decimals, rounded as the database rounds what it stores
// (half away from zero), so that what is compared is what is stored. Text in the locale's form, as
// a raw value is kept; an empty text stays empty.
std::string RoundRate(const std::string& raw);

// The literals of the terms shown in the agent window.
struct Terms
{
    std::string agent = "null", tipo = "null", base = "null", reducaoBase = "null";
    std::string comissao = "null", reducaoComissao = "null";
    std::string franquia = "null", maximo = "null", minimo = "null";
};

// The agent's configuration of one type.
std::string ConfigurationQuery(const std::string& agent, const std::string& tipo);
// The agent's configuration whose values are the terms (the type is not compared). A null reduction
// base or rate compares with " is null ", as the three limits do.
std::string MatchQuery(const Terms& terms);

// Why a save stops, in the order the checks run.
enum class Refusal {
    None,
    ContractRight,    // the right to change the contract
    NoAgent,          // "Tem de selecionar um dos comissionistas."
    ZeroRate,         // "Não pode definir a comissão com o valor zero (0)."
    OtherTerms,       // no configuration type shown and no "#0019"
    CreateRight,      // a new row without "#0040"
    ChangeRight,      // an existing row without "#0041"
    DuplicateAgent,   // the agent is on the contract already (found inside the write)
    ChangedMeanwhile, // the row was changed or removed by another user since the window read it
};
struct SaveFacts
{
    bool contractRight = false;
    bool agentSelected = false;
    std::string rawRate;       // the commission box's raw value
    bool typeSelected = false; // after the match that opens the save
    bool mayUseOtherTerms = false;
    bool isNew = false;
    bool mayCreate = false;
    bool mayChange = false;
};
// The first refusal of the checks made before anything is written.
Refusal CheckSave(const SaveFacts& facts);
// The message of a refusal ("" for None).
std::string RefusalMessage(Refusal refusal);
// Whether the refusal is a system-modal security message titled "Sistema de Segurança".
bool IsSecurityRefusal(Refusal refusal);

std::string InsertStatement(long apoliceMainId, const Terms& terms);
std::string UpdateStatement(long comissaoId, const Terms& terms);
// Another row of the contract for the agent (the row being changed excluded).
std::string DuplicateQuery(const std::string& agent, long apoliceMainId, long comissaoId);

// A stored row's terms as one text (the columns the write writes), to tell whether it changed.
std::string StoredTerms(db::Recordset& rs);
// The row's terms now; nothing when it is gone.
std::optional<std::string> StoredTerms(db::Connection& cn, long comissaoId);

// Writes the terms as one transaction (joined when the caller holds one) under the contract's lock:
// an existing row must still hold the terms loaded (StoredTerms as the window read them), then a
// duplicate agent is refused, then it inserts (comissaoId 0 takes the new id) or updates.
// ChangedMeanwhile, DuplicateAgent or None.
Refusal SaveTerms(db::Connection& cn, long apoliceMainId, long& comissaoId, const Terms& terms,
                  const std::optional<std::string>& loaded);

// Removes one agent of the contract under the contract's lock, when its row still shows what the
// list shows (RowTexts); a row already gone is left so.
enum class Removal { Removed, Gone, ChangedMeanwhile };
Removal RemoveAgent(db::Connection& cn, long apoliceMainId, long comissaoId, const std::vector<std::string>& shown);

} // namespace policies::agents
