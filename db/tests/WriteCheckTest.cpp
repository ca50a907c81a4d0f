// The check of the money writers, on a fixture catalog: what it records and what it lets by. Its
// breaches are captured here, so that only a wrong answer of the check fails these tests.
#include "db/testing/StatementLog.h"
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

// A lock as a writer takes it; HoldUntilEnd spells every name in lower case.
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
        transfer = Insert("INSERT INTO tbTransferencias_Documentos (tipo, related_id, trf_id, valor) VALUES (1, " +
                          S(instalment) + ", 9, 100)");
        term = Insert("INSERT INTO tbClientes_Rarireze (premio_total) VALUES (100)");
        contract = term + 1000;
        database.Connection().Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + S(contract) +
                                      " WHERE apolice_id = " + S(term));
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

    struct Case
    {
        std::string what;
        std::vector<std::string> statements;
        std::string reason; // a part of the first breach's reason; empty: no breach
    };
    void Judge(const std::vector<Case>& cases)
    {
        for (const auto& c : cases) {
            const auto breaches = Run(c.statements, "Teste");
            if (c.reason.empty()) {
                EXPECT_TRUE(breaches.empty()) << c.what << ": " << (breaches.empty() ? "" : breaches[0].Line());
                continue;
            }
            EXPECT_FALSE(breaches.empty()) << c.what;
            if (breaches.empty()) continue;
            EXPECT_NE(breaches[0].reason.find(c.reason), std::string::npos) << c.what << ": " << breaches[0].reason;
        }
    }

    TestDatabase database;
    long receipt = 0, other = 0, instalment = 0, transfer = 0, term = 0, contract = 0;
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
    const std::vector<Case> cases = {
        {"the receipt's lock, then its read and write", {Lock("recibo_id " + S(receipt)), read, pay}, ""},
        {"a locking read of the instalment's row, no lock of its receipt", {"SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), pay}, "receipt " + S(receipt) + " written without"},
        {"the read made before the lock", {read, Lock("recibo_id " + S(receipt)), pay}, "no write lock"},
        {"another receipt's lock", {Lock("recibo_id " + S(other)), payByReceipt + S(receipt)}, "written without its lock 'recibo_id"},
        {"both receipts' locks", {Lock("recibo_id " + S(other)), Lock("recibo_id " + S(receipt)), payByReceipt + S(receipt)}, ""},
        {"a lock, then a savepoint of a new call", {Lock("recibo_id " + S(receipt)), "SAVE TRANSACTION ImportRecibo", pay}, "no write lock"},
        {"a savepoint, then the call's lock", {"SAVE TRANSACTION ImportRecibo", Lock("recibo_id " + S(receipt)), pay}, ""},
        {"a receipt's note, no lock", {"UPDATE tbClientes_Rarireze_Recibos SET motivo = 'x' WHERE recibo_id = " + S(receipt)}, ""},
        {"a receipt's amount, no lock", {"UPDATE tbClientes_Rarireze_Recibos SET motivo = 'x', premio_total = 1 WHERE recibo_id = " + S(receipt)}, "no write lock"},
        {"a receipt deleted, no lock", {"DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(other)}, "no write lock"},
        {"a credit under the receipt's lock only", {Lock("recibo_id " + S(receipt)), "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, "contact row"},
        {"a credit after the contact row's locking read", {Lock("recibo_id " + S(receipt)), "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 7", "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, ""},
        {"the contract, the term, the receipt's money, then its row", {Lock("recibo 77"), Lock("apolice_main_id 2"), Lock("apolice_id 5"), Lock("recibo_id " + S(receipt)), "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), pay}, ""},
        {"the term's lock after the receipt's money", {Lock("recibo_id " + S(receipt)), Lock("apolice_id 5"), pay}, "against the locks' order"},
        {"the receipt's money after a locking read", {"SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), Lock("recibo_id " + S(receipt)), pay}, "against the locks' order"},
        {"the receipt's money again after its row", {Lock("recibo_id " + S(receipt)), "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WITH (UPDLOCK) WHERE p_pagamento_id = " + S(instalment), Lock("recibo_id " + S(receipt)), pay}, ""},
        {"the order again after a savepoint of a new call", {Lock("recibo_id " + S(receipt)), "SAVE TRANSACTION ImportRecibo", Lock("apolice_id 5"), Lock("recibo_id " + S(receipt)), pay}, ""},
        {"a credit after another contact's locking read", {Lock("recibo_id " + S(receipt)), "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 8", "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, "contact row"},
        // The check reads a batch before it runs: a guard inside a branch may never be taken.
        {"the receipt's lock inside an IF not taken", {"IF 1 = 0 " + Lock("recibo_id " + S(receipt)), pay}, "no write lock"},
        {"the receipt's lock inside an ELSE not taken", {"IF 1 = 1 SELECT 1 ELSE " + Lock("recibo_id " + S(receipt)), pay}, "no write lock"},
        {"the receipt's lock inside an IF, then its write in the batch", {"IF 1 = 0 " + Lock("recibo_id " + S(receipt)) + "\n" + pay}, "no write lock"},
        {"the contact row's locking read inside an IF not taken", {Lock("recibo_id " + S(receipt)), "IF 1 = 0 SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 7", "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito) VALUES (7, " + S(receipt) + ", 2, 1, 0)"}, "contact row"},
        // PostgreSQL hashes a lock's name as written: another spelling is another lock.
        {"the receipt's lock spelled otherwise", {Lock("Recibo_ID " + S(receipt)), pay}, "receipt " + S(receipt) + " written without"},
    };
    Judge(cases);
}

// A write is judged by the guard of each row it writes, learned from its literals or from the rows
// its WHERE names: another item's lock, or a guard of another kind, never covers it.
TEST_F(WriteCheckTest, EachWrittenRowNeedsTheGuardOfItsOwnReceiptTermContractOrContact)
{
    const std::string R = S(receipt), I = S(instalment);
    const std::string pay = "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 100 WHERE p_pagamento_id = " + I;
    const std::string amount = "UPDATE tbClientes_Rarireze_Recibos SET premio_total = 1 WHERE recibo_id = " + R;
    const std::string contact = "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 7";
    // The credit move: the client credited with what it paid too much on the instalment.
    const std::vector<std::string> credit = {
        contact, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + I,
        "INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, origem_id, data, debito, credito, "
        "p_pagamento_id) VALUES (7, " + R + ", 1, 1, GETDATE(), 0, 60, " + I + ")",
        "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ISNULL(pago, 0) - 60 WHERE p_pagamento_id = " + I};
    const auto with = [](std::vector<std::string> first, const std::vector<std::string>& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    const std::string premium = "UPDATE tbClientes_Rarireze SET premio_total = 1 WHERE apolice_id = " + S(term);
    const std::string reverse = "UPDATE tbTransferencias_Documentos SET anulado = 1 WHERE transferencia_id = " + S(transfer);
    const std::string addByQuery = "INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) SELECT "
                                   "recibo_id, 10, 0 FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'R1'";
    const std::string dropUnpaid = "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago = 0 AND valor = 100";
    const std::string both = "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 WHERE recibo_id IN (" + R +
                             ", " + S(other) + ")";
    // The target named by an alias of a JOIN is its table; a key on another table's alias names none of
    // its rows (a comma join writes every one).
    const std::string joined = " FROM tbClientes_Rarireze_Recibos_Pagamentos p JOIN tbClientes_Rarireze_Recibos r ON "
                               "r.recibo_id = p.recibo_id WHERE r.recibo_no = 'R1'";
    const std::string updateJoined = "UPDATE p SET pago = 0" + joined, deleteJoined = "DELETE p" + joined;
    const std::string commaJoined = "UPDATE p SET pago = 0 FROM tbClientes_Rarireze_Recibos_Pagamentos p, "
                                    "tbClientes_Rarireze_Recibos r WHERE r.recibo_id = " + S(other);
    const std::string commaUnaliased =
        "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 FROM tbClientes_Rarireze_Recibos_Pagamentos, "
        "tbClientes_Rarireze_Recibos r WHERE r.recibo_id = " + S(other);
    const std::string commaOnTarget = "UPDATE p SET pago = 0 FROM tbClientes_Rarireze_Recibos_Pagamentos p, "
                                      "tbClientes_Rarireze_Recibos r WHERE p.recibo_id = " + R + " AND r.recibo_id = " + S(other);
    const std::string missed = "receipt " + R + " written without its lock";
    Judge({
        {"a JOIN's alias updated, no lock", {updateJoined}, "no write lock"},
        {"a JOIN's alias updated under another receipt's lock", {Lock("recibo_id " + S(other)), updateJoined}, missed},
        {"a JOIN's alias updated under its receipt's lock", {Lock("recibo_id " + R), updateJoined}, ""},
        {"a JOIN's alias deleted, no lock", {deleteJoined}, "no write lock"},
        {"a JOIN's alias deleted under another receipt's lock", {Lock("recibo_id " + S(other)), deleteJoined}, missed},
        {"a JOIN's alias deleted under its receipt's lock", {Lock("recibo_id " + R), deleteJoined}, ""},
        {"a comma join keyed on the other table's alias", {Lock("recibo_id " + S(other)), commaJoined}, missed},
        {"a comma join keyed on the other table's alias, the target unaliased", {Lock("recibo_id " + S(other)), commaUnaliased}, missed},
        {"a comma join keyed on its target's alias", {Lock("recibo_id " + R), commaOnTarget}, ""},
        {"the term's lock, then the receipt's money", {Lock("apolice_id " + S(term)), amount}, missed},
        {"the term's and the receipt's locks, then its money", {Lock("apolice_id " + S(term)), Lock("recibo_id " + R), amount}, ""},
        {"the receipt's row's locking read, then its money", {"SELECT recibo_id FROM tbClientes_Rarireze_Recibos WITH (UPDLOCK) WHERE recibo_id = " + R, amount}, missed},
        {"receipt R+1's lock, then R's instalment by its id", {Lock("recibo_id " + S(other)), pay}, missed},
        {"an unrelated locking read, then an instalment", {contact, pay}, missed},
        {"the credit move without the receipt's lock", credit, missed},
        {"the credit move under receipt R+1's lock", with({Lock("recibo_id " + S(other))}, credit), missed},
        {"the credit move under the receipt's lock", with({Lock("recibo_id " + R)}, credit), ""},
        {"the credit move's credit without the contact row", {Lock("recibo_id " + R), credit[2]}, "contact row"},
        {"an instalment's transfer reversed under another receipt's lock", {Lock("recibo_id " + S(other)), reverse}, missed},
        {"an instalment's transfer reversed under its receipt's lock", {Lock("recibo_id " + R), reverse}, ""},
        {"instalments added by a query under another receipt's lock", {Lock("recibo_id " + S(other)), addByQuery}, missed},
        {"instalments added by a query under their receipt's lock", {Lock("recibo_id " + R), addByQuery}, ""},
        {"instalments deleted by their amounts under another receipt's lock", {Lock("recibo_id " + S(other)), dropUnpaid}, missed},
        {"instalments deleted by their amounts under their receipt's lock", {Lock("recibo_id " + R), dropUnpaid}, ""},
        {"two receipts' instalments under one's lock", {Lock("recibo_id " + R), both}, "receipt " + S(other) + " written without"},
        {"two receipts' instalments under both locks", {Lock("recibo_id " + R), Lock("recibo_id " + S(other)), both}, ""},
        {"a term's premium under another term's lock", {Lock("apolice_id " + S(term + 1)), premium}, "term " + S(term) + " written without"},
        {"a term's premium under another contract's lock", {Lock("apolice_main_id " + S(contract + 1)), premium}, "term " + S(term) + " written without"},
        {"a term's premium under its lock", {Lock("apolice_id " + S(term)), premium}, ""},
        {"a term's premium under its contract's lock", {Lock("apolice_main_id " + S(contract)), premium}, ""},
        {"a term's premium after its row's locking read", {"SELECT apolice_id FROM tbClientes_Rarireze WITH (UPDLOCK) WHERE apolice_id = " + S(term), premium}, ""},
        {"a contract's agents under its term's lock", {Lock("apolice_id " + S(term)), "DELETE FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + S(contract)}, "contract " + S(contract) + " written without"},
        {"a contract's agents under its lock", {Lock("apolice_main_id " + S(contract)), "DELETE FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + S(contract)}, ""},
    });
}

// Rows the check cannot work out are a breach whatever locks the unit holds, even those of every
// row the statement really writes: only write-exemptions.txt lets such a write by.
TEST_F(WriteCheckTest, AWriteWhoseRowsTheCheckCannotTellIsABreachUnderAnyLock)
{
    const std::string R = S(receipt), O = S(other), I = S(instalment);
    const std::vector<std::string> both = {Lock("recibo_id " + R), Lock("recibo_id " + O)};
    const auto with = [&](const std::string& statement) {
        std::vector<std::string> all = both;
        all.push_back(statement);
        return all;
    };
    const std::string untold = "cannot be told";
    Judge({
        {"an UPDATE ... FROM whose target is not in its FROM",
         with("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 FROM tbClientes_Rarireze_Recibos r WHERE "
              "r.recibo_id = tbClientes_Rarireze_Recibos_Pagamentos.recibo_id AND r.recibo_no = 'R1'"),
         "its target is not in its FROM"},
        {"an UPDATE ... FROM whose target is its FROM's alias",
         with("UPDATE p SET pago = 0 FROM tbClientes_Rarireze_Recibos_Pagamentos p JOIN tbClientes_Rarireze_Recibos r "
              "ON r.recibo_id = p.recibo_id WHERE r.recibo_no = 'R1'"),
         ""},
        {"an id written 2.0", with("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 1 WHERE recibo_id = " + R + ".0"),
         "not as a whole number"},
        {"an instalment moved to O + 0",
         with("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET recibo_id = " + O + " + 0 WHERE p_pagamento_id = " + I),
         "moved by an expression"},
        {"an instalment moved by a subquery",
         with("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET recibo_id = (SELECT recibo_id FROM "
              "tbClientes_Rarireze_Recibos WHERE recibo_no = 'R2') WHERE p_pagamento_id = " + I),
         "moved by an expression"},
        {"an instalment moved to O", with("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET recibo_id = " + O +
                                          " WHERE p_pagamento_id = " + I),
         ""},
        // The first statement marks the rows the second deletes: read before the batch, they are none.
        {"a two-statement batch",
         with("UPDATE tbClientes_Rarireze_Recibos SET motivo = 'x' WHERE recibo_id = " + O +
              "\nDELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id IN (SELECT recibo_id FROM "
              "tbClientes_Rarireze_Recibos WHERE motivo = 'x')"),
         "a later statement of a batch"},
        {"a two-statement batch naming its rows by their ids",
         with("UPDATE tbClientes_Rarireze_Recibos SET motivo = 'x' WHERE recibo_id = " + R +
              "\nUPDATE tbClientes_Rarireze_Recibos SET premio_total = 1 WHERE recibo_id = " + R),
         ""},
        {"either branch of an IF after no write",
         with("IF EXISTS (SELECT 1 FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + R +
              ") UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 1 WHERE p_pagamento_id = " + I +
              " ELSE DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + I),
         ""},
        {"a credit naming an instalment after a write of its batch",
         {Lock("recibo_id " + R), "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = 7",
          "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 WHERE recibo_id = " + R +
              "\nINSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, debito, credito, p_pagamento_id) "
              "VALUES (7, " + R + ", 2, 1, 0, " + I + ")"},
         untold},
        {"a term's premium under its contract's lock after a write of its batch",
         {Lock("apolice_main_id " + S(contract)),
          "UPDATE tbClientes_Rarireze SET motivo_reprovacao = 'x' WHERE apolice_id = " + S(term) +
              "\nUPDATE tbClientes_Rarireze SET premio_total = 1 WHERE apolice_id = " + S(term)},
         untold},
    });
}

TEST_F(WriteCheckTest, TheChecksOwnReadsGoBelowEveryOtherWrapper)
{
    // A statement log wraps the connection opened after it, above the check.
    StatementLog log;
    db::Connection cn;
    cn.Open(database.ConnectionString());
    CapturedBreaches captured;
    cn.BeginTrans("Teste");
    cn.Execute(Lock("recibo_id " + S(other)));
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 1 WHERE p_pagamento_id = " + S(instalment));
    cn.RollbackTrans();
    // The check read the instalment's receipt, and the log saw only what was sent.
    ASSERT_EQ(captured.Breaches().size(), 1u);
    EXPECT_NE(captured.Breaches()[0].reason.find("receipt " + S(receipt)), std::string::npos);
    EXPECT_EQ(log.Matching("tbClientes_Rarireze_Recibos_Pagamentos").size(), 1u);
    EXPECT_TRUE(log.Matching("DISTINCT").empty());
}

TEST_F(WriteCheckTest, AnUpdatableRecordsetsWriteIsJudgedByTheRowsItsKeysName)
{
    db::Connection& cn = database.Connection();
    // The instalment paid, then a new one added, through a recordset under a receipt's lock.
    const auto write = [&](long locked) {
        CapturedBreaches captured;
        cn.BeginTrans("Janela");
        cn.Execute(Lock("recibo_id " + S(locked)));
        {
            db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                                     S(instalment),
                             db::adOpenKeyset, db::adLockOptimistic);
            rs["pago"].SetValue(core::Currency(100));
            rs.Update();
            rs.AddNew();
            rs["recibo_id"].SetValue(core::Variant(receipt));
            rs["valor"].SetValue(core::Currency(10));
            rs.Update();
        }
        cn.RollbackTrans();
        return captured.Breaches();
    };
    const auto breaches = write(other);
    ASSERT_EQ(breaches.size(), 2u);
    EXPECT_EQ(breaches[0].shape, "UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ? (updatable recordset)");
    EXPECT_NE(breaches[0].reason.find("receipt " + S(receipt) + " written without"), std::string::npos) << breaches[0].reason;
    EXPECT_EQ(breaches[1].shape, "INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (updatable recordset)");
    EXPECT_TRUE(write(receipt).empty());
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
    // A JOIN's alias as the target, outside a unit too (these write nothing: no other receipt is 'R9').
    const std::string joined = " FROM tbClientes_Rarireze_Recibos_Pagamentos p JOIN tbClientes_Rarireze_Recibos r ON "
                               "r.recibo_id = p.recibo_id WHERE r.recibo_no = 'R9'";
    for (const std::string& write : {"UPDATE p SET pago = 0" + joined, "DELETE p" + joined}) {
        const auto joinedBreaches = Run({write}, "");
        ASSERT_EQ(joinedBreaches.size(), 1u) << write;
        EXPECT_NE(joinedBreaches[0].reason.find("outside a transaction"), std::string::npos) << joinedBreaches[0].reason;
    }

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
