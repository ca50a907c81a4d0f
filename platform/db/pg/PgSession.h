#pragma once
// A session on a PostgreSQL server (libpq): statements prepared once per text and kept, a savepoint
// around each statement inside a transaction so that a failed statement leaves the transaction
// open, the server's errors under the numbers the system tests for, and rows streamed from the
// server as the reader moves.
#include "platform/db/Backend.h"
#include "platform/db/Translator.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

struct pg_conn;
struct pg_result;

namespace db::pg {

// The backend of the provider name "PostgreSQL".
std::shared_ptr<Backend> MakeBackend();

// Data Source: "host", "host:port", "host,port", or a socket folder ("/run/postgresql:5432"),
// optionally after "tcp:" or "tls:" (the connection is encrypted and the server's certificate
// verified, as Encrypt=yes asks).
struct ServerAddress {
    std::string host;
    std::string port;
    bool tls = false;
};
ServerAddress ParseDataSource(const std::string& dataSource);
// Whether a Data Source names a network server ("tcp:" or "tls:" before it) rather than an
// embedded server's folder or name.
bool NamesNetworkServer(const std::string& dataSource);
// What the server shows as the session's application: the system, the login and the machine.
std::string ApplicationName(const std::string& login, const std::string& machine);
// An open connection to the server, with the session's options. Throws DbError as PgSession does.
pg_conn* ConnectServer(const ConnectionSettings& settings);

// The table an updatable listing reads: the statement's last columns, "__key0", "__key1", …, are
// that table's key, fetched to find each row again and hidden from the result's fields.
struct BaseTable {
    std::string name;
    bool temp = false;
};

class PgSession final : public Session, private SchemaProvider
{
public:
    // Throws DbError: 18456 for a refused login, 4060 for a missing catalog, the provider's failure
    // for an unreachable server.
    explicit PgSession(const ConnectionSettings& settings);
    ~PgSession() override;
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    std::unique_ptr<Cursor> OpenCursor(std::string_view text, RowSet& rows) override;
    bool ReadsOnly(std::string_view text) override;
    // A streaming cursor holds the connection until its last row.
    bool RunsBesideCursors() const override { return false; }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<RowSet>)>& onRows, bool forUpdate) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionCount() const override { return tranCount_; }
    void SetCommandTimeout(long seconds) override;
    void CatalogChanged() override;
    // Rows of updatable listings, found by the key their listing fetched: a changed row is matched
    // on its key and on the original values of the columns it changes, so a row another writer
    // changed meanwhile is not overwritten (UpdateRow gives false).
    RowKey InsertRow(const std::string& table, bool temp, const ColumnValues& values) override;
    bool UpdateRow(const std::string& table, bool temp, RowKey& key, const ColumnValues& values,
                   const std::vector<std::pair<std::string, RawValue>>& originals) override;
    bool DeleteRow(const std::string& table, bool temp, const RowKey& key) override;
    std::unique_ptr<RowSet> ReadRow(const std::string& table, bool temp, const std::vector<std::string>& columns,
                                    const RowKey& key) override;

    // One statement in the server's own SQL, its values as $1, $2, ...: what a translated step
    // runs. Rows, if any, go to onRows; returns the rows changed. base: an updatable listing's
    // table (its rows keep their keys, and the result its base table, when the statement fetched
    // the key).
    long RunSql(const std::string& sql, const std::vector<core::Variant>& parameters,
                const std::function<void(std::unique_ptr<RowSet>)>& onRows, const BaseTable* base = nullptr);
    // The same for a statement whose rows are read as they are fetched: rows gets the fields.
    std::unique_ptr<Cursor> OpenSqlCursor(const std::string& sql, const std::vector<core::Variant>& parameters,
                                          RowSet& rows, const BaseTable* base = nullptr);
    // The transaction verbs as a batch's text says them: BEGIN TRAN nests (the count goes up),
    // COMMIT TRAN commits when the count comes back to zero, ROLLBACK TRAN undoes everything or,
    // given a point SAVE TRAN made, back to that point.
    void TextBegin();
    void TextCommit();
    void TextRollback(const std::string& savepoint);
    void TextSave(const std::string& savepoint);

