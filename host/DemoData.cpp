#include "host/DemoData.h"

#include "common/modData.h"
#include "db/Migrations.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace host {

int ApplyDemoData(db::Connection& cn, const std::vector<DemoFile>& files)
{
    // Which files a catalog has received is kept in the catalog itself, so that a file is never
    // run twice and a new one reaches a catalog made before it existed.
    cn.Execute("IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbDemo_Dados')"
               " CREATE TABLE tbDemo_Dados (ficheiro varchar(200) NOT NULL PRIMARY KEY,"
               " data_aplicacao datetime NOT NULL)");
    std::vector<const DemoFile*> ordered;
    for (const auto& f : files)
        ordered.push_back(&f);
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->name < b->name; });
    int applied = 0;
    for (const DemoFile* f : ordered) {
        const std::string name = modData::FormatSQLValue(f->name, 4);
        {
            db::Recordset rs(cn, "SELECT ficheiro FROM tbDemo_Dados WHERE ficheiro = " + name);
            if (!rs.EOF()) continue;
        }
        db::Transaction tx(cn, "host::ApplyDemoData");
        try {
            for (const auto& batch : dbschema::SplitBatches(f->sql))
                cn.Execute(batch);
            cn.Execute("INSERT INTO tbDemo_Dados (ficheiro, data_aplicacao) VALUES (" + name + ", GETDATE())");
        } catch (const db::DbError& e) {
            throw db::DbError(e.Number(), "Dados de demonstração " + f->name + ": " + e.Description(), e.NativeError(),
                              e.Statement());
        }
        tx.Commit();
        ++applied;
    }
    return applied;
}

} // namespace host
