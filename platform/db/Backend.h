#pragma once
// The seam between the data layer and a database engine: a backend, registered by provider name,
// opens sessions; a session runs the system's T-SQL and the row operations of updatable recordsets.
// The embedded engine is the backend of the system's provider names.
#include "platform/core/Variant.h"
#include "platform/db/RowSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

struct ConnectionSettings {
    std::string provider;
    std::string dataSource;
    std::string initialCatalog;
    std::string userId;
    std::string password;
    long connectTimeout = 15;
    long commandTimeout = 30;
    // Encrypt=yes: the server's certificate must verify and name the host.
    bool encrypt = false;
    // The machine the session is opened from (Workstation ID, else the host name): the server
    // shows it beside the login, so that who holds a lock can be told.
    std::string workstation;
    // Page Cache KB: the embedded engine's page cache for this session, in KiB (0: its own size).
    // A connection that reads one pass over a table needs little of it.
    long pageCacheKiB = 0;
};

using ColumnValues = std::vector<std::pair<std::string, core::Variant>>;

// The rows of one statement, fetched as the reader moves. Destroying it finishes the statement.
class Cursor
{
public:
    virtual ~Cursor() = default;
    // Appends up to maxRows rows to rows; false once the statement has given its last row (it is
    // then finished).
    virtual bool Fetch(RowSet& rows, std::size_t maxRows) = 0;
};

class Session
{
public:
    virtual ~Session() = default;

    // Opens a statement that returns rows for reading as they are fetched: rows gets the fields,
    // no rows yet. nullptr when the text cannot stream (a batch, a write): the caller runs Execute.
    virtual std::unique_ptr<Cursor> OpenCursor(std::string_view /*text*/, RowSet& /*rows*/) { return nullptr; }
    // Whether the text only reads. A backend that cannot tell answers false.
    virtual bool ReadsOnly(std::string_view /*text*/) { return false; }
    // Whether another statement can run while a cursor's rows are still pending.
    virtual bool RunsBesideCursors() const { return false; }

    // Runs a batch. Each statement that returns rows hands them to onRows, in order. Returns the
    // number of rows the statements changed. forUpdate: a single-table SELECT keeps its row ids.
    virtual long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                         const std::function<void(std::unique_ptr<RowSet>)>& onRows, bool forUpdate) = 0;

    // Who begins the transaction that the next BeginTrans opens (Connection::BeginTrans's owner),
    // told just before it: a session that watches writes can name the unit it sees.
    virtual void NameTransaction(const std::string& /*owner*/) {}
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    virtual int TransactionCount() const = 0;
    virtual void SetCommandTimeout(long seconds) = 0;
    // Another session may have changed the catalog's tables (its version rows read otherwise than
    // before): what this session keeps of them is read again at their next use. A backend that sees
    // such changes by itself needs nothing here.
    virtual void CatalogChanged() {}
    // Called from the statement's own thread each time one of this session's statements begins to
    // wait for a lock another session holds, while the engine's wait goes on as before. A backend
    // that cannot see its waits from inside calls nothing.
    virtual void OnLockWait(std::function<void()> /*waiting*/) {}

    // Row operations of updatable recordsets, on rows found by their key (a table without a primary
    // or unique key gives no updatable results). InsertRow returns the new row's key. Update and
    // Delete return false when the row is gone or, for Update, when one of the given original values
    // no longer matches; an Update that changes a key column leaves the row's new key in key.
    virtual RowKey InsertRow(const std::string& table, bool temp, const ColumnValues& values) = 0;
    virtual bool UpdateRow(const std::string& table, bool temp, RowKey& key, const ColumnValues& values,
                           const std::vector<std::pair<std::string, RawValue>>& originals) = 0;
    virtual bool DeleteRow(const std::string& table, bool temp, const RowKey& key) = 0;
    virtual std::unique_ptr<RowSet> ReadRow(const std::string& table, bool temp, const std::vector<std::string>& columns,
                                            const RowKey& key) = 0;
};

class Backend
{
public:
    virtual ~Backend() = default;
    // Throws DbError: an unreachable server, a failed login, a missing catalog.
    virtual std::unique_ptr<Session> Open(const ConnectionSettings& settings) = 0;
};

// The server of a Data Source as a connection that asks for encryption (Encrypt=yes) reaches it, for
// the texts that name it: a network server given with "tcp:" is reached as "tls:" names it; any other
// as given (a local server's folder has nothing to encrypt).
std::string EncryptedDataSource(const std::string& dataSource);

// Provider names compare without regard to case; "SQLOLEDB" also serves "SQLOLEDB.1".
void RegisterBackend(const std::string& provider, std::shared_ptr<Backend> backend);
std::shared_ptr<Backend> FindBackend(const std::string& provider);

} // namespace db
