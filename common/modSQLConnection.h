#pragma once
// The connection state of a component and the probe that every window and class runs before any
// database work.
//
// Each component (policies, search) owns one ConnectionState; the host's SQLConnect or Login fills
// it, the probe reopens its connection when it has been lost, and all other code only reads it.
#include "common/modErrors.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}
namespace ui {
class Window;
}

namespace modSQLConnection {

struct ConnectionState
{
    explicit ConnectionState(modErrors::ErrorSource texts) : texts(texts) {}

    // The component's texts for error reports (restoring the scrambled strings may report).
    const modErrors::ErrorSource texts;

    bool bSQLConnected = false;
    std::string strCurrentUser;
    std::string strCurrentPassword; // scrambled
    std::string strSQLSecurityInfo;
    std::string strSQLUser;
    std::string strSQLPassword; // scrambled
    std::string strSQLInitialCatalog;
    std::string strSQLDataSource;
    std::string strSQLDataSourceSecondary;
    bool bSQLUseSecondary = false;
    // Complete service connection strings, scrambled; the master one is empty while the component
    // is not connected.
    std::string strSQLMasterConnString;
    std::string strSQLSecondaryConnString;
    // A caller's batch of writes is running, and the probe reconnected during it.
    bool bSQLWatchTransaction = false;
    bool bSQLTransactionLost = false;
    // The named rights read for each user, filled on a user's first check: each component keeps
    // its own.
    std::map<std::string, std::vector<std::string>> namedRights;

    // The shared service connection (Data.SqlServer), created on first use.
    db::Connection& SqlServer();

    // Back to the state of a component that was never connected (the connection is closed).
    void Reset();

private:
    friend class ConnectionScope;
    std::shared_ptr<db::Connection> sqlServer_;
    // While a ConnectionScope lives, what SqlServer() answers instead of the shared connection.
    db::Connection* scoped_ = nullptr;
};

// For its lifetime, SqlServer() of the state answers another connection of the component, so that
// every statement of a unit of work that must not mix with the windows' (the receipt import), its
// own and those of the routines it calls, runs there. The previous answer comes back on every exit.
class ConnectionScope
{
public:
    ConnectionScope(ConnectionState& state, db::Connection& connection);
    ~ConnectionScope();
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

private:
    ConnectionState& state_;
    db::Connection* previous_;
};

// What the probe answers while the shared connection is still being opened.
inline constexpr const char* StillConnecting = "...";
// The answer for a lost connection that is not (or may not be) reopened.
inline constexpr const char* ConnectionMissing = "A ligação ao servidor SQL não está presente.";

// "" when the connection is usable (or the component was never connected), "..." while it is being
// opened, otherwise a failure text. A lost connection is reopened from the scrambled strings, first
// on the server in use, then on the other one, while the outside reporter's reconnection window
// keeps the user informed; meanwhile the message loop runs, and a probe entered then answers "...".
// A lost connection that held a transaction is never reopened: the writer that owns it must fail.
//
// form: the calling window (its pointer shows the hourglass; it is minimized while reconnecting);
// nullptr from a class. connection: the connection to probe; nullptr takes the shared one and
// stores it there. skipInTransaction: "" at once when a transaction may be open. reconnect: false
// reports a lost connection without reopening it.
std::string SQLCheckConnection(ConnectionState& state, ui::Window* form, db::Connection*& connection,
                               bool skipInTransaction = false, bool reconnect = true);
// The shared connection, as every caller probes it.
std::string SQLCheckConnection(ConnectionState& state, ui::Window* form = nullptr);

// A component's connection string to a server its settings or a configuration row name: the pairs
// given, with Encrypt=yes before the catalog, so that the session is encrypted and the server's
// certificate verified whatever form the stored name gives the server (tcp: or tls:), and the
// password never goes to a server that was not verified. A local server's folder has nothing to
// encrypt: the embedded engine opens it as before.
std::string ComposeVerified(std::vector<std::pair<std::string, std::string>> pairs);

// Starts opening a connection asynchronously; an open that fails at once leaves the connection
// closed and raises nothing.
void OpenAsync(db::Connection& connection, const std::string& text);
// Closes the connection unless it is closed; never raises.
void CloseQuietly(db::Connection& connection);

// Starts (true) or ends (false) watching a batch of writes: bSQLTransactionLost is cleared.
void SetReconnectFlag(ConnectionState& state, bool watch);

} // namespace modSQLConnection
