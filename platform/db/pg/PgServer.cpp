#include "platform/db/pg/PgServer.h"

#include "platform/core/Strings.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/pg/PgSession.h"
#include "platform/db/pg/PqLibrary.h"
#include "platform/db/pg/TsqlSchema.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace db::pg {

namespace {

struct Connection {
    PGconn* conn;
    explicit Connection(PGconn* c) : conn(c) {}
    ~Connection() { Pq().PQfinish(conn); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

using ResultPtr = std::unique_ptr<PGresult, decltype(&::PQclear)>;

std::string Field(const PGresult* res, int code)
{
    const char* v = res ? Pq().PQresultErrorField(res, code) : nullptr;
    return v ? v : "";
}

// The server's refusal in the system's words where it has them.
[[noreturn]] void Refused(PGconn* conn, const PGresult* res)
{
    const std::string state = Field(res, PG_DIAG_SQLSTATE);
    std::string msg = Field(res, PG_DIAG_MESSAGE_PRIMARY);
    if (msg.empty()) msg = Pq().PQerrorMessage(conn);
    if (state == "42501")
        throw DbError(errServerRefused, "O utilizador não tem permissão para esta operação: " + msg, 229);
    throw DbError(errServerRefused, "O servidor de dados recusou a operação: " + msg);
}

void CheckName(const std::string& name, const char* what)
{
    // The server keeps 63 bytes of a name and would cut a longer one silently.
    if (name.empty() || name.size() > 63 || name.find('\0') != std::string::npos)
        throw DbError(adErrInvalidArgument, std::string(what) + " inválido: '" + name + "'.");
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            throw DbError(adErrInvalidArgument, std::string(what) + " inválido.");
}

// Who holds which right is the administrators' to change: the others only read it.
const char* kRightsTables = "('tbusers', 'tbgroups', 'tbgroups_users_links', 'tbsecuritypolicies')";

// A text[] parameter of the names, lower-cased as the server folds them.
std::string ArrayOf(const std::vector<std::string>& names)
{
    std::string out = "{";
    for (const auto& n : names) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : core::LCase(n)) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

} // namespace

PgServer::PgServer(ConnectionSettings administrator) : admin_(std::move(administrator))
{
    ConnectionSettings s = admin_;
    s.initialCatalog = "postgres";
    conn_ = ConnectServer(s);
}

PgServer::~PgServer()
{
    if (upgrade_) Pq().PQfinish(upgrade_);
    Pq().PQfinish(conn_);
}

PgServer::Rows PgServer::Query(pg_conn* conn, const std::string& sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    ResultPtr res(Pq().PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
                  Pq().PQclear);
    const ExecStatusType st = Pq().PQresultStatus(res.get());
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) Refused(conn, res.get());
    Rows rows;
    for (int r = 0; r < Pq().PQntuples(res.get()); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < Pq().PQnfields(res.get()); ++c) row.emplace_back(Pq().PQgetvalue(res.get(), r, c));
    }
    return rows;
}

void PgServer::Run(pg_conn* conn, const std::string& sql)
{
    // Simple protocol: a script of several statements in one transaction.
    ResultPtr res(Pq().PQexec(conn, sql.c_str()), Pq().PQclear);
    if (Pq().PQresultStatus(res.get()) != PGRES_COMMAND_OK && Pq().PQresultStatus(res.get()) != PGRES_TUPLES_OK)
        Refused(conn, res.get());
}

std::string PgServer::Identifier(const std::string& name)
{
    char* q = Pq().PQescapeIdentifier(conn_, name.data(), name.size());
    if (!q) throw DbError(adErrInvalidArgument, "Nome inválido: '" + name + "'.");
    std::string out = q;
    Pq().PQfreemem(q);
    return out;
}

pg_conn* PgServer::Open(const std::string& catalog)
{
    ConnectionSettings s = admin_;
    s.initialCatalog = catalog;
    return ConnectServer(s);
}

