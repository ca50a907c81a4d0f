#pragma once
// A session of the embedded engine on one catalog file: T-SQL in, rows out.
#include "platform/db/Backend.h"
#include "platform/db/Translator.h"
#include "platform/db/sqlite/Functions.h"
#include "platform/db/tsql/Values.h"

#include <atomic>
#include <chrono>
#include <list>
#include <set>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

class SqliteSession final : public Session, public SchemaProvider
{
public:
    SqliteSession(const std::string& path, const std::string& serverFolder, const ConnectionSettings& settings);
    ~SqliteSession() override;

    std::unique_ptr<Cursor> OpenCursor(std::string_view text, RowSet& rows) override;
    bool ReadsOnly(std::string_view text) override;
    bool RunsBesideCursors() const override { return true; }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<RowSet>)>& onRows, bool forUpdate) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionCount() const override { return state_.tranCount; }
    void SetCommandTimeout(long seconds) override;
    void CatalogChanged() override;
    void OnLockWait(std::function<void()> waiting) override;
    RowKey InsertRow(const std::string& table, bool temp, const ColumnValues& values) override;
    bool UpdateRow(const std::string& table, bool temp, RowKey& key, const ColumnValues& values,
                   const std::vector<std::pair<std::string, RawValue>>& originals) override;
    bool DeleteRow(const std::string& table, bool temp, const RowKey& key) override;
    std::unique_ptr<RowSet> ReadRow(const std::string& table, bool temp, const std::vector<std::string>& columns,
                                    const RowKey& key) override;

    std::shared_ptr<const TableInfo> FindTable(std::string_view name, bool temp) override;

