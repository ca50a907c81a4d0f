// Receipts settled at the brokerage: which receipt a call finds, what it refuses before writing
// anything, the move from the insurer, the client's payment or the brokerage's payout with their
// legs, the batch each call writes into, and what a refused write leaves.
#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportFind.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;

namespace {

using policies::testing::S;
using policies::testing::Show;

Currency Amount(double v) { return Currency::FromDouble(v); }

class CollectingHere : public ::testing::Test, protected policies::testing::ReceiptBook
{
protected:
    struct Outcome
    {
        std::string result, warning;
        long recibo = 0;
    };
    Outcome Collect(const std::string& numero, Currency valor, long recibo = 0, const std::string& aux = {},
                    long seguradora = 0, long flags = FlagsCommit, const std::string& doc = "CH 4411")
    {
        Outcome o;
        o.recibo = recibo;
        o.warning = "do anfitrião";
        o.result = ImportarCobranca(numero, DateSerial(2025, 4, 2), doc, valor, o.recibo, aux, seguradora, 2, flags,
                                    o.warning);
        return o;
    }
    // The receipt's instalment rows: "valor/pago doc", by id.
    std::string Payments(long id)
    {
        const std::string where = " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id);
        if (Count(where) == 0) return "";
        return S(Count(where)) + ": " + Show(Committed("SELECT MAX(valor)" + where)) + "/" +
               Show(Committed("SELECT MAX(pago)" + where)) + " " + Show(Committed("SELECT MAX(doc_no)" + where));
    }
    std::string Descrit(long id, long tipo)
    {
        return Show(Committed("SELECT MIN(descrit) FROM tbContactos_ContasCorrentes WHERE tipo_id = " + S(tipo) +
                              " AND related_id = " + S(id)));
    }
};

TEST_F(CollectingHere, TheReceiptIsFoundOrTheItemRefusedBeforeAnythingIsWritten)
{
    const long converted = Receipt("12345A2");
    const long byAux = Receipt("AX-1");
    Set(byAux, "aux_id = 'AUX9'");
    const long refund = Receipt("R-2", 3);
    const long premium = Receipt("R-2", 1);
    const long atFirst = Receipt("DUP-1");
    Receipt("DUP-1", 1, otherTerm);
    const long returned = Receipt("DV-1");
    Set(returned, "tipo_id = 6");
    const long settled = Receipt("SL-1");
    Set(settled, "p_directo = 1, pcontas = 1");
    const long paidThere = Receipt("PT-1");
    Set(paidThere, "p_directo = 1, p_directo_efectuado = 1");
    const std::string kept = "do anfitrião";
    const struct
    {
        const char* what;
        std::string numero;
        double valor;
        long recibo;
        std::string aux;
        long seguradora;
        std::string warning;
        long found; // -1: the id the call was given
    } cases[] = {
        {"no amount", "12345A2", 0, 0, "", 0, CobrancaValorZero, 0},
        {"a blank number", " ", 100, 0, "", 0, CobrancaNumeroVazio, 0},
        {"a blank number, a source id", "", 100, 0, "AUX9", 0, CobrancaNumeroVazio, 0},
        {"an id no receipt has", "", 100, 999999, "", 0, ReciboNaoExiste, 999999},
        {"an unknown number", "NADA", 100, 0, "", 0, ReciboNaoExiste, 0},
        {"a number at two insurers", "DUP-1", 100, 0, "", 0, ReciboEmVariasSeguradoras, 0},
        {"a returned receipt", "DV-1", 100, 0, "", 0, std::string(CobrancaDevolvido) + "100,00", returned},
        {"settled at the insurer", "SL-1", 100, 0, "", 0, CobrancaLiquidado, settled},
        {"paid at the insurer", "PT-1", 100, 0, "", 0, std::string(CobrancaPagoNaSeguradora) + "100,00", paidThere},
        {"a number written with marks", "12-345/A (2)", 100, 0, "", 0, kept, converted},
        {"the same number written otherwise", "123 45.a2", 100, 0, "", 0, CobrancaJaRegistada, converted},
        {"the source's id over the caller's", "X", 100, premium, "AUX9", 0, kept, byAux},
        {"a premium and a refund of one number", "R-2", 100, 0, "", 0, kept, premium},
        {"a number at two insurers, the insurer given", "DUP-1", 100, 0, "", insurer, kept, atFirst},
    };
    for (const auto& c : cases) {
        const long legs = Count("FROM tbContactos_ContasCorrentes");
        const Outcome o = Collect(c.numero, Amount(c.valor), c.recibo, c.aux, c.seguradora);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.warning, c.warning) << c.what;
        EXPECT_EQ(o.recibo, c.found) << c.what;
        const bool recorded = c.warning == kept;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs + (recorded ? 2 : 0)) << c.what;
    }
    // The second spelling found the first collection and stopped.
    EXPECT_EQ(Payments(converted), "1: 100/100 CH 4411");
    EXPECT_EQ(Payments(refund), "");
    EXPECT_EQ(Show(Column("pp_valor", refund)), "0");
    EXPECT_EQ(Show(Column("p_directo", settled)) + Show(Column("p_directo", paidThere)), "11");
    EXPECT_EQ(Balance(), "0");
    EXPECT_FALSE(BatchOpen());
}

