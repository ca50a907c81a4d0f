// A stored insurer receipt brought up to date by the import: the columns and their change log,
// what settled work keeps, the move to the term the period lies in (renewing beyond the last one),
// a changed total reposted against the receipt's own legs, and what a refused write leaves.
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/ImportUpdate.h"
#include "policies/import/Importar.h"
#include "policies/import/tests/ImportFixture.h"

#include "db/testing/BalancedBooks.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/payments/frmPlanoPag.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace policies;
using namespace policies::modImport;
using core::Currency;
using core::DateSerial;
using core::DateTime;
using core::Variant;

namespace {

using policies::testing::S;
using policies::testing::Show;

class Updating : public ::testing::Test, protected policies::testing::ImportFixture
{
protected:
    void SetUp() override
    {
        modCode::PendingPosting.Reset();
        client = Contact("tbClientes", "cliente_id", 123, "'Maria Lopes'");
        insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
        other = Contact("tbSeguradoras", "seguradora_id", 8, "'Tágide Seguros'");
        Contact("tbEmpresas", "empresa_id", 1, "'Velmor Mediação'");
        term2023 = Term("2023-03-01", "2024-02-29", 0);
        term2024 = Term("2024-03-01", "2025-02-28", term2023);
    }

    long Term(const std::string& inicio, const std::string& termo, long contrato, const std::string& numero = "AU-1")
    {
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
            "nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id) VALUES (" +
            S(client) + ", " + S(insurer) + ", '" + numero + "', '" + ConvertNumber(numero) + "', 1, 0, '" + inicio +
            "', '" + termo + "', 1, 3)");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + S(contrato ? contrato : id) +
                          " WHERE apolice_id = " + S(id));
        return id;
    }

    ReciboData Receipt(long tipo = zbReciboPremio) const
    {
        ReciboData r;
        r.Tipo = tipo;
        r.Apolice_ID = term2024;
        r.Seguradora_ID = insurer;
        r.Recibo_No = "R-1";
        r.Apolice_No = "AU-1";
        r.Data_Emissao = DateSerial(2024, 3, 1);
        r.Data_Vencimento = DateSerial(2024, 3, 20);
        r.Data_Inicio = DateSerial(2024, 3, 1);
        r.Data_Fim = DateSerial(2024, 5, 31);
        r.Premio_Simples = Currency(80);
        r.Premio_comercial = Currency(100);
        r.Premio_total = Currency(100);
        return r;
    }
    // Stored as the import stores a new receipt: its legs posted and, for what the brokerage
    // collects, its planned instalment with nothing paid on it.
    ReciboData Store(ReciboData r)
    {
        std::string warnings;
        long flags = 0;
        ImportFrame frame("Importar", warnings);
        const std::string result = frame.Run([&](ImportFrame& f) {
            f.BeginAsWriter(ReceiptNumberLock(ConvertNumber(r.Recibo_No), r.Aux_ID));
            InserirRecibo(f, r, flags, {});
        });
        EXPECT_EQ(result, "");
        return r;
    }
    // The receipt's instalments summed: "Null" when it has none.
    std::string Instalment(long recibo)
    {
        return Show(Committed("SELECT SUM(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                              S(recibo)));
    }

    struct Outcome
    {
        std::string result, warnings, log;
        long flags = 0;
        ReciboData r;
        std::vector<long> recomputed;
    };
    Outcome Update(ReciboData r, bool allow = true, bool recomputes = true)
    {
        Outcome o;
        o.flags = 5;
        ImportOptions options;
        options.AllowUpdate = allow;
        options.AutoRenew = false; // renewals beyond the last term run whatever it says
        ImportFrame frame("Importar", o.warnings);
        o.result = frame.Run([&](ImportFrame& f) {
            // As Importar calls it: the probe, then the receipt number's lock.
            f.Probe();
            f.BeginAsWriter(ReceiptNumberLock(ConvertNumber(r.Recibo_No), r.Aux_ID));
            ActualizarRecibo(f, r, options, o.flags, o.log, [&](long id) {
                o.recomputed.push_back(id);
                return recomputes;
            });
        });
        o.r = r;
        return o;
    }

    void Set(long recibo, const std::string& assignments)
    {
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET " + assignments + " WHERE recibo_id = " + S(recibo));
    }

    long client = 0, insurer = 0, other = 0, term2023 = 0, term2024 = 0;
};

TEST_F(Updating, TheStoredRowIsBroughtUpToDateAndWhatIsSettledIsKept)
{
    using Columns = std::vector<std::pair<const char*, std::string>>;
    const struct
    {
        const char* what;
        std::function<void(long)> setup; // on the stored receipt
        std::function<void(ReciboData&)> change;
        bool allow;
        bool paid; // money recorded on its instalment
        std::string result;
        long flags;
        std::string warnings;
        Columns columns;
        std::vector<long> recomputed;
    } cases[] = {
        {"updates not allowed", {}, [](ReciboData& r) { r.Motivo = "novo"; }, false, false, ReciboJaExiste, 5, "",
         {{"motivo", "Null"}}, {}},
        {"a record equal to the row", {}, [](ReciboData&) {}, true, false, "", 1, "", {{"premio_total", "100"}}, {}},
        {"a row gone since the matching", {}, [](ReciboData& r) { r.Recibo_ID = 999999, r.Motivo = "novo"; }, true,
         false, "", 1, "", {{"motivo", "Null"}}, {}},
        {"a text in another case, a blank one", [&](long id) { Set(id, "motivo = 'ABC', guia_no = 'G'"); },
         [](ReciboData& r) { r.Motivo = "abc", r.Guia_No = "  "; }, true, false, "", 1, "",
         {{"motivo", "ABC"}, {"guia_no", "G"}}, {}},
        {"a Null issue date, the due date at another time",
         [&](long id) { Set(id, "data_emissao = NULL, data_vencimento = '2024-03-20 10:30'"); },
         [](ReciboData& r) { r.Data_Emissao = DateSerial(2024, 3, 5); }, true, false, "", 1,
         "\nData Emissão: (vazio) -> 05-03-2024", {{"data_emissao", "2024-03-05"}}, {}},
        {"a simple premium equal to the cent, a higher premium type",
         [&](long id) { Set(id, "tipo_premio_id = 1"); },
         [](ReciboData& r) { r.Premio_Simples = Currency::FromDouble(80.004), r.Tipo_Premio_ID = 2; }, true, false, "", 1,
         "\nTipo Prémio: 1 -> 2", {{"tipo_premio_id", "2"}, {"premio_simples", "80"}}, {}},
        {"a lower premium type", [&](long id) { Set(id, "tipo_premio_id = 2"); },
         [](ReciboData& r) { r.Tipo_Premio_ID = 1; }, true, false, "", 1, "", {{"tipo_premio_id", "2"}}, {}},
        {"settled with the insurer", [&](long id) { Set(id, "pcontas = 1"); },
         [](ReciboData& r) {
             r.PContas = 0, r.Recibo_No = "R-9", r.Comissao_M = Currency(10), r.Premio_total = Currency(120),
             r.Data_Vencimento = DateSerial(2024, 4, 1);
         },
         true, false, "", 1,
         "O prémio total do recibo nº R-9 não foi alterado de 100,00 para 120,00: o recibo já foi incluído numa "
         "liquidação.\r\nData Vencimento: 20-03-2024 -> 01-04-2024",
         {{"pcontas", "1"}, {"recibo_no", "R-1"}, {"comissao_m", "0"}, {"premio_total", "100"}}, {}},
        {"in an agent's settlement",
         [&](long id) {
             component.Execute("INSERT INTO tbComissionistas_PContas_Details (pcontas_id, recibo_id) VALUES (1, " +
                               S(id) + ")");
         },
         [](ReciboData& r) {
             r.Premio_comercial = Currency(200), r.Comissao_M = Currency(10), r.Premio_total = Currency(120);
         },
         true, false, "", 1, "\nPrémio Total: 100 -> 120",
         {{"premio_comercial", "100"}, {"comissao_m", "0"}, {"comissao_m_perc", "0"}, {"premio_total", "120"}},
         {0}},
        {"a premium with money paid on its instalment", {},
         [](ReciboData& r) { r.Comissao_M = Currency(10), r.Premio_total = Currency(120); }, true, true, "", 1,
         "O prémio total do recibo nº R-1 não foi alterado de 100,00 para 120,00: o recibo tem pagamentos "
         "registados.\r\nComissão Mediação: 0 -> 10\nComissão Total: 0 -> 10\nComissão Mediação %: 0 -> 0,1\nComissão Total %: 0 -> "
         "0,1",
         {{"premio_total", "100"}, {"comissao_m", "10"}}, {}},
        {"the total from the given parts", {},
         [](ReciboData& r) { r.Comissao_M = Currency(10), r.Comissao_C = Currency(5); }, true, false, "", 1,
         "\nComissão Mediação: 0 -> 10\nComissão Cobrança: 0 -> 5\nComissão Total: 0 -> 15\nComissão Mediação %: 0 -> "
         "0,1\nComissão Cobrança %: 0 -> 0,05\nComissão Total %: 0 -> 0,15",
         {{"comissao", "15"}, {"comissao_m_perc", "0.1"}, {"comissao_c_perc", "0.05"}, {"comissao_perc", "0.15"}}, {}},
        {"a lowered mediation",
         [&](long id) { Set(id, "comissao_m = 10, comissao_m_perc = 0.1, comissao = 10, comissao_perc = 0.1"); },
         [](ReciboData& r) { r.Comissao_M = Currency(8); }, true, false, "", 1,
         "\nComissão Mediação: 10 -> 8\nComissão Total: 10 -> 8\nComissão Mediação %: 0,1 -> 0,08\nComissão Total %: "
         "0,1 -> 0,08",
         {{"comissao_m", "8"}, {"comissao_m_perc", "0.08"}, {"comissao_perc", "0.08"}}, {}},
    };
    for (const auto& c : cases) {
        ReciboData r = Store(Receipt());
        const long id = r.Recibo_ID;
        if (c.paid)
            component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 40, data_pag = '2024-03-15' "
                              "WHERE recibo_id = " +
                              S(id));
        if (c.setup) c.setup(id);
        c.change(r);
        const Outcome o = Update(r, c.allow);
        EXPECT_EQ(o.result, c.result) << c.what;
        EXPECT_EQ(o.flags, c.flags) << c.what;
        EXPECT_EQ(o.warnings, c.warnings) << c.what;
        for (const auto& [column, value] : c.columns)
            EXPECT_EQ(Show(Stored(column, id)), value) << c.what << ": " << column;
        std::vector<long> recomputed = c.recomputed;
        for (long& t : recomputed)
            if (t == 0) t = term2024;
        EXPECT_EQ(o.recomputed, recomputed) << c.what;
    }
    EXPECT_EQ(Balance(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Updating, AChangedTotalReversesTheOldLegsAndPostsTheNew)
{
    const struct
    {
        long tipo, code;
        const char* clientLegs; // debits/credits of the change's code
        const char* insurerLegs;
        const char* instalment; // and its plan's amounts, for what the brokerage collects
    } kinds[] = {
        {zbReciboPremio, 2, "120/100", "100/120", "120 120/120"},
        {zbReciboEstorno, 20, "100/120", "120/100", "Null 0/Null"},
        {zbReciboIndeminizacao, 25, "100/120", "120/100", "Null 0/Null"},
        {zbReciboReembolso, 38, "120/100", "100/120", "120 120/120"},
    };
    for (const auto& k : kinds) {
        ReciboData r = Store(Receipt(k.tipo));
        r.Premio_total = Currency(120);
        const Outcome o = Update(r);
        EXPECT_EQ(o.result, "") << k.tipo;
        EXPECT_EQ(o.warnings, "\nPrémio Total: 100 -> 120") << k.tipo;
        EXPECT_EQ(Show(Stored("premio_total", r.Recibo_ID)), "120") << k.tipo;
        EXPECT_EQ(Legs(client, r.Recibo_ID, k.code), k.clientLegs) << k.tipo;
        EXPECT_EQ(Legs(insurer, r.Recibo_ID, k.code), k.insurerLegs) << k.tipo;
        EXPECT_EQ(Instalment(r.Recibo_ID) + " " + Show(Stored("pp_valor", r.Recibo_ID)) + "/" +
                      Show(Stored("pp_prestacao_min", r.Recibo_ID)),
                  k.instalment)
            << k.tipo;
        EXPECT_EQ(o.recomputed, std::vector<long>{term2024}) << k.tipo;
    }
    EXPECT_EQ(Balance(), "0");

    // Posted at one insurer, its term now at another: the old insurer is left square.
    ReciboData moved = Store(Receipt());
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(other) + " WHERE apolice_id = " + S(term2024));
    moved.Seguradora_ID = other;
    moved.Premio_total = Currency(120);
    EXPECT_EQ(Update(moved).result, "");
    EXPECT_EQ(Net(insurer, moved.Recibo_ID), "0");
    EXPECT_EQ(Net(other, moved.Recibo_ID), "-120");
    EXPECT_EQ(Net(client, moved.Recibo_ID), "120");

    // No insurer on the record nor on its term: a warning, nothing changed.
    ReciboData none = Store(Receipt());
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = NULL WHERE apolice_id = " + S(term2024));
    const long legsBefore = Count("FROM tbContactos_ContasCorrentes");
    none.Seguradora_ID = 0;
    none.Premio_total = Currency(120);
    const Outcome o = Update(none);
    EXPECT_EQ(o.result, "");
    EXPECT_EQ(o.warnings, "Erro quando tentava mudar o valor do prémio total, a Seguradora_ID = 0 (Zero).");
    EXPECT_EQ(Show(Stored("premio_total", none.Recibo_ID)), "100");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legsBefore);
    EXPECT_TRUE(o.recomputed.empty());
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Updating, AReceiptSavedInThePolicyWindowIsCorrectedAsAnImportedOne)
{
    using modRecibos::ReceiptKind;
    enum State { Unpaid, Paid, Settled };
    // Claim receipts by the row they are saved from: an indemnity, or a reimbursement the client pays.
    enum Claim { Indemnity = 9, Reimbursement = 10 };
    const std::string paidAtBrokerage = "o recibo tem pagamentos registados";
    const std::string paidToClient = "o recibo já foi pago ao cliente";
    const std::string settled = "o recibo já foi incluído numa liquidação";
    const struct
    {
        ReceiptKind kind;
        State state;
        Claim claim;
        const char* paid;   // the payment's mark on a refund or claim: 1, or an amount kept by older data
        std::string reason; // why the total stays; "" when it is applied
        long code;          // the movement of a change of total
        const char* clientLegs;
        const char* insurerLegs;
        const char* instalment; // valor, pp_valor afterwards
    } cases[] = {
        {ReceiptKind::Premio, Unpaid, Indemnity, "", "", 2, "115/110", "110/115", "115 115"},
        {ReceiptKind::Estorno, Unpaid, Indemnity, "", "", 20, "110/115", "115/110", "Null 0"},
        {ReceiptKind::Sinistro, Unpaid, Indemnity, "", "", 25, "110/115", "115/110", "Null 0"},
        {ReceiptKind::Sinistro, Unpaid, Reimbursement, "", "", 38, "115/110", "110/115", "115 115"},
        {ReceiptKind::Premio, Paid, Indemnity, "", paidAtBrokerage, 2, "", "", "110 110"},
        {ReceiptKind::Estorno, Paid, Indemnity, "1", paidToClient, 20, "", "", "Null 1"},
        {ReceiptKind::Sinistro, Paid, Indemnity, "1", paidToClient, 25, "", "", "Null 1"},
        {ReceiptKind::Sinistro, Paid, Reimbursement, "", paidAtBrokerage, 38, "", "", "110 110"},
        {ReceiptKind::Estorno, Paid, Indemnity, "0.4", paidToClient, 20, "", "", "Null 0.4"},
        {ReceiptKind::Premio, Settled, Indemnity, "", settled, 2, "", "", "110 110"},
        {ReceiptKind::Estorno, Settled, Indemnity, "", settled, 20, "", "", "Null 0"},
        {ReceiptKind::Sinistro, Settled, Indemnity, "", settled, 25, "", "", "Null 0"},
    };
    long n = 0;
    for (const auto& c : cases) {
        // Saved in the window: nothing settled nor paid, collected through the brokerage.
        modRecibos::ReceiptValues v;
        v.Apolice_ID = term2024;
        v.Apolice_Main_ID = term2023;
        v.Contacto_ID = client;
        v.Username = "ana";
        v.Seguradora_ID = insurer;
        v.Apolice_No = "AU-1";
        v.IsNew = true;
        v.RowTag = c.kind == ReceiptKind::Premio ? 1 : c.kind == ReceiptKind::Estorno ? 5 : c.claim;
        v.NewTipo = c.kind == ReceiptKind::Premio ? 1 : 0;
        v.Recibo_No = "J-" + S(++n);
        v.Premio_Simples = Currency(90);
        v.Premio_Comercial = Currency(100);
        v.Premio_Total = Currency(110);
        v.Data_Emissao = DateSerial(2024, 3, 1);
        v.Data_Vencimento = DateSerial(2024, 3, 20);
        v.Data_Inicio = DateSerial(2024, 3, 1);
        v.Data_Fim = DateSerial(2024, 5, 31);
        const modRecibos::WriteResult saved = modRecibos::Write(c.kind, v);
        ASSERT_TRUE(saved.Saved) << v.Recibo_No;
        const long id = saved.Recibo_ID;
        const std::string what = v.Recibo_No + " (" + c.reason + ")";
        const bool instalments = c.kind == ReceiptKind::Premio || c.claim == Reimbursement;
        if (c.state == Paid && instalments)
            component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 110, data_pag = '2024-03-15' "
                              "WHERE recibo_id = " + S(id));
        if (c.state == Paid && !instalments)
            Set(id, "pp_valor = " + std::string(c.paid));
        if (c.state == Settled) Set(id, "pcontas = 1");

        // The insurer's correction, as a line of its file gives it.
        ReciboData r;
        r.Recibo_ID = id;
        r.Tipo = c.kind == ReceiptKind::Premio    ? zbReciboPremio
                 : c.kind == ReceiptKind::Estorno ? zbReciboEstorno
                 : c.claim == Reimbursement       ? zbReciboReembolso
                                                  : zbReciboIndeminizacao;
        r.Seguradora_ID = insurer;
        r.Recibo_No = v.Recibo_No;
        r.Apolice_No = "AU-1";
        r.Premio_total = Currency(115);
        const Outcome o = Update(r);
        EXPECT_EQ(o.result, "") << what;
        EXPECT_EQ(o.warnings, c.reason.empty() ? "\nPrémio Total: 110 -> 115"
                                               : "O prémio total do recibo nº " + v.Recibo_No +
                                                     " não foi alterado de 110,00 para 115,00: " + c.reason + ".")
            << what;
        EXPECT_EQ(Show(Stored("premio_total", id)), c.reason.empty() ? "115" : "110") << what;
        EXPECT_EQ(Legs(client, id, c.code), c.clientLegs) << what;
        EXPECT_EQ(Legs(insurer, id, c.code), c.insurerLegs) << what;
        EXPECT_EQ(Instalment(id) + " " + Show(Stored("pp_valor", id)), c.instalment) << what;
    }
    EXPECT_EQ(Balance(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Updating, ACorrectedPremiumTakesItsUnpaidPlanOfSeveralInstalmentsAlong)
{
    const long modo = component.Insert("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')");
    const long company = core::CLng(Committed("SELECT TOP 1 contacto_id FROM tbEmpresas"));
    // The collection window's plan of n instalments, typed as a user does.
    const auto plan = [&](long id, const std::string& n) {
        auto w = std::make_shared<frmPlanoPag>();
        w->Contacto_ID = client;
        w->Recibo_ID = id;
        w->Username = "ana";
        w->Seguradora_ID = insurer;
        w->Show(ui::vbModeless);
        ui::testkit::ProcessEvents(5);
        w->FXNum.SetText(n);
        bool cancel = false;
        w->FXNum_Validate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(w->Command2_Click());
        ui::Unload(*w);
        if (w->IsLoaded()) ui::Unload(*w);
    };
    const auto rows = [&](long id) {
        std::vector<std::string> out;
        db::Recordset rs(component.database.Connection(), "SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                                          "WHERE recibo_id = " +
                                                              S(id) + " ORDER BY data, p_pagamento_id");
        for (; !rs.EOF(); rs.MoveNext())
            out.push_back(core::CStr(rs["valor"].Value()));
        return out;
    };
    const std::string paidReason = "o recibo tem pagamentos registados";
    const struct
    {
        const char* instalments;
        bool onePaid;
        const char* total; // afterwards, and the plan's pp_valor
        std::vector<std::string> rows;
    } cases[] = {
        {"2", false, "115", {"57,5", "57,5"}},
        {"3", false, "115", {"38,33", "38,33", "38,34"}},
        {"2", true, "110", {"55", "55"}},
    };
    long n = 0;
    std::vector<long> corrected;
    for (const auto& c : cases) {
        // Saved in the policy window, then given its plan in the collection window.
        modRecibos::ReceiptValues v;
        v.Apolice_ID = term2024;
        v.Apolice_Main_ID = term2023;
        v.Contacto_ID = client;
        v.Username = "ana";
        v.Seguradora_ID = insurer;
        v.Apolice_No = "AU-1";
        v.IsNew = true;
        v.RowTag = 1;
        v.NewTipo = 1;
        v.Recibo_No = "P-" + S(++n);
        v.Premio_Simples = Currency(90);
        v.Premio_Comercial = Currency(100);
        v.Premio_Total = Currency(110);
        v.Data_Emissao = DateSerial(2024, 3, 1);
        v.Data_Vencimento = DateSerial(2024, 3, 20);
        v.Data_Inicio = DateSerial(2024, 3, 1);
        v.Data_Fim = DateSerial(2024, 5, 31);
        const modRecibos::WriteResult saved = modRecibos::Write(modRecibos::ReceiptKind::Premio, v);
        ASSERT_TRUE(saved.Saved) << v.Recibo_No;
        const long id = saved.Recibo_ID;
        const std::string what = v.Recibo_No + " in " + c.instalments + (c.onePaid ? ", one paid" : "");
        plan(id, c.instalments);
        ASSERT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE modo_pag_id = " + S(modo) +
                        " AND recibo_id = " + S(id)),
                  std::stol(c.instalments))
            << what;
        if (c.onePaid) {
            // The first instalment paid as the payment window pays it.
            const long first = core::CLng(Committed("SELECT MIN(p_pagamento_id) FROM "
                                                    "tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                                    S(id)));
            component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 55, data_pag = '2024-03-20' "
                              "WHERE p_pagamento_id = " +
                              S(first));
            const Currency paid(55);
            ASSERT_TRUE(modCode::PostMovement({7,
                                               id,
                                               "Recibo nº " + v.Recibo_No + ", Apolice nº AU-1",
                                               {{client, Currency(), paid}, {company, paid, Currency()}}}));
        }

        // The insurer's correction.
        ReciboData r;
        r.Recibo_ID = id;
        r.Tipo = zbReciboPremio;
        r.Seguradora_ID = insurer;
        r.Recibo_No = v.Recibo_No;
        r.Apolice_No = "AU-1";
        r.Premio_total = Currency(115);
        const Outcome o = Update(r);
        EXPECT_EQ(o.result, "") << what;
        EXPECT_EQ(o.warnings, c.onePaid ? "O prémio total do recibo nº " + v.Recibo_No +
                                              " não foi alterado de 110,00 para 115,00: " + paidReason + "."
                                        : "\nPrémio Total: 110 -> 115")
            << what;
        EXPECT_EQ(Show(Stored("premio_total", id)), c.total) << what;
        EXPECT_EQ(Show(Stored("pp_valor", id)), c.total) << what;
        EXPECT_EQ(Show(Stored("pp_num", id)), c.instalments) << what;
        EXPECT_EQ(rows(id), c.rows) << what;
        // What the client owes on the receipt is what its instalments leave unpaid.
        EXPECT_EQ(Net(client, id), Show(Committed("SELECT SUM(valor) - SUM(pago) FROM "
                                                  "tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                                  S(id))))
            << what;
        if (!c.onePaid) corrected.push_back(id);
    }
    EXPECT_EQ(Balance(), "0");
    dbschema::ExpectBalancedBooks(component.database.Connection());

    // The corrected receipt's collection window plans the corrected total.
    plan(corrected.front(), "3");
    EXPECT_EQ(rows(corrected.front()), (std::vector<std::string>{"38,33", "38,33", "38,34"}));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Updating, AReceiptMovesToTheTermItsPeriodLiesIn)
{
    // A 2024 premium stored under the 2023 term.
    ReciboData r = Store(Receipt());
    Set(r.Recibo_ID, "apolice_id = " + S(term2023));
    Outcome o = Update(r);
    EXPECT_EQ(o.result, "");
    EXPECT_EQ(o.warnings, "\nAnuidade alterada: " + S(term2023) + " -> " + S(term2024));
    EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(term2024));
    EXPECT_EQ(o.r.Apolice_ID, term2024);
    EXPECT_EQ((o.recomputed), (std::vector<long>{term2024, term2023}));

    // A claim stays where it is.
    ReciboData claim = Store(Receipt(zbReciboIndeminizacao));
    Set(claim.Recibo_ID, "apolice_id = " + S(term2023));
    EXPECT_EQ(Update(claim).warnings, "");
    EXPECT_EQ(Show(Stored("apolice_id", claim.Recibo_ID)), S(term2023));

    // Beyond the last term: renewed year by year (the import's AutoRenew is off), then moved.
    ReciboData later = Store(Receipt());
    later.Data_Inicio = DateSerial(2026, 3, 10);
    later.Data_Fim = DateSerial(2026, 6, 9);
    o = Update(later);
    EXPECT_EQ(o.result, "");
    EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(term2023)), 4);
    const long newest = core::CLng(Committed("SELECT MAX(apolice_id) FROM tbClientes_Rarireze"));
    EXPECT_EQ(Show(Stored("apolice_id", later.Recibo_ID)), S(newest));
    EXPECT_EQ(Show(Committed("SELECT data_termo FROM tbClientes_Rarireze WHERE apolice_id = " + S(newest))),
              "2027-02-28");

    // A period ending more than 1440 days ahead: refused before any renewal.
    ReciboData far = Store(Receipt());
    const double today = core::CDate(modCode::GetServerDate()).Serial();
    far.Data_Inicio = core::DateTime(today + 1400);
    far.Data_Fim = core::DateTime(today + 1500);
    o = Update(far);
    EXPECT_EQ(o.result, "A Data Fim do recibo é inválida: " + core::Format(Variant(far.Data_Fim), "dd-mm-yyyy") + ".");
    EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(term2023)), 4);
    EXPECT_EQ(Show(Stored("apolice_id", far.Recibo_ID)), S(term2024));
}

