#include "platform/db/sqlite/SqliteSession.h"

#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/db/CellView.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/HotPath.h"
#include "platform/db/Server.h"
#include "platform/db/tsql/Typing.h"
#include "platform/db/tsql/Values.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <ctime>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <sys/mman.h>
#include <mutex>

namespace db::sqlite {

using namespace db::tsql;

namespace {
const char* const NoSpaceText = "Não há espaço em disco para gravar na base de dados.";

// The text with its value markers ?1, ?2 … ?n written as plain ?, when they stand in that order,
// each once: the engine looks a numbered marker up among all those before it while it compiles,
// which makes a long IN list cost the square of its length; a plain ? takes the next number.
// Any other text is left as it is.
std::string PlainMarkers(const std::string& sql)
{
    std::string out;
    std::size_t copied = 0, next = 1;
    const std::size_t n = sql.size();
    for (std::size_t i = 0; i < n;) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = sql.find(close, i + 1);
            if (end == std::string::npos) return sql;
            i = end + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            i = std::min(sql.find('\n', i), n);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            if (end == std::string::npos) return sql;
            i = end + 2;
        } else if (c == '?') {
            std::size_t j = i + 1, number = 0;
            for (; j < n && sql[j] >= '0' && sql[j] <= '9' && number <= n; ++j) number = number * 10 + std::size_t(sql[j] - '0');
            if (number != next) return sql;
            ++next;
            out.append(sql, copied, i + 1 - copied);
            copied = i = j;
        } else {
            ++i;
        }
    }
    if (next == 1) return sql;
    out.append(sql, copied, std::string::npos);
    return out;
}

// A statement kept for reuse, its markers plain where they can be.
int PrepareKept(sqlite3* db, const std::string& sql, sqlite3_stmt** st)
{
    const std::string text = PlainMarkers(sql);
    return sqlite3_prepare_v3(db, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, st, nullptr);
}

// The engine's page-sized allocations (its page caches) come from huge pages where the system
// offers them, taken as they are needed: a connection filling its 16 MiB cache then faults in a
// page every 2 MiB instead of one every 4 KiB, which costs more than reading the pages. Everything
// else goes to the engine's own allocator. Set before the engine starts, when the library loads.
class PageMemory
{
public:
    static PageMemory& The();
    PageMemory()
    {
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &base_) != SQLITE_OK) return;
        // Address space only: a page of it is memory once a cache first writes there.
        void* p = ::mmap(nullptr, kSpan + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        if (p == MAP_FAILED) return;
        const auto at = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~std::uintptr_t(kHuge - 1);
        begin_ = reinterpret_cast<char*>(at);
        next_ = begin_;
        end_ = begin_ + kSpan;
        ::madvise(begin_, kSpan, MADV_HUGEPAGE);
        static const sqlite3_mem_methods methods{&Malloc, &Free, &Realloc, &Size, &Roundup, &Init, &Shutdown, nullptr};
        // Set before the engine can call in: its calls find the memory without a guarded static.
        current_ = this;
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) begin_ = next_ = end_ = nullptr;
    }

private:
    static constexpr std::size_t kSpan = std::size_t(1) << 30;
    static constexpr std::size_t kHuge = std::size_t(2) << 20;
    // A 4 KiB page with the cache's header and the pager's extra bytes.
    static constexpr int kSlot = 4096 + 512;
    static bool PageSized(int n) { return n > 4096 && n <= kSlot; }
    bool Ours(const void* p) const { return p >= begin_ && p < end_; }

    void* Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_) {
            void* p = free_;
            free_ = *static_cast<void**>(p);
            return p;
        }
        if (end_ - next_ < kSlot) return nullptr;
        void* p = next_;
        next_ += kSlot;
        return p;
    }
    void Give(void* p)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        *static_cast<void**>(p) = free_;
        free_ = p;
    }

    static void* Malloc(int n)
    {
        PageMemory& m = *current_;
        if (PageSized(n))
            if (void* p = m.Take()) return p;
        return m.base_.xMalloc(n);
    }
    static void Free(void* p)
    {
        PageMemory& m = *current_;
        if (m.Ours(p))
            m.Give(p);
        else
            m.base_.xFree(p);
    }
    static void* Realloc(void* p, int n)
    {
        PageMemory& m = *current_;
        if (!m.Ours(p)) return m.base_.xRealloc(p, n);
        if (n <= kSlot) return p;
        void* q = m.base_.xMalloc(n);
        if (!q) return nullptr;
        std::memcpy(q, p, kSlot);
        m.Give(p);
        return q;
    }
    static int Size(void* p)
    {
        PageMemory& m = *current_;
        return m.Ours(p) ? kSlot : m.base_.xSize(p);
    }
    static int Roundup(int n) { return PageSized(n) ? kSlot : current_->base_.xRoundup(n); }
    static int Init(void*) { return current_->base_.xInit(current_->base_.pAppData); }
    static void Shutdown(void*) { current_->base_.xShutdown(current_->base_.pAppData); }

    static inline PageMemory* current_ = nullptr;
    sqlite3_mem_methods base_{};
    std::mutex mutex_;
    char* begin_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    void* free_ = nullptr;
};

PageMemory& PageMemory::The()
{
    static PageMemory memory;
    return memory;
}
// Made when the library loads, before anything opens a catalog.
[[maybe_unused]] const PageMemory& pageMemory = PageMemory::The();
} // namespace

namespace {

std::string Quote(std::string_view id)
{
    std::string s = "\"";
    for (char c : id) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

std::string Lower(std::string_view s)
{
    std::string r(s);
    for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string TableSql(const std::string& table, bool temp) { return (temp ? "temp." : "") + Quote(table); }

// Catalogue views as the server shows them, over the engine's own catalogue.
constexpr const char* kCatalogViews = R"SQL(
CREATE TEMP VIEW IF NOT EXISTS sysobjects AS
  SELECT rowid AS id, name COLLATE TSQL_CI AS name,
         (CASE type WHEN 'view' THEN 'V' ELSE 'U' END) COLLATE TSQL_CI AS xtype,
         (CASE type WHEN 'view' THEN 'V' ELSE 'U' END) COLLATE TSQL_CI AS type,
         1 AS uid, 0 AS parent_obj, NULL AS crdate
  FROM main.sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!'
  UNION ALL
  SELECT -rowid, name, (CASE type WHEN 'view' THEN 'V' ELSE 'U' END), (CASE type WHEN 'view' THEN 'V' ELSE 'U' END),
         1, 0, NULL
  FROM temp.sqlite_schema WHERE type IN ('table', 'view') AND name LIKE '#%';
CREATE TEMP VIEW IF NOT EXISTS syscolumns AS
  SELECT id, name, tsql_xtype(type) AS xtype, tsql_xtype(type) AS xusertype, tsql_typelength(type) AS length,
         tsql_typeprec(type) AS prec, tsql_typescale(type) AS scale, colid, colid AS colorder, isnullable
  FROM (SELECT o.rowid AS id, p.name COLLATE TSQL_CI AS name, tsql_coltype(o.name, p.cid, p.type) AS type,
               p.cid + 1 AS colid, (CASE WHEN p."notnull" THEN 0 ELSE 1 END) AS isnullable
        FROM main.sqlite_schema AS o JOIN pragma_table_info(o.name, 'main') AS p
        WHERE o.type IN ('table', 'view') AND o.name NOT LIKE 'sqlite!_%' ESCAPE '!');
CREATE TEMP VIEW IF NOT EXISTS systypes AS
  SELECT column1 COLLATE TSQL_CI AS name, column2 AS xtype, column3 AS xusertype, column4 AS length,
         column5 AS prec, column6 AS scale
  FROM (VALUES ('image', 34, 34, 16, 0, 0), ('text', 35, 35, 16, 0, 0), ('uniqueidentifier', 36, 36, 16, 0, 0),
               ('tinyint', 48, 48, 1, 3, 0), ('smallint', 52, 52, 2, 5, 0), ('int', 56, 56, 4, 10, 0),
               ('smalldatetime', 58, 58, 4, 16, 0), ('real', 59, 59, 4, 24, 0), ('money', 60, 60, 8, 19, 4),
               ('datetime', 61, 61, 8, 23, 3), ('float', 62, 62, 8, 53, 0), ('ntext', 99, 99, 16, 0, 0),
               ('bit', 104, 104, 1, 1, 0), ('decimal', 106, 106, 17, 38, 38), ('numeric', 108, 108, 17, 38, 38),
               ('smallmoney', 122, 122, 4, 10, 4), ('bigint', 127, 127, 8, 19, 0), ('varbinary', 165, 165, 8000, 0, 0),
               ('varchar', 167, 167, 8000, 0, 0), ('binary', 173, 173, 8000, 0, 0), ('char', 175, 175, 8000, 0, 0),
               ('nvarchar', 231, 231, 8000, 0, 0), ('nchar', 239, 239, 8000, 0, 0), ('sysname', 231, 256, 256, 0, 0));
)SQL";

struct Reset {
    sqlite3_stmt* st;
    // false: every run binds each of the statement's values again, so none is left to clear.
    bool clear = true;
    LUMENO_HOT ~Reset()
    {
        if (st) {
            sqlite3_reset(st);
            if (clear) sqlite3_clear_bindings(st);
        }
    }
};

[[noreturn]] void Convert(const ConversionError& e, const std::string& statement)
{
    throw DbError(errServerRefused, e.what(), e.Native(), statement);
}

std::string AfterPrefix(const std::string& msg, const char* prefix)
{
    std::string rest = msg.substr(std::strlen(prefix));
    if (rest.rfind("temp.", 0) == 0 || rest.rfind("main.", 0) == 0) rest = rest.substr(5);
    return rest;
}

LUMENO_HOT void RangeCheck(long long v, SqlBase base)
{
    if (base == SqlBase::Int && v >= INT_MIN && v <= INT_MAX) return; // the usual case, first
    long long lo = INT_MIN, hi = INT_MAX;
    const char* name = "int";
    if (base == SqlBase::TinyInt) lo = 0, hi = 255, name = "tinyint";
    else if (base == SqlBase::SmallInt) lo = -32768, hi = 32767, name = "smallint";
    else if (base == SqlBase::BigInt) return;
    if (v < lo || v > hi)
        throw ConversionError(8115, std::string("Arithmetic overflow error converting expression to data type ") + name + ".");
}

std::string FitText(std::string s, const SqlType& target)
{
    const bool unbounded = target.length <= 0 || target.base == SqlBase::Text || target.base == SqlBase::NText;
    if (unbounded) return s;
    const long n = core::utf8::Length(s);
    if (n > target.length) {
        const std::size_t cut = core::utf8::ByteOffset(s, target.length);
        if (s.find_first_not_of(' ', cut) != std::string::npos)
            throw ConversionError(8152, "String or binary data would be truncated.");
        s.resize(cut);
    } else if (n < target.length && (target.base == SqlBase::Char || target.base == SqlBase::NChar)) {
        s.append(std::size_t(target.length - n), ' '); // char(n) keeps n characters
    }
    return s;
}

} // namespace

SqliteSession::SqliteSession(const std::string& path, const std::string& serverFolder, const ConnectionSettings& settings)
    : translator_(this), commandTimeout_(settings.commandTimeout)
{
    serverGeneration_ = &Server::SessionGeneration(serverFolder);
    generationAtOpen_ = serverGeneration_->load();
    // One thread at a time uses a session (the asynchronous open hands it over once).
    ConfigureEngine();
    const auto open = [&](bool immutable) {
        const std::string name = immutable ? ImmutableUri(path) : path;
        const int flags = immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const bool full = DiskFull(db_, rc);
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            if (full) throw DbError(errProviderFailure, NoSpaceText, 1105);
            throw DbError(errProviderFailure, "A base de dados não abre: " + msg);
        }
        readOnlyForSpace_ = immutable;
        sqlite3_extended_result_codes(db_, 1);
        SetBusyWait(int(settings.connectTimeout > 0 ? settings.connectTimeout * 1000 : INT_MAX));
        // Double quotes always name things, as on the server: never a text in disguise.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        RegisterFunctions(db_, &state_);
        try {
            // A page cache of 16 MiB instead of 2: a list read in an index's order fetches its rows
            // from all over the table, and a small cache reads most of its pages again. A session
            // that asks for less (one pass over a table) does not fill 16 MiB of fresh memory.
            const long cacheKiB = settings.pageCacheKiB > 0 ? settings.pageCacheKiB : 16384;
            ExecPlain("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA temp_store = MEMORY; "
                      "PRAGMA cache_size = -" + std::to_string(cacheKiB) + ";");
            ExecPlain(kCatalogViews);
            if (!immutable) ConvertFloatingExactColumns();
            schemaVersion_ = SchemaVersion();
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    };
    try {
        open(false);
    } catch (const DbError& e) {
        // A full disk leaves no room for the WAL index: the catalog is then read as it lies on
        // disk, so that reading still works; every write says the disk is full.
        if (e.NativeError() != 1105) throw;
        open(true);
    }
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion_);
    SetCommandTimeout(commandTimeout_);
    sqlite3_progress_handler(db_, 2000, &SqliteSession::Progress, this);
}

