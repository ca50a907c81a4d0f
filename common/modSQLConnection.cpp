#include "common/modSQLConnection.h"

#include "common/modEncriptSerial.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace modSQLConnection {

namespace {

constexpr long ReconnectTimeout = 10;
constexpr int ReconnectPasses = 4;

// The outside reporter's reconnection window; a missing or failing reporter stops nothing.
class ReconnectWindow
{
public:
    explicit ReconnectWindow(ui::Window* form)
    {
        if (form) {
            if (auto object = form->weak_from_this().lock())
                form_ = core::Variant(object);
            else
                form_ = core::Variant::Nothing();
        } else {
            form_ = core::Variant::Nothing();
        }
        try {
            reporter_ = core::Variant(com::CreateObject("ErrorReporting.General"));
        } catch (...) {
        }
    }
    void Call(const char* member)
    {
        if (!reporter_.IsObject()) return;
        try {
            com::CallByName(reporter_, member, com::vbMethod, form_);
        } catch (...) {
        }
    }

private:
    core::Variant reporter_;
    core::Variant form_;
};

// Opens asynchronously and lets the message loop run until the open has finished, so other
// windows stay live (a probe entered meanwhile answers "..."). Returns whether the connection is
// open; lastError gets what the attempt raised or left behind.
bool OpenAndWait(db::Connection& connection, std::string& lastError)
{
    lastError.clear();
    try {
        connection.Open({}, {}, {}, db::adAsyncConnect);
    } catch (const core::RuntimeError& e) {
        lastError = e.Description();
    } catch (...) {
    }
    ui::WaitWhile([&] { return connection.State() == db::adStateConnecting; });
    if (connection.State() == db::adStateOpen) return true;
    if (lastError.empty()) {
        try {
            auto errors = connection.Errors();
            if (!errors.empty()) lastError = errors.back().description;
        } catch (...) {
        }
    }
    return false;
}

void Prepare(ConnectionState& state, db::Connection& connection, const std::string& scrambled)
{
    try {
        connection.Close();
    } catch (...) {
    }
    try {
        connection.SetConnectionString(modEncriptSerial::DencriptSerial(scrambled, state.texts));
        connection.SetConnectionTimeout(ReconnectTimeout);
    } catch (...) {
    }
}

// Every error is ignored from here on: the answer is whether the connection came back.
std::string Reconnect(ConnectionState& state, ui::Window* form, db::Connection& connection)
{
    if (form) {
        try {
            form->Refresh();
            form->SetWindowState(ui::vbMinimized);
        } catch (...) {
        }
    }
    ReconnectWindow window(form);
    window.Call("SQLReconnectShow");

    long savedTimeout = 0;
    try {
        savedTimeout = connection.ConnectionTimeout();
    } catch (...) {
    }
    if (state.bSQLWatchTransaction) state.bSQLTransactionLost = true;

    const std::string& inUse = state.bSQLUseSecondary ? state.strSQLSecondaryConnString : state.strSQLMasterConnString;
    const std::string& other = state.bSQLUseSecondary ? state.strSQLMasterConnString : state.strSQLSecondaryConnString;
    std::string lastError;
    Prepare(state, connection, inUse);
    // The string is not set back between passes: after the first, only the other server is tried.
    for (int pass = 0; pass < ReconnectPasses; ++pass) {
        if (connection.State() == db::adStateOpen) break;
        if (OpenAndWait(connection, lastError)) break;
        Prepare(state, connection, other);
        if (OpenAndWait(connection, lastError)) break;
    }

    try {
        connection.SetConnectionTimeout(savedTimeout);
    } catch (...) {
    }
    window.Call("SQLReconnectShutdown");
    std::string result;
    if (connection.State() == db::adStateOpen) {
        window.Call("SQLReconnectShowOK");
    } else {
        window.Call("SQLReconnectShowBad");
        // A failed reconnection never answers "": the caller would go on without a connection.
        result = lastError.empty() ? ConnectionMissing : lastError;
    }
    if (form) {
        try {
            form->SetWindowState(ui::vbNormal);
            form->Refresh();
        } catch (...) {
        }
    }
    return result;
}

} // namespace

