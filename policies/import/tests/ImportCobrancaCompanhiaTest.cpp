// Receipts collected directly by the insurer: which receipt a call finds, what the books refuse,
// the movement that moves the receivable off the contacts holding it, the collection recorded, the
// batch each call writes into, and what a refused write leaves.
#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportFind.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;
using core::Variant;

namespace {

using policies::testing::S;
using policies::testing::Show;

class Collecting : public ::testing::Test, protected policies::testing::ReceiptBook
{
protected:
    long Stored(const std::string& numero, long tipo = 1, long apolice = 0) { return Receipt(numero, tipo, apolice); }

    struct Outcome
    {
        std::string result, warning;
        long recibo = 0;
    };
    Outcome Collect(const std::string& numero, long recibo = 0, const std::string& aux = {}, long seguradora = 0,
                    long flags = FlagsCommit, core::DateTime data = DateSerial(2025, 4, 2), const std::string& doc = "DOC-1")
    {
        Outcome o;
        o.recibo = recibo;
        o.result = ImportarCobrancaCompanhia(numero, data, doc, o.recibo, aux, seguradora, flags, o.warning);
        return o;
    }
};

TEST_F(Collecting, TheReceiptIsFoundByItsIdItsSourceIdOrItsNumber)
{
    const long byAux = Stored("AX-1");
    Set(byAux, "aux_id = 77");
    const long punctuated = Stored("12.345/a (2)");
    const long refund = Stored("R-2", 3);
    const long premium = Stored("R-2", 1);
    const long atFirst = Stored("DUP-1");
    const long atOther = Stored("DUP-1", 1, otherTerm);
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
        {"the source's id over the caller's", "X", premium, "77", 0, "", byAux},
        {"a source id matching nothing, the number known", "AX-1", 0, "78", 0, ReciboNaoExiste, 0},
        {"a number as written", "12345A2", 0, "", 0, "", punctuated},
        {"a refund and a premium of one number", "R-2", 0, "", 0, "", premium},
        {"an id no receipt has", "AX-1", 999999, "", 0, ReciboNaoExiste, 999999},
        {"a number at two insurers", "DUP-1", 0, "", 0, ReciboEmVariasSeguradoras, 0},
        {"a number at two insurers, the insurer given", "DUP-1", 0, "", other, "", atOther},
        {"an unknown number", "NADA", 0, "", 0, ReciboNaoExiste, 0},
    };
    for (const auto& c : cases) {
        const Outcome o = Collect(c.numero, c.recibo, c.aux, c.seguradora);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.warning, c.warning) << c.what;
        EXPECT_EQ(o.recibo, c.found) << c.what;
        if (c.found && c.warning.empty()) {
            EXPECT_EQ(Show(Column("p_directo_efectuado", c.found)), "1") << c.what;
        }
    }
    EXPECT_EQ(Show(Column("p_directo_efectuado", atFirst)), "Null");
    EXPECT_EQ(Show(Column("p_directo_efectuado", refund)), "Null");
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Collecting, WhatTheBooksNoLongerAllowIsRefusedAndTheRestCollected)
{
    const struct
    {
        const char* what;
        long tipo;
        std::function<void(long)> setup;
        std::string warning;
        long movement; // 0: none
        const char* clientLegs;
        const char* insurerLegs;
    } cases[] = {
        {"a returned premium", 6, {}, ReciboDevolvido, 0, "", ""},
        {"a receipt in an insurer's settlement", 1,
         [&](long id) {
             Set(id, "pcontas = 1");
             component.Execute("INSERT INTO tbSeguradoras_P_Contas_Details (recibo_id) VALUES (" + S(id) + ")");
         },
         ReciboLiquidado, 0, "", ""},
        {"payments of 10 and 15,5 at the brokerage", 1,
         [&](long id) {
             component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 10 WHERE recibo_id = " + S(id));
             component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                               S(id) + ", 15.5, 15.5)");
         },
         std::string(PagamentosNoCorretor) + "25,50", 0, "", ""},
        {"a refund paid to the client", 3, [&](long id) { Set(id, "pp_valor = 10"); }, PagoAoCliente, 0, "", ""},
        {"a premium with a planned instalment", 1, {}, "", 17, "0/100", "100/0"},
        {"a premium whose p_directo is Null", 1, [&](long id) { Set(id, "p_directo = NULL"); }, "", 17, "0/100",
         "100/0"},
        {"a reimbursement", 9, {}, "", 78, "0/100", "100/0"},
        {"a refund", 3, {}, "", 19, "100/0", "0/100"},
        {"a claim with no plan", 5, [&](long id) { Set(id, "pp_valor = 0"); }, "", 26, "100/0", "0/100"},
        {"an advance receipt", 2, {}, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        const long id = Stored("C-" + S(c.tipo), c.tipo == 6 || c.tipo == 2 ? 1 : c.tipo);
        if (c.tipo == 6 || c.tipo == 2) Set(id, "tipo_id = " + S(c.tipo));
        if (c.setup) c.setup(id);
        const long legs = Count("FROM tbContactos_ContasCorrentes");
        const long payments = Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id));
        const Outcome o = Collect("", id);
        EXPECT_EQ(o.result, "") << c.what;
        EXPECT_EQ(o.warning, c.warning) << c.what;
        if (!c.warning.empty()) {
            EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs) << c.what;
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), payments)
                << c.what;
            EXPECT_EQ(Show(Column("p_directo_efectuado", id)), "Null") << c.what;
            component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
            continue;
        }
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs + (c.movement ? 2 : 0)) << c.what;
        if (c.movement) {
            EXPECT_EQ(Legs(client, id, c.movement), c.clientLegs) << c.what;
            EXPECT_EQ(Legs(insurer, id, c.movement), c.insurerLegs) << c.what;
            EXPECT_EQ(Net(client, id), "0") << c.what;
            EXPECT_EQ(Net(insurer, id), "0") << c.what;
        }
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), 0) << c.what;
        EXPECT_EQ(Show(Column("p_directo", id)) + " " + Show(Column("p_directo_efectuado", id)) + " " +
                      Show(Column("p_directo_data", id)) + " " + Show(Column("p_directo_num", id)) + " " +
                      Show(Column("pp_valor", id)) + " " + Show(Column("pp_num", id)),
                  "1 1 2025-04-02 DOC-1 0 Null")
            << c.what;
        component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
    }
    EXPECT_EQ(Balance(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Collecting, TheLegsCarryTheNumbersAndLeaveTheInsurerThatHoldsTheReceivable)
{
    const long premium = Stored("O'NEIL/1");
    const long refund = Stored("E-1", 3);
    ASSERT_EQ(Collect("O'NEIL/1").warning, "");
    ASSERT_EQ(Collect("E-1").warning, "");
    EXPECT_EQ(Show(Committed("SELECT MIN(descrit) FROM tbContactos_ContasCorrentes WHERE tipo_id = 17 AND related_id = " +
                             S(premium))),
              "Recibo nº O'NEIL/1");
    EXPECT_EQ(Show(Committed("SELECT MIN(descrit) FROM tbContactos_ContasCorrentes WHERE tipo_id = 19 AND related_id = " +
                             S(refund))),
              "Recibo nº E-1, Apólice nº AU-1");
    // The first leg of the movement is the client's.
    EXPECT_EQ(Show(Committed("SELECT contacto_id FROM tbContactos_ContasCorrentes WHERE conta_corrente_id = (SELECT "
                             "MIN(conta_corrente_id) FROM tbContactos_ContasCorrentes WHERE tipo_id = 17)")),
              S(client));

    // A second call with another date writes nothing and says the collection was recorded before.
    EXPECT_EQ(Collect("O'NEIL/1", 0, {}, 0, FlagsCommit, DateSerial(2025, 5, 1), "DOC-2").warning, CobrancaJaRegistada);
    EXPECT_EQ(Show(Column("p_directo_data", premium)), "2025-04-02");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 17"), 2);

    // Posted at one insurer, its term now at another: the collection leaves the first one square.
    const long moved = Stored("M-1");
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(other) + " WHERE apolice_id = " + S(term));
    ASSERT_EQ(Collect("M-1").warning, "");
    EXPECT_EQ(Net(insurer, moved), "0");
    EXPECT_EQ(Net(client, moved), "0");
    EXPECT_EQ(Net(other, moved), "Null");
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Collecting, EachCallWritesIntoTheBatchAndUndoesOnlyItsOwnWork)
{
    // The import's link is made through a server that can refuse one statement.
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    const long a = Stored("B-1"), b = Stored("B-2"), c = Stored("B-3"), d = Stored("B-4"), e = Stored("B-5");
    const auto state = [&](long id) {
        const bool committed = Show(Column("p_directo_efectuado", id)) == "1";
        const bool seen = Show(OnImportConnection("SELECT p_directo_efectuado FROM tbClientes_Rarireze_Recibos WHERE "
                                                  "recibo_id = " +
                                                  S(id))) == "1";
        return committed ? std::string("committed") : seen ? "pending" : "none";
    };
    // With 1023 and nothing pending: committed.
    EXPECT_EQ(Collect("B-1").result, "");
    EXPECT_EQ(state(a), "committed");
    // With 0: pending, invisible elsewhere, until a call with 1023.
    EXPECT_EQ(Collect("B-2", 0, {}, 0, 0).result, "");
    EXPECT_EQ(state(b), "pending");
    // A call that fails after that: its own writes undone, the earlier work still pending.
    fragment = "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos";
    EXPECT_EQ(Collect("B-3", 0, {}, 0, 0).result, ErroProcessamento);
    fragment.clear();
    EXPECT_EQ(state(c), "none");
    EXPECT_EQ(Legs(client, c, 17), "");
    EXPECT_EQ(state(b), "pending");
    // The short form joins a pending batch...
    EXPECT_EQ(InsertCobrancaCompanhia("B-4", DateSerial(2025, 4, 2), "D"), "");
    EXPECT_EQ(state(d), "pending");
    EXPECT_EQ(Collect("B-5").result, "");
    EXPECT_EQ(state(b), "committed");
    EXPECT_EQ(state(d), "committed");
    EXPECT_EQ(state(e), "committed");
    // ...and commits its own work when nothing is pending; a refusal is its answer.
    EXPECT_EQ(InsertCobrancaCompanhia("B-3", DateSerial(2025, 4, 2), "D"), "");
    EXPECT_EQ(state(c), "committed");
    EXPECT_EQ(InsertCobrancaCompanhia("NADA", DateSerial(2025, 4, 2), "D"), ReciboNaoExiste);
    EXPECT_FALSE(BatchOpen());
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Collecting, ARefusedWriteLeavesNothingOfTheCollection)
{
    const long premium = Stored("F-1");
    const long refund = Stored("F-2", 3);
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    const struct
    {
        const char* what;
        std::string numero;
        std::string fragment;
    } cases[] = {
        {"the refund's place of payment", "F-2", "SET p_directo = 1 WHERE"},
        {"the client's leg", "F-1", "VALUES ( " + S(client) + ",17,"},
        {"the insurer's leg", "F-1", "VALUES ( " + S(insurer) + ",17,"},
        {"the payment rows", "F-1", "DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos"},
        {"the collection", "F-1", "p_directo_efectuado = 1"},
    };
    for (const auto& c : cases) {
        fragment = c.fragment;
        const Outcome o = Collect(c.numero);
        fragment.clear();
        EXPECT_EQ(o.result, ErroProcessamento) << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs) << c.what;
        for (long id : {premium, refund})
            EXPECT_EQ(Show(Column("p_directo", id)) + " " + Show(Column("p_directo_efectuado", id)), "0 Null") << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(premium)), 1) << c.what;
        EXPECT_EQ(Balance(), "0") << c.what;
    }
    EXPECT_FALSE(BatchOpen());
}

