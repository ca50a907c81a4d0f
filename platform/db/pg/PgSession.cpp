#include "platform/db/pg/PgSession.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/pg/PqLibrary.h"
#include "platform/db/tsql/Values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace db::pg {

namespace {

// Type OIDs of the server's built-in types.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestamptz = 1184,
    kNumeric = 1700,
    kUuid = 2950,
};

// Bounded: each kept statement holds its plan on the server.
constexpr std::size_t kPreparedStatements = 256;
const char* const kLostText = "A ligação ao servidor de dados foi interrompida.";
const char* const kNulText = "O servidor de dados não guarda textos com o carácter de código 0.";

struct Result {
    PGresult* res;
    explicit Result(PGresult* r) : res(r) {}
    ~Result()
    {
        if (res) Pq().PQclear(res);
    }
    PGresult* Release()
    {
        PGresult* r = res;
        res = nullptr;
        return r;
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

std::string Field(const PGresult* res, int code)
{
    const char* v = Pq().PQresultErrorField(res, code);
    return v ? v : "";
}

// The name between the first pair of double quotes of a server message ('relation "x" does not exist').
std::string QuotedName(const std::string& msg)
{
    const auto a = msg.find('"');
    const auto b = a == std::string::npos ? a : msg.find('"', a + 1);
    return b == std::string::npos ? std::string() : msg.substr(a + 1, b - a - 1);
}

std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string QuoteIdentifier(const std::string& name)
{
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// A table as the statements name it: #temporary ones live in the session's own schema.
std::string TableSql(const std::string& table, bool temp)
{
    return (temp ? "pg_temp." : "") + QuoteIdentifier(table);
}

// Reads the server's timestamp text ("2024-03-07 14:05:09.5") into the stored form.
bool TimestampText(std::string_view s, std::string& out)
{
    auto digits = [&](std::size_t at, std::size_t n, int& v) {
        if (at + n > s.size()) return false;
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    tsql::Civil c;
    if (!digits(0, 4, c.year) || s.size() < 10 || s[4] != '-' || !digits(5, 2, c.month) || s[7] != '-' ||
        !digits(8, 2, c.day))
        return false;
    double fraction = 0;
    if (s.size() > 10) {
        if (s.size() < 19 || s[10] != ' ' || !digits(11, 2, c.hour) || s[13] != ':' || !digits(14, 2, c.minute) ||
            s[16] != ':' || !digits(17, 2, c.second))
            return false;
        std::size_t i = 19;
        if (i < s.size() && s[i] == '.') {
            double scale = 0.1;
            for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) fraction += (s[i] - '0') * scale;
        }
        // A time zone (timestamptz) or anything else is not the stored form.
        if (i != s.size()) return false;
    }
    if (!tsql::IsValidDate(c.year, c.month, c.day)) return false;
    tsql::Moment m = tsql::MomentOf(c);
    int ticks = int(fraction * 300 + 0.5);
    if (ticks >= 300) {
        // Rounds up into the next second, as datetime does.
        ticks = 0;
        m = tsql::MomentFromSerial(tsql::SerialOf(m) + 1.0 / 86400.0);
        m.ticks = 0;
    }
    m.ticks = ticks;
    out = tsql::CanonicalText(m);
    return true;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The T-SQL type of a result column from the server's type and modifier.
// A text column of the server's national types, as its comment marks it (else `plain`). The mark
// comes first, before the default the comment may keep.
SqlBase NationalType(std::string_view comment, SqlBase plain)
{
    std::string_view mark = comment.substr(0, comment.find("/*"));
    while (!mark.empty() && mark.back() == ' ') mark.remove_suffix(1);
    if (mark == "nchar") return SqlBase::NChar;
    if (mark == "nvarchar") return SqlBase::NVarChar;
    if (mark == "ntext") return SqlBase::NText;
    return plain;
}

SqlType TypeOf(Oid oid, int mod)
{
    SqlType t;
    switch (oid) {
    case kBool: t.base = SqlBase::Bit; break;
    case kInt2: t.base = SqlBase::SmallInt; break;
    case kInt4: t.base = SqlBase::Int; break;
    case kInt8:
    case kOid: t.base = SqlBase::BigInt; break;
    case kNumeric:
        t.base = SqlBase::Decimal;
        if (mod >= 4) {
            t.precision = ((mod - 4) >> 16) & 0xffff;
            t.scale = (mod - 4) & 0xffff;
        } else {
            // Unconstrained: its scale is read from the values.
            t.precision = 38;
        }
        break;
    case kFloat4: t.base = SqlBase::Real; break;
    case kFloat8: t.base = SqlBase::Float; break;
    case kText:
    case kName:
        t.base = SqlBase::VarChar;
        t.length = -1;
        break;
    case kVarchar:
        t.base = SqlBase::VarChar;
        t.length = mod >= 4 ? mod - 4 : -1;
        break;
    case kBpchar:
        t.base = SqlBase::Char;
        t.length = mod >= 4 ? mod - 4 : 1;
        break;
    case kChar:
        t.base = SqlBase::Char;
        t.length = 1;
        break;
    case kDate:
    case kTimestamp:
    case kTimestamptz: t.base = SqlBase::DateTime; break;
    case kBytea:
        t.base = SqlBase::VarBinary;
        t.length = -1;
        break;
    case kUuid: t.base = SqlBase::UniqueIdentifier; break;
    default: break;
    }
    return t;
}

std::string TimeoutOption(long seconds, bool lock)
{
    if (seconds <= 0) return "0";
    // The lock wait ends a little before the statement's own timeout, so that a statement that
    // waits for a lock fails as a lock timeout.
    const long ms = seconds * 1000;
    return std::to_string(lock ? std::max(1L, ms - 100) : ms);
}

// A table changed its columns after a statement on it was prepared.
struct StalePlan {};

bool IsStalePlan(const PGresult* res)
{
    return res && Field(res, PG_DIAG_SQLSTATE) == "0A000" &&
           Field(res, PG_DIAG_MESSAGE_PRIMARY).find("cached plan must not change result type") != std::string::npos;
}

// The server's texts cannot hold the character 0, and the client library would end the value
// (or the statement) there: refused whole rather than stored cut.
void RefuseNul(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        throw DbError(errServerRefused, kNulText, 0);
}

} // namespace

// The values of one run as the server takes them: text, with their types.
struct PgSession::Bound {
    std::vector<std::string> texts;
    std::vector<char> nulls;
    std::vector<const char*> values;
    std::vector<Oid> types;
    std::string key; // the types, for the statement cache

    Bound() = default;
    explicit Bound(const std::vector<core::Variant>& params)
    {
        for (const core::Variant& v : params) {
            Oid type = 0;
            std::string text;
            switch (v.VarType()) {
            case core::vbEmpty:
            case core::vbNull: Add(nullptr, 0); continue;
            case core::vbBoolean:
                type = kBool;
                text = v.BoolValue() ? "t" : "f";
                break;
            case core::vbByte:
            case core::vbInteger:
            case core::vbLong: type = kInt4; break;
            case core::vbSingle:
            case core::vbDouble: type = kFloat8; break;
            case core::vbCurrency: type = kNumeric; break;
            case core::vbDate: type = kTimestamp; break;
            case core::vbString: break;
            default: RaiseDb(adErrDataConversion);
            }
            if (type != kBool) text = Text(v);
            Add(&text, type);
        }
    }
    // The text of a value whose type the server takes from where it goes (a column's): a bit
    // column takes 1 or 0, as the other columns take numbers.
    static std::string Text(const core::Variant& v)
    {
        switch (v.VarType()) {
        case core::vbBoolean: return v.BoolValue() ? "1" : "0";
        case core::vbByte:
        case core::vbInteger:
        case core::vbLong: return std::to_string(static_cast<long long>(v.NumberValue()));
        case core::vbSingle:
        case core::vbDouble: {
            const double d = v.NumberValue();
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", d);
            return d != d ? "NaN" : d > 1e308 * 10 ? "Infinity" : d < -1e308 * 10 ? "-Infinity" : buf;
        }
        case core::vbCurrency: return tsql::ExactText(v.CurrencyValue().Raw(), 4, 4);
        case core::vbDate: return tsql::CanonicalText(tsql::MomentFromSerial(v.DateValue().Serial()));
        case core::vbString: return v.StringRef();
        default: RaiseDb(adErrDataConversion);
        }
    }
    // A value typed by where it goes; Null for Empty and Null.
    void AddUntyped(const core::Variant& v)
    {
        if (v.IsNull() || v.VarType() == core::vbEmpty) {
            Add(nullptr, 0);
            return;
        }
        const std::string text = Text(v);
        Add(&text, 0);
    }
    // A value as a row set held it (a key's or an original's), typed by where it goes.
    void AddRaw(const RawValue& v)
    {
        std::string text;
        switch (v.kind) {
        case Cell::Null: Add(nullptr, 0); return;
        case Cell::Integer: text = std::to_string(v.i); break;
        case Cell::Real: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", v.d);
            text = buf;
            break;
        }
        case Cell::Blob: {
            static const char digits[] = "0123456789abcdef";
            text = "\\x";
            for (unsigned char c : v.s) {
                text += digits[c >> 4];
                text += digits[c & 15];
            }
            break;
        }
        case Cell::Text: text = v.s; break;
        }
        Add(&text, 0);
    }
    void Add(const std::string* text, Oid type)
    {
        if (text) RefuseNul(*text);
        texts.push_back(text ? *text : std::string());
        nulls.push_back(text ? 0 : 1);
        types.push_back(type);
        key += '\x01' + std::to_string(type);
        // The texts may have moved: the pointers are taken again.
        values.resize(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) values[i] = nulls[i] ? nullptr : texts[i].c_str();
    }
};

namespace {
// The prefix of a network server's Data Source ("tcp:", "tls:"), in lower case; empty when none.
std::string NetworkPrefix(const std::string& dataSource)
{
    if (dataSource.size() < 4 || dataSource[3] != ':') return {};
    const std::string p = Lower(dataSource.substr(0, 4));
    return p == "tcp:" || p == "tls:" ? p : std::string();
}
} // namespace

bool NamesNetworkServer(const std::string& dataSource) { return !NetworkPrefix(dataSource).empty(); }

ServerAddress ParseDataSource(const std::string& dataSource)
{
    ServerAddress a;
    const std::string prefix = NetworkPrefix(dataSource);
    a.tls = prefix == "tls:";
    const std::string ds = dataSource.substr(prefix.size());
    a.host = ds;
    const auto sep = ds.find_last_of(":,");
    if (sep != std::string::npos && sep + 1 < ds.size() && ds.find_first_not_of("0123456789", sep + 1) == std::string::npos) {
        a.host = ds.substr(0, sep);
        a.port = ds.substr(sep + 1);
    }
    return a;
}

std::string ApplicationName(const std::string& login, const std::string& machine)
{
    // The server keeps 63 bytes of plain ASCII; anything else would come back as '?'.
    std::string out = "Lumeno " + login + "@" + machine;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    if (out.size() > 63) out.resize(63);
    return out;
}

pg_conn* ConnectServer(const ConnectionSettings& s)
{
    const ServerAddress address = ParseDataSource(s.dataSource);
    const bool tls = s.encrypt || address.tls;
    const std::string timeout = s.connectTimeout > 0 ? std::to_string(std::max(2L, s.connectTimeout)) : "0";
    // Dates in the stored form's order and floats in their shortest exact form, whatever the
    // server's own settings; the command timeout from the start.
    const std::string options = "-c DateStyle=ISO,YMD -c extra_float_digits=1 -c statement_timeout=" +
                                TimeoutOption(s.commandTimeout, false) +
                                " -c lock_timeout=" + TimeoutOption(s.commandTimeout, true);
    const std::string dbname = s.initialCatalog.empty() ? "postgres" : s.initialCatalog;
    std::vector<const char*> keys, values;
    std::list<std::string> held; // the values' texts, which must not move
    auto add = [&](const char* k, std::string v) {
        keys.push_back(k);
        values.push_back(held.emplace_back(std::move(v)).c_str());
    };
    if (!address.host.empty()) add("host", address.host);
    if (!address.port.empty()) add("port", address.port);
    add("dbname", dbname);
    add("user", s.userId);
    add("password", s.password);
    add("connect_timeout", timeout);
    add("client_encoding", "UTF8");
    add("application_name", ApplicationName(s.userId, s.workstation));
    add("options", options);
    // Encrypted means verified: the certificate must come from a trusted authority and name the host.
    if (tls) add("sslmode", "verify-full");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = Pq().PQconnectdbParams(keys.data(), values.data(), 0);
    if (Pq().PQstatus(conn) == CONNECTION_OK) {
        // The server's notices ("identifier will be truncated", ...) are not the user's business:
        // libpq would print them on the program's standard error.
        Pq().PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        return conn;
    }
    const std::string msg = conn ? Pq().PQerrorMessage(conn) : "out of memory";
    Pq().PQfinish(conn);
    // The server says why only in words: a refused login and a missing catalog are told apart
    // from an unreachable server by them.
    if (msg.find("password authentication failed") != std::string::npos ||
        msg.find("no password supplied") != std::string::npos ||
        msg.find("no pg_hba.conf entry") != std::string::npos ||
        (msg.find("role \"") != std::string::npos && msg.find("does not exist") != std::string::npos))
        throw DbError(errLoginFailed, "Login failed for user '" + s.userId + "'.", 18456);
    if (msg.find("database \"") != std::string::npos &&
        (msg.find("does not exist") != std::string::npos || msg.find("permission denied") != std::string::npos))
        throw DbError(errProviderFailure,
                      "Cannot open database \"" + dbname + "\" requested by the login. The login failed.", 4060);
    if (msg.find("timeout expired") != std::string::npos) throw DbError(errTimeoutExpired, "Timeout expired");
    if (tls && (msg.find("SSL") != std::string::npos || msg.find("certificate") != std::string::npos))
        throw DbError(errProviderFailure,
                      "Não foi possível estabelecer uma ligação cifrada ao servidor de dados '" + s.dataSource +
                          "': " +
                          (msg.find("does not support SSL") != std::string::npos
                               ? std::string("o servidor não aceita ligações cifradas.")
                               : std::string("o certificado do servidor não foi verificado.")),
                      nativeServerUnverified);
    throw DbError(errProviderFailure, "O servidor de dados '" + s.dataSource + "' não existe ou não está acessível.",
                  17);
}

PgSession::PgSession(const ConnectionSettings& s)
    : conn_(ConnectServer(s)), user_(s.userId), commandTimeout_(s.commandTimeout)
{
    appliedTimeout_ = commandTimeout_;
}

class PgSession::StreamCursor final : public Cursor
{
public:
    // first: the statement's first result, already read when the cursor was opened.
    StreamCursor(PgSession& session, bool savepoint, std::size_t hidden, PGresult* first)
        : session_(&session), savepoint_(savepoint), hidden_(hidden), first_(first)
    {
    }
    ~StreamCursor() override
    {
        bool failed = false;
        if (first_) {
            const ExecStatusType st = Pq().PQresultStatus(first_);
            failed = st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK;
            Pq().PQclear(std::exchange(first_, nullptr));
        }
        if (!session_ || done_) return;
        // Left before its last row: the rest is not wanted.
        PGconn* conn = session_->conn_;
        if (PGcancel* c = Pq().PQgetCancel(conn)) {
            char err[256];
            Pq().PQcancel(c, err, sizeof err);
            Pq().PQfreeCancel(c);
        }
        while (PGresult* r = Pq().PQgetResult(conn)) {
            const ExecStatusType st = Pq().PQresultStatus(r);
            failed = failed || (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK);
            Pq().PQclear(r);
        }
        if (!failed && Pq().PQstatus(conn) == CONNECTION_OK) {
            // The statement ended before the cancel reached it: the cancel may still be pending and
            // would end the next statement instead. A statement of no account takes it.
            PGresult* r = Pq().PQexec(conn, "SELECT 1");
            failed = Pq().PQresultStatus(r) != PGRES_TUPLES_OK;
            Pq().PQclear(r);
        }
        session_->streaming_ = nullptr;
        try {
            if (Pq().PQstatus(conn) == CONNECTION_BAD) {
                session_->Lost();
            } else if (savepoint_ && session_->tranCount_ > 0) {
                if (failed) session_->Command("ROLLBACK TO SAVEPOINT lumeno_statement");
                session_->Command("RELEASE SAVEPOINT lumeno_statement");
            }
        } catch (...) {
            // The next statement finds what is wrong.
        }
    }
    void LetGo() { session_ = nullptr; }

    bool Fetch(RowSet& rows, std::size_t maxRows) override
    {
        if (!session_ || done_) return false;
        PgSession& s = *session_;
        const std::size_t from = rows.rows;
        for (std::size_t taken = 0; taken < maxRows; ++taken) {
            Result r(first_ ? std::exchange(first_, nullptr) : Pq().PQgetResult(s.conn_));
            if (!r.res) {
                Finish();
                break;
            }
            const ExecStatusType st = Pq().PQresultStatus(r.res);
            if (st == PGRES_SINGLE_TUPLE) {
                s.ReadRows(r.res, rows, hidden_);
                continue;
            }
            if (st == PGRES_TUPLES_OK) {
                // The end of the rows; the next result is the end of the statement.
                while (PGresult* more = Pq().PQgetResult(s.conn_)) Pq().PQclear(more);
                Finish();
                break;
            }
            // Failed on the way: what follows is the end of the statement.
            PGresult* err = r.Release();
            while (PGresult* more = Pq().PQgetResult(s.conn_)) Pq().PQclear(more);
            done_ = true;
            s.streaming_ = nullptr;
            if (Pq().PQstatus(s.conn_) != CONNECTION_BAD && savepoint_ && s.tranCount_ > 0) {
                // Back to before the statement, unless the error ends the transaction itself.
                const std::string state = Field(err, PG_DIAG_SQLSTATE);
                if (state != "40P01") {
                    s.Command("ROLLBACK TO SAVEPOINT lumeno_statement");
                    s.Command("RELEASE SAVEPOINT lumeno_statement");
                }
            }
            if (IsStalePlan(err) && !s.lost_) s.ForgetPrepared();
            s.Raise(err);
        }
        rows.TypeFromValues(from);
        return !done_;
    }

private:
    void Finish()
    {
        done_ = true;
        PgSession& s = *session_;
        s.streaming_ = nullptr;
        if (Pq().PQstatus(s.conn_) == CONNECTION_BAD) s.RaiseLost();
        if (savepoint_ && s.tranCount_ > 0) s.Command("RELEASE SAVEPOINT lumeno_statement");
    }

    PgSession* session_;
    bool savepoint_;
    std::size_t hidden_;
    PGresult* first_;
    bool done_ = false;
};

PgSession::~PgSession()
{
    if (streaming_) streaming_->LetGo();
    // Ending the connection rolls back what it left open.
    if (conn_) Pq().PQfinish(conn_);
}

void PgSession::Lost()
{
    lost_ = true;
    tranCount_ = 0;
    savepoints_.clear();
    if (streaming_) {
        streaming_->LetGo();
        streaming_ = nullptr;
    }
}

void PgSession::RaiseLost() { throw DbError(errProviderFailure, kLostText, 0, currentText_); }

void PgSession::RequireUsable()
{
    // A connection that went away stays gone: never a new one behind the writer's back.
    if (lost_ || !conn_) RaiseLost();
    if (Pq().PQstatus(conn_) == CONNECTION_BAD) {
        Lost();
        RaiseLost();
    }
}

void PgSession::RequireIdle() const
{
    if (streaming_)
        throw DbError(errProviderFailure, "Connection is busy with results for another command", 0, currentText_);
}

void PgSession::Raise(pg_result* raw)
{
    Result res(raw);
    if (!conn_ || Pq().PQstatus(conn_) == CONNECTION_BAD) {
        Lost();
        RaiseLost();
    }
    const std::string state = res.res ? Field(res.res, PG_DIAG_SQLSTATE) : "";
    std::string msg = res.res ? Field(res.res, PG_DIAG_MESSAGE_PRIMARY) : "";
    if (msg.empty()) msg = Pq().PQerrorMessage(conn_);
    const std::string constraint = res.res ? Field(res.res, PG_DIAG_CONSTRAINT_NAME) : "";
    const std::string table = res.res ? Field(res.res, PG_DIAG_TABLE_NAME) : "";
    const std::string column = res.res ? Field(res.res, PG_DIAG_COLUMN_NAME) : "";
    const std::string detail = res.res ? Field(res.res, PG_DIAG_MESSAGE_DETAIL) : "";
    if (state == "40P01") {
        // The victim's whole transaction is undone, as the shared server undoes a deadlock's victim.
        if (tranCount_ > 0) {
            Pq().PQclear(Pq().PQexec(conn_, "ROLLBACK"));
            tranCount_ = 0;
            savepoints_.clear();
            appliedTimeout_ = -1;
            try {
                CatalogRolledBack();
            } catch (const DbError&) {
                // The deadlock is what the caller is told.
            }
        }
        throw DbError(errServerRefused,
                      "Transaction (Process ID " + std::to_string(Pq().PQbackendPID(conn_)) +
                          ") was deadlocked on lock resources with another process and has been chosen as the "
                          "deadlock victim. Rerun the transaction.",
                      1205, currentText_);
    }
    if (state == "TS000") {
        // The tsql schema's own errors: the server's number in the detail.
        const long native = std::atol(detail.c_str());
        throw DbError(errServerRefused, msg, native, currentText_);
    }
    if (state == "55P03")
        throw DbError(errTimeoutExpired, "Lock request time out period exceeded.", 1222, currentText_);
    if (state == "57014") throw DbError(errTimeoutExpired, "Query timeout expired", 0, currentText_);
    if (state == "23505") {
        const bool primary = constraint.size() > 5 && constraint.compare(constraint.size() - 5, 5, "_pkey") == 0;
        throw DbError(errIntegrityViolation,
                      std::string("Violation of ") + (primary ? "PRIMARY KEY" : "UNIQUE KEY") + " constraint '" +
                          constraint + "'. Cannot insert duplicate key in object '" + table + "'." +
                          (detail.empty() ? "" : " (" + detail + ")"),
                      2627, currentText_);
    }
    if (state == "23503")
        throw DbError(errIntegrityViolation,
                      "The statement conflicted with a FOREIGN KEY constraint \"" + constraint + "\". (" + msg + ")",
                      547, currentText_);
    // A value beyond money's range: the tsql domains' range checks.
    const std::string datatype = res.res ? Field(res.res, PG_DIAG_DATATYPE_NAME) : "";
    if (state == "23514" && !datatype.empty() && constraint == datatype + "_range")
        throw DbError(errServerRefused, "Arithmetic overflow error converting expression to data type " + datatype + ".",
                      8115, currentText_);
    if (state == "23514")
        throw DbError(errIntegrityViolation,
                      "The statement conflicted with a CHECK constraint \"" + constraint + "\". (" + msg + ")", 547,
                      currentText_);
    if (state == "23502")
        throw DbError(errIntegrityViolation,
                      "Cannot insert the value NULL into column '" + column + "', table '" + table +
                          "'; column does not allow nulls.",
                      515, currentText_);
    if (state == "22003") {
        // The engine's whole-number types are the server's: the message names the one that overflowed.
        for (const char* type : {"smallint", "bigint", "integer"})
            if (msg.rfind(std::string(type) + " out of range", 0) == 0)
                throw DbError(errServerRefused,
                              std::string("Arithmetic overflow error converting expression to data type ") +
                                  (type == std::string("integer") ? "int" : type) + ".",
                              8115, currentText_);
        throw DbError(errServerRefused, "Arithmetic overflow error converting expression to data type numeric. (" + msg + ")",
                      8115, currentText_);
    }
    if (state == "22P02") {
        // A text that is no whole number where one is needed: the server's conversion error.
        for (const char* type : {"smallint", "bigint", "integer"}) {
            const std::string head = std::string("invalid input syntax for type ") + type + ": \"";
            if (msg.rfind(head, 0) == 0 && msg.size() > head.size() && msg.back() == '"')
                throw DbError(errServerRefused,
                              tsql::ConversionFailedText(msg.substr(head.size(), msg.size() - head.size() - 1),
                                                         type == std::string("integer") ? "int" : type),
                              245, currentText_);
        }
    }
    if (state == "22001") throw DbError(errServerRefused, "String or binary data would be truncated.", 8152, currentText_);
    if (state == "22012") throw DbError(errServerRefused, "Divide by zero error encountered.", 8134, currentText_);
    if (state == "42P01")
        throw DbError(errServerRefused, "Invalid object name '" + QuotedName(msg) + "'.", 208, currentText_);
    if (state == "42703")
        throw DbError(errServerRefused, "Invalid column name '" + QuotedName(msg) + "'.", 207, currentText_);
    if (state == "42P07")
        throw DbError(errServerRefused, "There is already an object named '" + QuotedName(msg) + "' in the database.",
                      2714, currentText_);
    if (state == "28P01" || state == "28000")
        throw DbError(errLoginFailed, "Login failed for user '" + user_ + "'.", 18456, currentText_);
    if (state == "3D000")
        throw DbError(errProviderFailure,
                      "Cannot open database \"" + QuotedName(msg) + "\" requested by the login. The login failed.", 4060,
                      currentText_);
    throw DbError(errServerRefused, msg, 0, currentText_);
}

void PgSession::Command(const char* sql)
{
    Result r(Pq().PQexec(conn_, sql));
    if (!r.res || Pq().PQresultStatus(r.res) != PGRES_COMMAND_OK) Raise(r.Release());
}

void PgSession::ApplyTimeouts()
{
    if (appliedTimeout_ == commandTimeout_) return;
    const std::string sql = "SET statement_timeout = " + TimeoutOption(commandTimeout_, false) +
                            "; SET lock_timeout = " + TimeoutOption(commandTimeout_, true);
    Command(sql.c_str());
    // Inside a transaction the settings go back with its rollback (see RollbackTrans).
    appliedTimeout_ = commandTimeout_;
}

void PgSession::SetCommandTimeout(long seconds) { commandTimeout_ = seconds; }

template <class Fn>
auto PgSession::Guarded(Fn&& fn, const std::string& key)
{
    RequireUsable();
    RequireIdle();
    ApplyTimeouts();
    for (int attempt = 0;; ++attempt) {
        const bool point = tranCount_ > 0;
        // A statement prepared before cannot fail to prepare: its savepoint travels with it.
        const bool carry = point && prepared_.count(key) != 0;
        if (point && !carry) Command("SAVEPOINT lumeno_statement");
        try {
            auto result = fn(carry);
            if (point && !carry && tranCount_ > 0) Command("RELEASE SAVEPOINT lumeno_statement");
            return result;
        } catch (const StalePlan&) {
            // A table changed its columns after the statement was prepared: prepared again, once.
            if (point && tranCount_ > 0) {
                Command("ROLLBACK TO SAVEPOINT lumeno_statement");
                Command("RELEASE SAVEPOINT lumeno_statement");
            }
            ForgetPrepared();
            if (attempt > 0) throw DbError(errServerRefused, "cached plan must not change result type", 0, currentText_);
        } catch (const DbError&) {
            // The failed statement is undone; the transaction stays open, as on the shared server.
            if (point && tranCount_ > 0 && !lost_ && Pq().PQtransactionStatus(conn_) == PQTRANS_INERROR) {
                Command("ROLLBACK TO SAVEPOINT lumeno_statement");
                Command("RELEASE SAVEPOINT lumeno_statement");
            } else if (point && !carry && tranCount_ > 0 && !lost_) {
                Command("RELEASE SAVEPOINT lumeno_statement");
            }
            throw;
        }
    }
}

pg_result* PgSession::ExecCarryingPoint(const Prepared& p, const Bound& bound)
{
    // One round trip: the savepoint, the statement and the release, sent before any answer is read.
    // A failed statement makes the server skip the release, so the savepoint is there to go back to.
    if (!Pq().PQenterPipelineMode(conn_)) return Pq().PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
    const bool sent =
        Pq().PQsendQueryParams(conn_, "SAVEPOINT lumeno_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        Pq().PQsendQueryPrepared(conn_, p.name.c_str(), int(bound.values.size()), bound.values.data(), nullptr, nullptr,
                            0) &&
        Pq().PQsendQueryParams(conn_, "RELEASE SAVEPOINT lumeno_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
        Pq().PQpipelineSync(conn_);
    PGresult* statement = nullptr;
    PGresult* failure = nullptr;
    if (sent) {
        // The answers in order: savepoint, statement, release (each closed by a null), then the sync.
        for (int query = 0; query < 3; ++query) {
            while (PGresult* r = Pq().PQgetResult(conn_)) {
                const ExecStatusType st = Pq().PQresultStatus(r);
                if (query == 1 && !statement) {
                    statement = r;
                    continue;
                }
                if (!failure && st == PGRES_FATAL_ERROR) failure = r;
                else Pq().PQclear(r);
            }
            if (Pq().PQstatus(conn_) == CONNECTION_BAD) break;
        }
        while (PGresult* r = Pq().PQgetResult(conn_)) {
            const bool sync = Pq().PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            Pq().PQclear(r);
            if (sync) break;
        }
    }
    Pq().PQexitPipelineMode(conn_);
    // A failed savepoint or release counts, unless the statement failed first.
    if (failure && !(statement && Pq().PQresultStatus(statement) == PGRES_FATAL_ERROR)) {
        if (statement) Pq().PQclear(statement);
        return failure;
    }
    if (failure) Pq().PQclear(failure);
    return statement ? statement : Pq().PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
}

namespace {
// A table's columns in their order: number, table, name, type, whether the type is a domain (money,
// datetime…), the base type and its modifier, not null, identity, and the column's national mark.
constexpr const char* ColumnsOfTable =
    "SELECT a.attnum, c.relname, a.attname, t.typname, t.typtype = 'd', "
    "CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
    "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END, a.attnotnull, a.attidentity <> '', "
    "coalesce(col_description(a.attrelid, a.attnum), '') FROM pg_attribute a "
    "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_type t ON t.oid = a.atttypid "
    "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
} // namespace

void PgSession::LoadTableTypes(unsigned int tableOid)
{
    if (!tablesLoaded_.insert(tableOid).second) return;
    const std::string oid = std::to_string(tableOid);
    const char* values[] = {oid.c_str()};
    Result r(Pq().PQexecParams(conn_, ColumnsOfTable, 1, nullptr, values, nullptr, nullptr, 0));
    if (Pq().PQresultStatus(r.res) != PGRES_TUPLES_OK) Raise(r.Release());
    for (int i = 0; i < Pq().PQntuples(r.res); ++i) {
        const int attnum = std::atoi(Pq().PQgetvalue(r.res, i, 0));
        // Only a domain says more than its base type does: money, datetime, bit and friends.
        SqlType t;
        if (Pq().PQgetvalue(r.res, i, 4)[0] == 't') t = ParseTsqlType(Pq().PQgetvalue(r.res, i, 3));
        else t.base = NationalType(Pq().PQgetvalue(r.res, i, 9), SqlBase::Unknown);
        columnTypes_[{tableOid, attnum}] = t;
        tableNames_[tableOid] = Pq().PQgetvalue(r.res, i, 1);
        columnNames_[{tableOid, attnum}] = Pq().PQgetvalue(r.res, i, 2);
    }
}

std::vector<FieldMeta> PgSession::Describe(pg_result* res)
{
    std::vector<FieldMeta> fields;
    const int n = Pq().PQnfields(res);
    fields.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        FieldMeta f;
        f.name = Pq().PQfname(res, i);
        f.type = TypeOf(Pq().PQftype(res, i), Pq().PQfmod(res, i));
        const Oid table = Pq().PQftable(res, i);
        const int col = Pq().PQftablecol(res, i);
        if (table != InvalidOid && col > 0) {
            LoadTableTypes(table);
            const auto declared = columnTypes_.find({table, col});
            if (declared != columnTypes_.end() && declared->second.base != SqlBase::Unknown) {
                // The domain's type with the base type's length and scale where it has none.
                SqlType t = declared->second;
                if (t.length == 0) t.length = f.type.length;
                if (IsExactMoney(t.base) && t.precision == 0) {
                    t.precision = f.type.precision;
                    t.scale = f.type.scale;
                }
                f.type = t;
            }
            f.baseTable = tableNames_[table];
            f.baseColumn = columnNames_[{table, col}];
        }
        if (f.type.base != SqlBase::Unknown) f.adoType = AdoTypeOf(f.type);
        fields.push_back(std::move(f));
    }
    return fields;
}

void PgSession::ReadRows(pg_result* res, RowSet& rows, std::size_t hidden)
{
    const int n = Pq().PQnfields(res);
    const int shown = n - int(hidden);
    const int count = Pq().PQntuples(res);
    std::string text;
    for (int r = 0; r < count; ++r) {
        if (hidden) rows.keys.emplace_back();
        for (int i = 0; i < n; ++i) {
            Cell c;
            if (Pq().PQgetisnull(res, r, i)) {
                if (i < shown)
                    rows.cells.push_back(c);
                else
                    rows.keys.back().values.emplace_back();
                continue;
            }
            const char* v = Pq().PQgetvalue(res, r, i);
            const std::size_t len = std::size_t(Pq().PQgetlength(res, r, i));
            switch (Pq().PQftype(res, i)) {
            case kBool:
                c.kind = Cell::Integer;
                c.i = v[0] == 't' ? 1 : 0;
                break;
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
                c.kind = Cell::Integer;
                c.i = std::strtoll(v, nullptr, 10);
                break;
            case kFloat4:
            case kFloat8:
                c.kind = Cell::Real;
                c.d = std::strtod(v, nullptr);
                break;
            case kNumeric: {
                rows.SetText(c, std::string_view(v, len));
                // An unconstrained numeric takes the scale of its longest fraction.
                if (i >= shown) break;
                const FieldMeta& f = rows.fields[std::size_t(i)];
                if (Pq().PQfmod(res, i) < 4 && f.type.base == SqlBase::Decimal) {
                    const char* dot = std::strchr(v, '.');
                    const int scale = dot ? int(std::strlen(dot + 1)) : 0;
                    if (scale > f.type.scale) rows.fields.Edit(std::size_t(i)).type.scale = std::min(scale, 38);
                }
                break;
            }
            case kDate:
            case kTimestamp:
                if (TimestampText(std::string_view(v, len), text))
                    rows.SetText(c, text);
                else
                    rows.SetText(c, std::string_view(v, len));
                break;
            case kBytea: {
                // Hex form: "\x" and two digits a byte.
                text.clear();
                if (len >= 2 && v[0] == '\\' && v[1] == 'x') {
                    for (std::size_t k = 2; k + 1 < len; k += 2) text += char(Hex(v[k]) * 16 + Hex(v[k + 1]));
                    rows.SetText(c, text, Cell::Blob);
                } else {
                    rows.SetText(c, std::string_view(v, len), Cell::Blob);
                }
                break;
            }
            default: rows.SetText(c, std::string_view(v, len)); break;
            }
            if (i < shown)
                rows.cells.push_back(c);
            else
                rows.keys.back().values.push_back(rows.Raw(c));
        }
        ++rows.rows;
    }
}

PgSession::Prepared& PgSession::Prepare(const std::string& sql, const Bound& bound)
{
    const std::string key = sql + bound.key;
    auto it = prepared_.find(key);
    if (it != prepared_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second;
    }
    RefuseNul(sql);
    Prepared p;
    p.name = "lq" + std::to_string(++nextName_);
    {
        Result r(Pq().PQprepare(conn_, p.name.c_str(), sql.c_str(), int(bound.types.size()), bound.types.data()));
        if (!r.res || Pq().PQresultStatus(r.res) != PGRES_COMMAND_OK) Raise(r.Release());
    }
    try {
        Result d(Pq().PQdescribePrepared(conn_, p.name.c_str()));
        if (!d.res || Pq().PQresultStatus(d.res) != PGRES_COMMAND_OK) Raise(d.Release());
        p.fields = Describe(d.res);
    } catch (const DbError&) {
        Pq().PQclear(Pq().PQexec(conn_, ("DEALLOCATE " + p.name).c_str()));
        throw;
    }
    lru_.push_front(key);
    p.lru = lru_.begin();
    auto& kept = prepared_.emplace(key, std::move(p)).first->second;
    while (prepared_.size() > kPreparedStatements) Deallocate(lru_.back());
    return kept;
}

void PgSession::ForgetPrepared()
{
    prepared_.clear();
    lru_.clear();
    tablesLoaded_.clear();
    columnTypes_.clear();
    identities_.clear();
    Command("DEALLOCATE ALL");
}

void PgSession::Deallocate(const std::string& key)
{
    auto it = prepared_.find(key);
    if (it == prepared_.end()) return;
    Command(("DEALLOCATE " + it->second.name).c_str());
    lru_.erase(it->second.lru);
    prepared_.erase(it);
}

std::size_t PgSession::HiddenKey(const std::vector<FieldMeta>& fields, const BaseTable* base)
{
    if (!base) return 0;
    std::size_t n = 0;
    while (n < fields.size()) {
        const FieldMeta& f = fields[fields.size() - 1 - n];
        if (f.baseColumn.empty() || f.name.rfind("__key", 0) != 0) break;
        ++n;
    }
    if (n == 0) return 0;
    std::vector<std::string> key;
    for (std::size_t i = fields.size() - n; i < fields.size(); ++i) key.push_back(fields[i].baseColumn);
    keys_[TableSql(base->name, base->temp)] = std::move(key);
    return n;
}

long PgSession::RunSql(const std::string& sql, const std::vector<core::Variant>& parameters,
                       const std::function<void(std::unique_ptr<RowSet>)>& onRows, const BaseTable* base)
{
    currentText_ = sql;
    return RunPrepared(sql, Bound(parameters), nullptr, onRows, base);
}

long PgSession::Run(const std::string& sql, const Bound& bound,
                    const std::function<void(std::unique_ptr<RowSet>)>& onRows, const BaseTable* base)
{
    currentText_ = sql;
    return RunPrepared(sql, bound, nullptr, onRows, base);
}

void PgSession::ApplyHints(const tsql::Step& step, std::vector<FieldMeta>& fields)
{
    if (!step.hintsComplete || step.hints.size() != fields.size()) return;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        FieldMeta& f = fields[i];
        const tsql::ColumnHint& h = step.hints[i];
        if (h.known) {
            // The server reports a computed value by its base type: money is numeric there, bit
            // and tinyint are smallint, smalldatetime a timestamp.
            const SqlBase was = f.type.base, hint = h.type.base;
            const bool domain = (was == SqlBase::Decimal && (hint == SqlBase::Money || hint == SqlBase::SmallMoney)) ||
                                (was == SqlBase::SmallInt && (hint == SqlBase::Bit || hint == SqlBase::TinyInt)) ||
                                (was == SqlBase::DateTime && hint == SqlBase::SmallDateTime);
            // A decimal's precision and scale are lost by the engine's aggregates (MAX of a numeric(18,2)).
            const bool exact = was == SqlBase::Decimal && (hint == SqlBase::Decimal || hint == SqlBase::Numeric);
            // A computed text is the engine's unbounded text; the server gives it its operands' type.
            const bool text = f.baseTable.empty() && IsText(was) && IsText(hint);
            if (was == SqlBase::Unknown || domain || exact || text) {
                f.type = h.type;
                f.type.identity = false;
                f.adoType = AdoTypeOf(f.type);
            }
        }
        // Names as the statement writes them; an expression without a name has none.
        if (h.unnamed) f.name.clear();
        else if (!h.unnamed && !h.name.empty() && tsql::EqualsNoCase(h.name, f.name)) f.name = h.name;
    }
}

long PgSession::RunPrepared(const std::string& sql, const Bound& bound, const tsql::Step* step,
                            const std::function<void(std::unique_ptr<RowSet>)>& onRows, const BaseTable* base,
                            std::string* last, std::string* highest)
{
    return Guarded([&](bool carry) -> long {
        Prepared& p = Prepare(sql, bound);
        Result r(carry ? ExecCarryingPoint(p, bound)
                       : Pq().PQexecPrepared(conn_, p.name.c_str(), int(bound.values.size()), bound.values.data(),
                                        nullptr, nullptr, 0));
        const ExecStatusType st = r.res ? Pq().PQresultStatus(r.res) : PGRES_FATAL_ERROR;
        if (IsStalePlan(r.res)) throw StalePlan{};
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) Raise(r.Release());
        const char* status = Pq().PQcmdStatus(r.res);
        long changed = 0;
        for (const char* verb : {"INSERT", "UPDATE", "DELETE", "MERGE"})
            if (std::strncmp(status, verb, std::strlen(verb)) == 0) changed = std::atol(Pq().PQcmdTuples(r.res));
        if (last) {
            // The identities the INSERT returned, in the order of its rows.
            const int n = Pq().PQntuples(r.res);
            if (st == PGRES_TUPLES_OK && n > 0) {
                *last = Pq().PQgetvalue(r.res, n - 1, 0);
                long long top = std::atoll(Pq().PQgetvalue(r.res, 0, 0));
                for (int i = 1; i < n; ++i) top = std::max(top, std::atoll(Pq().PQgetvalue(r.res, i, 0)));
                if (highest) *highest = std::to_string(top);
            }
            return changed;
        }
        if (st == PGRES_TUPLES_OK) rowCount_ = Pq().PQntuples(r.res);
        if (st == PGRES_TUPLES_OK && onRows) {
            auto rows = std::make_unique<RowSet>();
            const std::size_t hidden = HiddenKey(p.fields, base);
            rows->fields.assign(p.fields.begin(), p.fields.end() - long(hidden));
            if (hidden) {
                rows->baseTable = base->name;
                rows->baseTemp = base->temp;
            }
            if (step) ApplyHints(*step, rows->fields.Edit());
            ReadRows(r.res, *rows, hidden);
            rows->TypeFromValues();
            onRows(std::move(rows));
        }
        return changed;
    }, sql + bound.key);
}