db::Connection& ConnectionState::SqlServer()
{
    if (scoped_) return *scoped_;
    if (!sqlServer_) sqlServer_ = std::make_shared<db::Connection>();
    return *sqlServer_;
}

void ConnectionState::Reset()
{
    if (sqlServer_) {
        try {
            sqlServer_->Close();
        } catch (...) {
        }
    }
    sqlServer_.reset();
    bSQLConnected = false;
    strCurrentUser.clear();
    strCurrentPassword.clear();
    strSQLSecurityInfo.clear();
    strSQLUser.clear();
    strSQLPassword.clear();
    strSQLInitialCatalog.clear();
    strSQLDataSource.clear();
    strSQLDataSourceSecondary.clear();
    bSQLUseSecondary = false;
    strSQLMasterConnString.clear();
    strSQLSecondaryConnString.clear();
    bSQLWatchTransaction = false;
    bSQLTransactionLost = false;
    namedRights.clear();
}

ConnectionScope::ConnectionScope(ConnectionState& state, db::Connection& connection)
    : state_(state), previous_(state.scoped_)
{
    state_.scoped_ = &connection;
}

ConnectionScope::~ConnectionScope() { state_.scoped_ = previous_; }

std::string ComposeVerified(std::vector<std::pair<std::string, std::string>> pairs)
{
    const auto named = [](const std::string& key) {
        return [key](const auto& pair) { return core::LCase(pair.first) == key; };
    };
    std::erase_if(pairs, named("encrypt"));
    pairs.insert(std::find_if(pairs.begin(), pairs.end(), named("initial catalog")), {"Encrypt", "yes"});
    return db::ConnectionString::Compose(pairs);
}

void OpenAsync(db::Connection& cn, const std::string& text)
{
    try {
        cn.Open(text, {}, {}, db::adAsyncConnect);
    } catch (...) {
    }
}

void CloseQuietly(db::Connection& cn)
{
    try {
        if (cn.State() != db::adStateClosed) cn.Close();
    } catch (...) {
    }
}

std::string SQLCheckConnection(ConnectionState& state, ui::Window* form, db::Connection*& connection,
                               bool skipInTransaction, bool reconnect)
{
    if (state.strSQLMasterConnString.empty()) return "";

    int savedPointer = ui::vbDefault;
    bool open = false;
    try {
        if (!connection) connection = &state.SqlServer();
        if (connection->State() == db::adStateConnecting) return StillConnecting;
        if (form) {
            savedPointer = form->MousePointer();
            form->SetMousePointer(ui::vbHourglass);
        }
        open = connection->State() == db::adStateOpen;
    } catch (const std::exception& e) {
        if (form) form->SetMousePointer(ui::vbDefault);
        const auto* runtime = dynamic_cast<const core::RuntimeError*>(&e);
        return runtime ? runtime->Description() : e.what();
    }

    bool alive = false;
    bool mayBeInTransaction = false;
    if (open) {
        try {
            db::Recordset rs = connection->Execute("SELECT @@TRANCOUNT as valor");
            alive = true;
            if (!rs.EOF()) {
                core::Variant valor = rs.Fields("valor").Value();
                mayBeInTransaction = !valor.IsNull() && core::CDbl(valor) > 0;
            }
        } catch (...) {
            mayBeInTransaction = true;
        }
    }

    std::string result;
    if (skipInTransaction && mayBeInTransaction) {
        result = "";
    } else if (alive) {
        result = "";
    } else if (!reconnect) {
        result = ConnectionMissing;
    } else {
        // A transaction that died with the connection can't be carried over: its writer must fail
        // and roll back rather than go on writing outside any transaction.
        long pending = 0;
        try {
            pending = connection->TransactionCount();
        } catch (...) {
        }
        result = pending > 0 ? std::string(ConnectionMissing) : Reconnect(state, form, *connection);
    }

    if (form) {
        try {
            form->SetMousePointer(savedPointer);
        } catch (...) {
        }
    }
    return result;
}

std::string SQLCheckConnection(ConnectionState& state, ui::Window* form)
{
    db::Connection* connection = nullptr;
    return SQLCheckConnection(state, form, connection, false, true);
}

void SetReconnectFlag(ConnectionState& state, bool watch)
{
    state.bSQLTransactionLost = false;
    state.bSQLWatchTransaction = watch;
}

} // namespace modSQLConnection