private:
    struct Stmt;
    sqlite3_stmt* Prepare(const std::string& sql);
    sqlite3_stmt* Prepare(const tsql::Step& step);
    void Release(sqlite3_stmt* st);
    void Run(const std::vector<tsql::Step>& steps, const tsql::Translation& tr,
             const std::vector<core::Variant>& params, const std::function<void(std::unique_ptr<RowSet>)>& onRows,
             long& affected);
    void Bind(sqlite3_stmt* st, const std::vector<tsql::ParamRef>& refs, const tsql::Translation& tr,
              const std::vector<core::Variant>& params);
    int StepChecked(sqlite3_stmt* st);
    std::unique_ptr<RowSet> Materialize(sqlite3_stmt* st, const tsql::Step* step);
    class StreamCursor;
    // Statements of finished cursors, kept by their SQL so that opening the same text again does
    // not parse it again; a cursor takes one out for itself, so two cursors never share one.
    // The fields of its result come with it, described once.
    struct Idle {
        std::string sql;
        sqlite3_stmt* st = nullptr;
        FieldList fields; // shared with the results read through it
        bool described = false;
        // The values the statement is bound to while a cursor reads it, and the caller's text for
        // its errors (room kept for the next one).
        std::vector<tsql::Literal> literals;
        std::string text;
    };
    // Kept by pointer: taking one out of the middle moves pointers, not statements.
    std::unique_ptr<Idle> TakeIdle(const std::string& sql);
    void GiveBack(std::unique_ptr<Idle> idle);
    void DropIdle();
    // Whether a listing's criterion keeps so many rows that walking the listed order with the
    // criterion as a test reaches the first rows sooner than reading its rows and sorting them.
    bool WideCriterion(const tsql::Step& step, const tsql::Translation& tr);
    // The fields of a statement's result; the index of its row-id column, -1 for none.
    int Describe(sqlite3_stmt* st, const tsql::Step* step, RowSet& rows);
    // The columns that find one row of a table: primary is its primary key's (place, column) pairs.
    std::vector<int> KeyOf(const TableInfo& info, const std::string& schema, std::vector<std::pair<int, int>> primary);
    // Appends up to maxRows rows; false once the statement is done.
    bool FetchRows(sqlite3_stmt* st, RowSet& rows, int rowIdCol, std::size_t maxRows);
    void SelectInto(const tsql::Step& step, const tsql::Translation& tr, const std::vector<core::Variant>& params);
    void ExecPlain(const std::string& sql);
    // A one-statement text run again and again (the transaction verbs, a savepoint by its name):
    // prepared once and kept, instead of parsed at every run.
    void ExecKept(const std::string& sql);
    int StepKept(const std::string& sql, bool raise);
    void DropKept();
    // ALTER COLUMN: the column's definition rewritten in place and its values converted, all or nothing.
    void AlterColumn(const tsql::Step& step);
    [[noreturn]] void Raise(int rc);
    void SchemaChanged();
    void CatalogRolledBack();
    // The text translated; a column or table the session's description lacks is looked for once more
    // in the catalog before the refusal stands.
    tsql::Translation Translate(std::string_view text, const tsql::TranslateOptions& options);
    void FlushStatements();
    void CheckOtherWriters();
    // The statement's text, kept for the errors it may raise.
    void KeepText(std::string_view text);
    int SchemaVersion();
    void StartClock();
    // A statement's run: the session checked alive and the timeout clock started, stopped again
    // when the returned guard goes.
    struct ClockStop {
        bool& running;
        ~ClockStop() { running = false; }
    };
    [[nodiscard]] ClockStop StartStatement();
    void BindVariant(sqlite3_stmt* st, int index, const core::Variant& v, const SqlType* target);
    // Money and decimal columns of catalogs written by earlier builds (floating point) become whole
    // numbers of their scale.
    void ConvertFloatingExactColumns();
    void TextBegin();
    void TextCommit();
    void TextRollback(const std::string& savepoint);
    void TextSave(const std::string& savepoint);
    void BindExact(sqlite3_stmt* st, int index, tsql::Exact v, const SqlType& type);
    bool IdentityInsertOn(const std::string& table) const;
    // An identity whose seed is below 1: the engine numbers the first rows of an empty table from 1,
    // so they are moved to the seed. IdentityShift gives how far (0: nothing to move).
    std::int64_t IdentityShift(const std::string& table, bool temp);
    void ShiftNewIdentities(const std::string& table, bool temp, std::int64_t shift);
    static int Progress(void* self);
    // The engine's wait for another connection's lock, up to ms; told to onLockWait_ when it is set.
    void SetBusyWait(int ms);
    static int Busy(void* self, int count);
    void RequireAlive();

    sqlite3* db_ = nullptr;
    SessionState state_;
    tsql::Translator translator_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::unordered_map<std::string, sqlite3_stmt*> kept_; // see ExecKept
    std::vector<std::unique_ptr<Idle>> idle_; // most recently given back last
    std::vector<StreamCursor*> cursors_; // open cursors, let go when the session ends
    std::set<std::string> savepoints_; // SAVE TRAN points of the open transaction
    std::string topSavepoint_;          // the latest of them, the one a ROLLBACK TO left in place
    unsigned generation_ = 1; // changes whenever prepared statements are dropped
    std::unordered_map<std::string, std::shared_ptr<const TableInfo>> tables_;
    std::set<std::string> identityInsert_;
    std::unordered_map<std::string, bool> identityBelowOne_; // by table: its sequence is still below 0
    std::string identityKey_;
    long commandTimeout_ = 30;
    int busyMs_ = 0;
    std::function<void()> onLockWait_;
    std::chrono::nanoseconds deadline_{}; // on the coarse monotonic clock; zero until the first progress call
    bool clockRunning_ = false;
    bool timedOut_ = false;
    // Opened as it lies on disk because a full disk left no room for its WAL index: reads only.
    bool readOnlyForSpace_ = false;
    unsigned dataVersion_ = 0;
    int schemaVersion_ = 0;
    std::string currentText_;
    // The last date text found in the stored form and within its type's range.
    std::string canonical_;
    SqlBase canonicalBase_ = SqlBase::Unknown;
    const std::atomic<unsigned>* serverGeneration_ = nullptr;
    unsigned generationAtOpen_ = 0;
    bool dropped_ = false;
    // A running batch still reads the values of its translation: the cache is cleared after it.
    // The open transaction changed the catalog: rolling it back leaves what was read of it stale.
    bool catalogInTransaction_ = false;
    // A column changed its type: statements prepared before describe it as it was until they are
    // prepared again, which the next statement's start does.
    bool flushStatements_ = false;
};

} // namespace db::sqlite