std::unique_ptr<Cursor> PgSession::OpenSqlCursor(const std::string& sql, const std::vector<core::Variant>& parameters,
                                                 RowSet& rows, const BaseTable* base)
{
    currentText_ = sql;
    return OpenPrepared(sql, Bound(parameters), nullptr, rows, base);
}

std::unique_ptr<Cursor> PgSession::OpenPrepared(const std::string& sql, const Bound& bound, const tsql::Step* step,
                                                RowSet& rows, const BaseTable* base)
{
    RequireUsable();
    RequireIdle();
    ApplyTimeouts();
    const bool point = tranCount_ > 0;
    if (point) Command("SAVEPOINT lumeno_statement");
    std::unique_ptr<StreamCursor> cursor;
    try {
        PGresult* first = nullptr;
        Prepared* prepared = nullptr;
        for (int attempt = 0;; ++attempt) {
            prepared = &Prepare(sql, bound);
            const Prepared& p = *prepared;
            if (p.fields.empty()) {
                if (point) Command("RELEASE SAVEPOINT lumeno_statement");
                return nullptr;
            }
            if (!Pq().PQsendQueryPrepared(conn_, p.name.c_str(), int(bound.values.size()), bound.values.data(), nullptr,
                                     nullptr, 0))
                Raise(nullptr);
            Pq().PQsetSingleRowMode(conn_);
            // The plan is checked before the first row: a table that changed its columns since the
            // statement was prepared (another process's upgrade) has it prepared again, once, as a
            // statement run whole would.
            first = Pq().PQgetResult(conn_);
            if (attempt > 0 || !IsStalePlan(first)) break;
            Pq().PQclear(first);
            while (PGresult* more = Pq().PQgetResult(conn_)) Pq().PQclear(more);
            if (point && tranCount_ > 0) Command("ROLLBACK TO SAVEPOINT lumeno_statement");
            ForgetPrepared();
        }
        Result held(first);
        const Prepared& p = *prepared;
        const std::size_t hidden = HiddenKey(p.fields, base);
        rows.fields.assign(p.fields.begin(), p.fields.end() - long(hidden));
        if (hidden) {
            rows.baseTable = base->name;
            rows.baseTemp = base->temp;
        }
        if (step) ApplyHints(*step, rows.fields.Edit());
        cursor = std::make_unique<StreamCursor>(*this, point, hidden, held.Release());
    } catch (const DbError&) {
        if (point && tranCount_ > 0 && !lost_ && Pq().PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            Command("ROLLBACK TO SAVEPOINT lumeno_statement");
            Command("RELEASE SAVEPOINT lumeno_statement");
        }
        throw;
    }
    streaming_ = cursor.get();
    return cursor;
}