private:
    class StreamCursor;
    struct Bound;
    // The catalogue as the translator reads it: tables and views of the current schema, #temporary
    // tables of the session's own schema, the catalogue views of the tsql schema.
    std::shared_ptr<const TableInfo> FindTable(std::string_view name, bool temp) override;
    std::vector<int> CatalogKey(unsigned int tableOid, const TableInfo& info, const std::vector<int>& attnums);
    // A table's columns or a view changed: what was read of the catalogue goes.
    void SchemaChanged();
    // The transaction that changed the catalogue was rolled back.
    void CatalogRolledBack();
    tsql::Translation Translate(std::string_view text, bool forUpdate);
    // The values of a step: the text's literals as written, the caller's "?" values as given.
    std::vector<core::Variant> StepValues(const tsql::Step& step, const tsql::Translation& tr,
                                          const std::vector<core::Variant>& params) const;
    void RunSteps(const std::vector<tsql::Step>& steps, const tsql::Translation& tr, const std::vector<core::Variant>& params,
             const std::function<void(std::unique_ptr<RowSet>)>& onRows, long& affected);
    void RunStatement(const tsql::Step& step, const tsql::Translation& tr, const std::vector<core::Variant>& params,
                      const std::function<void(std::unique_ptr<RowSet>)>& onRows, long& affected);
    // ALTER COLUMN of a table that views read.
    void AlterColumn(const tsql::Step& step, const Bound& bound);
    // The views that read a table (as the session prints its name), and the views over those:
    // name and definition, readers after what they read.
    std::vector<std::pair<std::string, std::string>> ViewsOver(const std::string& table);
    // DROP TABLE of a table that views read; after CREATE TABLE, the views waiting for it come back.
    void DropTable(const tsql::Step& step, const Bound& bound, const std::string& table);
    void AttachViews();
    // Runs steps all or none: in a transaction of its own, or under a savepoint of the caller's.
    void AllOrNone(const std::string& savepoint, const std::function<void()>& steps);
    // The counters a statement reads (@@IDENTITY, @@ROWCOUNT, @@TRANCOUNT) as the server's settings.
    void ShareCounters(const std::string& sql);
    // The identities of an INSERT: the last one becomes @@IDENTITY; one given by the statement
    // moves the table's next identity past it.
    void TookIdentities(const tsql::Step& step, const std::string& column, const std::string& last,
                        const std::string& highest);
    // Field types and names the statement's text knows better than the server's result does.
    static void ApplyHints(const tsql::Step& step, std::vector<FieldMeta>& fields);
    long Run(const std::string& sql, const Bound& bound, const std::function<void(std::unique_ptr<RowSet>)>& onRows,
             const BaseTable* base);
    // base: as RunSql's; last/highest: the INSERT's returned identities instead of rows.
    long RunPrepared(const std::string& sql, const Bound& bound, const tsql::Step* step,
                     const std::function<void(std::unique_ptr<RowSet>)>& onRows, const BaseTable* base = nullptr,
                     std::string* last = nullptr, std::string* highest = nullptr);
    std::unique_ptr<Cursor> OpenPrepared(const std::string& sql, const Bound& bound, const tsql::Step* step,
                                         RowSet& rows, const BaseTable* base = nullptr);
    struct Prepared {
        std::string name;
        std::vector<FieldMeta> fields;
        std::list<std::string>::iterator lru;
    };
    Prepared& Prepare(const std::string& sql, const Bound& bound);
    // How many of the statement's last fields are base's hidden key (0: the rows stay read-only);
    // the key's columns are kept for the row operations.
    std::size_t HiddenKey(const std::vector<FieldMeta>& fields, const BaseTable* base);
    // The key a listing of the table fetched; throws 3251 when none did.
    const std::vector<std::string>& KeyOf(const std::string& table, bool temp);
    std::string IdentityOf(const std::string& table, bool temp);
    std::string KeyMatch(const std::vector<std::string>& key, const RowKey& row, Bound& bound);
    void Deallocate(const std::string& key);
    // Drops every prepared statement (a table changed its columns under them).
    void ForgetPrepared();
    void ApplyTimeouts();
    // Sends a statement whose outcome is known to be a command (savepoints, transaction verbs).
    void Command(const char* sql);
    // The statement's run inside its savepoint when a transaction is open; fn(carry) does the run,
    // with ExecCarryingPoint when carry (the statement of key is prepared already).
    template <class Fn>
    auto Guarded(Fn&& fn, const std::string& key);
    pg_result* ExecCarryingPoint(const Prepared& p, const Bound& bound);
    void RequireUsable();
    void RequireIdle() const;
    [[noreturn]] void Raise(pg_result* res);
    [[noreturn]] void RaiseLost();
    void Lost();
    std::vector<FieldMeta> Describe(pg_result* res);
    // hidden: the last columns are the rows' key (RowSet::keys).
    void ReadRows(pg_result* res, RowSet& rows, std::size_t hidden = 0);
    void LoadTableTypes(unsigned int tableOid);

    pg_conn* conn_ = nullptr;
    std::string user_;
    int tranCount_ = 0;
    bool lost_ = false;
    long commandTimeout_ = 30;
    long appliedTimeout_ = -1; // what the server has; -1 unknown
    std::string currentText_;
    StreamCursor* streaming_ = nullptr; // the cursor whose rows hold the connection
    // Prepared statements by text and parameter types, the least recently used dropped first.
    std::unordered_map<std::string, Prepared> prepared_;
    std::list<std::string> lru_;
    unsigned nextName_ = 0;
    std::set<std::string> savepoints_; // SAVE TRAN points of the open transaction
    // Declared T-SQL types of table columns (domains the server reports by their base type).
    std::map<std::pair<unsigned int, int>, SqlType> columnTypes_;
    std::set<unsigned int> tablesLoaded_;
    std::map<unsigned int, std::string> tableNames_;
    std::map<std::pair<unsigned int, int>, std::string> columnNames_;
    // Row operations' tables, by their name in SQL: the key columns listings fetched, the identity.
    std::map<std::string, std::vector<std::string>> keys_;
    std::map<std::string, std::string> identities_;
    // What the translator read of the catalogue, by "t:" or "m:" and the lower-cased name.
    std::unordered_map<std::string, std::shared_ptr<const TableInfo>> tables_;
    tsql::Translator translator_{this, 2048, tsql::Dialect::Postgres};
    bool catalogInTransaction_ = false; // a rollback takes back catalogue changes
    std::set<std::string> identityInsert_; // tables under SET IDENTITY_INSERT ... ON (lower case)
    std::optional<std::string> identity_;  // @@IDENTITY
    long long rowCount_ = 0;               // @@ROWCOUNT
};

} // namespace db::pg
