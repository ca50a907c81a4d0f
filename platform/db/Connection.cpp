#include "platform/db/Connection.h"

#include "platform/db/ConnectionState.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/HotPath.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetState.h"

#include <algorithm>
#include <unistd.h>

namespace db {

LUMENO_HOT Session& ConnectionState::Require()
{
    const int s = state.load(std::memory_order_acquire);
    if (s == adStateConnecting) RaiseDb(adErrStillConnecting);
    if (s != adStateOpen || !session) RaiseDb(adErrInvalidConnection);
    if (worker.joinable()) worker.join();
    return *session;
}

namespace {
void SettleStreams(ConnectionState& st)
{
    // Oldest first; each leaves the list as it finishes.
    while (!st.streams.empty()) st.streams.front()->FetchAllQuietly();
}
} // namespace

LUMENO_HOT Session& ConnectionState::Before(std::string_view text)
{
    Session& session = Require();
    if (!streams.empty() && (!session.RunsBesideCursors() || !session.ReadsOnly(text))) SettleStreams(*this);
    return session;
}

Session& ConnectionState::BeforeWrite()
{
    Session& session = Require();
    SettleStreams(*this);
    return session;
}

void ConnectionState::JoinWorker()
{
    if (worker.joinable()) worker.join();
}

void ConnectionState::Close()
{
    JoinWorker();
    // Recordsets still reading keep their rows, as when every row was read at their opening.
    if (session && state.load() == adStateOpen) SettleStreams(*this);
    for (RecordsetState* r : std::vector<RecordsetState*>(streams)) r->Finish();
    std::unique_ptr<Session> s;
    {
        std::lock_guard<std::mutex> lock(mutex);
        s = std::move(session);
        owner.clear();
        catalogVersion.reset();
        state.store(adStateClosed, std::memory_order_release);
    }
    // Destroying the session rolls back an open transaction.
}

namespace {
std::string Lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[noreturn]] void BadFormat()
{
    throw DbError(-2147217805, "Format of the initialization string is not valid: expected name=value pairs separated by semicolons.");
}

// A number the connection string may give under key; fallback when it gives none.
long Number(const ConnectionString& cs, const char* key, long fallback)
{
    if (!cs.Has(key)) return fallback;
    try {
        return std::stol(cs.Get(key));
    } catch (...) {
        BadFormat();
    }
}

ConnectionSettings Settings(const ConnectionState& st, const std::string& userId, const std::string& password)
{
    const ConnectionString cs = ConnectionString::Parse(st.connectionString);
    ConnectionSettings s;
    s.provider = cs.Get("provider");
    s.dataSource = cs.Get("data source");
    s.initialCatalog = cs.Get("initial catalog");
    s.userId = userId.empty() ? cs.Get("user id") : userId;
    s.password = password.empty() ? cs.Get("password") : password;
    s.connectTimeout = Number(cs, "connect timeout", st.connectTimeout);
    s.commandTimeout = st.commandTimeout;
    s.pageCacheKiB = std::max(Number(cs, "page cache kb", 0), 0L);
    const std::string encrypt = Lower(cs.Get("encrypt"));
    if (encrypt == "yes" || encrypt == "true" || encrypt == "mandatory" || encrypt == "strict")
        s.encrypt = true;
    else if (!encrypt.empty() && encrypt != "no" && encrypt != "false" && encrypt != "optional")
        BadFormat();
    s.workstation = cs.Get("workstation id");
    if (s.workstation.empty()) {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) == 0) s.workstation = name;
    }
    if (!cs.Get("integrated security").empty())
        throw DbError(errLoginFailed, "Login failed. The login is from an untrusted domain and cannot be used with "
                                      "Windows authentication.",
                      18452);
    return s;
}

ErrorInfo InfoOf(const DbError& e) { return {e.Number(), e.Description(), e.NativeError(), e.Source()}; }
} // namespace

Connection::Connection() : state_(std::make_shared<ConnectionState>()) {}

Connection::Connection(const std::string& connectionString) : Connection()
{
    state_->connectionString = connectionString;
}

Connection::~Connection()
{
    if (state_) state_->Close();
}

Connection::Connection(Connection&& o) noexcept : state_(std::move(o.state_)) {}

Connection& Connection::operator=(Connection&& o) noexcept
{
    if (this != &o) {
        if (state_) state_->Close();
        state_ = std::move(o.state_);
    }
    return *this;
}

const std::string& Connection::ConnectionString() const { return state_->connectionString; }

void Connection::SetConnectionString(const std::string& connectionString)
{
    if (State() != adStateClosed) RaiseDb(adErrObjectOpen);
    state_->connectionString = connectionString;
}

