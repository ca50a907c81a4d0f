#pragma once
// Who ends a transaction. The writer that begins one owns it: it commits it, and an error path
// (the object going out of scope still open) rolls it back. A writer called while its caller's
// transaction is open joins it instead: its Commit and Rollback leave that transaction alone, so
// an error inside fails the writer and the owner decides what to roll back. Writers use this
// type; nothing else calls BeginTrans, CommitTrans or RollbackTrans.
#include <string>

namespace db {

class Connection;

class Transaction
{
public:
    enum Mode {
        Begin,       // begins here; raises errTransactionActive when one is open already
        JoinOrBegin, // joins the open transaction of the caller, or begins here when there is none
    };

    explicit Transaction(Connection& connection, const std::string& owner = {});
    Transaction(Connection& connection, Mode mode, const std::string& owner = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // Undoes what the transaction wrote; nothing when the server ended it already.
    void Rollback();
    bool Active() const { return active_; }
    // True when the transaction was begun here (and is this object's to end).
    bool Owned() const { return owned_; }

private:
    Connection& connection_;
    bool active_ = false;
    bool owned_ = false;
};

} // namespace db
