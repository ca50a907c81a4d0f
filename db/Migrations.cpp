#include "db/Migrations.h"

#include "platform/core/Conversions.h"
#include "platform/core/LumenoHome.h"
#include "platform/core/Strings.h"
#include "platform/core/Variant.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/pg/PgSession.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace dbschema {

namespace {
void EnsureVersionTable(db::Connection& cn)
{
    cn.Execute("IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbSchema_Versoes')"
               " CREATE TABLE tbSchema_Versoes (versao int NOT NULL PRIMARY KEY, nome varchar(200) NOT NULL,"
               " data_aplicacao datetime NOT NULL)");
}

std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}
} // namespace

std::vector<std::string> SplitBatches(const std::string& script)
{
    std::vector<std::string> out;
    std::string current, line;
    std::istringstream in(script);
    auto flush = [&] {
        if (current.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(current);
        current.clear();
    };
    while (std::getline(in, line)) {
        std::string t = line;
        t.erase(0, t.find_first_not_of(" \t\r"));
        t.erase(t.find_last_not_of(" \t\r") + 1);
        if (t.size() == 2 && (t[0] == 'G' || t[0] == 'g') && (t[1] == 'O' || t[1] == 'o')) {
            flush();
            continue;
        }
        current += line;
        current += '\n';
    }
    flush();
    return out;
}

namespace {
bool HasVersionTable(db::Connection& cn)
{
    db::Recordset rs(cn, std::string("SELECT name FROM sysobjects WHERE name = '") + kVersionTable + "'");
    return !rs.EOF();
}

std::set<int> RecordedVersions(db::Connection& cn)
{
    std::set<int> applied;
    if (HasVersionTable(cn))
        for (db::Recordset rs(cn, std::string("SELECT versao FROM ") + kVersionTable); !rs.EOF(); rs.MoveNext())
            applied.insert(int(rs["versao"].Value().NumberValue()));
    return applied;
}
} // namespace

int SchemaVersion(db::Connection& cn)
{
    const std::set<int> applied = RecordedVersions(cn);
    return applied.empty() ? 0 : *applied.rbegin();
}

std::vector<int> MissingVersions(db::Connection& cn, const std::vector<Migration>& migrations)
{
    const std::set<int> applied = RecordedVersions(cn);
    std::vector<int> missing;
    for (const auto& m : migrations)
        if (!applied.contains(m.version)) missing.push_back(m.version);
    return missing;
}

namespace {
// A word the shell takes as it stands: quoted when it holds anything else.
std::string ShellWord(const std::string& s)
{
    const char* plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+,:@%";
    if (!s.empty() && s.find_first_not_of(plain) == std::string::npos) return s;
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// How a catalog is brought up to date, said to whoever meets it outdated. The demo's are upgraded by
// the demo's own start: its server lives in the demo's home and its administrator's password is kept
// from everyone, so the upgrade command would fail there twice.
std::string UpgradeAdvice(const std::string& server, const std::string& catalog, bool postgres)
{
    if (server == DemoDataSource) {
        const std::string home = core::LumenoHome();
        const std::string start =
            home == core::DefaultLumenoHome() + "-demo" ? "" : "LUMENO_HOME=" + ShellWord(home) + " ";
        return "Feche o programa e execute: " + start +
               "lumeno --demo (a demonstração actualiza as suas bases de dados sempre que começa).";
    }
    if (!postgres) return "Peça ao administrador que execute: lumeno-server migrate " + server + " " + catalog + ".";
    // There the tool logs in as the administrator it is given, "sa" otherwise, which a server need not have.
    return "Peça ao administrador que execute: lumeno-server migrate " + server + " " + catalog +
           (db::pg::NamesNetworkServer(server) ? "" : " --provider PostgreSQL") + " --admin <administrador>.";
}
} // namespace

std::string OutdatedCatalogText(db::Connection& cn)
{
    if (MissingVersions(cn).empty()) return {};
    const db::ConnectionString settings = db::ConnectionString::Parse(cn.ConnectionString());
    std::string catalog = settings.Get("Initial Catalog");
    if (catalog.empty()) catalog = cn.DefaultDatabase();
    const std::string server = settings.Get("Data Source");
    return "Este catálogo foi criado por uma versão anterior do programa. " +
           UpgradeAdvice(server, catalog,
                         core::LCase(settings.Get("Provider")) == "postgresql" || db::pg::NamesNetworkServer(server));
}

std::string OutdatedAccountingText(const std::string& server, const std::string& catalog, OutdatedWhen when)
{
    return "A base de dados da contabilidade (" + catalog + " em " + server +
           ") ainda não foi preparada para esta versão do programa: " +
           (when == OutdatedWhen::Writing
                ? "nada foi gravado. "
                : "até que seja actualizada, os pagamentos e as suas anulações são recusados. ") +
           UpgradeAdvice(server, catalog, db::pg::NamesNetworkServer(server));
}

int ApplyMigrations(db::Connection& cn, const std::vector<Migration>& migrations)
{
    return ApplyMigrations(cn, migrations, {});
}

int ApplyMigrations(db::Connection& cn, const std::vector<Migration>& migrations, const std::vector<int>& recordOnly)
{
    // Every version not yet recorded runs, whatever was applied before it: files land in any order.
    const std::set<int> applied = RecordedVersions(cn);
    std::vector<const Migration*> pending;
    for (const auto& m : migrations)
        if (!applied.contains(m.version)) pending.push_back(&m);
    if (pending.empty()) EnsureVersionTable(cn);
    std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->version < b->version; });
    int run = 0;
    for (const Migration* m : pending) {
        const bool recorded = std::find(recordOnly.begin(), recordOnly.end(), m->version) != recordOnly.end();
        db::Transaction tx(cn, "dbschema::ApplyMigrations");
        try {
            // Another run may have applied it since the versions were read: read again where a second
            // writer waits for the first, and the version table goes with the first migration if it fails.
            EnsureVersionTable(cn);
            if (!db::Recordset(cn, std::string("SELECT versao FROM ") + kVersionTable +
                                       " WHERE versao = " + std::to_string(m->version))
                     .EOF())
                continue;
            if (!recorded)
                for (const auto& batch : SplitBatches(m->sql)) cn.Execute(batch);
            cn.Execute(std::string("INSERT INTO ") + kVersionTable + " (versao, nome, data_aplicacao) VALUES (" +
                       std::to_string(m->version) + ", " + Quoted(m->name) + ", GETDATE())");
        } catch (const db::DbError& e) {
            throw db::DbError(e.Number(), "Migração " + m->name + ": " + e.Description(), e.NativeError(), e.Statement());
        }
        tx.Commit();
        if (!recorded) ++run;
    }
    return run;
}