// ------------------------------------------------------------------ the catalogue, for the translator

namespace {
// A column's T-SQL type: a tsql domain by its name, with its base type's length and scale.
SqlType ColumnType(Oid base, int mod, bool domain, const char* typeName)
{
    SqlType t = TypeOf(base, mod);
    if (!domain) return t;
    SqlType d = ParseTsqlType(typeName);
    if (d.base == SqlBase::Unknown) return t;
    if (d.length == 0) d.length = t.length;
    if (IsExactMoney(d.base) && d.precision == 0) {
        d.precision = t.precision;
        d.scale = t.scale;
    }
    return d;
}
} // namespace

std::shared_ptr<const TableInfo> PgSession::FindTable(std::string_view name, bool temp)
{
    const std::string wanted(name);
    const std::string key = (temp ? "t:" : "m:") + Lower(wanted);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;
    RequireUsable();
    RequireIdle();
    const std::string lower = Lower(wanted);
    const bool catalogView = !temp && (lower == "sysobjects" || lower == "syscolumns" || lower == "systypes");
    // Names compare without case; one spelled exactly as asked comes first.
    const std::string find =
        std::string("SELECT c.oid, c.relname, c.relkind FROM pg_class c WHERE c.relkind IN ('r', 'v', 'p') AND ") +
        (temp          ? "c.relnamespace = pg_my_temp_schema()"
         : catalogView ? "c.relnamespace = 'tsql'::regnamespace"
                       : "c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())") +
        " AND lower(c.relname) = lower($1) ORDER BY c.relname = $1 DESC LIMIT 1";
    const char* values[] = {wanted.c_str()};
    Result r(Pq().PQexecParams(conn_, find.c_str(), 1, nullptr, values, nullptr, nullptr, 0));
    if (Pq().PQresultStatus(r.res) != PGRES_TUPLES_OK) Raise(r.Release());
    if (Pq().PQntuples(r.res) == 0) return nullptr;
    auto info = std::make_shared<TableInfo>();
    const std::string oid = Pq().PQgetvalue(r.res, 0, 0);
    info->name = Pq().PQgetvalue(r.res, 0, 1);
    info->isView = Pq().PQgetvalue(r.res, 0, 2)[0] == 'v';
    info->temp = temp;
    const char* cv[] = {oid.c_str()};
    Result c(Pq().PQexecParams(conn_, ColumnsOfTable, 1, nullptr, cv, nullptr, nullptr, 0));
    if (Pq().PQresultStatus(c.res) != PGRES_TUPLES_OK) Raise(c.Release());
    std::vector<int> attnums;
    for (int i = 0; i < Pq().PQntuples(c.res); ++i) {
        attnums.push_back(std::atoi(Pq().PQgetvalue(c.res, i, 0)));
        ColumnInfo col;
        col.name = Pq().PQgetvalue(c.res, i, 2);
        col.notNull = Pq().PQgetvalue(c.res, i, 7)[0] == 't';
        col.type = ColumnType(Oid(std::strtoul(Pq().PQgetvalue(c.res, i, 5), nullptr, 10)), std::atoi(Pq().PQgetvalue(c.res, i, 6)),
                              Pq().PQgetvalue(c.res, i, 4)[0] == 't', Pq().PQgetvalue(c.res, i, 3));
        col.type.base = NationalType(Pq().PQgetvalue(c.res, i, 9), col.type.base);
        col.keptDefault = KeptDefaultIn(Pq().PQgetvalue(c.res, i, 9));
        if (Pq().PQgetvalue(c.res, i, 8)[0] == 't' && info->identity < 0) {
            col.type.identity = true;
            info->identity = int(info->columns.size());
        }
        info->columns.push_back(std::move(col));
    }
    if (!info->isView) info->key = CatalogKey(unsigned(std::strtoul(oid.c_str(), nullptr, 10)), *info, attnums);
    tables_[key] = info;
    return info;
}

