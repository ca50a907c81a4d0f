// The check of the money writers, on a fixture catalog: what it records and what it lets by. Its
// breaches are captured here, so that only a wrong answer of the check fails these tests.
#include "db/testing/TestDatabase.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dbschema {
namespace {

std::string Lock(const std::string& name)
{
    return "EXEC sp_getapplock @Resource = '" + name + "', @LockMode = 'Exclusive', @LockOwner = 'Transaction'";
}

class WriteCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FixtureWrites fixture;
        receipt = Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, premio_total) VALUES ('R1', 100)");
        other = Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, premio_total) VALUES ('R2', 50)");
        instalment = Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                            S(receipt) + ", 100, 0)");
    }
    long Insert(const std::string& sql)
    {
        db::Recordset rs = database.Connection().Execute(sql + "\nSELECT @@Identity AS last");
        return static_cast<long>(rs["last"].Value().NumberValue());
    }
    static std::string S(long n) { return std::to_string(n); }

    // The statements run in one unit of owner (none: each on its own), rolled back; what the check
    // recorded meanwhile.
    std::vector<Breach> Run(const std::vector<std::string>& statements, const std::string& owner)
    {
        CapturedBreaches captured;
        db::Connection& cn = database.Connection();
        if (!owner.empty()) cn.BeginTrans(owner);
        for (const auto& s : statements) cn.Execute(s);
        if (!owner.empty()) cn.RollbackTrans();
        return captured.Breaches();
    }

    TestDatabase database;
    long receipt = 0, other = 0, instalment = 0;
};

TEST_F(WriteCheckTest, AUnitWritingAnInstalmentWithoutItsLockIsRecordedWithItsOwnerAndStatement)
{
    const auto breaches = Run(
        {"SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(instalment),
         "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 100 WHERE p_pagamento_id = " + S(instalment)},
        "Pagamento");
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(breaches[0].owner, "Pagamento");
    EXPECT_EQ(breaches[0].table, "tbclientes_rarireze_recibos_pagamentos");
    EXPECT_EQ(breaches[0].shape, "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ? WHERE p_pagamento_id = ?");
    EXPECT_NE(breaches[0].statement.find("WHERE p_pagamento_id = " + S(instalment)), std::string::npos);
    EXPECT_EQ(breaches[0].test, "WriteCheckTest.AUnitWritingAnInstalmentWithoutItsLockIsRecordedWithItsOwnerAndStatement");
}