namespace {

std::string Joined(const std::vector<std::string>& items) { return core::Join(items, ", "); }

std::string Joined(const std::set<int>& items)
{
    std::vector<std::string> texts;
    for (int i : items) texts.push_back(std::to_string(i));
    return Joined(texts);
}

// What a migration leaves that can be seen: the tables it creates and the columns it adds, as
// "table" and "table.column", spelled as it spells them.
std::vector<std::string> Marks(const Migration& m)
{
    std::vector<std::string> out;
    static const std::regex created(R"(CREATE\s+TABLE\s+\[?(\w+)\]?\s*\()", std::regex::icase);
    static const std::regex added(R"(ALTER\s+TABLE\s+\[?(\w+)\]?\s+ADD\s+\[?(\w+)\]?)", std::regex::icase);
    for (std::sregex_iterator it(m.sql.begin(), m.sql.end(), created), end; it != end; ++it)
        out.push_back((*it)[1]);
    for (std::sregex_iterator it(m.sql.begin(), m.sql.end(), added), end; it != end; ++it)
        out.push_back(std::string((*it)[1]) + "." + std::string((*it)[2]));
    return out;
}

// The catalog's user tables (original spelling by lower-cased name) and, for those asked, columns.
struct Seen
{
    std::map<std::string, std::string> tables;
    std::map<std::string, std::set<std::string>> columns;