std::vector<int> PgSession::CatalogKey(unsigned int tableOid, const TableInfo& info, const std::vector<int>& attnums)
{
    // The primary key; else the unique key with the fewest columns, one whose columns all refuse
    // Null first (a Null does not tell rows apart). Keys on expressions or with a WHERE do not count.
    const std::string oid = std::to_string(tableOid);
    const char* v[] = {oid.c_str()};
    Result r(Pq().PQexecParams(conn_,
                          "SELECT i.indisprimary, array_to_string(i.indkey, ' ') FROM pg_index i "
                          "WHERE i.indrelid = $1::oid AND i.indisunique AND i.indpred IS NULL AND i.indexprs IS NULL "
                          "ORDER BY i.indisprimary DESC, i.indexrelid",
                          1, nullptr, v, nullptr, nullptr, 0));
    if (Pq().PQresultStatus(r.res) != PGRES_TUPLES_OK) Raise(r.Release());
    std::vector<int> key;
    bool keyNotNull = false;
    for (int i = 0; i < Pq().PQntuples(r.res); ++i) {
        std::vector<int> places;
        bool notNull = true, usable = true;
        for (const char* p = Pq().PQgetvalue(r.res, i, 1); *p;) {
            char* end = nullptr;
            const long attnum = std::strtol(p, &end, 10);
            if (end == p) break;
            p = end;
            // Column numbers count dropped columns too: to places in info.columns.
            const auto at = std::find(attnums.begin(), attnums.end(), int(attnum));
            if (at == attnums.end()) {
                usable = false;
                break;
            }
            places.push_back(int(at - attnums.begin()));
            notNull = notNull && info.columns[std::size_t(places.back())].notNull;
        }
        if (!usable || places.empty()) continue;
        if (Pq().PQgetvalue(r.res, i, 0)[0] == 't') return places;
        if (key.empty() || (notNull && !keyNotNull) || (notNull == keyNotNull && places.size() < key.size())) {
            key = std::move(places);
            keyNotNull = notNull;
        }
    }
    return key;
}

