#include "db/testing/HoldingSession.h"

#include "platform/db/Constants.h"

#include <iostream>

namespace dbschema {

std::vector<std::string>& HoldingSession::HoldAfter()
{
    static std::vector<std::string> texts;
    return texts;
}

std::string& HoldingSession::HoldFrom()
{
    static std::string text;
    return text;
}

int& HoldingSession::HoldAt()
{
    static int at = -1;
    return at;
}

bool& HoldingSession::LoseCommitReply()
{
    static bool lose = false;
    return lose;
}

namespace {

// Statements counted since the one HoldFrom() names; negative before it. The count ends at the
// first commit after it.
int counted = -1;
bool committed = false;

void Hold()
{
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

// Counts one statement; true when it is the one to stop at.
bool CountedHold(std::string_view text, bool commit)
{
    const std::string& from = HoldingSession::HoldFrom();
    if (from.empty() || HoldingSession::HoldAt() < 0 || committed) return false;
    if (counted < 0) {
        if (commit || text.find(from) == std::string_view::npos) return false;
        counted = 0;
    } else {
        ++counted;
    }
    committed = commit;
    return counted == HoldingSession::HoldAt();
}

} // namespace

void HoldingSession::RaiseIfLost() const
{
    if (lost_) throw db::DbError(db::errProviderFailure, "A ligação ao servidor de dados foi interrompida.");
}

void HoldingSession::BeginTrans()
{
    RaiseIfLost();
    ForwardingSession::BeginTrans();
}

void HoldingSession::RollbackTrans()
{
    RaiseIfLost();
    ForwardingSession::RollbackTrans();
}

void HoldingSession::CommitTrans()
{
    RaiseIfLost();
    // The first commit since the count began: the unit the test stops or loses the answer of.
    const bool counting = !HoldFrom().empty() && HoldAt() >= 0 && counted >= 0 && !committed;
    if (CountedHold({}, true)) Hold();
    ForwardingSession::CommitTrans();
    if (counting && LoseCommitReply()) {
        lost_ = true;
        RaiseIfLost();
    }
}

long HoldingSession::Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                             const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate)
{
    RaiseIfLost();
    const long n = ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    if (CountedHold(text, false)) Hold();
    auto& holdAfter = HoldAfter();
    bool named = !holdAfter.empty() && text.rfind("SELECT", 0) == 0;
    for (const std::string& part : holdAfter)
        named = named && text.find(part) != std::string_view::npos;
    if (named) {
        holdAfter.clear();
        Hold();
    }
    return n;
}

} // namespace dbschema
