#pragma once
// The rules of the policy number, the contract's verification, the mediation transfer and the
// policy commands that work on values: the messages the window shows, the statements it runs and
// the texts of its tooltips. The window reads its controls, asks these and shows the answers.
#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace policies::policy_window {

// ---- Policy number and rejection reason ----

// The refusal shown when a number is typed on a rejected proposal (the reason's text not empty,
// compared as it stands); none otherwise.
std::optional<std::string> NumberRefusal(const std::string& motivo);
// The refusal shown when a reason is typed on a numbered term (the number not blank once trimmed);
// it quotes the number as typed.
std::optional<std::string> ReasonRefusal(const std::string& motivo, const std::string& numero);
// Another contract's term with the number; insurerLiteral empty when no insurer is selected.
std::string DuplicateNumberQuery(long apoliceMainId, const std::string& numberLiteral,
                                 const std::string& insurerLiteral);
extern const char* const DuplicateNumberMessage;

// ---- Contract verification (stored on the contract's first term) ----

extern const char* const VerifyProposalMessage;
extern const char* const UnverifyProposalMessage;
extern const char* const UnverifyQuestion;
std::string VerificationQuery(long apoliceMainId);
std::string VerifyStatement(long apoliceMainId, const std::string& userLiteral);
std::string UnverifyStatement(long apoliceMainId);
// Shown when a verification (or its removal) wrote no row: the contract's first term is not there.
extern const char* const VerifyNothingWrittenMessage;
extern const char* const UnverifyNothingWrittenMessage;
// "Verificado por <user> (<dd-mm-yyyy Hh:Nn>)." — ending ").|" when read from the database.
std::string VerifiedToolTip(const std::string& by, const core::Variant& when, bool readFromDatabase);

// ---- Mediation transfer (every term of the contract) ----

std::string TransferFlagQuery(long apoliceMainId);
std::string TransferDatesQuery(long apoliceMainId);
std::string TransferStatement(long apoliceMainId, bool set);
// "Data Início: dd-mm-yyyy", "Data Fim: dd-mm-yyyy", both joined by ", ", or empty.
std::string TransferToolTip(const core::Variant& inicio, const core::Variant& fim);

// ---- Put a term back in force ----

extern const char* const NotCancelledOnlyMessage;
extern const char* const PutInForceQuestion;
extern const char* const LatestTermOnlyMessage;
std::string LatestTermQuery(long apoliceId);
std::string PutInForceStatement(long apoliceId);
// Shown when putting the term in force wrote no row.
extern const char* const PutInForceNothingWrittenMessage;

// ---- Delete a term ----

// A count that refuses the deletion when above 0, in the order they are checked.
struct DeleteCheck
{
    std::string query;
    const char* message;
};
std::vector<DeleteCheck> DeleteChecks(long apoliceId, long apoliceMainId);
std::string DeleteQuestion(const std::string& numero);
std::string TermCountQuery(long apoliceMainId);
// The deletions in their order; the contract's own rows only when the term is its only term.
std::vector<std::string> DeleteStatements(long apoliceId, long apoliceMainId, bool onlyTerm);

// ---- Shared messages ----

extern const char* const NoAlterRightMessage;
extern const char* const NoRemoveRightMessage;
extern const char* const NoViewRightMessage;
extern const char* const SecurityTitle;

} // namespace policies::policy_window