void PgSession::CatalogRolledBack()
{
    if (!catalogInTransaction_) return;
    catalogInTransaction_ = false;
    SchemaChanged();
}

void PgSession::SchemaChanged()
{
    if (tranCount_ > 0) catalogInTransaction_ = true;
    tables_.clear();
    identities_.clear();
    // Fields described before may be another type now.
    if (!lost_ && conn_ && !streaming_) ForgetPrepared();
    translator_.CatalogChanged();
}

void PgSession::CatalogChanged()
{
    if (tables_.empty() && prepared_.empty()) return;
    if (lost_ || !conn_ || streaming_) return;
    SchemaChanged();
}

tsql::Translation PgSession::Translate(std::string_view text, bool forUpdate)
{
    tsql::TranslateOptions options;
    options.withRowId = forUpdate;
    try {
        try {
            return translator_.Translate(text, options);
        } catch (const DbError& e) {
            // A column or table missing from what this session read of the catalog may have come
            // since (another session's upgrade): read once more before the refusal stands.
            const bool missing = e.NativeError() == 207 || e.NativeError() == 208;
            if (!missing || tables_.empty() || lost_ || !conn_ || streaming_ ||
                Pq().PQtransactionStatus(conn_) == PQTRANS_INERROR)
                throw;
            SchemaChanged();
            return translator_.Translate(text, options);
        }
    } catch (DbError& e) {
        throw DbError(e.Number(), e.Description(), e.NativeError(), currentText_);
    }
}