TEST_F(CollectingHere, TheClientsPaymentOrTheBrokeragesPayoutIsRecordedWithItsLegs)
{
    const struct
    {
        const char* what;
        long tipo;
        std::function<void(long)> setup;
        double valor;
        std::string doc;
        std::string warning;
        const char* payments; // instalment rows afterwards
        long movement;        // the payment's or payout's legs; 0: none
        const char* clientLegs;
        const char* move; // movement from the insurer: "type client-legs", "" for none
    } cases[] = {
        {"a premium paid in full", 1, {}, 100, "CH 4411", "", "1: 100/100 CH 4411", 7, "0/100", ""},
        {"a partial payment", 1, {}, 40, "CH 4411", "", "1: 100/40 CH 4411", 7, "0/40", ""},
        {"a payment of 10,0625", 1, {}, 10.0625, "CH 4411", "", "1: 100/10.0625 CH 4411", 7, "0/10.062", ""},
        {"a reimbursement", 9, {}, 100, "CH 4411", "", "1: 100/100 CH 4411", 76, "0/100", ""},
        {"an advance", 1, [&](long id) { Set(id, "tipo_id = 2"); }, 100, "", "", "1: 100/100 Null", 7,
         "0/100", ""},
        {"above the total", 1, {}, 100.01, "CH 4411", CobrancaSuperior, "1: 100/0 Null", 0, "", ""},
        {"100,10 against a total of 100,0999", 1, [&](long id) { Set(id, "premio_total = 100.0999"); },
         100.10, "CH 4411", "", "1: 100.1/100.1 CH 4411", 7, "0/100.1", ""},
        {"collected through the insurer, its legs cancelled", 1,
         [&](long id) {
             std::string w;
             long rid = id;
             ASSERT_EQ(ImportarCobrancaCompanhia("", DateSerial(2025, 3, 30), "X", rid, {}, 0, FlagsCommit, w), "");
             Set(id, "p_directo_efectuado = 0");
         },
         100, "CH 4411", "", "1: 100/100 CH 4411", 7, "0/100", "1 200/0"},
        {"set to the insurer, its issue legs still there", 1,
         [&](long id) { Set(id, "p_directo = 1, p_directo_data = '2025-03-30', p_directo_num = 'X'"); },
         100, "CH 4411", "", "1: 100/100 CH 4411", 7, "0/100", ""},
        {"a refund paid out", 3, {}, 100, "CH 4411", "", "", 28, "100/0", ""},
        {"an indemnity paid out, no document", 5, [&](long id) { Set(id, "pp_valor = 0"); }, 100, "",
         "", "", 29, "100/0", ""},
        {"a refund of another amount", 3, {}, 99, "CH 4411",
         std::string(CobrancaPremioDiferente) + "100,00" + CobrancaTentativa + "99,00", "", 0, "", ""},
        {"a refund paid out already, the same amount", 3, [&](long id) { Set(id, "pp_valor = NULL"); },
         100, "CH 4411", CobrancaJaRegistada, "", 0, "", ""},
        {"a refund paid out already, another amount", 3, [&](long id) { Set(id, "pp_valor = 1"); }, 90,
         "CH 4411", std::string(CobrancaJaCobrado) + "100,00" + CobrancaTentativa + "90,00", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        const long id = Receipt("K-" + S(c.tipo), c.tipo);
        // A refund's planned row goes with its payout; the test's refunds have one to lose.
        if (c.tipo == 3 || c.tipo == 5)
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor) VALUES (" + S(id) +
                              ", 100)");
        if (c.setup) c.setup(id);
        const long legs = Count("FROM tbContactos_ContasCorrentes");
        const std::string before = Payments(id);
        const Outcome o = Collect("", Amount(c.valor), id, {}, 0, FlagsCommit, c.doc);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.warning, c.warning.empty() ? "do anfitrião" : c.warning) << c.what;
        const bool refund = c.tipo == 3 || c.tipo == 5;
        EXPECT_EQ(Payments(id), c.movement == 0 ? before : std::string(c.payments)) << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"),
                  legs + (c.movement ? 2 : 0) + (*c.move ? 2 : 0))
            << c.what;
        if (c.movement) {
            EXPECT_EQ(Legs(client, id, c.movement), c.clientLegs) << c.what;
            // The brokerage's leg mirrors the client's.
            const std::string legsText = c.clientLegs;
            EXPECT_EQ(Net(empresa, id), refund ? "-100" : legsText.substr(legsText.find('/') + 1)) << c.what;
            EXPECT_EQ(Show(Column("p_directo", id)), "0") << c.what;
            const std::string numbers = "Recibo nº K-" + S(c.tipo) + ", Ap";
            EXPECT_EQ(Descrit(id, c.movement),
                      refund ? numbers + "ólice nº AU-1"
                             : (c.doc.empty() ? "" : "Documento nº " + c.doc + ", ") + numbers + "olice nº AU-1")
                << c.what;
        }
        if (*c.move) {
            // The issue legs were movement 1 too.
            EXPECT_EQ(Legs(client, id, 1), std::string(c.move).substr(2)) << c.what;
            EXPECT_EQ(Descrit(id, 1), "Recibo nº K-1") << c.what;
        }
        if (refund && c.movement) {
            EXPECT_EQ(Show(Column("pp_valor", id)) + " " + Show(Column("pp_num", id)) + " " +
                          Show(Column("pp_data_inicio", id)) + " " + Show(Column("pp_modo_pag", id)),
                      c.doc.empty() ? "1 Null 2025-04-02 2" : "1 " + c.doc + " 2025-04-02 2")
                << c.what;
        }
        component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
    }
    EXPECT_EQ(Balance(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CollectingHere, TheSameCollectionTwiceWritesNothingMore)
{
    const long id = Receipt("T-1");
    ASSERT_EQ(Collect("T-1", Amount(60)).warning, "do anfitrião");
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    // The same amount again is told as recorded before, nothing written.
    EXPECT_EQ(Collect("T-1", Amount(60.001)).warning, CobrancaJaRegistada);
    EXPECT_EQ(Collect("T-1", Amount(70)).warning, std::string(CobrancaPagamentos) + "60,00," + CobrancaTentativa + "70,00");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs);
    EXPECT_EQ(Payments(id), "1: 100/60 CH 4411");
    // InsertCobranca answers the refusal itself; a recorded collection answers nothing.
    EXPECT_EQ(InsertCobranca("T-1", DateSerial(2025, 4, 2), "", Amount(70), 0, 2, FlagsCommit),
              std::string(CobrancaPagamentos) + "60,00," + CobrancaTentativa + "70,00");
    Receipt("T-2");
    EXPECT_EQ(InsertCobranca("T-2", DateSerial(2025, 4, 2), "", Amount(70), 0, 2, FlagsCommit), "");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 7"), 2 + 2);
}