void PgServer::CreateCatalog(const std::string& catalog)
{
    CheckName(catalog, "Nome de base de dados");
    if (!Query(conn_, "SELECT 1 FROM pg_database WHERE lower(datname) = lower($1)", {catalog}).empty())
        throw DbError(errServerRefused, "A base de dados '" + catalog + "' já existe.", 1801);
    const std::string name = Identifier(catalog);
    Run(conn_, "CREATE DATABASE " + name);
    try {
        // Only the logins given the catalog open it.
        Run(conn_, "REVOKE ALL ON DATABASE " + name + " FROM PUBLIC");
        Connection db(Open(catalog));
        Run(db.conn, std::string("BEGIN;\n") + TsqlSchemaSql() + "\nCOMMIT;");
    } catch (...) {
        // A catalog without its schema is of no use: it goes.
        Pq().PQclear(Pq().PQexec(conn_, ("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").c_str()));
        throw;
    }
}

std::vector<std::string> PgServer::Catalogs()
{
    std::vector<std::string> out;
    for (auto& row : Query(conn_, "SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn"
                                  " AND datname <> 'postgres' ORDER BY datname"))
        out.push_back(row[0]);
    return out;
}

void PgServer::SetLogin(const std::string& login, const std::string& password, bool administrator,
                        const std::vector<std::string>& catalogs)
{
    CheckName(login, "Nome de utilizador");
    if (password.empty()) throw DbError(adErrInvalidArgument, "Não foi indicada a palavra-passe.");
    for (const auto& c : catalogs) CheckName(c, "Nome de base de dados");
    // Hashed here with the server's method: the password itself never reaches the server's log.
    char* hashed = Pq().PQencryptPasswordConn(conn_, password.c_str(), login.c_str(), nullptr);
    if (!hashed) throw DbError(errServerRefused, std::string("Não foi possível proteger a palavra-passe: ") +
                                                     Pq().PQerrorMessage(conn_));
    char* literal = Pq().PQescapeLiteral(conn_, hashed, std::strlen(hashed));
    Pq().PQfreemem(hashed);
    if (!literal) throw DbError(errServerRefused, "Não foi possível proteger a palavra-passe.");
    const std::string hash = literal;
    Pq().PQfreemem(literal);

    const std::string role = Identifier(login);
    const bool exists = !Query(conn_, "SELECT 1 FROM pg_roles WHERE rolname = $1", {login}).empty();
    // The catalogs listed are all it keeps: those it holds besides them are taken away below. A
    // catalog it owns is refused before anything changes, as taking it away would lock out its owner.
    std::vector<std::string> taken;
    if (exists) {
        for (const auto& row :
             Query(conn_, "SELECT d.datname, d.datdba = r.oid FROM pg_database d, pg_roles r WHERE r.rolname = $1"
                          " AND NOT d.datistemplate AND (d.datdba = r.oid OR EXISTS (SELECT 1 FROM"
                          " aclexplode(d.datacl) a WHERE a.grantee = r.oid)) ORDER BY d.datname",
                   {login})) {
            if (std::find(catalogs.begin(), catalogs.end(), row[0]) != catalogs.end()) continue;
            if (row[1] == "t")
                throw DbError(errServerRefused, "O utilizador '" + login + "' é o dono da base de dados '" + row[0] +
                                                    "' e não a pode perder: indique-a com --catalog.",
                              15151);
            taken.push_back(row[0]);
        }
    }
    const std::string rights = administrator ? " CREATEDB CREATEROLE" : " NOCREATEDB NOCREATEROLE";
    Run(conn_, (exists ? "ALTER ROLE " : "CREATE ROLE ") + role + " LOGIN" + rights + " PASSWORD " + hash);
    for (const auto& catalog : catalogs) {
        Run(conn_, "GRANT CONNECT, TEMPORARY ON DATABASE " + Identifier(catalog) + " TO " + role);
        Connection db(Open(catalog));
        // Reads and writes rows, now and on the tables later migrations make; changes no schema.
        Run(db.conn, "BEGIN;"
                     "GRANT USAGE ON SCHEMA public, tsql TO " + role + ";"
                     "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + role + ";"
                     "GRANT SELECT ON ALL TABLES IN SCHEMA tsql TO " + role + ";"
                     "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO " + role + ";"
                     "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " +
                         role + ";"
                     "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO " + role +
                         ";"
                     "COMMIT;");
        if (administrator) continue;
        for (const auto& row : Query(db.conn, "SELECT quote_ident(table_name) FROM information_schema.tables"
                                              " WHERE table_schema = 'public' AND lower(table_name) IN " +
                                                  std::string(kRightsTables)))
            Run(db.conn, "REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON public." + row[0] + " FROM " + role);
    }
    for (const auto& catalog : taken) TakeCatalog(catalog, login);
}

