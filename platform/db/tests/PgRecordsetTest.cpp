// Updatable recordsets on the PostgreSQL session: rows found again by their table's key.
#include "db/testing/PgCluster.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/pg/TsqlSchema.h"

#include <gtest/gtest.h>


using core::Variant;
using dbschema::PgCluster;
using dbschema::PgDatabase;

namespace {

class PgRecordsets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pg_ = PgCluster::Instance();
        if (!pg_) GTEST_SKIP() << PgCluster::MissingReason();
        static const std::string tsql = [this] {
            const std::string made = pg_->CreateDatabase();
            pg_->Psql(made, db::pg::TsqlSchemaSql());
            return made;
        }();
        db_ = std::make_unique<PgDatabase>(*pg_, tsql);
        cn_ = std::make_unique<db::Connection>(pg_->ConnectionString(db_->Name()));
        cn_->Open();
        cn_->Execute("CREATE TABLE apolices (id int IDENTITY(10, 1) PRIMARY KEY, nome varchar(20), ramo int)");
        cn_->Execute("INSERT INTO apolices (nome, ramo) VALUES ('Auto', 1), ('Casa', 2), ('Vida', NULL)");
        cn_->Execute("CREATE TABLE ramos (codigo char(5) NOT NULL UNIQUE, nome varchar(20))");
        cn_->Execute("INSERT INTO ramos VALUES ('AU', 'Automóvel'), ('HAB', 'Habitação')");
        cn_->Execute("CREATE TABLE notas (texto varchar(20))");
        cn_->Execute("INSERT INTO notas VALUES ('a')");
    }

    // The rows of a statement, a line each, values joined by "|".
    std::string Rows(const std::string& sql)
    {
        db::Recordset rs(*cn_, sql);
        std::string out;
        for (; !rs.EOF(); rs.MoveNext()) {
            out += out.empty() ? "" : "\n";
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields()[i].Value();
                out += (i ? "|" : "") + (v.IsNull() ? std::string("NULL") : core::CStr(v));
            }
        }
        return out;
    }
    db::Recordset Updatable(const std::string& source)
    {
        return db::Recordset(*cn_, source, db::adOpenKeyset, db::adLockOptimistic);
    }

    PgCluster* pg_ = nullptr;
    std::unique_ptr<PgDatabase> db_;
    std::unique_ptr<db::Connection> cn_;
};

} // namespace

TEST_F(PgRecordsets, RowsAreChangedThroughTheirKeyWhenTheListingDoesNotShowIt)
{
    db::Recordset rs = Updatable("SELECT nome, ramo FROM apolices");
    EXPECT_EQ(rs.Fields().Count(), 2);
    EXPECT_EQ(core::CStr(rs["nome"].Value()), "Auto");
    rs["ramo"].SetValue(7L);
    rs.Update();
    rs.MoveNext();
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(core::CStr(rs["nome"].Value()), "Vida");
    rs["ramo"].SetValue(3L); // a Null original still finds its row
    rs.Update();

    // An added row reads back what the server gave it and is found by its new key afterwards;
    // @@IDENTITY follows the insert.
    rs.AddNew();
    rs["nome"].SetValue("Saúde");
    rs.Update();
    EXPECT_EQ(core::CStr(rs["nome"].Value()), "Saúde");
    EXPECT_TRUE(rs["ramo"].Value().IsNull());
    rs["ramo"].SetValue(4L);
    rs.Update();
    EXPECT_EQ(Rows("SELECT @@IDENTITY"), "13");
    EXPECT_EQ(Rows("SELECT id, nome, ramo FROM apolices ORDER BY id"), "10|Auto|7\n12|Vida|3\n13|Saúde|4");

    // Into a table without an identity, @@IDENTITY is Null again.
    db::Recordset ramos = Updatable("SELECT codigo, nome FROM ramos");
    ramos.AddNew();
    ramos["codigo"].SetValue("VI");
    ramos.Update();
    EXPECT_EQ(Rows("SELECT @@IDENTITY"), "NULL");
}

TEST_F(PgRecordsets, AUniqueKeyFindsItsRowsEvenAfterTheKeyChanges)
{
    db::Recordset rs = Updatable("SELECT nome, codigo FROM ramos");
    EXPECT_EQ(core::CStr(rs["codigo"].Value()), "AU   ");
    rs["codigo"].SetValue("AUT");
    rs.Update();
    rs["nome"].SetValue("Auto"); // found by the key it has now
    rs.Update();
    EXPECT_EQ(core::CStr(rs["codigo"].Value()), "AUT  ");
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(Rows("SELECT codigo, nome FROM ramos"), "AUT  |Auto");
}

TEST_F(PgRecordsets, AListingWithoutAKeyIsReadOnly)
{
    db::Recordset rs = Updatable("SELECT texto FROM notas");
    EXPECT_EQ(core::CStr(rs["texto"].Value()), "a");
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { rs["texto"].SetValue("b"); }, [&] { rs.Delete(); }, [&] { rs.AddNew(); }}) {
        try {
            change();
            ADD_FAILURE() << "changed a row without a key";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Number(), db::adErrFeatureNotAvailable);
        }
    }
    EXPECT_EQ(Rows("SELECT texto FROM notas"), "a");
}

// The second of two writers that read the same row does not overwrite the first one's change.
TEST_F(PgRecordsets, AnOptimisticUpdateOfARowChangedMeanwhileFails)
{
    db::Connection other(pg_->ConnectionString(db_->Name()));
    other.Open();
    db::Recordset first = Updatable("SELECT nome FROM apolices");
    db::Recordset second(other, "SELECT nome FROM apolices", db::adOpenKeyset, db::adLockOptimistic);
    first["nome"].SetValue("Primeiro");
    first.Update();
    second["nome"].SetValue("Segundo");
    try {
        second.Update();
        ADD_FAILURE() << "overwrote a row changed meanwhile";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::errRowNotLocated);
    }
    EXPECT_EQ(Rows("SELECT nome FROM apolices WHERE id = 10"), "Primeiro");
}