    bool Has(const std::string& spelled) const
    {
        const std::string mark = core::LCase(spelled);
        const auto dot = mark.find('.');
        if (dot == std::string::npos) return tables.contains(mark);
        const auto t = columns.find(mark.substr(0, dot));
        return t != columns.end() && t->second.contains(mark.substr(dot + 1));
    }
};

Seen Look(db::Connection& cn, const std::vector<Migration>& migrations)
{
    Seen seen;
    for (db::Recordset rs(cn, "SELECT name FROM sysobjects WHERE xtype = 'U'"); !rs.EOF(); rs.MoveNext()) {
        const std::string name = rs["name"].Value().IsNull() ? std::string() : core::CStr(rs["name"].Value());
        seen.tables[core::LCase(name)] = name;
    }
    std::set<std::string> altered;
    for (const auto& m : migrations)
        for (const auto& mark : Marks(m))
            if (const auto dot = mark.find('.'); dot != std::string::npos)
                altered.insert(core::LCase(mark.substr(0, dot)));
    for (const auto& table : altered) {
        const auto found = seen.tables.find(table);
        if (found == seen.tables.end()) continue;
        db::Recordset rs(cn, "SELECT * FROM " + found->second + " WHERE 1 = 0");
        auto& columns = seen.columns[table];
        for (long i = 0; i < rs.Fields().Count(); ++i) columns.insert(core::LCase(rs[i].Name()));
    }
    return seen;
}

[[noreturn]] void Refuse(const std::string& why)
{
    throw db::DbError(db::adErrInvalidArgument, why + " Nada foi alterado.");
}

std::string Spelled(const Seen& seen, const std::string& mark)
{
    const auto dot = mark.find('.');
    const std::string table = mark.substr(0, dot);
    const auto found = seen.tables.find(core::LCase(table));
    const std::string name = found != seen.tables.end() ? found->second : table;
    return dot == std::string::npos ? name : name + "." + mark.substr(dot + 1);
}

} // namespace

CatalogDecision DecideCatalog(db::Connection& cn)
{
    const std::vector<Migration>& shared = SchemaMigrations();
    const std::vector<Migration>& accounting = AccountingMigrations();
    const Seen seen = Look(cn, accounting);
    const std::set<int> recorded = RecordedVersions(cn);
    std::set<int> sharedVersions, accountingVersions;
    for (const auto& m : shared) sharedVersions.insert(m.version);
    for (const auto& m : accounting) accountingVersions.insert(m.version);
    std::set<int> unknown, sharedOnly;
    for (int v : recorded) {
        if (!sharedVersions.contains(v) && !accountingVersions.contains(v)) unknown.insert(v);
        else if (!accountingVersions.contains(v)) sharedOnly.insert(v);
    }
    if (!unknown.empty())
        Refuse("A base de dados regista versões que este programa não conhece (" + Joined(unknown) +
               "): foi preparada por outra versão do programa.");

    CatalogDecision out;
    // No shared migration makes the accounting product's transfers: a catalog that holds them is its.
    const std::vector<std::string> base = Marks(accounting.front());
    const bool transfers = seen.tables.contains(core::LCase("tbContas_Bancarias_Transferencias"));
    if (!transfers) {
        const bool onlyVersions = seen.tables.size() == 1 && seen.tables.contains(core::LCase(kVersionTable));
        if (recorded.empty() && (seen.tables.empty() || onlyVersions)) return out;
        if (recorded.empty()) {
            std::vector<std::string> names;
            for (const auto& [lower, name] : seen.tables) names.push_back(name);
            if (names.size() > 8) names.resize(8), names.push_back("…");
            Refuse("A base de dados tem " + std::to_string(seen.tables.size()) + " tabela(s) (" + Joined(names) +
                   ") e nenhuma versão deste programa: não é a base de dados partilhada nem a da contabilidade.");
        }
        out.kind = CatalogKind::Shared;
        return out;
    }

    // Versions 1 and 2 of the shared set are what an upgrade with the wrong set could write here before
    // it failed; any later one makes the catalog both.
    std::set<int> beyond;
    for (int v : sharedOnly)
        if (v > 2) beyond.insert(v);
    if (!beyond.empty())
        Refuse("A base de dados tem as transferências da contabilidade (tbContas_Bancarias_Transferencias) e "
               "também versões da base de dados partilhada (" +
               Joined(beyond) + "): não é possível saber qual das duas é.");
    std::vector<std::string> lacking;
    for (const auto& mark : base)
        if (!seen.Has(mark)) lacking.push_back(Spelled(seen, mark));
    if (!lacking.empty())
        Refuse("A base de dados tem as transferências da contabilidade mas não tem " + Joined(lacking) +
               ": não é uma base de dados da contabilidade que este programa saiba actualizar.");
    out.kind = CatalogKind::Accounting;
    // Each version is what its rows and its columns both say; a catalog where they disagree is left as it is.
    for (const auto& m : accounting) {
        const std::vector<std::string> marks = Marks(m);
        std::vector<std::string> present, absent;
        for (const auto& mark : marks) (seen.Has(mark) ? present : absent).push_back(Spelled(seen, mark));
        const bool row = recorded.contains(m.version);
        if (&m == &accounting.front()) {
            if (!row) out.recordOnly.push_back(m.version);
            continue;
        }
        if (row && !absent.empty())
            Refuse("A base de dados da contabilidade regista a versão " + std::to_string(m.version) + " (" + m.name +
                   ") mas não tem " + Joined(absent) + ".");
        if (!row && !present.empty())
            Refuse("A base de dados da contabilidade tem " + Joined(present) + " mas não regista a versão " +
                   std::to_string(m.version) + " (" + m.name + ") que o cria: não é possível saber o que já foi feito.");
    }
    for (const auto& m : shared) {
        if (!sharedOnly.contains(m.version)) continue;
        for (const auto& mark : Marks(m))
            if (mark.find('.') == std::string::npos && seen.Has(mark))
                out.strayTables.push_back(Spelled(seen, mark));
    }
    return out;
}