// A record that says the insurer collected the receipt: the import stores or updates it and
// collects it in the same work; a refusal is one more warning, a failure undoes the whole record.
TEST_F(Collecting, AnImportedRecordPaidAtTheInsurerIsCollectedInTheSameWork)
{
    const long settled = Stored("S-1");
    Set(settled, "pcontas = 1");
    component.Execute("INSERT INTO tbSeguradoras_P_Contas_Details (recibo_id) VALUES (" + S(settled) + ")");
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    Cut(false);
    const core::DateTime none;
    const struct
    {
        const char* what;
        std::string numero;
        long pDirecto, efectuado;
        core::DateTime cobranca, directoData, devolucao;
        std::string refuse;
        std::string result, warning;
        const char* collected; // p_directo p_directo_efectuado p_directo_data p_directo_num; "" = nothing stored
        long movement17;       // legs of movement 17
    } cases[] = {
        {"reported collected, the collection date", "N-1", 0, 1, DateSerial(2025, 4, 2), none, none, "", "", "",
         "1 1 2025-04-02 DOC-9", 2},
        {"collected at the insurer, its own date", "N-2", 1, 0, DateSerial(2025, 4, 2), DateSerial(2025, 4, 5), none,
         "", "", "", "1 1 2025-04-05 DOC-9", 0},
        {"no collection date", "N-3", 0, 1, none, DateSerial(2025, 4, 5), none, "", "", "", "0 Null Null Null", 0},
        {"a return asked in the same record", "N-4", 0, 1, DateSerial(2025, 4, 2), none, DateSerial(2025, 4, 3), "",
         "", "", "0 Null Null Null", 0},
        {"neither mark: a collection at the brokerage, of nothing", "N-5", 0, 0, DateSerial(2025, 4, 2), none, none, "",
         "", CobrancaValorZero, "0 Null Null Null", 0},
        {"a settled receipt", "S-1", 0, 1, DateSerial(2025, 4, 2), none, none, "", "", ReciboLiquidado,
         "0 Null Null Null", 0},
        {"the collection's write refused", "N-6", 0, 1, DateSerial(2025, 4, 2), none, none, "p_directo_efectuado = 1",
         std::string(ErroProcessamento) + "\r" + ErroProcessamento, "", "", 0},
    };
    for (const auto& c : cases) {
        ReciboData r;
        r.Tipo = zbReciboPremio;
        r.Apolice_ID = term;
        r.Seguradora_ID = insurer;
        r.Recibo_No = c.numero;
        r.Apolice_No = "AU-1";
        r.Data_Emissao = DateSerial(2025, 3, 1);
        r.Data_Vencimento = DateSerial(2025, 3, 20);
        r.Data_Inicio = DateSerial(2025, 3, 1);
        r.Data_Fim = DateSerial(2025, 5, 31);
        r.Premio_Simples = Currency(80);
        r.Premio_comercial = Currency(90);
        r.Premio_total = Currency(100);
        r.Comissao = Currency(12);
        r.Data_Resolucao = core::DateTime(core::Now().Serial() + 30);
        r.P_Directo = c.pDirecto;
        r.P_Directo_Efectuado = c.efectuado;
        r.Data_Cobranca = c.cobranca;
        r.P_Directo_Data = c.directoData;
        r.P_Directo_Num = "DOC-9";
        r.Data_Devolucao = c.devolucao;
        ImportOptions options;
        options.AllowUpdate = true;
        std::string warnings, changeLog;
        long flags = 0;
        fragment = c.refuse;
        const std::string result = Importar(r, options, warnings, flags, changeLog);
        fragment.clear();
        EXPECT_EQ(result, c.result) << c.what;
        // The stored receipt's change log comes first.
        EXPECT_EQ(warnings.substr(warnings.rfind('\r') + 1), c.warning) << c.what;
        EXPECT_FALSE(BatchOpen()) << c.what;
        const long id = core::CLng(Committed("SELECT ISNULL(MAX(recibo_id), 0) FROM tbClientes_Rarireze_Recibos WHERE "
                                             "recibo_no = '" + c.numero + "'"));
        if (!*c.collected) {
            EXPECT_EQ(id, 0) << c.what << ": nothing of the record left";
            continue;
        }
        ASSERT_NE(id, 0) << c.what;
        EXPECT_EQ(r.Recibo_ID, id) << c.what;
        EXPECT_EQ(Show(Column("p_directo", id)) + " " + Show(Column("p_directo_efectuado", id)) + " " +
                      Show(Column("p_directo_data", id)) + " " + Show(Column("p_directo_num", id)),
                  c.collected)
            << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 17 AND related_id = " + S(id)), c.movement17)
            << c.what;
        // A returned receipt's legs are reversed.
        EXPECT_EQ(Net(client, id), c.pDirecto ? "Null" : c.movement17 || c.devolucao.Serial() != 0 ? "0" : "100")
            << c.what;
    }
    EXPECT_EQ(Balance(), "0");
}

} // namespace