TEST_F(Updating, ACorrectedReceiptGoesToTheTermHoldingItsEndAsANewOneWould)
{
    const auto day = [](const std::string& t) {
        return DateSerial(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2)));
    };
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> terms; // of one contract, the first its own
        int stored;                                             // the term the receipt is stored under
        std::string inicio, fim;                                // the corrected period
        int target; // the term it ends under; the number of terms when it is a new renewal
    } cases[] = {
        {"of the current term, the renewal made ahead", {{"2026-01-01", "2026-12-31"}, {"2027-01-01", "2027-12-31"}},
         0, "2026-09-01", "2026-11-30", 0},
        {"stored on the renewal, its period in the term before",
         {{"2026-01-01", "2026-12-31"}, {"2027-01-01", "2027-12-31"}}, 1, "2026-09-01", "2026-11-30", 0},
        {"a year stored under the term before", {{"2023-03-01", "2024-02-29"}, {"2024-03-01", "2025-02-28"}}, 0,
         "2024-03-01", "2025-02-28", 1},
        {"beginning inside the latest term and ending after it",
         {{"2023-03-01", "2024-02-29"}, {"2024-03-01", "2025-02-28"}}, 0, "2025-01-01", "2025-03-31", 1},
        {"beginning after the latest term", {{"2023-03-01", "2024-02-29"}, {"2024-03-01", "2025-02-28"}}, 1,
         "2025-03-10", "2025-06-09", 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<long> terms;
        for (const auto& [inicio, termo] : c.terms)
            terms.push_back(Term(inicio, termo, terms.empty() ? 0 : terms.front()));
        const long contract = terms.front();
        ReciboData r = Receipt();
        r.Recibo_No = "TC-" + S(++n);
        r.Apolice_ID = terms[c.stored];
        r.Data_Inicio = day(c.inicio);
        r.Data_Fim = day(c.fim);
        r = Store(r);
        EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(terms[c.stored])) << c.what;
        r.Motivo = "corrigido";
        const Outcome o = Update(r);
        EXPECT_EQ(o.result, "") << c.what;
        const long renewed = c.target == static_cast<int>(terms.size())
                                 ? core::CLng(Committed("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE "
                                                        "apolice_main_id = " +
                                                        S(contract)))
                                 : 0;
        const long target = renewed ? renewed : terms[c.target];
        EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(target)) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(contract)),
                  static_cast<long>(terms.size()) + (renewed ? 1 : 0))
            << c.what;
        const bool moves = target != terms[c.stored];
        EXPECT_EQ(o.log.find("\nAnuidade alterada: " + S(terms[c.stored]) + " -> " + S(target)) != std::string::npos,
                  moves)
            << c.what << ": " << o.log;
        // Corrected once more: where it is.
        r.Motivo = "corrigido outra vez";
        EXPECT_EQ(Update(r).log.find("Anuidade"), std::string::npos) << c.what;
        EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(target)) << c.what;
    }
}