namespace {

// The tables a migration changes as their owner only: altered, indexed or dropped.
std::vector<std::string> Changed(const Migration& m)
{
    std::vector<std::string> out;
    static const std::regex changed(
        R"((?:ALTER\s+TABLE|DROP\s+(?:TABLE|VIEW)|CREATE\s+(?:UNIQUE\s+)?(?:(?:NON)?CLUSTERED\s+)?INDEX\s+\[?\w+\]?\s+ON)\s+\[?(\w+)\]?)",
        std::regex::icase);
    for (std::sregex_iterator it(m.sql.begin(), m.sql.end(), changed), end; it != end; ++it)
        out.push_back((*it)[1]);
    return out;
}

void AddOnce(std::vector<std::string>& to, const std::string& name)
{
    for (const auto& n : to)
        if (core::LCase(n) == core::LCase(name)) return;
    to.push_back(name);
}

} // namespace

MigrationReport MigrateCatalog(db::Connection& cn, const std::function<void(const MigrationTables&)>& beforeWriting)
{
    MigrationReport report;
    // A first read outside any transaction: a catalog without this program's functions (another
    // program's) fails there in the server's own words, which the session loses inside one.
    HasVersionTable(cn);
    std::set<int> recorded;
    {
        // One view of the catalog: a migration another run commits meanwhile is seen whole or not at all.
        db::Transaction tx(cn, "dbschema::MigrateCatalog");
        report.decision = DecideCatalog(cn);
        recorded = RecordedVersions(cn);
        tx.Commit();
    }
    const bool accounting = report.decision.kind == CatalogKind::Accounting;
    const std::vector<Migration>& migrations = accounting ? AccountingMigrations() : SchemaMigrations();
    const std::vector<int>& recordOnly = report.decision.recordOnly;
    MigrationTables& tables = report.tables;
    tables.changed.push_back(kVersionTable);
    tables.made.push_back(kVersionTable);
    for (const auto& m : migrations) {
        // The accounting product's own tables are its, whoever upgrades them.
        if (!(accounting && &m == &migrations.front()))
            for (const auto& mark : Marks(m))
                if (mark.find('.') == std::string::npos) AddOnce(tables.made, mark);
        if (recorded.contains(m.version) ||
            std::find(recordOnly.begin(), recordOnly.end(), m.version) != recordOnly.end())
            continue;
        for (const auto& table : Changed(m))
            AddOnce(tables.changed, table);
    }
    if (beforeWriting) beforeWriting(tables);
    report.applied = ApplyMigrations(cn, migrations, recordOnly);
    report.version = SchemaVersion(cn);
    return report;
}

std::string MigrationReportText(const std::string& catalog, const MigrationReport& report)
{
    const CatalogDecision& d = report.decision;
    std::string out = catalog + ": " + (d.kind == CatalogKind::Accounting ? "base de dados da contabilidade; " : "") +
                      std::to_string(report.applied) + " migração(ões) aplicada(s); versão " +
                      std::to_string(report.version) + ".\n";
    for (int v : d.recordOnly)
        out += catalog + ": as tabelas da contabilidade já lá estavam: a versão " + std::to_string(v) +
               " ficou registada sem correr.\n";
    if (!d.strayTables.empty())
        out += catalog + ": " + std::to_string(d.strayTables.size()) +
               " tabela(s) que uma migração anterior da base de dados partilhada lá deixou ficam como estão: " +
               Joined(d.strayTables) + ".\n";
    return out;
}

} // namespace dbschema