void PgServer::BeginUpgrade(const std::string& catalog)
{
    CheckName(catalog, "Nome de base de dados");
    upgrade_ = Open(catalog);
    upgraded_ = catalog;
    // However long the first upgrade takes, the second waits for it; the lock lives in the catalog.
    Run(upgrade_, "SET lock_timeout = 0; SET statement_timeout = 0");
    Query(upgrade_, "SELECT pg_advisory_lock(hashtextextended('lumeno-server migrate', 0))");
    // What is there once the lock is held: whatever else appears is this upgrade's.
    before_ = Query(upgrade_, "SELECT coalesce(array_agg(oid)::text, '{}') FROM pg_class WHERE relnamespace ="
                              " 'public'::regnamespace")[0][0];
}

void PgServer::GiveToOwner(const std::vector<std::string>& tables)
{
    for (const auto& row :
         Query(upgrade_,
               "SELECT quote_ident(c.relname), quote_ident(pg_get_userbyid(d.datdba)), c.oid FROM pg_class c,"
               " pg_database d WHERE d.datname = current_database() AND c.relnamespace ="
               " 'public'::regnamespace AND c.relkind IN ('r', 'p') AND lower(c.relname) = ANY($1::text[])"
               " AND c.relowner <> d.datdba AND pg_has_role(current_user, c.relowner, 'USAGE') AND"
               " pg_has_role(current_user, d.datdba, 'MEMBER') ORDER BY 1",
               {ArrayOf(tables)})) {
        Run(upgrade_, "ALTER TABLE public." + row[0] + " OWNER TO " + row[1]);
        given_ += (given_.empty() ? "" : ",") + row[2];
    }
}

void PgServer::CheckUpgrade(const std::vector<std::string>& changed, const std::vector<std::string>& made)
{
    // What an earlier upgrade by another login left is mended first, where this one may.
    GiveToOwner(made);
    const Rows refused =
        Query(upgrade_,
              "SELECT c.relname, pg_get_userbyid(c.relowner), pg_get_userbyid(d.datdba), current_user FROM"
              " pg_class c, pg_database d WHERE d.datname = current_database() AND c.relnamespace ="
              " 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v') AND lower(c.relname) ="
              " ANY($1::text[]) AND NOT pg_has_role(current_user, c.relowner, 'USAGE') ORDER BY 1",
              {ArrayOf(changed)});
    if (refused.empty()) return;
    const std::string& owner = refused[0][2];
    std::vector<std::string> tables, strays;
    for (const auto& row : refused) {
        tables.push_back(row[0] + " (de «" + row[1] + "»)");
        if (row[1] != owner) strays.push_back(row[0] + " pertence a «" + row[1] + "»");
    }
    std::string text = "O utilizador «" + refused[0][3] + "» não pode alterar " +
                       (tables.size() == 1 ? "a tabela " : "as tabelas ") + core::Join(tables, ", ") +
                       " da base de dados «" + upgraded_ + "», que esta actualização altera: nada foi alterado. ";
    if (strays.empty())
        text += "Execute o migrate como o dono da base de dados («" + owner +
                "») ou como um superutilizador do servidor (--admin <utilizador>).";
    else
        text += core::Join(strays, ", ") + ", não ao dono da base de dados («" + owner +
                "»): ficou assim de um migrate anterior executado por outro utilizador. Um superutilizador do "
                "servidor que execute o migrate entrega-a ao dono e conclui a actualização.";
    throw DbError(errServerRefused, text, 229);
}

