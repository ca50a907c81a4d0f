#pragma once
// A transaction that rolls back unless committed: begun when made, rolled back when it goes out of
// scope still open (an error path), committed only by Commit.
#include <string>

namespace db {

class Connection;

class Transaction
{
public:
    explicit Transaction(Connection& connection, const std::string& owner = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    bool Active() const { return active_; }

private:
    Connection& connection_;
    bool active_ = false;
};

} // namespace db