long Connection::ConnectionTimeout() const { return state_->connectTimeout; }
void Connection::SetConnectionTimeout(long seconds)
{
    if (State() != adStateClosed) RaiseDb(adErrObjectOpen);
    state_->connectTimeout = seconds;
}
long Connection::CommandTimeout() const { return state_->commandTimeout; }
void Connection::SetCommandTimeout(long seconds)
{
    state_->commandTimeout = seconds;
    if (State() == adStateOpen) state_->Require().SetCommandTimeout(seconds);
}

void Connection::Open(const std::string& connectionString, const std::string& userId, const std::string& password,
                      long options)
{
    ConnectionState& st = *state_;
    if (st.state.load() != adStateClosed) RaiseDb(adErrObjectOpen);
    st.JoinWorker();
    if (!connectionString.empty()) st.connectionString = connectionString;
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        st.errors.clear();
    }
    const ConnectionSettings settings = Settings(st, userId, password);
    std::shared_ptr<Backend> backend = FindBackend(settings.provider);
    if (!backend) throw DbError(adErrProviderNotFound, "Provider cannot be found. It may not be properly installed.");
    st.catalog = settings.initialCatalog.empty() ? "master" : settings.initialCatalog;
    if (options == adAsyncConnect) {
        st.state.store(adStateConnecting, std::memory_order_release);
        std::shared_ptr<ConnectionState> keep = state_;
        st.worker = std::thread([keep, backend, settings] {
            try {
                auto session = backend->Open(settings);
                std::lock_guard<std::mutex> lock(keep->mutex);
                keep->session = std::move(session);
                keep->state.store(adStateOpen, std::memory_order_release);
            } catch (const DbError& e) {
                std::lock_guard<std::mutex> lock(keep->mutex);
                keep->errors.push_back(InfoOf(e));
                keep->state.store(adStateClosed, std::memory_order_release);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(keep->mutex);
                keep->errors.push_back({errProviderFailure, e.what(), 0, "Lumeno Database"});
                keep->state.store(adStateClosed, std::memory_order_release);
            }
        });
        return;
    }
    try {
        auto session = backend->Open(settings);
        std::lock_guard<std::mutex> lock(st.mutex);
        st.session = std::move(session);
        st.state.store(adStateOpen, std::memory_order_release);
    } catch (const DbError& e) {
        std::lock_guard<std::mutex> lock(st.mutex);
        st.errors.push_back(InfoOf(e));
        throw;
    }
}

void Connection::Close()
{
    if (State() == adStateClosed && !state_->worker.joinable()) RaiseDb(adErrObjectClosed);
    state_->Close();
}

long Connection::State() const { return state_ ? state_->state.load(std::memory_order_acquire) : adStateClosed; }

std::vector<ErrorInfo> Connection::Errors() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->errors;
}

LUMENO_HOT Recordset Connection::Execute(const std::string& commandText, long* recordsAffected, long options)
{
    Session& s = state_->Before(commandText);
    std::unique_ptr<RowSet> last;
    long n;
    try {
        n = s.Execute(commandText, {}, [&](std::unique_ptr<RowSet> rows) { last = std::move(rows); }, false);
    } catch (const DbError& e) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->errors.assign(1, InfoOf(e));
        throw;
    }
    if (recordsAffected) *recordsAffected = n;
    if (!last || (options & adExecuteNoRecords)) return Recordset();
    return Recordset::FromRows(state_, std::move(last), commandText);
}

void Connection::ExecuteEach(const std::string& commandText, const std::function<void(Recordset&)>& each,
                             long* recordsAffected)
{
    Session& s = state_->Before(commandText);
    const long n = s.Execute(
        commandText, {},
        [&](std::unique_ptr<RowSet> rows) {
            Recordset rs = Recordset::FromRows(state_, std::move(rows), commandText);
            each(rs);
        },
        false);
    if (recordsAffected) *recordsAffected = n;
}

long Connection::BeginTrans(const std::string& owner)
{
    Session& session = state_->BeforeWrite();
    session.NameTransaction(owner);
    session.BeginTrans();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->owner = owner;
    return 1;
}

void Connection::CommitTrans()
{
    state_->BeforeWrite().CommitTrans();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->owner.clear();
}

void Connection::RollbackTrans()
{
    state_->BeforeWrite().RollbackTrans();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->owner.clear();
}

long Connection::TransactionCount() const
{
    if (State() != adStateOpen) return 0;
    return state_->Require().TransactionCount();
}

std::string Connection::TransactionOwner() const
{
    if (TransactionCount() == 0) return {};
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->owner;
}

std::string Connection::DefaultDatabase() const { return State() == adStateOpen ? state_->catalog : std::string(); }

void Connection::NoteCatalogVersion(const std::string& version)
{
    state_->Require();
    if (state_->catalogVersion == version) return;
    // Rows still pending are read first: the session forgets nothing while they hold it. A
    // session's first note forgets too: what it read before the note may be older than it.
    Session& session = state_->BeforeWrite();
    state_->catalogVersion = version;
    session.CatalogChanged();
}

} // namespace db
