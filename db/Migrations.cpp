#include "db/Migrations.h"

#include "platform/core/Variant.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace dbschema {

namespace {
const char* kVersionTable = "tbSchema_Versoes";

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

int SchemaVersion(db::Connection& cn)
{
    EnsureVersionTable(cn);
    db::Recordset rs(cn, std::string("SELECT MAX(versao) AS versao FROM ") + kVersionTable);
    return rs.EOF() ? 0 : int(rs["versao"].ValueOr(0).NumberValue());
}

std::vector<int> MissingVersions(db::Connection& cn, const std::vector<Migration>& migrations)
{
    std::set<int> applied;
    bool kept = false;
    {
        db::Recordset rs(cn, std::string("SELECT name FROM sysobjects WHERE name = '") + kVersionTable + "'");
        kept = !rs.EOF();
    }
    if (kept)
        for (db::Recordset rs(cn, std::string("SELECT versao FROM ") + kVersionTable); !rs.EOF(); rs.MoveNext())
            applied.insert(int(rs["versao"].Value().NumberValue()));
    std::vector<int> missing;
    for (const auto& m : migrations)
        if (!applied.contains(m.version)) missing.push_back(m.version);
    return missing;
}

std::string OutdatedCatalogText(db::Connection& cn)
{
    if (MissingVersions(cn).empty()) return {};
    const db::ConnectionString settings = db::ConnectionString::Parse(cn.ConnectionString());
    std::string catalog = settings.Get("Initial Catalog");
    if (catalog.empty()) catalog = cn.DefaultDatabase();
    return "Este catálogo foi criado por uma versão anterior do programa. Peça ao administrador que execute: "
           "lumeno-server migrate " +
           settings.Get("Data Source") + " " + catalog + ".";
}

int ApplyMigrations(db::Connection& cn, const std::vector<Migration>& migrations)
{
    // Every version not yet recorded runs, whatever was applied before it: files land in any order.
    EnsureVersionTable(cn);
    std::set<int> applied;
    for (db::Recordset rs(cn, std::string("SELECT versao FROM ") + kVersionTable); !rs.EOF(); rs.MoveNext())
        applied.insert(int(rs["versao"].Value().NumberValue()));
    std::vector<const Migration*> pending;
    for (const auto& m : migrations)
        if (!applied.contains(m.version)) pending.push_back(&m);
    std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->version < b->version; });
    for (const Migration* m : pending) {
        db::Transaction tx(cn, "dbschema::ApplyMigrations");
        try {
            for (const auto& batch : SplitBatches(m->sql)) cn.Execute(batch);
            cn.Execute(std::string("INSERT INTO ") + kVersionTable + " (versao, nome, data_aplicacao) VALUES (" +
                       std::to_string(m->version) + ", " + Quoted(m->name) + ", GETDATE())");
        } catch (const db::DbError& e) {
            throw db::DbError(e.Number(), "Migração " + m->name + ": " + e.Description(), e.NativeError(), e.Statement());
        }
        tx.Commit();
    }
    return int(pending.size());
}

} // namespace dbschema