TEST_F(CollectingHere, EachCallWritesIntoTheBatchAndAFailureUndoesOnlyItsOwnWork)
{
    const long a = Receipt("B-1"), b = Receipt("B-2"), c = Receipt("B-3");
    ASSERT_EQ(Collect("B-1", Amount(100), 0, {}, 0, 0).result, "");
    EXPECT_EQ(Payments(a), "1: 100/0 Null");
    EXPECT_TRUE(BatchOpen());
    // No brokerage to post against: the ledger refuses the leg, the call ends at its error exit. (The
    // pending batch holds the catalog's write lock: the change goes into it.)
    ImportConnection().Execute("DELETE FROM tbEmpresas");
    const Outcome failed = Collect("B-2", Amount(100), 0, {}, 0, 0);
    EXPECT_TRUE(failed.result.starts_with(ErroCobrancas)) << failed.result;
    EXPECT_EQ(Show(OnImportConnection("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                      S(a))),
              "100");
    EXPECT_EQ(Show(OnImportConnection("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                      S(b) + " AND pago = 0")),
              "1");
    EXPECT_TRUE(BatchOpen());
    ImportConnection().Execute("INSERT INTO tbEmpresas (contacto_id, empresa_id) VALUES (" + S(empresa) + ", 1)");
    EXPECT_EQ(Collect("B-3", Amount(100)).result, "");
    EXPECT_FALSE(BatchOpen());
    EXPECT_EQ(Payments(a) + " | " + Payments(b) + " | " + Payments(c),
              "1: 100/100 CH 4411 | 1: 100/0 Null | 1: 100/100 CH 4411");
    // A transaction lost before the first write: the error exit, nothing written.
    Receipt("B-4");
    Data.bSQLTransactionLost = true;
    const Outcome lost = Collect("B-4", Amount(100));
    Data.bSQLTransactionLost = false;
    EXPECT_EQ(lost.result, ErroCobrancas);
    EXPECT_EQ(Balance(), "0");
}

TEST_F(CollectingHere, ARefusedWriteLeavesNothingOfTheCollection)
{
    const long premium = Receipt("F-1");
    Set(premium, "p_directo = 1");
    component.Execute("DELETE FROM tbContactos_ContasCorrentes WHERE related_id = " + S(premium));
    const long refund = Receipt("F-2", 3);
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    const struct
    {
        std::string numero, fragment;
    } cases[] = {
        {"F-1", "SET p_directo = 0"},
        {"F-1", "VALUES ( " + S(client) + ",1,"},
        {"F-1", "VALUES ( " + S(insurer) + ",1,"},
        {"F-1", "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos"},
        {"F-1", "INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos"},
        {"F-1", "SELECT @@Identity"},
        {"F-1", "p_pagamento_id="},
        {"F-1", "data_pag ="},
        {"F-1", "VALUES ( " + S(client) + ",7,"},
        {"F-1", "VALUES ( " + S(empresa) + ",7,"},
        {"F-2", "SET pp_valor = 1"},
        {"F-2", "VALUES ( " + S(client) + ",28,"},
        {"F-2", "VALUES ( " + S(empresa) + ",28,"},
        {"F-2", "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos"},
    };
    for (const auto& c : cases) {
        fragment = c.fragment;
        const Outcome o = Collect(c.numero, Amount(100));
        fragment.clear();
        EXPECT_TRUE(o.result.starts_with(ErroCobrancas)) << c.fragment << ": " << o.result;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs) << c.fragment;
        EXPECT_EQ(Show(Column("p_directo", premium)) + " " + Show(Column("pp_valor", refund)), "1 0") << c.fragment;
        EXPECT_EQ(Payments(premium), "1: 100/0 Null") << c.fragment;
        EXPECT_EQ(Balance(), "0") << c.fragment;
    }
    EXPECT_FALSE(BatchOpen());
    ASSERT_FALSE(capture.Reports().empty());
    EXPECT_EQ(capture.Reports().back().procedure, "ImportarCobranca");
}

} // namespace
