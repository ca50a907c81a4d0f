#pragma once
// A connection to a catalog of a database server, opened from a connection string. It closes itself
// when destroyed (an open transaction is rolled back).
#include "platform/core/Variant.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {

class Recordset;
struct ConnectionState;

class Connection
{
public:
    Connection();
    explicit Connection(const std::string& connectionString);
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& ConnectionString() const;
    // Raises 3705 while open.
    void SetConnectionString(const std::string& connectionString);
    // Seconds; 0 waits without limit.
    long ConnectionTimeout() const;
    void SetConnectionTimeout(long seconds);
    long CommandTimeout() const;
    void SetCommandTimeout(long seconds);

    // With adAsyncConnect the call returns at once: State() is adStateConnecting until the open has
    // finished, then adStateOpen, or adStateClosed with the failure in Errors(). Without it a failure
    // raises DbError: an unreachable server, "Login failed for user '...'.", a missing catalog.
    void Open(const std::string& connectionString = {}, const std::string& userId = {},
              const std::string& password = {}, long options = adConnectUnspecified);
    void Close();
    // adStateClosed, adStateOpen or adStateConnecting; safe to poll while an open runs.
    long State() const;
    // Provider errors of the last open or statement (what an asynchronous open left behind).
    std::vector<ErrorInfo> Errors() const;

    // Runs a statement or batch; the result is the rows of the last statement that returned rows
    // (a closed recordset when none did).
    Recordset Execute(const std::string& commandText, long* recordsAffected = nullptr, long options = adCmdText);
    // Runs a batch and hands over the rows of each statement that returns rows, in order.
    void ExecuteEach(const std::string& commandText, const std::function<void(Recordset&)>& each,
                     long* recordsAffected = nullptr);

    // One transaction at a time: a second BeginTrans raises errTransactionActive, so a writer never
    // takes over its caller's transaction. owner names who began it.
    long BeginTrans(const std::string& owner = {});
    void CommitTrans();
    void RollbackTrans();
    // The server's transaction count (what "SELECT @@TRANCOUNT" reports) and who began it.
    long TransactionCount() const;
    std::string TransactionOwner() const;

    std::string DefaultDatabase() const;

    // What a check of the catalog's version read, as one text: when the session has noted none yet,
    // or another, another session may have changed the catalog (an upgrade), and what this one keeps
    // of its tables is read again at their next use.
    void NoteCatalogVersion(const std::string& version);

    // For the data layer's own classes.
    const std::shared_ptr<ConnectionState>& State_() const { return state_; }

private:
    std::shared_ptr<ConnectionState> state_;
};

} // namespace db