namespace {
// The declared types earlier builds gave money and decimals ("money real", "decimal real(10,2)"),
// and what they are now.
struct LegacyColumn {
    std::string name;
    SqlType type;
};

bool LegacyExact(std::string_view declared, SqlType& t)
{
    const auto space = declared.find(' ');
    if (space == std::string_view::npos || declared.substr(space + 1, 4) != "real") return false;
    t = ParseDeclaredType(declared);
    return IsExactMoney(t.base);
}
} // namespace

void SqliteSession::ConvertFloatingExactColumns()
{
    std::vector<std::pair<std::string, std::string>> tables;
    {
        sqlite3_stmt* st = Prepare("SELECT name, sql FROM main.sqlite_schema WHERE type = 'table' AND"
                                   " (sql LIKE '%money real%' OR sql LIKE '%decimal real(%' OR sql LIKE '%numeric real(%')");
        Reset guard{st};
        while (StepChecked(st) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    if (tables.empty()) return;
    ExecPlain("BEGIN IMMEDIATE");
    try {
        std::vector<std::pair<std::string, std::vector<LegacyColumn>>> work;
        for (auto& [name, sql] : tables) {
            std::vector<LegacyColumn> cols;
            sqlite3_stmt* st = Prepare("SELECT name, type FROM pragma_table_info(?1, 'main')");
            Reset guard{st};
            sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
            while (StepChecked(st) == SQLITE_ROW) {
                const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                SqlType t;
                if (decl && LegacyExact(decl, t))
                    cols.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), t});
            }
            if (cols.empty()) continue;
            // The declared types in the table's text, as this build writes them.
            std::string text = sql;
            for (const char* base : {"smallmoney", "money", "decimal", "numeric"}) {
                const std::string from = std::string(base) + " real";
                for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
                    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
                    SqlType t = ParseDeclaredType(std::string_view(text).substr(at));
                    const std::string now = EngineDeclaredType(t);
                    std::size_t end = at + from.size();
                    if (text.compare(end, 1, "(") == 0) end = text.find(')', end) + 1;
                    text.replace(at, end - at, now);
                }
            }
            sqlite3_stmt* up = nullptr;
            ExecPlain("PRAGMA writable_schema = ON");
            if (sqlite3_prepare_v2(db_, "UPDATE main.sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2", -1, &up,
                                   nullptr) != SQLITE_OK)
                Raise(sqlite3_errcode(db_));
            sqlite3_bind_text(up, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(up, 2, name.data(), int(name.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(up);
            sqlite3_finalize(up);
            ExecPlain("PRAGMA writable_schema = RESET");
            if (rc != SQLITE_DONE) Raise(rc);
            work.emplace_back(name, std::move(cols));
        }
        // The values: whole numbers of their scale, from the shortest decimal form of each double.
        for (const auto& [name, cols] : work) {
            std::string sets;
            for (const auto& c : cols)
                sets += (sets.empty() ? "" : ", ") + Quote(c.name) + " = tsql_xlegacy(" + Quote(c.name) + ", " +
                        std::to_string(ExactScale(c.type)) + ", " + std::to_string(ExactPrecision(c.type)) + ", " +
                        std::to_string(c.type.base == SqlBase::Money ? 1 : c.type.base == SqlBase::SmallMoney ? 2 : 0) + ")";
            ExecPlain("UPDATE " + TableSql(name, false) + " SET " + sets);
        }
        ExecPlain("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    tables_.clear();
}

LUMENO_HOT void SqliteSession::RequireAlive()
{
    if (!dropped_ && serverGeneration_->load(std::memory_order_relaxed) == generationAtOpen_) return;
    if (!dropped_) {
        // The server ended this session: what it had not committed is lost with it.
        dropped_ = true;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        state_.tranCount = 0;
    }
    throw DbError(errProviderFailure, "A ligação ao servidor de dados foi interrompida.", 0, currentText_);
}

namespace {
// The command timeout counts whole seconds: the coarse clock (a memory read, no system call) is
// precise enough, and a statement that runs in microseconds does not pay for a fine one.
std::chrono::nanoseconds CoarseNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
} // namespace

int SqliteSession::Progress(void* self)
{
    auto* s = static_cast<SqliteSession*>(self);
    if (!s->clockRunning_) return 0;
    const std::chrono::nanoseconds now = CoarseNow();
    if (s->deadline_ == std::chrono::nanoseconds::zero()) {
        // The clock starts here: a statement that ends within the engine's first steps (most do)
        // never reads it.
        s->deadline_ = now + std::chrono::seconds(s->commandTimeout_);
        return 0;
    }
    if (now > s->deadline_) {
        s->timedOut_ = true;
        return 1;
    }
    return 0;
}

LUMENO_HOT SqliteSession::ClockStop SqliteSession::StartStatement()
{
    RequireAlive();
    StartClock();
    return ClockStop{clockRunning_};
}

LUMENO_HOT void SqliteSession::StartClock()
{
    timedOut_ = false;
    clockRunning_ = commandTimeout_ > 0;
    deadline_ = {};
}

void SqliteSession::SetCommandTimeout(long seconds)
{
    commandTimeout_ = seconds;
    SetBusyWait(seconds > 0 ? int(seconds * 1000) : INT_MAX);
}

void SqliteSession::OnLockWait(std::function<void()> waiting)
{
    onLockWait_ = std::move(waiting);
    SetBusyWait(busyMs_);
}

void SqliteSession::SetBusyWait(int ms)
{
    busyMs_ = ms;
    if (onLockWait_)
        sqlite3_busy_handler(db_, &SqliteSession::Busy, this);
    else
        sqlite3_busy_timeout(db_, ms);
}

// The engine's own busy timeout, step for step, with the first call of each wait told.
int SqliteSession::Busy(void* self, int count)
{
    auto* s = static_cast<SqliteSession*>(self);
    if (count == 0 && s->onLockWait_) s->onLockWait_();
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int n = int(std::size(delays));
    int delay = count < n ? delays[count] : delays[n - 1];
    const long long prior =
        count < n ? totals[count] : totals[n - 1] + (long long)(delays[n - 1]) * (count - (n - 1));
    if (prior + delay > s->busyMs_) {
        delay = int(s->busyMs_ - prior);
        if (delay <= 0) return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

void SqliteSession::Raise(int rc)
{
    const std::string msg = sqlite3_errmsg(db_);
    const long native = state_.pendingNative;
    state_.pendingNative = 0;
    // Some failures end the transaction inside the engine.
    if (state_.tranCount > 0 && sqlite3_get_autocommit(db_)) state_.tranCount = 0;
    const int primary = rc & 0xff;
    const int ext = sqlite3_extended_errcode(db_);
    if (DiskFull(db_, rc) || (readOnlyForSpace_ && primary == SQLITE_READONLY))
        throw DbError(errProviderFailure, NoSpaceText, 1105, currentText_);
    if (timedOut_ || primary == SQLITE_INTERRUPT) {
        timedOut_ = false;
        throw DbError(errTimeoutExpired, "Query timeout expired", 0, currentText_);
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(errTimeoutExpired, "Lock request time out period exceeded.", 1222, currentText_);
    if (native) throw DbError(errServerRefused, msg, native, currentText_);
    if (primary == SQLITE_CONSTRAINT) {
        long n = 547;
        std::string text = msg;
        switch (ext) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            n = 2627;
            text = "Violation of PRIMARY KEY constraint. Cannot insert duplicate key. (" + msg + ")";
            break;
        case SQLITE_CONSTRAINT_UNIQUE:
            n = 2627;
            text = "Violation of UNIQUE KEY constraint. Cannot insert duplicate key. (" + msg + ")";
            break;
        case SQLITE_CONSTRAINT_NOTNULL: {
            n = 515;
            std::string col = msg.rfind("NOT NULL constraint failed: ", 0) == 0 ? AfterPrefix(msg, "NOT NULL constraint failed: ") : msg;
            const auto dot = col.find('.');
            std::string table = dot == std::string::npos ? std::string() : col.substr(0, dot);
            if (dot != std::string::npos) col = col.substr(dot + 1);
            text = "Cannot insert the value NULL into column '" + col + "', table '" + table +
                   "'; column does not allow nulls.";
            break;
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY: text = "The statement conflicted with a FOREIGN KEY constraint."; break;
        case SQLITE_CONSTRAINT_CHECK: text = "The statement conflicted with a CHECK constraint. (" + msg + ")"; break;
        default: break;
        }
        throw DbError(errIntegrityViolation, text, n, currentText_);
    }
    struct Map {
        const char* prefix;
        long native;
        const char* before;
        const char* after;
    };
    static constexpr Map kMaps[] = {
        {"no such table: ", 208, "Invalid object name '", "'."},
        {"no such column: ", 207, "Invalid column name '", "'."},
        {"ambiguous column name: ", 209, "Ambiguous column name '", "'."},
        {"no such view: ", 3701, "Cannot drop the view '", "', because it does not exist or you do not have permission."},
        {"no such index: ", 3701, "Cannot drop the index '", "', because it does not exist or you do not have permission."},
    };
    for (const auto& m : kMaps)
        if (msg.rfind(m.prefix, 0) == 0)
            throw DbError(errServerRefused, std::string(m.before) + AfterPrefix(msg, m.prefix) + m.after, m.native,
                          currentText_);
    // The engine's own limits on a statement's nesting (a chain the writer could not keep flat).
    if (msg == "parser stack overflow" || msg.rfind("Expression tree is too large", 0) == 0 ||
        msg.rfind("too many terms in compound SELECT", 0) == 0)
        throw DbError(errServerRefused,
                      "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into "
                      "smaller queries.",
                      191, currentText_);
    if (msg == "integer overflow")
        throw DbError(errServerRefused, "Arithmetic overflow error converting expression to data type bigint.", 8115,
                      currentText_);
    for (const char* kind : {"table ", "view ", "index "}) {
        const std::string k = kind;
        const auto at = msg.find(" already exists");
        if (msg.rfind(k, 0) == 0 && at != std::string::npos) {
            std::string name = msg.substr(k.size(), at - k.size());
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
            throw DbError(errServerRefused, "There is already an object named '" + name + "' in the database.", 2714,
                          currentText_);
        }
    }
    throw DbError(errServerRefused, msg, ext, currentText_);
}

void SqliteSession::ExecPlain(const std::string& sql)
{
    StartClock();
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    clockRunning_ = false;
    sqlite3_free(err);
    if (rc != SQLITE_OK) Raise(rc);
}

int SqliteSession::StepKept(const std::string& sql, bool raise)
{
    sqlite3_stmt* st = nullptr;
    if (auto it = kept_.find(sql); it != kept_.end()) {
        st = it->second;
    } else {
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            if (raise) Raise(rc);
            return rc;
        }
        // Nested savepoints are named one by one: a few texts are kept, apart from the other
        // statements, so that those names never push them out.
        if (kept_.size() >= 16) DropKept();
        kept_.emplace(sql, st);
    }
    Reset guard{st};
    StartClock();
    const int rc = sqlite3_step(st);
    clockRunning_ = false;
    // Raised before the reset, which would replace the engine's own account of the failure.
    if (raise && rc != SQLITE_DONE && rc != SQLITE_ROW) Raise(rc);
    return rc;
}

void SqliteSession::ExecKept(const std::string& sql) { StepKept(sql, true); }

void SqliteSession::DropKept()
{
    for (auto& [sql, st] : kept_) sqlite3_finalize(st);
    kept_.clear();
}

int SqliteSession::SchemaVersion()
{
    sqlite3_stmt* st = Prepare("PRAGMA schema_version");
    Reset guard{st};
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) Raise(rc);
    return sqlite3_column_int(st, 0);
}

void SqliteSession::SchemaChanged()
{
    if (!sqlite3_get_autocommit(db_)) catalogInTransaction_ = true;
    tables_.clear();
    // A kept statement's fields may be another table's now.
    DropIdle();
    identityBelowOne_.clear();
    translator_.CatalogChanged();
}

void SqliteSession::CatalogChanged()
{
    // The schema cookie is read again at the session's next read transaction only: the statement
    // before it would be translated from the tables as this session last read them.
    SchemaChanged();
    FlushStatements();
}

Translation SqliteSession::Translate(std::string_view text, const TranslateOptions& options)
{
    try {
        try {
            return translator_.Translate(text, options);
        } catch (const DbError& e) {
            if ((e.NativeError() != 207 && e.NativeError() != 208) || tables_.empty()) throw;
            CatalogChanged();
            return translator_.Translate(text, options);
        }
    } catch (DbError& e) {
        throw DbError(e.Number(), e.Description(), e.NativeError(), currentText_);
    }
}

void SqliteSession::FlushStatements()
{
    flushStatements_ = false;
    for (auto& [sql, st] : statements_)
        sqlite3_finalize(st);
    statements_.clear();
    ++generation_;
    DropIdle();
}

LUMENO_HOT void SqliteSession::KeepText(std::string_view text)
{
    // Over the room the last text left: assign() runs the string library's general replace, a
    // measurable part of a short statement. (The text may be a part of the kept one.)
    currentText_.resize(text.size());
    std::memmove(currentText_.data(), text.data(), text.size());
}

LUMENO_HOT void SqliteSession::CheckOtherWriters()
{
    if (flushStatements_) FlushStatements();
    // Inside a transaction begun here (BEGIN IMMEDIATE) this connection holds the write lock: no
    // other writer can have changed anything since the last look.
    if (state_.tranCount > 0 && !sqlite3_get_autocommit(db_)) return;
    unsigned v = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &v);
    if (v == dataVersion_) return;
    dataVersion_ = v;
    const int sv = SchemaVersion();
    if (sv != schemaVersion_) {
        schemaVersion_ = sv;
        SchemaChanged();
        FlushStatements();
    }
}

sqlite3_stmt* SqliteSession::Prepare(const std::string& sql)
{
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    const int rc = PrepareKept(db_, sql, &st);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        Raise(rc);
    }
    if (statements_.size() >= 512) {
        for (auto& [s, p] : statements_) sqlite3_finalize(p);
        statements_.clear();
        ++generation_;
    }
    statements_.emplace(sql, st);
    return st;
}

LUMENO_HOT sqlite3_stmt* SqliteSession::Prepare(const Step& step)
{
    if (step.prepared && step.preparedGeneration == generation_) return static_cast<sqlite3_stmt*>(step.prepared);
    sqlite3_stmt* st = Prepare(step.sql);
    step.prepared = st;
    step.preparedGeneration = generation_;
    return st;
}

LUMENO_HOT int SqliteSession::StepChecked(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Raise(rc);
    return rc;
}

bool SqliteSession::IdentityInsertOn(const std::string& table) const { return identityInsert_.count(Lower(table)) > 0; }

std::int64_t SqliteSession::IdentityShift(const std::string& table, bool temp)
{
    // Looked up at every INSERT: the key is written into room kept for it.
    std::string& key = identityKey_;
    key.assign(temp ? "temp." : "");
    for (const char c : table) key += char(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = identityBelowOne_.find(key); it != identityBelowOne_.end() && !it->second) return 0;
    std::int64_t seq = 0;
    {
        sqlite3_stmt* q = Prepare(std::string("SELECT seq FROM ") + (temp ? "temp" : "main") + ".sqlite_sequence WHERE name = ?1");
        Reset guard{q};
        sqlite3_bind_text(q, 1, table.data(), int(table.size()), SQLITE_TRANSIENT);
        if (StepChecked(q) == SQLITE_ROW) seq = sqlite3_column_int64(q, 0);
    }
    identityBelowOne_[key] = seq < 0;
    if (seq >= 0) return 0;
    // Rows already there: the engine goes on from the largest, as the server does.
    sqlite3_stmt* any = Prepare("SELECT 1 FROM " + TableSql(table, temp) + " LIMIT 1");
    Reset guard{any};
    return StepChecked(any) == SQLITE_ROW ? 0 : seq;
}

void SqliteSession::ShiftNewIdentities(const std::string& table, bool temp, std::int64_t shift)
{
    // The table was empty: every row is new, numbered from 1; moved down in rising order, each
    // lands where nothing is any more.
    {
        sqlite3_stmt* u = Prepare("UPDATE " + TableSql(table, temp) + " SET rowid = rowid + ?1 WHERE rowid >= 1");
        Reset guard{u};
        sqlite3_bind_int64(u, 1, shift);
        StepChecked(u);
    }
    sqlite3_stmt* q = Prepare(std::string("UPDATE ") + (temp ? "temp" : "main") + ".sqlite_sequence SET seq = (SELECT max(rowid) FROM " +
                              TableSql(table, temp) + ") WHERE name = ?1");
    Reset guard{q};
    sqlite3_bind_text(q, 1, table.data(), int(table.size()), SQLITE_TRANSIENT);
    StepChecked(q);
}

std::vector<int> SqliteSession::KeyOf(const TableInfo& info, const std::string& schema,
                                     std::vector<std::pair<int, int>> primary)
{
    std::vector<int> key;
    if (!primary.empty()) {
        std::sort(primary.begin(), primary.end());
        for (const auto& p : primary) key.push_back(p.second);
        return key;
    }
    // No primary key: the unique index with the fewest columns, one whose columns all refuse Null
    // first (a Null does not tell rows apart).
    sqlite3_stmt* list = Prepare("SELECT name FROM pragma_index_list(?1, ?2) WHERE \"unique\" AND NOT partial ORDER BY seq DESC");
    Reset listGuard{list};
    sqlite3_bind_text(list, 1, info.name.data(), int(info.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(list, 2, schema.data(), int(schema.size()), SQLITE_TRANSIENT);
    std::vector<std::string> indexes;
    while (StepChecked(list) == SQLITE_ROW) indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    bool keyNotNull = false;
    for (const std::string& index : indexes) {
        sqlite3_stmt* cols = Prepare("SELECT cid FROM pragma_index_info(?1, ?2) ORDER BY seqno");
        Reset colsGuard{cols};
        sqlite3_bind_text(cols, 1, index.data(), int(index.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(cols, 2, schema.data(), int(schema.size()), SQLITE_TRANSIENT);
        std::vector<int> candidate;
        bool usable = true, notNull = true;
        while (StepChecked(cols) == SQLITE_ROW) {
            const int cid = sqlite3_column_int(cols, 0);
            if (cid < 0 || cid >= int(info.columns.size())) usable = false; // an expression
            else {
                candidate.push_back(cid);
                notNull = notNull && info.columns[std::size_t(cid)].notNull;
            }
        }
        if (!usable || candidate.empty()) continue;
        if (key.empty() || (notNull && !keyNotNull) || (notNull == keyNotNull && candidate.size() < key.size())) {
            key = std::move(candidate);
            keyNotNull = notNull;
        }
    }
    return key;
}

namespace {
// The T-SQL defaults a table's definition keeps beside its columns.
void ReadKeptDefaults(const std::string& sql, TableInfo& info);
} // namespace

std::shared_ptr<const TableInfo> SqliteSession::FindTable(std::string_view name, bool temp)
{
    // The engine's own tables are no objects of the catalog.
    if (Lower(name).rfind("sqlite_", 0) == 0) return nullptr;
    std::string key = (temp ? "t:" : "m:") + Lower(name);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;
    static const char* const kFind[] = {
        "SELECT type, name, sql FROM temp.sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
        "SELECT type, name, sql FROM main.sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
    };
    std::string type, realName, schema, definition;
    for (int k = 0; k < (temp ? 1 : 2) && realName.empty(); ++k) {
        sqlite3_stmt* st = Prepare(kFind[k]);
        Reset guard{st};
        sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        if (StepChecked(st) == SQLITE_ROW) {
            type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            realName = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            definition = text ? text : "";
            schema = k == 0 ? "temp" : "main";
        }
    }
    if (realName.empty()) return nullptr;
    auto info = std::make_shared<TableInfo>();
    info->name = realName;
    info->isView = type == "view";
    info->temp = schema == "temp";
    sqlite3_stmt* st = Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, ?2)");
    Reset guard{st};
    sqlite3_bind_text(st, 1, realName.data(), int(realName.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, schema.data(), int(schema.size()), SQLITE_TRANSIENT);
    std::vector<std::pair<int, int>> primary; // (place in the key, column)
    while (StepChecked(st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        c.type = ParseDeclaredType(decl ? decl : "");
        c.notNull = sqlite3_column_int(st, 2) != 0;
        const int pk = sqlite3_column_int(st, 3);
        if (pk > 0) primary.emplace_back(pk, int(info->columns.size()));
        if (c.type.identity && pk == 1) info->identity = int(info->columns.size());
        else c.type.identity = false;
        info->columns.push_back(std::move(c));
    }
    if (!info->isView) {
        info->key = KeyOf(*info, schema, primary);
        ReadKeptDefaults(definition, *info);
    }
    if (info->isView) {
        // Types of computed columns, as the view's definition recorded them.
        sqlite3_stmt* q = Prepare(std::string("SELECT sql FROM ") + schema + ".sqlite_schema WHERE name = ?1");
        Reset g{q};
        sqlite3_bind_text(q, 1, realName.data(), int(realName.size()), SQLITE_TRANSIENT);
        if (StepChecked(q) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            const std::string_view sql = text ? text : "";
            const auto at = sql.rfind("/*lumeno:types ");
            const auto end = at == std::string_view::npos ? at : sql.find("*/", at);
            if (end != std::string_view::npos) {
                std::string_view list = sql.substr(at + 15, end - at - 15);
                for (std::size_t i = 0; i < info->columns.size() && !list.empty(); ++i) {
                    const auto bar = list.find('|');
                    const std::string_view item = list.substr(0, bar);
                    if (info->columns[i].type.base == SqlBase::Unknown && item != "?")
                        info->columns[i].type = ParseDeclaredType(item);
                    list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
                }
            }
        }
    }
    tables_[key] = info;
    return info;
}

LUMENO_HOT void SqliteSession::Bind(sqlite3_stmt* st, const std::vector<ParamRef>& refs, const Translation& tr,
                                    const std::vector<core::Variant>& params)
{
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const ParamRef& p = refs[i];
        const int idx = int(i) + 1;
        if (p.external >= 0) {
            if (std::size_t(p.external) >= params.size())
                throw DbError(errServerRefused, "No value given for one or more required parameters.", 0, currentText_);
            BindVariant(st, idx, params[std::size_t(p.external)], nullptr);
            continue;
        }
        const Literal& l = (*tr.literals)[std::size_t(p.literal)];
        try {
            switch (p.conv) {
            case BindConv::None:
                if (l.kind == LitKind::Int)
                    sqlite3_bind_int64(st, idx, l.i);
                else if (l.kind == LitKind::String)
                    sqlite3_bind_text(st, idx, l.s.data(), int(l.s.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_double(st, idx, l.Number());
                break;
            case BindConv::Integer: {
                long long v;
                if (l.kind == LitKind::Int) v = l.i;
                else if (l.kind == LitKind::String) v = TextToInteger(l.s, TsqlTypeName(p.target.base).c_str());
                else v = static_cast<long long>(std::trunc(l.Number()));
                RangeCheck(v, p.target.base);
                sqlite3_bind_int64(st, idx, v);
                break;
            }
            case BindConv::Bit: {
                bool b;
                if (l.kind == LitKind::Int) b = l.i != 0;
                else if (l.kind != LitKind::String) b = l.Number() != 0;
                else {
                    const std::string u = core::UCase(core::Trim(l.s));
                    double d;
                    if (u == "TRUE") b = true;
                    else if (u == "FALSE") b = false;
                    else if (TryTextToNumber(l.s, d)) b = d != 0;
                    else throw ConversionError(245, ConversionFailedText(l.s, "bit"));
                }
                sqlite3_bind_int(st, idx, b ? 1 : 0);
                break;
            }
            case BindConv::Exact: {
                const Exact v = ExactOfLiteral(l, p.target, p.negate);
                if (FitsInt64(v))
                    sqlite3_bind_int64(st, idx, static_cast<sqlite3_int64>(v));
                else
                    BindExact(st, idx, v, p.target);
                break;
            }
            case BindConv::Float: {
                double v = l.kind == LitKind::Int ? double(l.i) : l.kind == LitKind::String ? TextToNumber(l.s, "float") : l.Number();
                sqlite3_bind_double(st, idx, FiniteFloat(v));
                break;
            }
            case BindConv::DateTime: {
                Moment m;
                if (l.kind == LitKind::String) {
                    // Already in the stored form and within the type's range: bound as it is.
                    // A loop of statements mostly writes one moment again and again.
                    const bool same = p.target.base == canonicalBase_ && l.s == canonical_;
                    if (same || IsCanonicalWithin(l.s, p.target.base)) {
                        if (!same) {
                            canonical_ = l.s;
                            canonicalBase_ = p.target.base;
                        }
                        sqlite3_bind_text(st, idx, l.s.data(), int(l.s.size()), SQLITE_STATIC);
                        break;
                    }
                    if (ParseCanonical(l.s, m)) {
                        CheckDateRange(m, p.target.base);
                        sqlite3_bind_text(st, idx, l.s.data(), int(l.s.size()), SQLITE_STATIC);
                        break;
                    }
                    const int style = p.style >= 0 ? int((*tr.literals)[std::size_t(p.style)].i) : 0;
                    m = ParseDateTime(l.s, style);
                } else {
                    m = MomentFromDays(l.Number());
                }
                CheckDateRange(m, p.target.base);
                char t[kCanonicalRoom];
                sqlite3_bind_text(st, idx, t, int(CanonicalText(m, t)), SQLITE_TRANSIENT);
                break;
            }
            case BindConv::Text: {
                const bool pad = p.target.base == SqlBase::Char || p.target.base == SqlBase::NChar;
                if (l.kind == LitKind::String && !pad &&
                    (p.target.length <= 0 || l.s.size() <= std::size_t(p.target.length))) {
                    // Fits as it is (bytes never fewer than characters).
                    sqlite3_bind_text(st, idx, l.s.data(), int(l.s.size()), SQLITE_STATIC);
                    break;
                }
                std::string t = l.kind == LitKind::String ? l.s : l.kind == LitKind::Int ? IntegerText(l.i) : l.s;
                t = FitText(std::move(t), p.target);
                sqlite3_bind_text(st, idx, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        } catch (const ConversionError& e) {
            Convert(e, currentText_);
        }
    }
}

namespace {
// A value for an exact column, never through a double when it is a Currency or a whole number.
Exact ExactOfVariant(const core::Variant& v, const SqlType& t)
{
    switch (v.VarType()) {
    case core::vbCurrency: {
        const Exact raw = v.CurrencyValue().Raw();
        const int scale = ExactScale(t);
        const Exact x = scale >= 4 ? Rescale(raw, 4, scale, OverflowTypeName(t).c_str()) : Rescale(raw, 4, scale);
        CheckExactRange(x, t);
        return x;
    }
    case core::vbBoolean: return ExactOfInteger(v.BoolValue() ? -1 : 0, t);
    case core::vbByte:
    case core::vbInteger:
    case core::vbLong: return ExactOfInteger(static_cast<long long>(v.NumberValue()), t);
    case core::vbString: {
        // Texts as the user's locale writes numbers ("1.234,50").
        return ExactOfDouble(core::CDbl(v), t);
    }
    default: return ExactOfDouble(core::CDbl(v), t);
    }
}
} // namespace

void SqliteSession::BindExact(sqlite3_stmt* st, int idx, Exact v, const SqlType& t)
{
    if (FitsInt64(v)) {
        sqlite3_bind_int64(st, idx, static_cast<sqlite3_int64>(v));
        return;
    }
    // Beyond 64 bits: the exact text, at the type's scale.
    const std::string text = ExactText(v, ExactScale(t), ExactScale(t));
    sqlite3_bind_text(st, idx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void SqliteSession::BindVariant(sqlite3_stmt* st, int idx, const core::Variant& v, const SqlType* target)
{
    if (v.IsNull() || v.IsEmpty()) {
        sqlite3_bind_null(st, idx);
        return;
    }
    if (v.IsObject() || v.IsArray()) RaiseDb(adErrDataConversion);
    try {
        if (target && target->base != SqlBase::Unknown) {
            const SqlType& t = *target;
            if (t.base == SqlBase::Bit) {
                sqlite3_bind_int(st, idx, core::CBool(v) ? 1 : 0);
            } else if (IsInteger(t.base)) {
                long long n = v.IsBoolean() ? (v.BoolValue() ? -1 : 0) : static_cast<long long>(std::nearbyint(core::CDbl(v)));
                RangeCheck(n, t.base);
                sqlite3_bind_int64(st, idx, n);
            } else if (IsExactMoney(t.base)) {
                BindExact(st, idx, ExactOfVariant(v, t), t);
            } else if (t.base == SqlBase::Float || t.base == SqlBase::Real) {
                sqlite3_bind_double(st, idx, FiniteFloat(core::CDbl(v)));
            } else if (IsDateTime(t.base)) {
                const Moment m = MomentFromSerial(core::CDate(v).Serial());
                CheckDateRange(m, t.base);
                char s[kCanonicalRoom];
                sqlite3_bind_text(st, idx, s, int(CanonicalText(m, s)), SQLITE_TRANSIENT);
            } else {
                const std::string s = FitText(core::CStr(v), t);
                sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
            return;
        }
    } catch (const ConversionError& e) {
        Convert(e, currentText_);
    } catch (const core::RuntimeError& e) {
        if (e.Number() == core::errTypeMismatch || e.Number() == core::errOverflow) RaiseDb(adErrDataConversion);
        throw;
    }
    switch (v.VarType()) {
    case core::vbBoolean: sqlite3_bind_int(st, idx, v.BoolValue() ? 1 : 0); break;
    case core::vbByte:
    case core::vbInteger:
    case core::vbLong: sqlite3_bind_int64(st, idx, static_cast<long long>(v.NumberValue())); break;
    case core::vbSingle:
    case core::vbDouble: sqlite3_bind_double(st, idx, v.NumberValue()); break;
    case core::vbCurrency: sqlite3_bind_double(st, idx, v.CurrencyValue().ToDouble()); break;
    case core::vbDate: {
        char s[kCanonicalRoom];
        sqlite3_bind_text(st, idx, s, int(CanonicalText(MomentFromSerial(v.DateValue().Serial()), s)), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const std::string& s = v.StringRef();
        sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

std::unique_ptr<RowSet> SqliteSession::Materialize(sqlite3_stmt* st, const Step* step)
{
    auto rs = std::make_unique<RowSet>();
    const int rowIdCol = Describe(st, step, *rs);
    FetchRows(st, *rs, rowIdCol, SIZE_MAX);
    rs->TypeFromValues();
    return rs;
}

int SqliteSession::Describe(sqlite3_stmt* st, const Step* step, RowSet& out)
{
    const int n = sqlite3_column_count(st);
    RowSet* rs = &out;
    int rowIdCol = -1;
    if (step && !step->baseTable.empty() && n > 0 && std::strcmp(sqlite3_column_name(st, 0), "__rowid") == 0) {
        rowIdCol = 0;
        // Rows are changed by their row id here, yet only where the table has a key to find them
        // by, as on a server: a table without one stays read-only.
        const auto info = FindTable(step->baseTable, step->baseTemp);
        if (info && !info->key.empty()) {
            rs->baseTable = step->baseTable;
            rs->baseTemp = step->baseTemp;
        }
    }
    const int fieldCount = n - (rowIdCol >= 0 ? 1 : 0);
    const bool hinted = step && step->hintsComplete && int(step->hints.size()) == fieldCount;
    rs->fields.reserve(std::size_t(fieldCount));
    for (int i = 0; i < n; ++i) {
        if (i == rowIdCol) continue;
        FieldMeta f;
        const char* name = sqlite3_column_name(st, i);
        f.name = name ? name : "";
        if (const char* decl = sqlite3_column_decltype(st, i)) f.type = ParseDeclaredType(decl);
        f.type.identity = false;
        if (hinted) {
            const ColumnHint& h = step->hints[std::size_t(rs->fields.size())];
            if (f.type.base == SqlBase::Unknown && h.known) f.type = h.type;
            // Names as the statement writes them, as the server reports them.
            if (!h.unnamed && !h.name.empty() && tsql::EqualsNoCase(h.name, f.name)) f.name = h.name;
        }
        if (f.type.base != SqlBase::Unknown) f.adoType = AdoTypeOf(f.type);
        if (const char* t = sqlite3_column_table_name(st, i)) f.baseTable = t;
        if (const char* c = sqlite3_column_origin_name(st, i)) f.baseColumn = c;
        rs->fields.push_back(std::move(f));
    }
    return rowIdCol;
}

namespace {
// Through the column's value object: one call into the engine for the column, not one per
// getter (the session is used by one thread at a time, so the value needs no protection).
CellView ColumnView(sqlite3_stmt* st, int i)
{
    sqlite3_value* value = sqlite3_column_value(st, i);
    CellView v;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        v.kind = Cell::Integer;
        v.i = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        v.kind = Cell::Real;
        v.d = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        v.kind = Cell::Text;
        v.s = std::string_view(p, std::size_t(sqlite3_value_bytes(value)));
        break;
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(value);
        v.kind = Cell::Blob;
        v.s = std::string_view(static_cast<const char*>(p), std::size_t(sqlite3_value_bytes(value)));
        break;
    }
    default: break;
    }
    return v;
}
} // namespace

bool SqliteSession::FetchRows(sqlite3_stmt* st, RowSet& out, int rowIdCol, std::size_t maxRows)
{
    const int n = sqlite3_column_count(st);
    RowSet* rs = &out;
    int rc = SQLITE_ROW;
    for (std::size_t taken = 0; taken < maxRows && (rc = sqlite3_step(st)) == SQLITE_ROW; ++taken) {
        if (rs->cells.size() == 0) rs->cells.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            if (i == rowIdCol) {
                rs->keys.push_back(RowKey{sqlite3_column_int64(st, i), {}});
                continue;
            }
            AppendCell(*rs, ColumnView(st, i));
        }
        ++rs->rows;
    }
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Raise(rc);
    return false;
}

namespace {
// Enough for the lists and panes of a few windows; each kept statement holds its plan.
constexpr std::size_t kIdleStatements = 64;
} // namespace

std::unique_ptr<SqliteSession::Idle> SqliteSession::TakeIdle(const std::string& sql)
{
    for (auto it = idle_.rbegin(); it != idle_.rend(); ++it)
        if ((*it)->sql == sql) {
            std::unique_ptr<Idle> idle = std::move(*it);
            idle_.erase(std::next(it).base());
            return idle;
        }
    auto idle = std::make_unique<Idle>();
    idle->sql = sql;
    const int rc = PrepareKept(db_, sql, &idle->st);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(idle->st);
        Raise(rc);
    }
    return idle;
}

void SqliteSession::GiveBack(std::unique_ptr<Idle> idle)
{
    // The values bound point into the cursor's own literals: none may outlive it.
    sqlite3_reset(idle->st);
    sqlite3_clear_bindings(idle->st);
    idle_.push_back(std::move(idle));
    if (idle_.size() > kIdleStatements) {
        sqlite3_finalize(idle_.front()->st);
        idle_.erase(idle_.begin());
    }
}

void SqliteSession::DropIdle()
{
    for (auto& idle : idle_) sqlite3_finalize(idle->st);
    idle_.clear();
}

// A statement of its own (not the cached one: the same text may run again while these rows are
// pending), stepped block by block. Between blocks the connection runs other statements; the
// data layer finishes this one before anything that writes.
class SqliteSession::StreamCursor final : public Cursor, public InPlaceRows
{
public:
    StreamCursor(SqliteSession& session, const std::string& sql, const std::string& text, const std::vector<Literal>* literals)
        : session_(&session), idle_(session.TakeIdle(sql)), st_(idle_->st)
    {
        idle_->text.assign(text);
        if (literals)
            idle_->literals.assign(literals->begin(), literals->end());
        else
            idle_->literals.clear();
        session.cursors_.push_back(this);
    }
    sqlite3_stmt* Statement() const { return st_; }
    // The fields of the result: described from the statement the first time, then kept with it.
    void Describe(const Step& step, RowSet& rows)
    {
        if (!idle_->described) {
            session_->Describe(st_, &step, rows);
            idle_->fields = rows.fields;
            idle_->described = true;
        } else {
            rows.fields = idle_->fields;
        }
    }
    // Texts are bound without a copy: the statement keeps its own values.
    const std::vector<Literal>& Literals() const { return idle_->literals; }
    ~StreamCursor() override
    {
        if (session_) {
            auto& open = session_->cursors_;
            open.erase(std::find(open.begin(), open.end(), this));
            Done(true);
        } else {
            sqlite3_finalize(st_);
        }
    }
    // The session is ending: its statements go with it.
    void LetGo()
    {
        sqlite3_finalize(st_);
        st_ = nullptr;
        session_ = nullptr;
    }

    bool Next() override
    {
        if (!st_ || !session_) return false;
        // A step per row: the statement's text is set where an error needs it, not at every row.
        try {
            session_->RequireAlive();
        } catch (const DbError& e) {
            throw DbError(e.Number(), e.Description(), e.NativeError(), idle_->text);
        }
        session_->StartClock();
        const ClockStop stop{session_->clockRunning_};
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            Done(true);
            return false;
        }
        session_->currentText_ = idle_->text;
        try {
            session_->Raise(rc);
        } catch (...) {
            Done(false);
            throw;
        }
    }
    CellView Read(std::size_t field) const override { return st_ ? ColumnView(st_, int(field)) : CellView(); }

    bool Fetch(RowSet& rows, std::size_t maxRows) override
    {
        if (!st_ || !session_) return false;
        session_->currentText_ = idle_->text;
        const ClockStop stop = session_->StartStatement();
        const std::size_t from = rows.rows;
        bool more;
        try {
            more = session_->FetchRows(st_, rows, -1, maxRows);
        } catch (...) {
            Done(false);
            throw;
        }
        rows.TypeFromValues(from);
        if (!more) Done(true);
        return more;
    }

private:
    // The statement is kept for the next cursor of the same text unless it failed.
    void Done(bool keep)
    {
        if (!st_) return;
        if (keep)
            session_->GiveBack(std::move(idle_));
        else
            sqlite3_finalize(st_);
        st_ = nullptr;
    }

    SqliteSession* session_;
    std::unique_ptr<Idle> idle_; // given back (none left here) once the statement is done
    sqlite3_stmt* st_ = nullptr;
};

SqliteSession::~SqliteSession()
{
    for (StreamCursor* c : cursors_) c->LetGo();
    DropIdle();
    DropKept();
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    if (db_) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
}

std::unique_ptr<Cursor> SqliteSession::OpenCursor(std::string_view text, RowSet& rows)
{
    KeepText(text);
    const ClockStop stop = StartStatement();
    CheckOtherWriters();
    const Translation tr = Translate(text, {});
    const std::vector<Step>& steps = tr.tmpl->steps;
    if (steps.size() != 1 || steps[0].kind != StepKind::Sql || !steps[0].returnsRows) return nullptr;
    const Step& step = steps[0];
    const std::string& sql = step.walkedSql.empty() || !WideCriterion(step, tr) ? step.sql : step.walkedSql;
    auto cursor = std::make_unique<StreamCursor>(*this, sql, currentText_, tr.literals);
    sqlite3_stmt* st = cursor->Statement();
    if (!sqlite3_stmt_readonly(st)) return nullptr;
    Translation own = tr;
    own.literals = &cursor->Literals();
    Bind(st, step.params, own, {});
    cursor->Describe(step, rows);
    return cursor;
}

bool SqliteSession::WideCriterion(const Step& step, const Translation& tr)
{
    sqlite3_stmt* st = Prepare(step.countSql);
    Reset guard{st};
    // The count reads the same FROM and WHERE, so its values are numbered as the listing's.
    Bind(st, step.params, tr, {});
    if (StepChecked(st) != SQLITE_ROW) return false;
    return sqlite3_column_int64(st, 0) >= step.planBudget;
}

bool SqliteSession::ReadsOnly(std::string_view text)
{
    try {
        CheckOtherWriters();
        const Translation tr = Translate(text, {});
        for (const Step& step : tr.tmpl->steps) {
            if (step.kind != StepKind::Sql || !step.returnsRows || step.locksRows) return false;
            if (!sqlite3_stmt_readonly(Prepare(step))) return false;
        }
        return !tr.tmpl->steps.empty();
    } catch (...) {
        // Whatever fails here fails again when the statement runs; until then it counts as a write.
        return false;
    }
}

void SqliteSession::SelectInto(const Step& step, const Translation& tr, const std::vector<core::Variant>& params)
{
    std::string defs;
    {
        sqlite3_stmt* st = Prepare(step.sql);
        Reset guard{st};
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(st, i);
            if (!name || !*name)
                throw DbError(errServerRefused, "An object or column name is missing or empty.", 1038, currentText_);
            SqlType t;
            if (const char* decl = sqlite3_column_decltype(st, i)) t = ParseDeclaredType(decl);
            if (t.base == SqlBase::Unknown && step.hintsComplete && std::size_t(i) < step.hints.size() &&
                step.hints[std::size_t(i)].known)
                t = step.hints[std::size_t(i)].type;
            t.identity = false;
            if (IsText(t.base) && t.length == 0) t.length = -1;
            defs += (i ? ", " : "") + Quote(name) + " " + EngineDeclaredType(t);
            if (IsText(t.base)) defs += " COLLATE TSQL_CI";
        }
    }
    ExecPlain(std::string("CREATE ") + (step.targetTemp ? "TEMP " : "") + "TABLE " + Quote(step.target) + " (" + defs +
              ")");
    SchemaChanged();
    sqlite3_stmt* ins = Prepare("INSERT INTO " + TableSql(step.target, step.targetTemp) + " " + step.sql);
    Reset guard{ins};
    Bind(ins, step.params, tr, params);
    StepChecked(ins);
    state_.rowCount = sqlite3_changes(db_);
}

namespace {
// One token of a stored table definition: a word, a quoted name or text, a parenthesised group, or
// one other character.
struct DefToken
{
    std::size_t begin, end;
};

std::size_t SkipQuoted(const std::string& s, std::size_t i)
{
    const char open = s[i];
    const char close = open == '[' ? ']' : open;
    for (++i; i < s.size(); ++i) {
        if (s[i] != close) continue;
        if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

// Just after the comment that begins at i ("/*").
std::size_t SkipComment(const std::string& s, std::size_t i)
{
    const std::size_t end = s.find("*/", i + 2);
    return end == std::string::npos ? s.size() : end + 2;
}

std::vector<DefToken> DefTokens(const std::string& s, std::size_t from, std::size_t to)
{
    std::vector<DefToken> out;
    std::size_t i = from;
    while (i < to) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < to && s[i + 1] == '*') {
            i = SkipComment(s, i);
            continue;
        }
        const std::size_t b = i;
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            i = SkipQuoted(s, i);
        } else if (c == '(') {
            int depth = 0;
            while (i < to) {
                if (s[i] == '\'' || s[i] == '"' || s[i] == '[' || s[i] == '`') {
                    i = SkipQuoted(s, i);
                    continue;
                }
                if (s[i] == '(') ++depth;
                if (s[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$') {
            while (i < to &&
                   (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '.' || s[i] == '$'))
                ++i;
        } else {
            ++i;
        }
        out.push_back({b, std::min(i, to)});
    }
    return out;
}

// The column definitions and constraints of "CREATE TABLE name (a ..., b ..., ...)", as ranges.
std::vector<std::pair<std::size_t, std::size_t>> DefinitionParts(const std::string& s)
{
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::size_t i = 0;
    while (i < s.size() && s[i] != '(')
        i = (s[i] == '"' || s[i] == '[' || s[i] == '`' || s[i] == '\'') ? SkipQuoted(s, i) : i + 1;
    if (i >= s.size()) return parts;
    int depth = 0;
    std::size_t start = i + 1;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            i = SkipQuoted(s, i) - 1;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i = SkipComment(s, i) - 1;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0) {
            parts.emplace_back(start, i);
            break;
        } else if (c == ',' && depth == 1) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    return parts;
}

std::string Unquoted(std::string_view t)
{
    if (t.size() >= 2 && (t[0] == '"' || t[0] == '[' || t[0] == '`')) {
        const char close = t[0] == '[' ? ']' : t[0];
        std::string r;
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            r += t[i];
            if (t[i] == close && close != ']' && t[i + 1] == close) ++i;
        }
        return r;
    }
    return std::string(t);
}

void ReadKeptDefaults(const std::string& sql, TableInfo& info)
{
    if (sql.find("/*lumeno:default ") == std::string::npos) return;
    for (const auto& [from, to] : DefinitionParts(sql)) {
        const auto toks = DefTokens(sql, from, to);
        if (toks.empty()) continue;
        int at = -1;
        if (info.Find(Unquoted(std::string_view(sql).substr(toks[0].begin, toks[0].end - toks[0].begin)), &at))
            info.columns[std::size_t(at)].keptDefault = KeptDefaultIn(std::string_view(sql).substr(from, to - from));
    }
}

bool IsWord(const std::string& s, const DefToken& t, const char* word)
{
    return core::UCase(s.substr(t.begin, t.end - t.begin)) == word;
}

// A default that is a plain value (a number, a text, NULL), without its parentheses; empty otherwise.
std::string PlainDefault(std::string_view d)
{
    while (d.size() >= 2 && d.front() == '(' && d.back() == ')')
        d = d.substr(1, d.size() - 2);
    while (!d.empty() && std::isspace(static_cast<unsigned char>(d.front())))
        d.remove_prefix(1);
    while (!d.empty() && std::isspace(static_cast<unsigned char>(d.back())))
        d.remove_suffix(1);
    if (d.empty()) return {};
    if (d.front() == '\'') {
        for (std::size_t i = 1; i < d.size(); ++i)
            if (d[i] == '\'') {
                if (i + 1 < d.size() && d[i + 1] == '\'')
                    ++i;
                else
                    return i + 1 == d.size() ? std::string(d) : std::string();
            }
        return {};
    }
    if (core::UCase(std::string(d)) == "NULL") return "NULL";
    std::size_t i = d.front() == '-' || d.front() == '+' ? 1 : 0;
    bool digits = false;
    for (; i < d.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(d[i])))
            digits = true;
        else if (d[i] != '.' && d[i] != 'e' && d[i] != 'E' && d[i] != '-' && d[i] != '+')
            return {};
    }
    return digits ? std::string(d) : std::string();
}

std::string SqlLiteralOf(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", sqlite3_column_double(st, col));
        return buf;
    }
    case SQLITE_NULL:
        return "NULL";
    default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        std::string r = "'";
        for (const char* p = t ? t : ""; *p; ++p)
            r += *p == '\'' ? std::string("''") : std::string(1, *p);
        return r + "'";
    }
    }
}

struct Finalize
{
    sqlite3_stmt* st = nullptr;
    ~Finalize() { sqlite3_finalize(st); }
};
} // namespace

void SqliteSession::AlterColumn(const Step& step)
{
    RequireAlive();
    const std::string schema = step.targetTemp ? "temp" : "main";
    const std::string table = TableSql(step.target, step.targetTemp);
    const std::string column = Quote(step.column);
    // A statement of its own, prepared for this change only; it raises with the engine's text.
    auto once = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& bind,
                    const std::function<void(sqlite3_stmt*)>& row) {
        Finalize f;
        if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &f.st, nullptr) != SQLITE_OK)
            Raise(sqlite3_errcode(db_));
        if (bind) bind(f.st);
        while (StepChecked(f.st) == SQLITE_ROW)
            if (row) row(f.st);
    };
    ExecPlain("SAVEPOINT lumeno_alter");
    bool open = true;
    try {
        if (step.on) {
            bool nulls = false;
            once("SELECT 1 FROM " + table + " WHERE " + column + " IS NULL LIMIT 1", nullptr,
                 [&](sqlite3_stmt*) { nulls = true; });
            if (nulls)
                throw DbError(errServerRefused,
                              "Cannot insert the value NULL into column '" + step.column + "', table '" + step.target +
                                  "'; column does not allow nulls. UPDATE fails.",
                              515, currentText_);
        }
        if (!step.sql.empty()) {
            // Every value converts before anything is written.
            long long longest = 0;
            once("SELECT max(length(" + step.sql + ")) FROM " + table, nullptr,
                 [&](sqlite3_stmt* st) { longest = sqlite3_column_int64(st, 0); });
            if (step.maxLength > 0 && longest > step.maxLength)
                throw DbError(errServerRefused, "String or binary data would be truncated.", 8152, currentText_);
        }
        std::string sql;
        once(
            "SELECT sql FROM " + schema + ".sqlite_schema WHERE type = 'table' AND name = ?1",
            [&](sqlite3_stmt* st) {
                sqlite3_bind_text(st, 1, step.target.data(), int(step.target.size()), SQLITE_TRANSIENT);
            },
            [&](sqlite3_stmt* st) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                sql = t ? t : "";
            });
        bool found = false;
        const auto parts = DefinitionParts(sql);
        for (auto it = parts.rbegin(); it != parts.rend() && !found; ++it) {
            const auto toks = DefTokens(sql, it->first, it->second);
            if (toks.empty() ||
                Lower(Unquoted(std::string_view(sql).substr(toks[0].begin, toks[0].end - toks[0].begin))) !=
                    Lower(step.column))
                continue;
            found = true;
            // The declared type runs up to the first constraint word.
            static const char* const kWords[] = {"CONSTRAINT", "PRIMARY", "NOT",        "NULL",      "UNIQUE", "CHECK",
                                                 "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};
            std::size_t k = 1;
            auto isWord = [&](std::size_t at) {
                for (const char* w : kWords)
                    if (IsWord(sql, toks[at], w)) return true;
                return false;
            };
            while (k < toks.size() && !isWord(k))
                ++k;
            std::string defaultText, keptComment, tail;
            while (k < toks.size()) {
                if (IsWord(sql, toks[k], "NOT") && k + 1 < toks.size() && IsWord(sql, toks[k + 1], "NULL")) {
                    k += 2;
                } else if (IsWord(sql, toks[k], "NULL")) {
                    ++k;
                } else if (IsWord(sql, toks[k], "COLLATE")) {
                    k += 2;
                } else if (IsWord(sql, toks[k], "DEFAULT") && k + 1 < toks.size()) {
                    // The T-SQL the default keeps stays with it.
                    std::size_t kept = 0;
                    const std::string gap = sql.substr(toks[k].end, toks[k + 1].begin - toks[k].end);
                    const std::string keptText = KeptDefaultIn(gap, &kept);
                    if (kept != std::string::npos) keptComment = KeptDefaultComment(keptText) + " ";
                    std::size_t e = k + 2;
                    // A signed number is two tokens.
                    if ((sql[toks[k + 1].begin] == '-' || sql[toks[k + 1].begin] == '+') && e < toks.size() &&
                        toks[k + 1].end - toks[k + 1].begin == 1)
                        ++e;
                    defaultText = sql.substr(toks[k + 1].begin, toks[e - 1].end - toks[k + 1].begin);
                    k = e;
                } else {
                    tail += (tail.empty() ? "" : " ") + sql.substr(toks[k].begin, toks[k].end - toks[k].begin);
                    ++k;
                }
            }
            if (!defaultText.empty() && !step.sql.empty()) {
                // A plain default is kept as the new type stores it.
                const std::string plain = PlainDefault(defaultText);
                if (!step.columnDefault.empty()) {
                    // Converted from its T-SQL as the values are, refused as they are; an expression
                    // goes in converted, to be read when a row takes it.
                    once("SELECT " + step.columnDefault, nullptr, [&](sqlite3_stmt* st) {
                        defaultText = "(" + (plain.empty() ? step.columnDefault : SqlLiteralOf(st, 0)) + ")";
                    });
                } else if (!plain.empty()) {
                    // Made before defaults kept their T-SQL: the stored value converted as the
                    // values are; an expression stays as written.
                    once("SELECT " + step.sql + " FROM (SELECT " + plain + " AS " + column + ")", nullptr,
                         [&](sqlite3_stmt* st) { defaultText = "(" + SqlLiteralOf(st, 0) + ")"; });
                }
            }
            std::string def = step.columnHead;
            if (!defaultText.empty()) def += " DEFAULT " + keptComment + defaultText;
            if (!tail.empty()) def += " " + tail;
            sql.replace(it->first, it->second - it->first, (sql[it->first] == ' ' ? " " : "") + def);
        }
        if (!found)
            throw DbError(errServerRefused,
                          "ALTER TABLE ALTER COLUMN failed because column '" + step.column +
                              "' does not exist in table '" + step.target + "'.",
                          4924, currentText_);
        int version = 0;
        once("PRAGMA " + schema + ".schema_version", nullptr,
             [&](sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
        ExecPlain("PRAGMA writable_schema = ON");
        try {
            once(
                "UPDATE " + schema + ".sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2",
                [&](sqlite3_stmt* st) {
                    sqlite3_bind_text(st, 1, sql.data(), int(sql.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 2, step.target.data(), int(step.target.size()), SQLITE_TRANSIENT);
                },
                nullptr);
            // Other connections read the catalog again at their next statement.
            ExecPlain("PRAGMA " + schema + ".schema_version = " + std::to_string(version + 1));
        } catch (...) {
            sqlite3_exec(db_, "PRAGMA writable_schema = RESET", nullptr, nullptr, nullptr);
            throw;
        }
        ExecPlain("PRAGMA writable_schema = RESET");
        // Indexes ordered by the old collation of the column are built again before its values move.
        ExecPlain("REINDEX " + table);
        if (!step.sql.empty()) ExecPlain("UPDATE " + table + " SET " + column + " = " + step.sql);
        open = false;
        ExecPlain("RELEASE lumeno_alter");
    } catch (...) {
        if (open) {
            // Nothing of the change stays: the catalog and every value as they were.
            sqlite3_exec(db_, "ROLLBACK TO lumeno_alter; RELEASE lumeno_alter", nullptr, nullptr, nullptr);
        }
        SchemaChanged();
        flushStatements_ = true;
        throw;
    }
    SchemaChanged();
    flushStatements_ = true;
}

LUMENO_HOT void SqliteSession::Run(const std::vector<Step>& steps, const Translation& tr,
                                   const std::vector<core::Variant>& params,
                                   const std::function<void(std::unique_ptr<RowSet>)>& onRows, long& affected)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case StepKind::Sql: {
            if (step.explicitIdentity && !IdentityInsertOn(step.insertTable))
                throw DbError(errServerRefused,
                              "Cannot insert explicit value for identity column in table '" + step.insertTable +
                                  "' when IDENTITY_INSERT is set to OFF.",
                              544, currentText_);
            const std::int64_t shift = !step.insertTable.empty() && step.tableHasIdentity && !step.explicitIdentity
                                           ? IdentityShift(step.insertTable, step.insertTemp)
                                           : 0;
            sqlite3_stmt* st = Prepare(step);
            Reset guard{st, sqlite3_bind_parameter_count(st) != int(step.params.size())};
            Bind(st, step.params, tr, params);
            if (step.returnsRows) {
                auto rows = Materialize(st, &step);
                state_.rowCount = std::int64_t(rows->rows);
                if (onRows) onRows(std::move(rows));
            } else {
                // The rows and their move to the seed stand or fall together.
                struct Savepoint {
                    sqlite3* db;
                    bool open;
                    ~Savepoint()
                    {
                        if (open) sqlite3_exec(db, "ROLLBACK TO lumeno_identity; RELEASE lumeno_identity", nullptr, nullptr, nullptr);
                    }
                } savepoint{db_, shift < 0 && sqlite3_get_autocommit(db_) != 0};
                if (savepoint.open && sqlite3_exec(db_, "SAVEPOINT lumeno_identity", nullptr, nullptr, nullptr) != SQLITE_OK) {
                    savepoint.open = false;
                    Raise(sqlite3_errcode(db_));
                }
                StepChecked(st);
                const long changes = sqlite3_changes(db_);
                if (shift < 0 && changes > 0) {
                    sqlite3_reset(st);
                    ShiftNewIdentities(step.insertTable, step.insertTemp, shift);
                }
                if (savepoint.open) {
                    savepoint.open = false;
                    if (sqlite3_exec(db_, "RELEASE lumeno_identity", nullptr, nullptr, nullptr) != SQLITE_OK)
                        Raise(sqlite3_errcode(db_));
                }
                if (!step.ddl) {
                    affected += changes;
                    state_.rowCount = changes;
                }
                if (!step.insertTable.empty()) {
                    if (step.tableHasIdentity) {
                        if (changes > 0) state_.identity = sqlite3_last_insert_rowid(db_) + shift;
                    } else {
                        state_.identity.reset();
                    }
                }
            }
            if (step.ddl) SchemaChanged();
            break;
        }
        case StepKind::If: {
            bool yes;
            {
                sqlite3_stmt* st = Prepare(step);
                Reset guard{st};
                Bind(st, step.params, tr, params);
                yes = StepChecked(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
            }
            Run(yes ? step.thenSteps : step.elseSteps, tr, params, onRows, affected);
            break;
        }
        case StepKind::BeginTran: TextBegin(); break;
        case StepKind::CommitTran: TextCommit(); break;
        case StepKind::RollbackTran: TextRollback(step.target); break;
        case StepKind::SaveTran: TextSave(step.target); break;
        case StepKind::SelectInto: SelectInto(step, tr, params); break;
        case StepKind::Deferred: {
            // Names as the statements before this one left the catalog.
            translator_.ClearPending();
            Translation inner;
            try {
                inner = translator_.Translate(step.sql);
            } catch (DbError& e) {
                throw DbError(e.Number(), e.Description(), e.NativeError(), currentText_);
            }
            std::vector<core::Variant> own;
            for (int k = 0; k < step.paramCount; ++k)
                if (std::size_t(step.firstParam + k) < params.size()) own.push_back(params[std::size_t(step.firstParam + k)]);
            const std::shared_ptr<const Template> keep = inner.tmpl;
            Run(keep->steps, inner, own, onRows, affected);
            break;
        }
        case StepKind::AlterColumn:
            AlterColumn(step);
            break;
        case StepKind::IdentityInsert:
            if (step.on)
                identityInsert_.insert(Lower(step.target));
            else
                identityInsert_.erase(Lower(step.target));
            break;
        }
    }
}

LUMENO_HOT long SqliteSession::Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                                       const std::function<void(std::unique_ptr<RowSet>)>& onRows, bool forUpdate)
{
    KeepText(text);
    const ClockStop stop = StartStatement();
    CheckOtherWriters();
    TranslateOptions options;
    options.withRowId = forUpdate;
    const Translation tr = Translate(text, options);
    long affected = 0;
    const tsql::Translator::Batch batch(translator_);
    Run(tr.tmpl->steps, tr, parameters, onRows, affected);
    return affected;
}

// Transactions written in the statements nest as on the server: BEGIN TRAN counts, an inner COMMIT
// only counts down, ROLLBACK undoes everything (or back to a SAVE TRAN point). The connection's own
// BeginTrans keeps refusing a second transaction.
void SqliteSession::TextBegin()
{
    RequireAlive();
    if (state_.tranCount == 0 || sqlite3_get_autocommit(db_)) {
        ExecKept("BEGIN IMMEDIATE");
        state_.tranCount = 0;
        savepoints_.clear();
    }
    ++state_.tranCount;
}

void SqliteSession::TextCommit()
{
    RequireAlive();
    if (state_.tranCount == 0 || sqlite3_get_autocommit(db_)) {
        state_.tranCount = 0;
        throw DbError(errServerRefused, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3902,
                      currentText_);
    }
    if (state_.tranCount > 1) {
        --state_.tranCount;
        return;
    }
    ExecKept("COMMIT");
    state_.tranCount = 0;
    savepoints_.clear();
    catalogInTransaction_ = false;
}

void SqliteSession::TextRollback(const std::string& savepoint)
{
    RequireAlive();
    if (state_.tranCount == 0 || sqlite3_get_autocommit(db_)) {
        state_.tranCount = 0;
        throw DbError(errServerRefused, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3903,
                      currentText_);
    }
    if (!savepoint.empty() && savepoints_.count(Lower(savepoint))) {
        // Back to the point; the transaction and its count go on.
        ExecKept("ROLLBACK TO " + Quote(Lower(savepoint)));
        topSavepoint_ = Lower(savepoint);
        if (catalogInTransaction_) {
            SchemaChanged();
            flushStatements_ = true;
        }
        return;
    }
    state_.tranCount = 0;
    savepoints_.clear();
    ExecKept("ROLLBACK");
    CatalogRolledBack();
}

void SqliteSession::TextSave(const std::string& savepoint)
{
    RequireAlive();
    if (state_.tranCount == 0 || sqlite3_get_autocommit(db_))
        throw DbError(errServerRefused, "Cannot issue SAVE TRANSACTION when there is no active transaction.", 628,
                      currentText_);
    // A point saved again under the name of the latest one hides it for good (a rollback to the name
    // goes to the newest), so the hidden one is let go: a long transaction that saves one point per
    // step keeps one, where the engine's cost per write grows with every point it holds.
    if (topSavepoint_ == Lower(savepoint))
        StepKept("RELEASE " + Quote(topSavepoint_), false);
    ExecKept("SAVEPOINT " + Quote(Lower(savepoint)));
    savepoints_.insert(Lower(savepoint));
    topSavepoint_ = Lower(savepoint);
}

void SqliteSession::BeginTrans()
{
    RequireAlive();
    if (state_.tranCount > 0) RaiseDb(errTransactionActive);
    ExecKept("BEGIN IMMEDIATE");
    state_.tranCount = 1;
}

void SqliteSession::CommitTrans()
{
    RequireAlive();
    if (state_.tranCount == 0 || sqlite3_get_autocommit(db_)) {
        state_.tranCount = 0;
        RaiseDb(errNoTransaction);
    }
    ExecKept("COMMIT");
    state_.tranCount = 0;
    catalogInTransaction_ = false;
}

void SqliteSession::RollbackTrans()
{
    RequireAlive();
    if (state_.tranCount == 0) RaiseDb(errNoTransaction);
    state_.tranCount = 0;
    if (!sqlite3_get_autocommit(db_)) ExecKept("ROLLBACK");
    CatalogRolledBack();
}

void SqliteSession::CatalogRolledBack()
{
    if (!catalogInTransaction_) return;
    SchemaChanged();
    flushStatements_ = true;
    catalogInTransaction_ = false;
}

RowKey SqliteSession::InsertRow(const std::string& table, bool temp, const ColumnValues& values)
{
    RequireAlive();
    auto info = FindTable(table, temp);
    if (!info) throw DbError(errServerRefused, "Invalid object name '" + table + "'.", 208);
    std::string cols, marks;
    std::vector<const ColumnInfo*> targets;
    for (const auto& [name, value] : values) {
        int idx = -1;
        const ColumnInfo* c = info->Find(name, &idx);
        if (!c) throw DbError(errServerRefused, "Invalid column name '" + name + "'.", 207);
        if (idx == info->identity && !IdentityInsertOn(info->name))
            throw DbError(errServerRefused,
                          "Cannot insert explicit value for identity column in table '" + info->name +
                              "' when IDENTITY_INSERT is set to OFF.",
                          544);
        cols += (targets.empty() ? "" : ", ") + Quote(c->name);
        marks += targets.empty() ? "?" : ", ?";
        targets.push_back(c);
    }
    const std::string sql = targets.empty() ? "INSERT INTO " + TableSql(info->name, temp) + " DEFAULT VALUES"
                                            : "INSERT INTO " + TableSql(info->name, temp) + " (" + cols + ") VALUES (" +
                                                  marks + ")";
    currentText_ = sql;
    StartClock();
    sqlite3_stmt* st = Prepare(sql);
    Reset guard{st};
    for (std::size_t i = 0; i < targets.size(); ++i) BindVariant(st, int(i) + 1, values[i].second, &targets[i]->type);
    StepChecked(st);
    clockRunning_ = false;
    const std::int64_t rowId = sqlite3_last_insert_rowid(db_);
    if (info->identity >= 0)
        state_.identity = rowId;
    else
        state_.identity.reset();
    return RowKey{rowId, {}};
}

namespace {
void BindRaw(sqlite3_stmt* st, int idx, const RawValue& v)
{
    switch (v.kind) {
    case Cell::Integer: sqlite3_bind_int64(st, idx, v.i); break;
    case Cell::Real: sqlite3_bind_double(st, idx, v.d); break;
    case Cell::Text: sqlite3_bind_text(st, idx, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
    case Cell::Blob: sqlite3_bind_blob(st, idx, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, idx); break;
    }
}
} // namespace

bool SqliteSession::UpdateRow(const std::string& table, bool temp, RowKey& key, const ColumnValues& values,
                              const std::vector<std::pair<std::string, RawValue>>& originals)
{
    RequireAlive();
    auto info = FindTable(table, temp);
    if (!info) throw DbError(errServerRefused, "Invalid object name '" + table + "'.", 208);
    std::string sets;
    std::vector<const ColumnInfo*> targets;
    for (const auto& [name, value] : values) {
        int idx = -1;
        const ColumnInfo* c = info->Find(name, &idx);
        if (!c) throw DbError(errServerRefused, "Invalid column name '" + name + "'.", 207);
        if (idx == info->identity) throw DbError(errServerRefused, "Cannot update identity column '" + c->name + "'.", 8102);
        sets += (targets.empty() ? "" : ", ") + Quote(c->name) + " = ?";
        targets.push_back(c);
    }
    if (targets.empty()) return true;
    std::string sql = "UPDATE " + TableSql(info->name, temp) + " SET " + sets + " WHERE rowid = ?";
    for (const auto& o : originals) sql += " AND " + Quote(o.first) + " IS ?";
    currentText_ = sql;
    StartClock();
    sqlite3_stmt* st = Prepare(sql);
    Reset guard{st};
    int idx = 1;
    for (std::size_t i = 0; i < targets.size(); ++i) BindVariant(st, idx++, values[i].second, &targets[i]->type);
    sqlite3_bind_int64(st, idx++, key.rowId);
    for (const auto& o : originals) BindRaw(st, idx++, o.second);
    StepChecked(st);
    clockRunning_ = false;
    return sqlite3_changes(db_) > 0;
}

bool SqliteSession::DeleteRow(const std::string& table, bool temp, const RowKey& key)
{
    RequireAlive();
    auto info = FindTable(table, temp);
    if (!info) throw DbError(errServerRefused, "Invalid object name '" + table + "'.", 208);
    const std::string sql = "DELETE FROM " + TableSql(info->name, temp) + " WHERE rowid = ?";
    currentText_ = sql;
    StartClock();
    sqlite3_stmt* st = Prepare(sql);
    Reset guard{st};
    sqlite3_bind_int64(st, 1, key.rowId);
    StepChecked(st);
    clockRunning_ = false;
    return sqlite3_changes(db_) > 0;
}

std::unique_ptr<RowSet> SqliteSession::ReadRow(const std::string& table, bool temp,
                                               const std::vector<std::string>& columns, const RowKey& key)
{
    std::string cols;
    for (std::size_t i = 0; i < columns.size(); ++i) cols += (i ? ", " : "") + Quote(columns[i]);
    if (cols.empty()) cols = "*";
    const std::string sql = "SELECT " + cols + " FROM " + TableSql(table, temp) + " WHERE rowid = ?";
    currentText_ = sql;
    sqlite3_stmt* st = Prepare(sql);
    Reset guard{st};
    sqlite3_bind_int64(st, 1, key.rowId);
    return Materialize(st, nullptr);
}

} // namespace db::sqlite