void PgServer::GrantAfterUpgrade(const std::vector<std::string>& made)
{
    GiveToOwner(made);
    // What each role is to have on later tables and sequences is what its default privileges say,
    // whoever they were written for: the server applies them only to what their own role creates. A
    // table an earlier run left to another login, given to the owner now, is taken as made now: that
    // run's logins never got it.
    std::string script = "BEGIN;";
    for (const auto& row : Query(
             upgrade_,
             "SELECT CASE WHEN c.relkind = 'S' THEN 'SEQUENCE ' ELSE 'TABLE ' END || 'public.' ||"
             " quote_ident(c.relname), string_agg(DISTINCT a.privilege_type, ', '), quote_ident(r.rolname),"
             " a.is_grantable, lower(c.relname) IN " + std::string(kRightsTables) +
             " AND c.relkind <> 'S' AND NOT r.rolcreaterole FROM pg_class c, pg_default_acl d,"
             " aclexplode(d.defaclacl) a, pg_roles r WHERE c.relnamespace = 'public'::regnamespace"
             " AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND (c.oid <> ALL($1::oid[]) OR c.oid ="
             " ANY($2::oid[]) OR EXISTS (SELECT 1 FROM pg_depend dp WHERE dp.objid = c.oid AND dp.refobjid ="
             " ANY($2::oid[]) AND dp.deptype IN ('a', 'i'))) AND d.defaclobjtype::text ="
             " CASE WHEN c.relkind = 'S' THEN 'S' ELSE 'r' END AND d.defaclnamespace IN (0, c.relnamespace) AND"
             " a.grantee = r.oid AND pg_has_role(current_user, c.relowner, 'USAGE') GROUP BY c.relkind, c.relname,"
             " r.rolname, r.rolcreaterole, a.is_grantable ORDER BY 1, 3",
             {before_, "{" + given_ + "}"})) {
        script += "GRANT " + row[1] + " ON " + row[0] + " TO " + row[2] + (row[3] == "t" ? " WITH GRANT OPTION;" : ";");
        // Who holds which right stays the administrators' to change.
        if (row[4] == "t") script += "REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON " + row[0] + " FROM " + row[2] + ";";
    }
    Run(upgrade_, script + "COMMIT;");
}

std::vector<std::string> PgServer::WritersWithoutLogin()
{
    std::vector<std::string> out;
    for (const auto& row : Query(
             upgrade_,
             "SELECT r.rolname FROM pg_roles r, pg_database d WHERE d.datname = current_database() AND NOT"
             " r.rolsuper AND r.oid <> d.datdba AND r.rolname !~ '^pg_' AND has_database_privilege(r.oid, d.oid,"
             " 'CONNECT') AND NOT EXISTS (SELECT 1 FROM pg_default_acl da, aclexplode(da.defaclacl) a WHERE"
             " a.grantee = r.oid AND da.defaclobjtype = 'r' AND da.defaclnamespace IN (0,"
             " 'public'::regnamespace)) AND EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace ="
             " 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'f') AND (has_table_privilege(r.oid, c.oid,"
             " 'DELETE, TRUNCATE') OR has_any_column_privilege(r.oid, c.oid, 'INSERT, UPDATE'))) ORDER BY 1"))
        out.push_back(row[0]);
    return out;
}

void PgServer::TakeCatalog(const std::string& catalog, const std::string& login)
{
    const std::string role = Identifier(login);
    {
        // Its rights inside the catalog go first: should this fail, it still holds the catalog, and
        // the next set-login takes it again.
        Connection db(Open(catalog));
        std::string script = "BEGIN;";
        for (const auto& row :
             Query(db.conn, "SELECT DISTINCT quote_ident(n.nspname) FROM pg_namespace n WHERE EXISTS (SELECT 1 FROM"
                            " aclexplode(n.nspacl) a, pg_roles r WHERE r.rolname = $1 AND a.grantee = r.oid) OR EXISTS"
                            " (SELECT 1 FROM pg_class c, aclexplode(c.relacl) a, pg_roles r WHERE c.relnamespace ="
                            " n.oid AND r.rolname = $1 AND a.grantee = r.oid)",
                   {login}))
            script += "REVOKE ALL ON ALL TABLES IN SCHEMA " + row[0] + " FROM " + role +
                      ";REVOKE ALL ON ALL SEQUENCES IN SCHEMA " + row[0] + " FROM " + role + ";REVOKE ALL ON SCHEMA " +
                      row[0] + " FROM " + role + ";";
        // What it was to be given on the tables of later migrations, whoever gave it.
        for (const auto& row :
             Query(db.conn, "SELECT DISTINCT quote_ident(pg_get_userbyid(d.defaclrole)), coalesce(' IN SCHEMA ' ||"
                            " quote_ident(n.nspname), ''), CASE d.defaclobjtype WHEN 'r' THEN 'TABLES' WHEN 'S' THEN"
                            " 'SEQUENCES' WHEN 'f' THEN 'FUNCTIONS' WHEN 'T' THEN 'TYPES' ELSE 'SCHEMAS' END FROM"
                            " pg_default_acl d LEFT JOIN pg_namespace n ON n.oid = d.defaclnamespace,"
                            " aclexplode(d.defaclacl) a, pg_roles r WHERE r.rolname = $1 AND a.grantee = r.oid",
                   {login}))
            script += "ALTER DEFAULT PRIVILEGES FOR ROLE " + row[0] + row[1] + " REVOKE ALL ON " + row[2] + " FROM " +
                      role + ";";
        Run(db.conn, script + "COMMIT;");
    }
    Run(conn_, "REVOKE ALL ON DATABASE " + Identifier(catalog) + " FROM " + role);
}