std::vector<core::Variant> PgSession::StepValues(const tsql::Step& step, const tsql::Translation& tr,
                                                 const std::vector<core::Variant>& params) const
{
    std::vector<core::Variant> values;
    values.reserve(step.params.size());
    for (const tsql::ParamRef& p : step.params) {
        if (p.external >= 0) {
            if (std::size_t(p.external) >= params.size())
                throw DbError(errServerRefused, "No value given for one or more required parameters.", 0, currentText_);
            values.push_back(params[std::size_t(p.external)]);
            continue;
        }
        // A literal goes as written, untyped: the statement's SQL says what it is.
        const tsql::Literal& lit = (*tr.literals)[std::size_t(p.literal)];
        values.emplace_back(lit.kind == tsql::LitKind::Int ? std::to_string(lit.i) : lit.s);
    }
    return values;
}

void PgSession::ShareCounters(const std::string& sql)
{
    const bool identity = sql.find("tsql.identity()") != std::string::npos;
    const bool rows = sql.find("tsql.rowcount()") != std::string::npos;
    const bool tran = sql.find("tsql.trancount()") != std::string::npos;
    if (!identity && !rows && !tran) return;
    RequireUsable();
    RequireIdle();
    // Set just before the statement that reads them: a rollback may take an earlier setting back.
    const std::string count = std::to_string(rowCount_), nest = std::to_string(tranCount_);
    const std::string id = identity_.value_or("");
    const char* values[] = {id.c_str(), count.c_str(), nest.c_str()};
    Result r(Pq().PQexecParams(conn_,
                          "SELECT set_config('tsql.identity', $1, false), set_config('tsql.rowcount', $2, false), "
                          "set_config('tsql.trancount', $3, false)",
                          3, nullptr, values, nullptr, nullptr, 0));
    if (Pq().PQresultStatus(r.res) != PGRES_TUPLES_OK) Raise(r.Release());
}

void PgSession::TookIdentities(const tsql::Step& step, const std::string& column, const std::string& last,
                               const std::string& highest)
{
    identity_ = last;
    if (!step.explicitIdentity) return;
    // A value given past the table's next identity moves it, so the next row does not collide.
    const std::string table =
        step.insertTemp ? "pg_temp." + QuoteIdentifier(step.insertTable) : QuoteIdentifier(step.insertTable);
    RunPrepared("SELECT setval(q.s, $1::bigint) FROM (SELECT pg_get_serial_sequence($2, $3)::regclass AS s) q "
                "WHERE $1::bigint >= COALESCE(pg_sequence_last_value(q.s) + 1, "
                "(SELECT seqstart FROM pg_sequence WHERE seqrelid = q.s))",
                Bound({core::Variant(highest), core::Variant(table), core::Variant(column)}), nullptr, {});
}

std::vector<std::pair<std::string, std::string>> PgSession::ViewsOver(const std::string& table)
{
    std::vector<std::pair<std::string, std::string>> views;
    RunPrepared("WITH RECURSIVE deps(oid, lvl) AS ("
                " SELECT r.ev_class, 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid"
                " WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid = to_regclass($1) AND r.ev_class <> d.refobjid"
                " UNION SELECT r.ev_class, deps.lvl + 1 FROM deps JOIN pg_depend d ON d.refobjid = deps.oid"
                " JOIN pg_rewrite r ON r.oid = d.objid"
                " WHERE d.classid = 'pg_rewrite'::regclass AND r.ev_class <> d.refobjid AND deps.lvl < 50)"
                " SELECT format('%I.%I', n.nspname, c.relname), pg_get_viewdef(c.oid), max(deps.lvl) FROM deps"
                " JOIN pg_class c ON c.oid = deps.oid JOIN pg_namespace n ON n.oid = c.relnamespace"
                " WHERE c.relkind = 'v' GROUP BY 1, 2 ORDER BY 3, 1",
                Bound({core::Variant(table)}), nullptr, [&](std::unique_ptr<RowSet> rs) {
                    for (std::size_t i = 0; i < rs->rows; ++i)
                        views.emplace_back(rs->TextOf(rs->At(i, 0)), rs->TextOf(rs->At(i, 1)));
                });
    return views;
}

void PgSession::DropTable(const tsql::Step& step, const Bound& bound, const std::string& table)
{
    // The T-SQL server drops a table that views read and keeps the views: they fail while the
    // table is missing and read it again once a table of that name is back. The server here
    // refuses the drop, so the views go with the table and wait in tsql.detached_views.
    const std::vector<std::pair<std::string, std::string>> views = ViewsOver(table);
    if (views.empty()) {
        RunPrepared(step.sql, bound, &step, nullptr);
        return;
    }
    const Bound none(std::vector<core::Variant>{});
    AllOrNone("lumeno_drop", [&] {
        int order = 0;
        for (const auto& [view, definition] : views)
            RunPrepared("INSERT INTO tsql.detached_views (name, definition, position) VALUES ($1, $2, $3)"
                        " ON CONFLICT (name) DO UPDATE SET definition = EXCLUDED.definition, position = EXCLUDED.position",
                        Bound({core::Variant(view), core::Variant(definition), core::Variant(long(++order))}), nullptr,
                        nullptr);
        for (auto v = views.rbegin(); v != views.rend(); ++v) RunPrepared("DROP VIEW " + v->first, none, nullptr, nullptr);
        RunPrepared(step.sql, bound, &step, nullptr);
    });
}

void PgSession::AllOrNone(const std::string& savepoint, const std::function<void()>& steps)
{
    // In a transaction of its own, or back to before it inside the caller's.
    const bool own = tranCount_ == 0;
    if (own) TextBegin();
    else Command(("SAVEPOINT " + savepoint).c_str());
    try {
        steps();
    } catch (const DbError&) {
        if (own && tranCount_ > 0) {
            TextRollback({});
        } else if (!own && tranCount_ > 0 && !lost_) {
            Command(("ROLLBACK TO SAVEPOINT " + savepoint).c_str());
            Command(("RELEASE SAVEPOINT " + savepoint).c_str());
        }
        throw;
    }
    if (own) TextCommit();
    else Command(("RELEASE SAVEPOINT " + savepoint).c_str());
}