TEST_F(Updating, AFileImportedTwiceLeavesItsReceiptsOnOneTermAndChangesNothingTheSecondTime)
{
    // A policy renewed for 2027 by a receipt of the file, a September receipt of 2026 stored before,
    // corrected by the same file, and another one of that period new in it.
    const long term2026 = Term("2026-01-01", "2026-12-31", 0, "FL-1");
    const auto record = [&](const std::string& numero, DateTime inicio, DateTime fim, long total) {
        ReciboData r;
        r.Tipo = zbReciboPremio;
        r.Seguradora_ID = insurer;
        r.Apolice_No = "FL-1";
        r.Recibo_No = numero;
        r.Data_Emissao = inicio;
        r.Data_Vencimento = DateTime(inicio.Serial() + 19);
        r.Data_Inicio = inicio;
        r.Data_Fim = fim;
        r.Premio_comercial = Currency(90);
        r.Premio_total = Currency(total);
        return r;
    };
    ReciboData stored = record("FL-2", DateSerial(2026, 9, 1), DateSerial(2026, 11, 30), 100);
    stored.Apolice_ID = term2026;
    stored = Store(stored);
    const std::vector<ReciboData> file = {
        record("FL-1", DateSerial(2027, 1, 1), DateSerial(2027, 3, 31), 100),
        record("FL-2", DateSerial(2026, 9, 1), DateSerial(2026, 11, 30), 120),
        record("FL-3", DateSerial(2026, 9, 1), DateSerial(2026, 11, 30), 100),
    };
    const auto import = [&] {
        std::string log;
        for (ReciboData r : file) {
            ImportOptions options;
            options.AllowUpdate = true;
            std::string warnings, changeLog;
            long flags = 0;
            EXPECT_EQ(Importar(r, options, warnings, flags, changeLog,
                               [](long id) { return modCode::ActualizarContrato(id, true, nullptr); }),
                      "")
                << r.Recibo_No;
            log += changeLog;
        }
        return log;
    };
    const auto state = [&] {
        db::Connection cn;
        cn.Open(component.database.ConnectionString());
        std::string text;
        for (const std::string& sql :
             {std::string("SELECT recibo_no, apolice_id, tipo_id, premio_total FROM tbClientes_Rarireze_Recibos "
                          "WHERE recibo_no LIKE 'FL-%' ORDER BY recibo_id"),
              "SELECT apolice_id, data_inicio, data_termo, premio_total FROM tbClientes_Rarireze WHERE "
              "apolice_main_id = " +
                  S(term2026) + " ORDER BY apolice_id",
              std::string("SELECT COUNT(*), SUM(debito), SUM(credito) FROM tbContactos_ContasCorrentes"),
              std::string("SELECT COUNT(*), SUM(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos")}) {
            db::Recordset rs(cn, sql);
            for (; !rs.EOF(); rs.MoveNext()) {
                for (long i = 0; i < rs.Fields().Count(); ++i)
                    text += Show(rs[i].Value()) + " ";
                text += "\n";
            }
        }
        return text;
    };

    const std::string first = import();
    const long term2027 =
        core::CLng(Committed("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(term2026)));
    ASSERT_NE(term2027, term2026);
    const auto termOf = [&](const std::string& numero) {
        return core::CLng(
            Committed("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'"));
    };
    EXPECT_EQ(termOf("FL-1"), term2027);
    // The corrected and the new receipt of one period on one term, the one it lies in.
    EXPECT_EQ(termOf("FL-2"), term2026);
    EXPECT_EQ(termOf("FL-3"), term2026);
    EXPECT_EQ(first.find("Anuidade"), std::string::npos) << first;
    EXPECT_EQ(Show(Stored("premio_total", stored.Recibo_ID)), "120");
    EXPECT_EQ(Show(Committed("SELECT premio_total FROM tbClientes_Rarireze WHERE apolice_id = " + S(term2027))), "100");

    const std::string before = state();
    const std::string second = import();
    EXPECT_EQ(second, "");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Updating, AfterAChangeByCopyTheOldInsurersCorrectionStaysOnTheOldTermWithItsPostings)
{
    const long holder = Contact("tbClientes", "cliente_id", 124, "'Rui Lopes'");
    const struct
    {
        const char* what;
        long seguradora, contacto; // of the copy
    } changes[] = {{"a change of insurer", other, client}, {"a change of holder", insurer, holder}};
    int n = 0;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::string numero = "CP-" + S(++n);
        const long old = Term("2024-03-01", "2025-02-28", 0, numero);
        ReciboData r = Receipt();
        r.Apolice_ID = old, r.Apolice_No = numero, r.Recibo_No = numero;
        r = Store(r);
        // As a change by copy leaves the contract: the copy, of the same contract and period, with the
        // other insurer or holder and a higher id; the old term cancelled.
        const long copy = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
            "nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id, apolice_main_id) SELECT " +
            S(c.contacto) + ", " + S(c.seguradora) +
            ", apolice_no, apolice_no_converted, tipo_id, nvigor, data_inicio, data_termo, local_pagamento_id, "
            "modo_pag_id, apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " +
            S(old));
        component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 3, nvigor = 1 WHERE apolice_id = " + S(old));
        ASSERT_GT(copy, old);
        // The old insurer's corrections: the second names no insurer, so its term's is taken.
        for (const long total : {120L, 150L}) {
            r.Premio_total = Currency(total);
            r.Seguradora_ID = total == 120 ? insurer : 0;
            const Outcome o = Update(r);
            EXPECT_EQ(o.result, "") << total;
            EXPECT_EQ(o.log, "\nPrémio Total: " + S(total == 120 ? 100 : 120) + " -> " + S(total));
            EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(old)) << total;
            EXPECT_EQ(Net(insurer, r.Recibo_ID), "-" + S(total));
            EXPECT_EQ(Net(other, r.Recibo_ID), "Null");
            EXPECT_EQ(Net(client, r.Recibo_ID), S(total));
            EXPECT_EQ(Net(holder, r.Recibo_ID), "Null");
        }

        // A period that no term of the insurer and client holds: the latest of theirs, the cancelled
        // term, is renewed for it; the copy is left as it is.
        r.Data_Inicio = DateSerial(2025, 3, 10), r.Data_Fim = DateSerial(2025, 6, 9);
        const Outcome o = Update(r);
        EXPECT_EQ(o.result, "");
        const long renewal = core::CLng(Committed("SELECT MAX(apolice_id) FROM tbClientes_Rarireze"));
        EXPECT_GT(renewal, copy);
        EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(renewal));
        // A continued term of the contract, of the insurer and client, not in force as the cancelled
        // term it follows.
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE seguradora_id = " + S(insurer) + " AND contacto_id = " +
                        S(client) + " AND apolice_main_id = " + S(old) +
                        " AND tipo_id = 2 AND nvigor = 1 AND apolice_id = " + S(renewal)),
                  1);
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(old)), 3);
        EXPECT_EQ(Show(Committed("SELECT data_termo FROM tbClientes_Rarireze WHERE apolice_id = " + S(copy))),
                  "2025-02-28");
    }
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Updating, ACorrectionThatRenewsATermHoldingAnAdvanceReceiptTakesItsLocksInOrder)
{
    // Under the tests' write check: a lock taken against the order of WriteLocks.h fails the test.
    const struct
    {
        const char* what;
        DateTime inicio, fim;
        int renewals;
        bool advance; // the corrected receipt is itself the advance one
    } cases[] = {
        {"one renewal", DateSerial(2025, 3, 10), DateSerial(2025, 6, 9), 1, false},
        {"two renewals", DateSerial(2026, 3, 10), DateSerial(2026, 6, 9), 2, false},
        {"the advance receipt corrected", DateSerial(2025, 3, 10), DateSerial(2025, 6, 9), 1, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string numero = "AD-" + S(++n);
        const long first = Term("2024-03-01", "2025-02-28", 0, numero);
        ReciboData kept = Receipt();
        kept.Apolice_ID = first, kept.Apolice_No = numero, kept.Recibo_No = numero + "/A";
        kept = Store(kept);
        Set(kept.Recibo_ID, "tipo_id = 2");
        ReciboData r = kept;
        if (!c.advance) {
            r.Recibo_No = numero + "/C";
            r = Store(r);
        }
        r.Data_Inicio = c.inicio, r.Data_Fim = c.fim, r.Premio_total = Currency(120);
        const Outcome o = Update(r);
        EXPECT_EQ(o.result, "");
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(first)), 1 + c.renewals);
        const long newest = core::CLng(
            Committed("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(first)));
        // The advance receipt follows the renewal to the newest term, and the corrected one moves there.
        EXPECT_EQ(Show(Stored("apolice_id", kept.Recibo_ID)), S(newest));
        EXPECT_EQ(Show(Stored("tipo_id", kept.Recibo_ID)), "2");
        EXPECT_EQ(Show(Stored("apolice_id", r.Recibo_ID)), S(newest));
        EXPECT_NE(o.log.find("\nAnuidade alterada: " + S(first) + " -> " + S(newest) + "\nPrémio Total: 100 -> 120"),
                  std::string::npos)
            << o.log;
        EXPECT_EQ(o.recomputed, (std::vector<long>{newest, first, newest}));
        EXPECT_EQ(Show(Stored("premio_total", r.Recibo_ID)), "120");
    }
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Updating, AReceiptMovedBeforeTheLocksIsRefusedAndNothingWritten)
{
    std::string move;
    // Another user's move lands right after the import's first read of where the receipt lies.
    dbschema::BackendWrap moving("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<policies::testing::MeanwhileSession>(
            engine.Open(s), "T.apolice_main_id FROM tbClientes_Rarireze_Recibos R", move));
    });
    // A 2024 premium stored under the 2023 term, corrected while another user moves it to 2024.
    ReciboData r = Store(Receipt());
    Set(r.Recibo_ID, "apolice_id = " + S(term2023));
    Cut(false); // the import's link is made again, through the wrapped server
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    r.Motivo = "novo", r.Premio_total = Currency(120);
    move =
        "UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + S(term2024) + " WHERE recibo_id = " + S(r.Recibo_ID);
    const Outcome o = Update(r);
    EXPECT_TRUE(move.empty());
    EXPECT_EQ(o.result, ChangedMeanwhileText);
    EXPECT_TRUE(o.recomputed.empty());
    EXPECT_EQ(Show(Stored("motivo", r.Recibo_ID)), "Null");
    EXPECT_EQ(Show(Stored("premio_total", r.Recibo_ID)), "100");
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs);
    EXPECT_EQ(Balance(), "0");
}

