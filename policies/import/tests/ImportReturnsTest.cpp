// Receipts returned to the insurer: which kinds and states go back, the movement that reverses what
// was posted, the returned kind with its date, reason and author, the contract premiums, the batch
// each call writes into, and what a refused write leaves.
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportFind.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportReturns.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/WriteLocks.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace policies;
using namespace policies::modImport;
using core::DateSerial;

namespace {

using policies::testing::S;
using policies::testing::Show;

class Returning : public ::testing::Test, protected policies::testing::ReceiptBook
{
protected:
    struct Outcome
    {
        std::string result, warning;
        long recibo = 0;
    };
    Outcome Return(const std::string& numero, long recibo = 0, const std::string& aux = {}, long seguradora = 0,
                   long flags = FlagsCommit)
    {
        Outcome o;
        o.recibo = recibo;
        o.warning = "do anfitrião";
        o.result = ImportarDevolucao(numero, DateSerial(2025, 4, 9), "Falta de pagamento", "importacao", o.recibo, aux,
                                     seguradora, flags, o.warning, [&](long apolice) {
                                         recomputed.push_back(apolice);
                                         // A write the contract's recomputation would make, for the faults.
                                         ImportConnection().Execute(
                                             "UPDATE tbClientes_Rarireze SET premio_total = 1 WHERE apolice_id = " +
                                             S(apolice));
                                         return true;
                                     });
        return o;
    }
    std::vector<long> recomputed;
};

TEST_F(Returning, EachKindGoesBackWithItsMovementOrIsRefused)
{
    const std::string kept = "do anfitrião";
    const struct
    {
        const char* what;
        long tipo;
        std::function<void(long)> setup;
        std::string warning;
        long returned;      // the kind afterwards
        long movement;      // 0: no legs
        const char* client; // debit/credit of the movement's client leg
        bool recompute;
    } cases[] = {
        {"a premium", 1, {}, kept, 6, 18, "0/100", true},
        {"a reimbursement", 9, {}, kept, 10, 39, "0/100", false},
        {"a refund", 3, {}, kept, 7, 21, "100/0", true},
        {"an indemnity", 5, [&](long id) { Set(id, "pp_valor = 0"); }, kept, 8, 27, "100/0", false},
        {"a refund whose p_directo is Null", 3, [&](long id) { Set(id, "p_directo = NULL"); }, kept, 7,
         21, "100/0", true},
        {"a premium paid at the insurer", 1, [&](long id) { Set(id, "p_directo = 1"); }, kept, 6, 0, "",
         true},
        {"a refund paid at the insurer", 3, [&](long id) { Set(id, "p_directo = 1"); }, kept, 3, 0, "",
         false},
        {"a refund already paid out", 3, [&](long id) { Set(id, "pp_valor = NULL"); }, DevolucaoCobrado,
         3, 0, "", false},
        {"payments of 50 and 0", 1,
         [&](long id) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 50 WHERE recibo_id = " + S(id));
             component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                                 S(id) + ", 50, 0)");
         },
         std::string(DevolucaoPagamentos) + "50,00 por isso não é possível devolver/anular.", 1, 0, "", false},
        {"a settled premium", 1, [&](long id) { Set(id, "pcontas = 1"); }, DevolucaoLiquidado, 1, 0, "",
         false},
        {"an advance", 1, [&](long id) { Set(id, "tipo_id = 2"); }, DevolucaoAntecipado, 2, 0, "", false},
        {"a settled advance", 1, [&](long id) { Set(id, "tipo_id = 2, pcontas = 1"); },
         DevolucaoLiquidado, 2, 0, "", false},
        {"a provisional receipt", 1, [&](long id) { Set(id, "tipo_id = 4"); }, DevolucaoProvisorio, 4, 0,
         "", false},
        {"a returned premium", 1, [&](long id) { Set(id, "tipo_id = 6"); }, DevolucaoJaRegistada, 6, 0, "", false},
        {"a receipt of no kind", 1, [&](long id) { Set(id, "tipo_id = NULL"); }, kept, 0, 0, "", false},
    };
    for (const auto& c : cases) {
        const long id = Receipt("D-" + S(c.tipo), c.tipo);
        if (c.setup) c.setup(id);
        const long legs = Count("FROM tbContactos_ContasCorrentes");
        const std::string before = Show(Column("ISNULL(tipo_id, 0)", id));
        recomputed.clear();
        const Outcome o = Return("", id);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.warning, c.warning) << c.what;
        EXPECT_EQ(o.recibo, id) << c.what;
        EXPECT_EQ(Show(Column("ISNULL(tipo_id, 0)", id)), S(c.returned)) << c.what;
        const bool returned = before != S(c.returned);
        EXPECT_EQ(Show(Column("data_devolucao", id)) + " " + Show(Column("motivo_devolucao", id)) + " " +
                      Show(Column("devolucao_by", id)),
                  returned ? "2025-04-09 Falta de pagamento importacao" : "Null Null Null")
            << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs + (c.movement ? 2 : 0)) << c.what;
        if (c.movement) {
            EXPECT_EQ(Legs(client, id, c.movement), c.client) << c.what;
            EXPECT_EQ(Net(client, id), "0") << c.what;
            EXPECT_EQ(Net(insurer, id), "0") << c.what;
            EXPECT_EQ(Show(Committed("SELECT MIN(descrit) FROM tbContactos_ContasCorrentes WHERE tipo_id = " +
                                     S(c.movement) + " AND related_id = " + S(id))),
                      "Recibo nº D-" + S(c.tipo) + ", Apólice nº AU-1")
                << c.what;
        }
        EXPECT_EQ(recomputed, c.recompute ? std::vector<long>{term} : std::vector<long>{}) << c.what;
        component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
    }
    EXPECT_EQ(Balance(), "0");
    EXPECT_FALSE(BatchOpen());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Returning, TheReceiptIsFoundByItsSourceIdItsNumberOrItsConvertedSourceId)
{
    const long byAux = Receipt("AX-1");
    Set(byAux, "aux_id = 'AUX77'");
    const long other1 = Receipt("OUTRO");
    const long twin = Receipt("T-1");
    const long twinReturned = Receipt("T-1");
    Set(twinReturned, "tipo_id = 6");
    // The returned twin has the lower id: the kind decides, not the order of storing.
    Set(twin, "tipo_id = 1");
    const long atFirst = Receipt("DUP-1");
    const long atOther = Receipt("DUP-1", 1, otherTerm);
    const struct
    {
        const char* what;
        std::string numero;
        long recibo;
        std::string aux;
        long seguradora;
        std::string warning;
        long found;
    } cases[] = {
        {"the source's id over the caller's", "", other1, "AUX77", 0, "", byAux},
        // Found again, the receipt the case before returned.
        {"the source id written differently", "", 0, "aux-77", 0, DevolucaoJaRegistada, byAux},
        {"a premium and its returned twin", "T 1", 0, "", 0, "", twin},
        {"an id no receipt has", "", 999999, "", 0, ReciboNaoExiste, 999999},
        {"an unknown number", "NADA", 0, "", 0, ReciboNaoExiste, 0},
        {"a number at two insurers", "DUP-1", 0, "", 0, ReciboEmVariasSeguradoras, 0},
        {"a number at two insurers, the insurer given", "DUP-1", 0, "", insurer, "", atFirst},
    };
    for (const auto& c : cases) {
        const Outcome o = Return(c.numero, c.recibo, c.aux, c.seguradora);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.warning, c.warning.empty() ? "do anfitrião" : c.warning) << c.what;
        EXPECT_EQ(o.recibo, c.found) << c.what;
    }
    EXPECT_EQ(Show(Column("tipo_id", byAux)), "6");
    EXPECT_EQ(Show(Column("tipo_id", twin)), "6");
    EXPECT_EQ(Show(Column("tipo_id", atFirst)), "6");
    EXPECT_EQ(Show(Column("tipo_id", atOther)), "1");
    EXPECT_EQ(Show(Column("tipo_id", other1)), "1");
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Returning, WithoutTheCommitFlagTheReturnWaitsForTheNextCommit)
{
    const long a = Receipt("P-1"), b = Receipt("P-2");
    EXPECT_EQ(Return("P-1", 0, {}, 0, 0).result, "");
    EXPECT_EQ(Show(Column("tipo_id", a)), "1");
    EXPECT_EQ(Show(OnImportConnection("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(a))), "6");
    EXPECT_TRUE(BatchOpen());
    EXPECT_EQ(Return("P-2").result, "");
    EXPECT_FALSE(BatchOpen());
    EXPECT_EQ(Show(Column("tipo_id", a)) + " " + Show(Column("tipo_id", b)), "6 6");
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Returning, ARefusedWriteLeavesNothingOfTheReturn)
{
    const long premium = Receipt("F-1");
    const long pending = Receipt("F-0");
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    // Work an earlier call left pending stays pending through the failures.
    ASSERT_EQ(Return("F-0", 0, {}, 0, 0).result, "");
    for (const std::string& f : {std::string("VALUES ( " + S(client) + ",18,"), "VALUES ( " + S(insurer) + ",18,",
                                 std::string("tbPOC_Lancamentos"), std::string("SET tipo_id = 6"),
                                 std::string("SET premio_total = 1")}) {
        fragment = f;
        const Outcome o = Return("F-1");
        fragment.clear();
        EXPECT_TRUE(o.result.starts_with(ErroCobrancas)) << f << ": " << o.result;
        EXPECT_EQ(Show(OnImportConnection("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                          S(premium))),
                  "1")
            << f;
        EXPECT_EQ(Show(OnImportConnection("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                          S(pending))),
                  "6")
            << f;
        EXPECT_EQ(Show(OnImportConnection("SELECT premio_total FROM tbClientes_Rarireze WHERE apolice_id = " + S(term))),
                  "1")
            << f;
    }
    EXPECT_EQ(Return("F-1").result, "");
    EXPECT_EQ(Show(Column("tipo_id", premium)) + " " + Show(Column("tipo_id", pending)), "6 6");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs + 4);
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Returning, AReceiptMovedToAnotherTermBeforeTheLocksIsRefusedWithNothingWritten)
{
    const long premium = Receipt("M-1");
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    std::string move;
    // Another user's move lands right after the return's first read of the receipt.
    dbschema::BackendWrap moving("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<policies::testing::MeanwhileSession>(
            engine.Open(s), "tbClientes_Rarireze_Recibos.pp_valor FROM", move));
    });
    Cut(false);
    move = "UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + S(otherTerm) + " WHERE recibo_id = " + S(premium);
    const Outcome o = Return("M-1");
    EXPECT_TRUE(move.empty());
    EXPECT_EQ(o.result, "");
    EXPECT_EQ(o.warning, ChangedMeanwhileText);
    EXPECT_TRUE(recomputed.empty());
    EXPECT_EQ(Show(Column("tipo_id", premium)), "1");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs);
    // Read again from the start, under the lock of the term it moved to, it goes back.
    EXPECT_EQ(Return("M-1").result, "");
    EXPECT_EQ(Show(Column("tipo_id", premium)), "6");
    EXPECT_EQ(recomputed, std::vector<long>{otherTerm});
    EXPECT_EQ(Balance(), "0");
}

} // namespace