void PgSession::AttachViews()
{
    const Bound none(std::vector<core::Variant>{});
    // A login that may not change the list leaves it to the next that may: its table is made.
    try {
        // One made again by its own CREATE VIEW meanwhile waits no more.
        RunPrepared("DELETE FROM tsql.detached_views WHERE to_regclass(name) IS NOT NULL", none, nullptr, nullptr);
        std::vector<std::pair<std::string, std::string>> waiting;
        RunPrepared("SELECT name, definition FROM tsql.detached_views ORDER BY position, name", none, nullptr,
                    [&](std::unique_ptr<RowSet> rs) {
                        for (std::size_t i = 0; i < rs->rows; ++i)
                            waiting.emplace_back(rs->TextOf(rs->At(i, 0)), rs->TextOf(rs->At(i, 1)));
                    });
        // A view over one still waiting comes back in a later round; one whose tables are not all
        // back keeps waiting.
        for (bool again = true; again;) {
            again = false;
            for (auto v = waiting.begin(); v != waiting.end();) {
                try {
                    RunPrepared("CREATE VIEW " + v->first + " AS " + v->second, none, nullptr, nullptr);
                } catch (const DbError&) {
                    if (lost_) throw;
                    ++v;
                    continue;
                }
                RunPrepared("DELETE FROM tsql.detached_views WHERE name = $1", Bound({core::Variant(v->first)}),
                            nullptr, nullptr);
                v = waiting.erase(v);
                again = true;
            }
        }
    } catch (const DbError&) {
        if (lost_) throw;
    }
}

void PgSession::AlterColumn(const tsql::Step& step, const Bound& bound)
{
    // The server refuses to change a column's type while a view reads it, or while its default
    // does not cast by itself to the new type; the T-SQL server does neither. The views over the
    // table (and the views over those) go and come back around the change, and the default comes
    // back converted as the column's values are.
    const std::string table =
        step.targetTemp ? "pg_temp." + QuoteIdentifier(step.target) : QuoteIdentifier(step.target);
    const Bound none(std::vector<core::Variant>{});
    const std::vector<std::pair<std::string, std::string>> views = ViewsOver(table);
    std::string old;
    if (!step.column.empty() && !step.columnHead.empty())
        RunPrepared("SELECT pg_get_expr(d.adbin, d.adrelid) FROM pg_attrdef d JOIN pg_attribute a"
                    " ON a.attrelid = d.adrelid AND a.attnum = d.adnum WHERE d.adrelid = $1::regclass AND a.attname = $2",
                    Bound({core::Variant(table), core::Variant(step.column)}), nullptr,
                    [&](std::unique_ptr<RowSet> rs) {
                        if (rs->rows > 0) old = rs->TextOf(rs->At(0, 0));
                    });
    if (views.empty() && old.empty()) {
        RunPrepared(step.sql, bound, &step, nullptr);
        return;
    }
    const std::string column = "ALTER TABLE " + table + " ALTER COLUMN " + QuoteIdentifier(step.column);
    // The default as the translation converted it from its T-SQL; for a column made before the
    // catalog kept that, the conversion of the column's values read with the old default in the
    // column's place.
    std::string converted = step.columnDefault;
    if (converted.empty()) {
        converted = step.columnHead;
        const std::string name = QuoteIdentifier(step.column);
        for (std::size_t at = converted.find(name); at != std::string::npos;
             at = converted.find(name, at + old.size() + 2)) {
            converted.replace(at, name.size(), "(" + old + ")");
        }
    }
    AllOrNone("lumeno_alter", [&] {
        // A default that does not convert refuses the change, as a value that does not convert does.
        if (!old.empty() && !step.columnDefault.empty())
            RunPrepared("SELECT " + converted, none, nullptr, nullptr);
        for (auto v = views.rbegin(); v != views.rend(); ++v) RunPrepared("DROP VIEW " + v->first, none, nullptr, nullptr);
        if (!old.empty()) RunPrepared(column + " DROP DEFAULT", none, nullptr, nullptr);
        RunPrepared(step.sql, bound, &step, nullptr);
        if (!old.empty()) RunPrepared(column + " SET DEFAULT " + converted, none, nullptr, nullptr);
        for (const auto& [view, definition] : views)
            RunPrepared("CREATE VIEW " + view + " AS " + definition, none, nullptr, nullptr);
    });
}

void PgSession::RunStatement(const tsql::Step& step, const tsql::Translation& tr,
                             const std::vector<core::Variant>& params,
                             const std::function<void(std::unique_ptr<RowSet>)>& onRows, long& affected)
{
    if (step.explicitIdentity && !identityInsert_.count(Lower(step.insertTable)))
        throw DbError(errServerRefused,
                      "Cannot insert explicit value for identity column in table '" + step.insertTable +
                          "' when IDENTITY_INSERT is set to OFF.",
                      544, currentText_);
    ShareCounters(step.sql);
    const Bound bound(StepValues(step, tr, params));
    std::string column;
    if (!step.insertTable.empty() && step.tableHasIdentity) {
        const auto info = FindTable(step.insertTable, step.insertTemp);
        if (info && info->identity >= 0) column = info->columns[std::size_t(info->identity)].name;
    }
    long changes = 0;
    try {
        if (!column.empty()) {
            // The identities come back with the rows' insert, the last one in the rows' order.
            std::string last, highest;
            changes = RunPrepared(step.sql + " RETURNING " + QuoteIdentifier(column), bound, &step, {}, nullptr, &last,
                                  &highest);
            if (changes > 0) TookIdentities(step, column, last, highest);
        } else if (step.ddl && !step.target.empty() && step.sql.rfind("ALTER TABLE ", 0) == 0) {
            AlterColumn(step, bound);
        } else if (step.ddl && step.sql.rfind("DROP TABLE ", 0) == 0 && step.sql.find(" pg_temp.") == std::string::npos) {
            std::string table = step.sql.substr(11);
            if (table.rfind("IF EXISTS ", 0) == 0) table.erase(0, 10);
            DropTable(step, bound, table);
        } else {
            // An updatable listing fetched its table's key last.
            const BaseTable base{step.baseTable, step.baseTemp};
            changes = RunPrepared(step.sql, bound, &step, step.returnsRows ? onRows : nullptr,
                                  step.baseTable.empty() ? nullptr : &base);
        }
    } catch (const DbError&) {
        if (step.ddl) SchemaChanged();
        throw;
    }
    if (!step.returnsRows && !step.ddl) {
        affected += changes;
        rowCount_ = changes;
    }
    if (!step.insertTable.empty() && !step.tableHasIdentity) identity_.reset();
    if (step.ddl) SchemaChanged();
    if (step.ddl && step.sql.rfind("CREATE TABLE ", 0) == 0) { // not CREATE TEMP TABLE
        AttachViews();
        SchemaChanged();
    }
}

void PgSession::RunSteps(const std::vector<tsql::Step>& steps, const tsql::Translation& tr,
                    const std::vector<core::Variant>& params,
                    const std::function<void(std::unique_ptr<RowSet>)>& onRows, long& affected)
{
    using tsql::StepKind;
    for (const tsql::Step& step : steps) {
        switch (step.kind) {
        case StepKind::Sql: RunStatement(step, tr, params, onRows, affected); break;
        case StepKind::If: {
            ShareCounters(step.sql);
            bool yes = false;
            const long saved = long(rowCount_);
            RunPrepared(step.sql, Bound(StepValues(step, tr, params)), nullptr, [&](std::unique_ptr<RowSet> rs) {
                yes = rs->rows > 0 && rs->At(0, 0).kind == Cell::Integer && rs->At(0, 0).i != 0;
            });
            rowCount_ = saved; // the condition is no statement of the text
            RunSteps(yes ? step.thenSteps : step.elseSteps, tr, params, onRows, affected);
            break;
        }
        case StepKind::BeginTran: TextBegin(); break;
        case StepKind::CommitTran: TextCommit(); break;
        case StepKind::RollbackTran: TextRollback(step.target); break;
        case StepKind::SaveTran: TextSave(step.target); break;
        case StepKind::Deferred: {
            // Names as the statements before this one left the catalogue.
            translator_.ClearPending();
            const tsql::Translation inner = Translate(step.sql, false);
            std::vector<core::Variant> own;
            for (int k = 0; k < step.paramCount; ++k)
                if (std::size_t(step.firstParam + k) < params.size())
                    own.push_back(params[std::size_t(step.firstParam + k)]);
            // The translation's values live in the translator until its next Translate.
            const std::vector<tsql::Literal> literals = inner.literals ? *inner.literals : std::vector<tsql::Literal>{};
            tsql::Translation kept = inner;
            kept.literals = &literals;
            const std::shared_ptr<const tsql::Template> keep = inner.tmpl;
            RunSteps(keep->steps, kept, own, onRows, affected);
            break;
        }
        case StepKind::IdentityInsert:
            if (step.on)
                identityInsert_.insert(Lower(step.target));
            else
                identityInsert_.erase(Lower(step.target));
            break;
        case StepKind::SelectInto:
        case StepKind::AlterColumn:
            // This server's printer writes these as plain statements.
            throw DbError(errServerRefused, "Instrução não suportada neste servidor.", 0, currentText_);
        }
    }
}

std::unique_ptr<Cursor> PgSession::OpenCursor(std::string_view text, RowSet& rows)
{
    currentText_.assign(text);
    const tsql::Translation tr = Translate(text, false);
    const std::vector<tsql::Step>& steps = tr.tmpl->steps;
    if (steps.size() != 1 || steps[0].kind != tsql::StepKind::Sql || !steps[0].returnsRows) return nullptr;
    const tsql::Step& step = steps[0];
    ShareCounters(step.sql);
    return OpenPrepared(step.sql, Bound(StepValues(step, tr, {})), &step, rows);
}

