#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

namespace db {

Transaction::Transaction(Connection& connection, const std::string& owner)
    : Transaction(connection, Begin, owner)
{
}

Transaction::Transaction(Connection& connection, Mode mode, const std::string& owner) : connection_(connection)
{
    owned_ = !(mode == JoinOrBegin && connection_.TransactionCount() > 0);
    if (owned_) connection_.BeginTrans(owner);
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_ || !owned_) return;
    try {
        if (connection_.State() == adStateOpen && connection_.TransactionCount() > 0) connection_.RollbackTrans();
    } catch (...) {
        // Nothing may escape a destructor; the session rolls back when it closes anyway.
    }
}

void Transaction::Commit()
{
    if (!active_) RaiseDb(errNoTransaction);
    active_ = false;
    if (owned_) connection_.CommitTrans();
}

void Transaction::Rollback()
{
    if (!active_) RaiseDb(errNoTransaction);
    active_ = false;
    // The server may have ended it already (a deadlock's victim, a lost connection): nothing is left
    // to undo, and the writer's error path must not fail on that.
    if (owned_ && connection_.State() == adStateOpen && connection_.TransactionCount() > 0) connection_.RollbackTrans();
}

} // namespace db