TEST_F(Updating, ARefusedWriteLeavesTheReceiptTermsAndBooksAsTheyWere)
{
    std::string fragment;
    dbschema::BackendWrap refusing("SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& s) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(s), fragment));
    });
    const ReciboData stored = Store(Receipt());
    const long id = stored.Recibo_ID;
    Cut(false); // the import's link is made again, through the refusing server
    const long legs = Count("FROM tbContactos_ContasCorrentes");
    const struct
    {
        const char* what;
        std::string fragment;
        bool recomputeFails;
    } cases[] = {
        {"a column", "SET [motivo]", false},
        {"a commission", "SET [comissao_m]", false},
        {"a fraction", "SET [comissao_m_perc]", false},
        {"inside a renewal", "UPDATE tbClientes_Rarireze SET nvigor = 1", false},
        {"the move", "SET apolice_id = ", false},
        {"the contract premiums", "", true},
        {"the instalment", "SET valor = ", false},
        {"the client's first leg", "VALUES ( " + S(client) + ",2,", false},
        {"the insurer's legs", "VALUES ( " + S(insurer) + ",2,", false},
        {"the total", "SET premio_total = ", false},
    };
    for (const auto& c : cases) {
        ReciboData r = stored;
        r.Motivo = "novo", r.Comissao_M = Currency(10), r.Premio_total = Currency(120);
        r.Data_Inicio = DateSerial(2025, 3, 10), r.Data_Fim = DateSerial(2025, 6, 9);
        fragment = c.fragment;
        const Outcome o = Update(r, true, !c.recomputeFails);
        fragment.clear();
        EXPECT_EQ(o.result.rfind("Erro de processamento", 0), 0u) << c.what << ": " << o.result;
        EXPECT_EQ(Show(Stored("motivo", id)), "Null") << c.what;
        EXPECT_EQ(Show(Stored("comissao_m", id)), "0") << c.what;
        EXPECT_EQ(Show(Stored("premio_total", id)), "100") << c.what;
        EXPECT_EQ(Instalment(id), "100") << c.what;
        EXPECT_EQ(Show(Stored("apolice_id", id)), S(term2024)) << c.what;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze"), 2) << c.what;
        EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), legs) << c.what;
        EXPECT_EQ(Balance(), "0") << c.what;
    }
    // Without a fault the same record goes through.
    ReciboData r = stored;
    r.Motivo = "novo", r.Comissao_M = Currency(10), r.Premio_total = Currency(120);
    r.Data_Inicio = DateSerial(2025, 3, 10), r.Data_Fim = DateSerial(2025, 6, 9);
    EXPECT_EQ(Update(r).result, "");
    EXPECT_EQ(Show(Stored("premio_total", id)), "120");
    EXPECT_EQ(Instalment(id), "120");
    EXPECT_EQ(Count("FROM tbClientes_Rarireze"), 3);
    EXPECT_EQ(Balance(), "0");
}

} // namespace