bool PgSession::ReadsOnly(std::string_view text)
{
    try {
        const tsql::Translation tr = translator_.Translate(text, {});
        for (const tsql::Step& step : tr.tmpl->steps)
            if (step.kind != tsql::StepKind::Sql || !step.returnsRows || step.locksRows) return false;
        return !tr.tmpl->steps.empty();
    } catch (...) {
        // Whatever fails here fails again when the statement runs; until then it counts as a write.
        return false;
    }
}

long PgSession::Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                        const std::function<void(std::unique_ptr<RowSet>)>& onRows, bool forUpdate)
{
    currentText_.assign(text);
    const tsql::Translation tr = Translate(text, forUpdate);
    // The values stay the translator's until its next Translate, which a Deferred step makes.
    const std::vector<tsql::Literal> literals = tr.literals ? *tr.literals : std::vector<tsql::Literal>{};
    tsql::Translation own = tr;
    own.literals = &literals;
    const tsql::Translator::Batch batch(translator_);
    long affected = 0;
    const std::shared_ptr<const tsql::Template> keep = tr.tmpl;
    RunSteps(keep->steps, own, parameters, onRows, affected);
    return affected;
}

void PgSession::BeginTrans()
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ > 0) RaiseDb(errTransactionActive);
    Command("BEGIN");
    tranCount_ = 1;
    savepoints_.clear();
}

void PgSession::CommitTrans()
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ == 0) RaiseDb(errNoTransaction);
    tranCount_ = 0;
    savepoints_.clear();
    catalogInTransaction_ = false;
    Command("COMMIT");
}

void PgSession::RollbackTrans()
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ == 0) RaiseDb(errNoTransaction);
    tranCount_ = 0;
    savepoints_.clear();
    appliedTimeout_ = -1;
    Command("ROLLBACK");
    CatalogRolledBack();
}

void PgSession::TextBegin()
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ == 0) {
        Command("BEGIN");
        savepoints_.clear();
    }
    ++tranCount_;
}

void PgSession::TextCommit()
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ == 0)
        throw DbError(errServerRefused, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3902,
                      currentText_);
    if (--tranCount_ > 0) return;
    savepoints_.clear();
    catalogInTransaction_ = false;
    Command("COMMIT");
}

void PgSession::TextRollback(const std::string& savepoint)
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ == 0)
        throw DbError(errServerRefused, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3903,
                      currentText_);
    if (!savepoint.empty() && savepoints_.count(Lower(savepoint))) {
        // Back to the point; the transaction and its count go on.
        Command(("ROLLBACK TO SAVEPOINT " + QuoteIdentifier("save_" + Lower(savepoint))).c_str());
        appliedTimeout_ = -1;
        if (catalogInTransaction_) SchemaChanged();
        return;
    }
    tranCount_ = 0;
    savepoints_.clear();
    appliedTimeout_ = -1;
    Command("ROLLBACK");
    CatalogRolledBack();
}

void PgSession::TextSave(const std::string& savepoint)
{
    RequireUsable();
    RequireIdle();
    if (tranCount_ == 0)
        throw DbError(errServerRefused, "Cannot issue SAVE TRANSACTION when there is no active transaction.", 628,
                      currentText_);
    Command(("SAVEPOINT " + QuoteIdentifier("save_" + Lower(savepoint))).c_str());
    savepoints_.insert(Lower(savepoint));
}

const std::vector<std::string>& PgSession::KeyOf(const std::string& table, bool temp)
{
    const auto it = keys_.find(TableSql(table, temp));
    if (it == keys_.end()) RaiseDb(adErrFeatureNotAvailable);
    return it->second;
}

std::string PgSession::IdentityOf(const std::string& table, bool temp)
{
    const std::string name = TableSql(table, temp);
    const auto it = identities_.find(name);
    if (it != identities_.end()) return it->second;
    std::string identity;
    Run("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped"
        " AND attidentity <> ''",
        Bound({core::Variant(name)}), [&](std::unique_ptr<RowSet> rs) {
            if (rs->rows) identity = rs->TextOf(rs->At(0, 0));
        },
        nullptr);
    identities_[name] = identity;
    return identity;
}

std::string PgSession::KeyMatch(const std::vector<std::string>& key, const RowKey& row, Bound& bound)
{
    if (row.values.size() != key.size()) RaiseDb(errRowNotLocated);
    std::string where;
    for (std::size_t i = 0; i < key.size(); ++i) {
        bound.AddRaw(row.values[i]);
        where += (i ? " AND " : "") + QuoteIdentifier(key[i]) + " IS NOT DISTINCT FROM $" +
                 std::to_string(bound.values.size());
    }
    return where;
}

namespace {
// The key columns a changing statement gives back, as RETURNING lists them.
std::string Returning(const std::vector<std::string>& key)
{
    std::string s;
    for (std::size_t i = 0; i < key.size(); ++i) s += (i ? ", " : " RETURNING ") + QuoteIdentifier(key[i]);
    return s;
}
} // namespace

RowKey PgSession::InsertRow(const std::string& table, bool temp, const ColumnValues& values)
{
    const std::vector<std::string> key = KeyOf(table, temp);
    const std::string identity = IdentityOf(table, temp);
    Bound bound;
    std::string cols, marks;
    for (const auto& [name, value] : values) {
        if (!identity.empty() && tsql::EqualsNoCase(name, identity) && !identityInsert_.count(Lower(table)))
            throw DbError(errServerRefused,
                          "Cannot insert explicit value for identity column in table '" + table +
                              "' when IDENTITY_INSERT is set to OFF.",
                          544, currentText_);
        bound.AddUntyped(value);
        cols += (cols.empty() ? "" : ", ") + QuoteIdentifier(name);
        marks += (marks.empty() ? "$" : ", $") + std::to_string(bound.values.size());
    }
    // @@IDENTITY follows the insert, as after an INSERT statement: Null for a table without one.
    const std::string sql = "INSERT INTO " + TableSql(table, temp) +
                            (values.empty() ? " DEFAULT VALUES" : " (" + cols + ") VALUES (" + marks + ")") +
                            Returning(key) + ", set_config('tsql.identity', " +
                            (identity.empty() ? "''" : "coalesce(" + QuoteIdentifier(identity) + "::text, '')") +
                            ", false)";
    RowKey added;
    Run(sql, bound, [&](std::unique_ptr<RowSet> rs) {
        for (std::size_t i = 0; rs->rows && i < key.size(); ++i) added.values.push_back(rs->Raw(rs->At(0, i)));
        if (rs->rows && rs->fields.size() > key.size()) {
            const std::string_view id = rs->TextOf(rs->At(0, key.size()));
            identity_ = id.empty() ? std::nullopt : std::optional<std::string>(std::string(id));
        }
    }, nullptr);
    return added;
}

bool PgSession::UpdateRow(const std::string& table, bool temp, RowKey& key, const ColumnValues& values,
                          const std::vector<std::pair<std::string, RawValue>>& originals)
{
    const std::vector<std::string> columns = KeyOf(table, temp);
    if (values.empty()) return true;
    const std::string identity = IdentityOf(table, temp);
    Bound bound;
    std::string sets;
    for (const auto& [name, value] : values) {
        if (!identity.empty() && tsql::EqualsNoCase(name, identity))
            throw DbError(errServerRefused, "Cannot update identity column '" + identity + "'.", 8102, currentText_);
        bound.AddUntyped(value);
        sets += (sets.empty() ? "" : ", ") + QuoteIdentifier(name) + " = $" + std::to_string(bound.values.size());
    }
    std::string sql = "UPDATE " + TableSql(table, temp) + " SET " + sets + " WHERE " + KeyMatch(columns, key, bound);
    // The columns it changes still hold what the row showed: else another writer changed them.
    for (const auto& [name, original] : originals) {
        bound.AddRaw(original);
        sql += " AND " + QuoteIdentifier(name) + " IS NOT DISTINCT FROM $" + std::to_string(bound.values.size());
    }
    sql += Returning(columns);
    RowKey moved;
    Run(sql, bound, [&](std::unique_ptr<RowSet> rs) {
        for (std::size_t i = 0; rs->rows && i < columns.size(); ++i) moved.values.push_back(rs->Raw(rs->At(0, i)));
    }, nullptr);
    if (moved.values.empty()) return false;
    // A changed key column: the row is found by its new key from now on.
    key = std::move(moved);
    return true;
}

bool PgSession::DeleteRow(const std::string& table, bool temp, const RowKey& key)
{
    Bound bound;
    const std::string sql = "DELETE FROM " + TableSql(table, temp) + " WHERE " + KeyMatch(KeyOf(table, temp), key, bound);
    return Run(sql, bound, {}, nullptr) > 0;
}

std::unique_ptr<RowSet> PgSession::ReadRow(const std::string& table, bool temp, const std::vector<std::string>& columns,
                                           const RowKey& key)
{
    Bound bound;
    std::string cols;
    for (const std::string& c : columns) cols += (cols.empty() ? "" : ", ") + QuoteIdentifier(c);
    const std::string sql = "SELECT " + (cols.empty() ? std::string("*") : cols) + " FROM " + TableSql(table, temp) +
                            " WHERE " + KeyMatch(KeyOf(table, temp), key, bound);
    std::unique_ptr<RowSet> row;
    Run(sql, bound, [&](std::unique_ptr<RowSet> rs) { row = std::move(rs); }, nullptr);
    return row ? std::move(row) : std::make_unique<RowSet>();
}

namespace {
class PgBackend final : public Backend
{
public:
    std::unique_ptr<Session> Open(const ConnectionSettings& settings) override
    {
        return std::make_unique<PgSession>(settings);
    }
};
} // namespace

std::shared_ptr<Backend> MakeBackend() { return std::make_shared<PgBackend>(); }

} // namespace db::pg