TEST_F(WriteCheckTest, AUnitIsJudgedByTheLocksItTookBeforeItsFirstStatementOnMoney)
{
    const std::string pay =
        "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 100 WHERE p_pagamento_id = " + S(instalment);
    const std::string payByReceipt = "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 100 WHERE recibo_id = ";
    const std::string read = "SELECT SUM(pago) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(receipt);
    struct Case
    {
        const char* what;
        std::vector<std::string> statements;
        const char* reason; // a part of the breach's reason; nullptr: no breach
    };
    const std::vector<Case> cases = {
        {"the receipt's lock, then its read and write", {Lock("Recibo_ID " + S(receipt)), read, pay}, nullptr},
        {"a locking read of the row", {"SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), pay}, nullptr},
        {"the read made before the lock", {read, Lock("Recibo_ID " + S(receipt)), pay}, "no write lock"},
        {"another receipt's lock", {Lock("Recibo_ID " + S(other)), payByReceipt + S(receipt)}, "another recibo_id"},
        {"both receipts' locks", {Lock("Recibo_ID " + S(other)), Lock("Recibo_ID " + S(receipt)), payByReceipt + S(receipt)}, nullptr},
        {"a lock, then a savepoint of a new call", {Lock("Recibo_ID " + S(receipt)), "SAVE TRANSACTION ImportRecibo", pay}, "no write lock"},
        {"a savepoint, then the call's lock", {"SAVE TRANSACTION ImportRecibo", Lock("Recibo_ID " + S(receipt)), pay}, nullptr},
        {"a receipt's note, no lock", {"UPDATE tbClientes_Rarireze_Recibos SET motivo = 'x' WHERE recibo_id = " + S(receipt)}, nullptr},
        {"a receipt's amount, no lock", {"UPDATE tbClientes_Rarireze_Recibos SET motivo = 'x', premio_total = 1 WHERE recibo_id = " + S(receipt)}, "no write lock"},
        {"a receipt deleted, no lock", {"DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(other)}, "no write lock"},
        {"a credit under the receipt's lock only", {Lock("Recibo_ID " + S(receipt)), "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, "contact row"},
        {"a credit after the contact row's locking read", {Lock("Recibo_ID " + S(receipt)), "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 7", "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, nullptr},
        {"the contract, the term, the receipt's money, then its row", {Lock("Recibo 77"), Lock("Apolice_Main_ID 2"), Lock("Apolice_ID 5"), Lock("Recibo_ID " + S(receipt)), "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), pay}, nullptr},
        {"the term's lock after the receipt's money", {Lock("Recibo_ID " + S(receipt)), Lock("Apolice_ID 5"), pay}, "against the locks' order"},
        {"the receipt's money after a locking read", {"SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), Lock("Recibo_ID " + S(receipt)), pay}, "against the locks' order"},
        {"the receipt's money again after its row", {Lock("Recibo_ID " + S(receipt)), "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), Lock("Recibo_ID " + S(receipt)), pay}, nullptr},
        {"the order again after a savepoint of a new call", {Lock("Recibo_ID " + S(receipt)), "SAVE TRANSACTION ImportRecibo", Lock("Apolice_ID 5"), Lock("Recibo_ID " + S(receipt)), pay}, nullptr},
        {"a credit after another contact's locking read", {Lock("Recibo_ID " + S(receipt)), "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 8", "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, "another contacto_id"},
    };
    for (const auto& c : cases) {
        const auto breaches = Run(c.statements, "Teste");
        if (!c.reason) {
            EXPECT_TRUE(breaches.empty()) << c.what << ": " << (breaches.empty() ? "" : breaches[0].Line());
            continue;
        }
        ASSERT_EQ(breaches.size(), 1u) << c.what;
        EXPECT_NE(breaches[0].reason.find(c.reason), std::string::npos) << c.what << ": " << breaches[0].reason;
    }
}

TEST_F(WriteCheckTest, AMoneyWriteOutsideAUnitNamesItsCallersAndAFixturesWriteIsNotJudged)
{
    const std::string pay =
        "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 100 WHERE p_pagamento_id = " + S(instalment);
    auto breaches = Run({pay}, "");
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_NE(breaches[0].reason.find("outside a transaction"), std::string::npos) << breaches[0].reason;
    EXPECT_TRUE(breaches[0].owner.empty());
    EXPECT_FALSE(breaches[0].frames.empty());

    CapturedBreaches captured;
    {
        FixtureWrites fixture;
        database.Connection().Execute(pay);
    }
    EXPECT_TRUE(captured.Breaches().empty());
}

TEST_F(WriteCheckTest, AnUpdatableRecordsetsWriteIsJudgedByTheColumnsItChanges)
{
    CapturedBreaches captured;
    db::Connection& cn = database.Connection();
    cn.BeginTrans("Janela");
    {
        db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(receipt), db::adOpenKeyset,
                         db::adLockOptimistic);
        rs["motivo"].SetValue("nota");
        rs.Update();
        EXPECT_TRUE(captured.Breaches().empty());
        rs["premio_total"].SetValue(core::Currency(90));
        rs.Update();
    }
    cn.RollbackTrans();
    const auto breaches = captured.Breaches();
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(breaches[0].owner, "Janela");
    EXPECT_EQ(breaches[0].shape, "UPDATE tbClientes_Rarireze_Recibos SET premio_total = ? (updatable recordset)");
}

TEST(WriteExemptions, AnEntryCoversItsOwnersWriteOfItsShapeAndNeedsAReason)
{
    const auto list = ParseWriteExemptions(
        "# comment\n"
        "\n"
        "Pagamento | tbClientes_Rarireze_Recibos_Pagamentos | UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ? * "
        "| carries its condition | Suite.Test\n"
        "* | tbPOC_Contadores | UPDATE tbPOC_Contadores SET contador = ISNULL ( contador , ? ) + ? WHERE nome = ? | depends on no read\n");
    ASSERT_EQ(list.size(), 2u);
    Breach b{"Pagamento", "f", "tbclientes_rarireze_recibos_pagamentos",
             "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ? WHERE pago = ?", "", "", ""};
    EXPECT_TRUE(list[0].Covers(b));
    b.owner = "Outro";
    EXPECT_FALSE(list[0].Covers(b));
    EXPECT_TRUE(list[1].Covers({"", "f < g", "tbpoc_contadores", "UPDATE tbPOC_Contadores SET contador = ISNULL ( contador , ? ) + ? WHERE nome = ?", "", "", ""}));
    EXPECT_FALSE(list[1].Covers({"", "f", "tbpoc_contadores", "UPDATE tbPOC_Contadores SET contador = ? WHERE nome = ?", "", "", ""}));
    const auto byFrame = ParseWriteExemptions("g | * | * | loads data\n");
    EXPECT_TRUE(byFrame[0].Covers({"", "f < g < h", "tbpoc_contadores", "x", "", "", ""}));
    EXPECT_TRUE(byFrame[0].Covers({"", "f < g", "tbpoc_contadores", "x", "", "", ""}));
    EXPECT_FALSE(byFrame[0].Covers({"", "f < gg", "tbpoc_contadores", "x", "", "", ""}));

    for (const char* bad : {"Pagamento | tbPOC_Contadores | UPDATE x\n", "Pagamento | tbNotMoney | UPDATE x | why\n"})
        EXPECT_THROW(ParseWriteExemptions(bad), std::runtime_error) << bad;
}

} // namespace
} // namespace dbschema