void PgServer::DropLogin(const std::string& login)
{
    CheckName(login, "Nome de utilizador");
    if (Query(conn_, "SELECT 1 FROM pg_roles WHERE rolname = $1", {login}).empty())
        throw DbError(errServerRefused, "O utilizador '" + login + "' não existe.", 15151);
    if (login == admin_.userId)
        throw DbError(errServerRefused, "O utilizador '" + login + "' é o administrador desta ligação e não pode ser removido.",
                      15151);
    const std::string role = Identifier(login);
    // Its rights live in each catalog: they go there first, then the login.
    for (const auto& catalog : Catalogs()) {
        // A catalog dropped since it was listed (or being dropped) takes the login's rights in it along.
        // A forced drop ends the visit's connection before it marks its catalog, so a visit cut short
        // is made once more: by then the catalog is gone or refuses the connection.
        for (int visit = 1;; ++visit) {
            try {
                Connection db(Open(catalog));
                Run(db.conn, "DROP OWNED BY " + role);
                break;
            } catch (const DbError&) {
                if (Query(conn_, "SELECT 1 FROM pg_database WHERE datname = $1 AND datallowconn AND datconnlimit <> -2",
                          {catalog})
                        .empty())
                    break;
                if (visit == 2) throw;
            }
        }
    }
    Run(conn_, "DROP OWNED BY " + role);
    Run(conn_, "DROP ROLE " + role);
}

std::vector<std::string> PgServer::Logins()
{
    std::vector<std::string> out;
    for (auto& row : Query(conn_, "SELECT rolname FROM pg_roles WHERE rolcanlogin ORDER BY rolname"))
        out.push_back(row[0]);
    return out;
}

std::vector<PgServer::Activity> PgServer::Connections()
{
    std::vector<Activity> out;
    const Rows rows = Query(
        conn_,
        "SELECT pid, coalesce(usename, ''), coalesce(application_name, ''),"
        " coalesce(client_hostname, host(client_addr), 'local'), coalesce(datname, ''), coalesce(state, ''),"
        " coalesce(wait_event_type || ': ' || wait_event, ''), array_to_string(pg_blocking_pids(pid), ',')"
        " FROM pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()"
        " ORDER BY backend_start, pid");
    for (const auto& r : rows) {
        Activity a;
        a.pid = std::stoi(r[0]);
        a.login = r[1];
        a.application = r[2];
        a.machine = r[3];
        // The system's sessions name their machine: "Lumeno login@machine".
        if (const auto at = a.application.rfind('@'); a.application.rfind("Lumeno ", 0) == 0 && at != std::string::npos)
            a.machine = a.application.substr(at + 1);
        a.catalog = r[4];
        a.state = r[5];
        a.waitsOn = r[6];
        if (!r[7].empty()) a.waitsOn += (a.waitsOn.empty() ? "" : " ") + std::string("(bloqueado por ") + r[7] + ")";
        out.push_back(std::move(a));
    }
    return out;
}

} // namespace db::pg
