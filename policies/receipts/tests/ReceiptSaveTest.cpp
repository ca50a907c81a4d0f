// Saving a receipt on values: what each kind writes, the checks and questions that stop it first,
// and the one transaction that leaves nothing behind when any write fails.
#include "ReceiptFixture.h"

#include "common/modSQLConnection.h"
#include "db/testing/InterleavedWriter.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/receipts/logic/Provisorios.h"
#include "policies/receipts/logic/ReceiptCommands.h"

using namespace receiptstest;
using namespace policies::modRecibos;
using core::Currency;

namespace {

class ReceiptSave : public ReceiptFixture
{
protected:
    WriteResult Save(ReceiptKind kind, const ReceiptValues& v)
    {
        return Write(kind, v, [this] { ++contractUpdates; }, "Apólice");
    }
    int contractUpdates = 0;

    std::string Row(long id, const std::string& columns)
    {
        std::string out;
        for (const std::string& c : core::Split(columns, ","))
            out += (out.empty() ? "" : " ") +
                   Text("SELECT " + core::Trim(c) + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
        return out;
    }
};

TEST_F(ReceiptSave, NewPremiumWritesRowInstalmentPlanLegsAndGuideLinkTogether)
{
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer) + ")");
    const long free = component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(guia) +
                                       ", 'ab-12/3 (x)')");
    const long taken = component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no, recibo_id) VALUES (" +
                                        S(guia) + ", 'ab-12/3 (x)', 999)");
    ReceiptValues v = NewPremium();
    v.Premio_Total = Currency::FromRaw(1000005); // 100.0005: premiums keep three decimals, halves to even
    const WriteResult r = Save(ReceiptKind::Premio, v);
    ASSERT_TRUE(r.Saved);
    ASSERT_NE(r.Recibo_ID, 0);
    EXPECT_EQ(Row(r.Recibo_ID, "tipo_id, recibo_no, recibo_no_converted, guia_no, premio_total, p_directo, "
                               "p_pagamentos, pp_num, pp_valor, pp_prestacao_min, pp_modo_pag, created_by"),
              "1 ab-12/3 (x) AB123X G-7 100 0 1 1 100 100 1 ana");
    // The amount posted and planned is the amount stored.
    EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(r.Recibo_ID)),
              "100");
    EXPECT_EQ(Money("SELECT SUM(debito) FROM tbContactos_ContasCorrentes WHERE related_id = " + S(r.Recibo_ID)),
              Eur(10000));
    EXPECT_EQ(Legs(r.Recibo_ID), "1 client 100.00 0.00; 1 insurer 0.00 100.00");
    EXPECT_EQ(Text("SELECT descrit FROM tbContactos_ContasCorrentes WHERE related_id = " + S(r.Recibo_ID)),
              "Recibo nº ab-12/3 (x), Apólice nº AU-1");
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 1);
    EXPECT_EQ(Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(free)), S(r.Recibo_ID));
    EXPECT_EQ(Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(taken)), "999");
    EXPECT_EQ(contractUpdates, 1);
    EXPECT_FALSE(policies::modCode::InTransaction());
    ExpectBalancedBooks();
}

TEST_F(ReceiptSave, NewPremiumByKindAndPaymentPlace)
{
    const struct
    {
        long tag, newTipo, place;
        std::string row, legs;
        long instalments;
    } cases[] = {
        {1, 1, -1, "1 0 1", "1 client 100.00 0.00; 1 insurer 0.00 100.00", 1},
        {1, 1, 1, "1 0 1", "1 client 100.00 0.00; 1 insurer 0.00 100.00", 1},
        // Paid through the insurer: no legs, no instalment, no plan.
        {1, 1, 2, "1 1 Null", "", 0},
        // An advance premium is collected by the brokerage whatever the place, and is not posted.
        {3, 2, 2, "2 0 1", "", 1},
    };
    for (const auto& c : cases) {
        ReceiptValues v = NewPremium();
        v.RowTag = c.tag;
        v.NewTipo = c.newTipo;
        v.Local_Pagamento = c.place;
        const WriteResult r = Save(ReceiptKind::Premio, v);
        ASSERT_TRUE(r.Saved) << c.tag << "/" << c.place;
        EXPECT_EQ(Row(r.Recibo_ID, "tipo_id, p_directo, pp_num"), c.row) << c.tag << "/" << c.place;
        EXPECT_EQ(Legs(r.Recibo_ID), c.legs) << c.tag << "/" << c.place;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(r.Recibo_ID)),
                  c.instalments);
    }
    EXPECT_EQ(contractUpdates, 4);
}

TEST_F(ReceiptSave, CallersTransactionIsJoinedAndLeftToTheCaller)
{
    db::Transaction outer(policies::Data.SqlServer(), db::Transaction::Begin, "test");
    ASSERT_TRUE(Save(ReceiptKind::Premio, NewPremium()).Saved);
    EXPECT_TRUE(policies::modCode::InTransaction());
    outer.Rollback();
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 0);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), 0);
}

// Every write of each kind of save, refused in turn, leaves the books as they were.
TEST_F(ReceiptSave, AFailureAtAnyWriteLeavesNoPartOfTheReceipt)
{
    const long stored = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num, pp_valor",
                                      "1, 'R-9', 100, 0, 1, 100");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      S(stored) + ", 100, 0)");
    const long refund = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_valor", "3, 'E-9', 50, 0, 0");
    const long reimb = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num", "9, 'S-9', 60, 0, 1");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      S(reimb) + ", 60, 0)");
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer) + ")");
    for (const char* no : {"ab-12/3 (x)", "R-9", "E-1", "E-9", "S-1", "S-9"})
        component.Execute("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(guia) + ", '" + no + "')");

    ReceiptValues changedPremium = Stored(NewPremium(), stored, 1);
    changedPremium.Recibo_No = "R-9";
    changedPremium.Premio_Total = Eur(8000);
    ReceiptValues changedRefund = Stored(NewRefund(), refund, 5);
    changedRefund.Recibo_No = "E-9";
    changedRefund.Premio_Total = Eur(4000);
    ReceiptValues changedReimb = Stored(NewClaim(10), reimb, 10);
    changedReimb.Recibo_No = "S-9";
    changedReimb.Premio_Total = Eur(5000);
    const struct
    {
        const char* name;
        ReceiptKind kind;
        ReceiptValues v;
    } saves[] = {
        {"new premium", ReceiptKind::Premio, NewPremium()},
        {"stored premium", ReceiptKind::Premio, changedPremium},
        {"new refund", ReceiptKind::Estorno, NewRefund()},
        {"stored refund", ReceiptKind::Estorno, changedRefund},
        {"new indemnity", ReceiptKind::Sinistro, NewClaim(9)},
        {"new reimbursement", ReceiptKind::Sinistro, NewClaim(10)},
        {"stored reimbursement", ReceiptKind::Sinistro, changedReimb},
    };
    for (const auto& s : saves) {
        // A run without a failure counts the writes.
        const std::string before = Books();
        {
            db::Transaction probe(policies::Data.SqlServer(), db::Transaction::Begin, "count");
            faults.Arm(1000000);
            ASSERT_TRUE(Save(s.kind, s.v).Saved) << s.name;
            probe.Rollback();
        }
        const int writes = faults.Writes();
        ASSERT_GT(writes, 2) << s.name;
        EXPECT_EQ(Books(), before) << s.name;
        for (int at = 1; at <= writes; ++at) {
            faults.Arm(at);
            EXPECT_FALSE(Save(s.kind, s.v).Saved) << s.name << ", write " << at;
            faults.Arm(0);
            EXPECT_EQ(Books(), before) << s.name << ", write " << at;
            EXPECT_FALSE(policies::modCode::InTransaction()) << s.name << ", write " << at;
            EXPECT_FALSE(policies::modCode::PendingPosting.InProgress) << s.name << ", write " << at;
        }
    }
    ExpectBalancedBooks();
}

// A link lost in the middle of a save fails it: the connection is not opened again behind its back
// and nothing of the receipt stays.
TEST_F(ReceiptSave, ALostConnectionFailsTheSaveWithoutReconnecting)
{
    const std::string before = Books();
    faults.DropAfter(1);
    const WriteResult r = Save(ReceiptKind::Premio, NewPremium());
    faults.Arm(0);
    EXPECT_FALSE(r.Saved);
    EXPECT_TRUE(capture.ReconnectCalls().empty());
    EXPECT_EQ(Books(), before);
}

TEST_F(ReceiptSave, StoredPremiumChangedTotalRepostsFourLegsAndAdjustsItsSingleInstalment)
{
    const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num, pp_valor",
                                  "1, 'R-1', 100, 0, 1, 100");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" + S(id) +
                      ", 100, 0)");
    ReceiptValues v = Stored(NewPremium(), id, 1);
    v.Recibo_No = "R-1b";
    v.Premio_Total = Eur(8000);
    const WriteResult r = Save(ReceiptKind::Premio, v);
    ASSERT_TRUE(r.Saved);
    EXPECT_TRUE(r.Reposted);
    EXPECT_EQ(Legs(id), "2 client 0.00 100.00; 2 insurer 100.00 0.00; 2 client 80.00 0.00; 2 insurer 0.00 80.00");
    EXPECT_EQ(Text("SELECT descrit FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id) +
                   " AND debito = 100"),
              "Recibo nº R-1, Apólice nº AU-1");
    EXPECT_EQ(Text("SELECT descrit FROM tbContactos_ContasCorrentes WHERE related_id = " + S(id) + " AND debito = 80"),
              "Recibo nº R-1b, Apólice nº AU-1");
    EXPECT_EQ(Row(id, "premio_total, pp_valor, pp_prestacao_min, recibo_no, recibo_no_converted, guia_no"),
              "80 80 80 R-1b R1B G-7");
    EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)), "80");
    EXPECT_FALSE(r.CreditPending);
    EXPECT_EQ(contractUpdates, 1);
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos"), 1);
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos_Details"), 4);
    ExpectBalancedBooks();
}

TEST_F(ReceiptSave, StoredPremiumOverpaidOrWithAPlanOfSeveral)
{
    const struct
    {
        const char* name;
        long ppNum;
        int instalments;
        bool credit, planWindow;
        const char* message;
        const char* firstValor;
    } cases[] = {
        {"one instalment paid 100", 1, 1, true, false, "pagamentos superiores à redução", "100"},
        {"two instalments under a one-instalment plan", 1, 2, false, true, "pagamentos superiores à redução", "100"},
        {"a plan of three", 3, 1, false, false, "O plano de pagamentos não pode ser alterado", "100"},
    };
    for (const auto& c : cases) {
        const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num",
                                      "1, 'R-2', 100, 0, " + S(c.ppNum));
        long first = 0;
        for (int i = 0; i < c.instalments; ++i) {
            const long p = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, "
                                            "pago) VALUES (" +
                                            S(id) + ", 100, 100)");
            if (!first) first = p;
        }
        ReceiptValues v = Stored(NewPremium(), id, 1);
        v.Recibo_No = "R-2";
        v.Premio_Total = Eur(8000);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        const WriteResult r = Save(ReceiptKind::Premio, v);
        ASSERT_TRUE(r.Saved) << c.name;
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(r.CreditPending, c.credit) << c.name;
        EXPECT_EQ(r.PlanWindowPending, c.planWindow) << c.name;
        EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(first)),
                  c.firstValor)
            << c.name;
        if (c.credit) {
            const CreditOffer offer = CreditAfterOverpayment(id);
            EXPECT_EQ(offer.P_Pagamento_ID, first);
            EXPECT_EQ(offer.Valor, Eur(2000));
        }
    }
}

TEST_F(ReceiptSave, CreditOfferReadsTheLowestInstalmentOfTheReceipt)
{
    // The instalments' sum no longer exceeds the total, but the instalment was paid beyond it.
    const long id = StoredReceipt("tipo_id, premio_total", "1, 80");
    const long p = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) "
                                    "VALUES (" +
                                    S(id) + ", 80, 95)");
    // A row whose id is the receipt's own number must not be the one read.
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Recibos_Pagamentos ON");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (p_pagamento_id, recibo_id, valor, pago) "
                      "VALUES (" +
                      S(id + 1000) + ", 0, 0, 500)");
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Recibos_Pagamentos OFF");
    const CreditOffer offer = CreditAfterOverpayment(id);
    EXPECT_EQ(offer.P_Pagamento_ID, p);
    EXPECT_EQ(offer.Valor, Eur(1500));
}

TEST_F(ReceiptSave, StoredPremiumWithoutRepostingAndReturnData)
{
    const struct
    {
        const char* name;
        std::string tipoDirecto;
        bool reposted;
    } cases[] = {
        {"unchanged total", "1, 0", false},
        {"paid directly", "1, 1", false},
        {"advance premium", "2, 0", false},
        {"provisional", "4, Null", false},
        {"Null p_directo counts as 0", "1, Null", true},
    };
    for (const auto& c : cases) {
        const long id = StoredReceipt("tipo_id, p_directo, recibo_no, premio_total, pp_num", c.tipoDirecto +
                                                                                              ", 'R-3', 100, 1");
        ReceiptValues v = Stored(NewPremium(), id, 1);
        v.Recibo_No = "R-3";
        if (std::string(c.name) != "unchanged total") v.Premio_Total = Eur(9000);
        v.DevolucaoShown = true; // a blank return date is stored as 01-01-1900
        v.Motivo_Devolucao = "Falta de pagamento";
        const WriteResult r = Save(ReceiptKind::Premio, v);
        ASSERT_TRUE(r.Saved) << c.name;
        EXPECT_EQ(r.Reposted, c.reposted) << c.name;
        EXPECT_EQ(Legs(id).empty(), !c.reposted) << c.name;
        EXPECT_EQ(Text("SELECT CONVERT(varchar(10), data_devolucao, 105) FROM tbClientes_Rarireze_Recibos WHERE "
                       "recibo_id = " +
                       S(id)) +
                      " " + Row(id, "motivo_devolucao"),
                  "01-01-1900 Falta de pagamento")
            << c.name;
    }
}

TEST_F(ReceiptSave, RefundsPostCode11WhenNewAnd20WhenChanged)
{
    const WriteResult r = Save(ReceiptKind::Estorno, NewRefund());
    ASSERT_TRUE(r.Saved);
    EXPECT_EQ(Row(r.Recibo_ID, "tipo_id, motivo, tipo_pag_devolucao, pp_valor, pp_modo_pag, pp_data_inicio, "
                               "p_directo_num, p_pagamentos"),
              "3 Redução do capital 0 0 0 Null Null Null");
    EXPECT_EQ(Legs(r.Recibo_ID), "11 client 0.00 100.00; 11 insurer 100.00 0.00");
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos"), 0);
    EXPECT_EQ(contractUpdates, 1);

    ReceiptValues changed = Stored(NewRefund(), r.Recibo_ID, 5);
    changed.Premio_Total = Eur(6000);
    ASSERT_TRUE(Save(ReceiptKind::Estorno, changed).Saved);
    EXPECT_EQ(Legs(r.Recibo_ID), "11 client 0.00 100.00; 11 insurer 100.00 0.00; 20 client 100.00 0.00; 20 insurer "
                                 "0.00 100.00; 20 client 0.00 60.00; 20 insurer 60.00 0.00");
    EXPECT_EQ(contractUpdates, 2);

    // A refund with a payment recorded cannot change its total: nothing of the change is kept.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 60 WHERE recibo_id = " + S(r.Recibo_ID));
    changed.Premio_Total = Eur(5000);
    prompts.AnswerMsgBox(ui::vbOK, "já tem um pagamento associado");
    EXPECT_FALSE(Save(ReceiptKind::Estorno, changed).Saved);
    EXPECT_EQ(prompts.Shown().back().title, "Recibos");
    EXPECT_EQ(Row(r.Recibo_ID, "premio_total"), "60");
    // The same refund with its total unchanged saves.
    changed.Premio_Total = Eur(6000);
    changed.Motivo = "Outro";
    EXPECT_TRUE(Save(ReceiptKind::Estorno, changed).Saved);
    EXPECT_EQ(Row(r.Recibo_ID, "motivo"), "Outro");
    ExpectBalancedBooks();
}

TEST_F(ReceiptSave, ReturnedOrDirectRefundsAreNotReposted)
{
    for (const std::string tipoDirecto : {"7, 0", "3, 1"}) {
        const long id = StoredReceipt("tipo_id, p_directo, premio_total, pp_valor", tipoDirecto + ", 100, 5");
        ReceiptValues v = Stored(NewRefund(), id, 5);
        v.Premio_Total = Eur(7000);
        ASSERT_TRUE(Save(ReceiptKind::Estorno, v).Saved) << tipoDirecto;
        EXPECT_EQ(Legs(id), "") << tipoDirecto;
        EXPECT_EQ(Row(id, "premio_total"), "70") << tipoDirecto;
    }
    EXPECT_EQ(contractUpdates, 0);
}

TEST_F(ReceiptSave, ClaimReceiptsByKind)
{
    const struct
    {
        long tag, place;
        std::string row, legs;
        std::string instalment;
        std::string plan; // pp_valor, pp_num
    } cases[] = {
        {9, -1, "5 0", "24 client 0.00 100.00; 24 insurer 100.00 0.00", "(none)", "0 Null"},
        {10, 1, "9 0", "37 client 100.00 0.00; 37 insurer 0.00 100.00", "1 100 0", "100 1"},
        {9, 2, "5 1", "", "(none)", "0 Null"},
        {10, 2, "9 1", "", "(none)", "0 Null"},
    };
    const long processo = component.Insert("INSERT INTO tbClientes_Sinistros (apolice_id) VALUES (" + S(term) + ")");
    for (const auto& c : cases) {
        ReceiptValues v = NewClaim(c.tag);
        v.Local_Pagamento = c.place;
        v.Sinistro_ID = processo;
        const WriteResult r = Save(ReceiptKind::Sinistro, v);
        ASSERT_TRUE(r.Saved) << c.tag << "/" << c.place;
        EXPECT_EQ(Row(r.Recibo_ID, "tipo_id, p_directo"), c.row) << c.tag << "/" << c.place;
        EXPECT_EQ(Row(r.Recibo_ID, "sinistro_id, premio_simples, comissao, pp_valor, pp_num, p_pagamentos"),
                  S(processo) + " Null Null " + c.plan + " Null");
        EXPECT_EQ(Legs(r.Recibo_ID), c.legs) << c.tag << "/" << c.place;
        const std::string where = " FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(r.Recibo_ID);
        EXPECT_EQ(Count(where) ? Text("SELECT modo_pag_id" + where) + " " + Text("SELECT valor" + where) + " " +
                                     Text("SELECT pago" + where)
                               : "(none)",
                  c.instalment);
        if (Count(where)) {
            EXPECT_EQ(Text("SELECT CONVERT(varchar(10), data, 105)" + where), "10-01-2025");
        }
    }
    EXPECT_EQ(contractUpdates, 0);
    ExpectBalancedBooks();
}

TEST_F(ReceiptSave, StoredClaimReceiptsRepostAndAdjust)
{
    const struct
    {
        const char* name;
        std::string columns, values;
        long tag;
        const char* message; // the information box expected, "" for none
        bool saved;
        std::string legs, planRow, instalment;
    } cases[] = {
        {"indemnity 100 to 80", "tipo_id, premio_total, p_directo, pp_valor", "5, 100, 0, 0", 9, "", true,
         "25 client 100.00 0.00; 25 insurer 0.00 100.00; 25 client 0.00 80.00; 25 insurer 80.00 0.00", "0", ""},
        {"indemnity with a payment", "tipo_id, premio_total, p_directo, pp_valor", "5, 100, 0, 100", 9,
         "já tem um pagamento associado", false, "", "100", ""},
        {"reimbursement paid 90", "tipo_id, premio_total, p_directo, pp_num, pp_valor", "9, 100, 0, 1, 100", 10,
         "já realizou um pagamento superior", true,
         "38 client 0.00 100.00; 38 insurer 100.00 0.00; 38 client 80.00 0.00; 38 insurer 0.00 80.00", "80", "100"},
        {"reimbursement of a plan of two", "tipo_id, premio_total, p_directo, pp_num, pp_valor", "9, 100, 0, 2, 100",
         10, "verifique o plano de cobranças", true,
         "38 client 0.00 100.00; 38 insurer 100.00 0.00; 38 client 80.00 0.00; 38 insurer 0.00 80.00", "100", "100"},
        {"returned indemnity", "tipo_id, premio_total, p_directo, pp_valor", "8, 100, 0, 0", 8, "", true, "", "0", ""},
        {"returned reimbursement", "tipo_id, premio_total, p_directo, pp_num, pp_valor", "10, 100, 0, 1, 100", 10, "",
         true, "", "100", "100"},
    };
    for (const auto& c : cases) {
        const long id = StoredReceipt(c.columns, c.values);
        if (!c.instalment.empty())
            component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                              S(id) + ", 100, 90)");
        ReceiptValues v = Stored(NewClaim(c.tag), id, c.tag);
        v.Premio_Total = Eur(8000);
        if (*c.message) prompts.AnswerMsgBox(ui::vbOK, c.message);
        const std::size_t shown = prompts.Shown().size();
        EXPECT_EQ(Save(ReceiptKind::Sinistro, v).Saved, c.saved) << c.name;
        EXPECT_EQ(prompts.Shown().size() - shown, *c.message ? 1u : 0u) << c.name;
        EXPECT_EQ(Legs(id), c.legs) << c.name;
        EXPECT_EQ(Row(id, "premio_total"), c.saved ? "80" : "100") << c.name;
        EXPECT_EQ(Row(id, "pp_valor"), c.planRow) << c.name;
        if (!c.instalment.empty()) {
            EXPECT_EQ(Text("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(id)),
                      c.instalment)
                << c.name;
        }
    }
    ExpectBalancedBooks();
}

// Every receipt of a plan kind is created with the plan of its one instalment, so a later change of
// its amount is what the client is asked for; refunds and indemnities keep pp_valor 0 until paid.
TEST_F(ReceiptSave, EveryPlanKindsInstalmentFollowsAChangeOfItsAmount)
{
    Grant("#0083");
    const auto provisional = [this](Currency annual) {
        AnnualAmounts a;
        a.Premio_Simples = a.Premio_Comercial = a.Premio_Total = annual;
        WriteProvisionalSeries({term, client, "ana", 0}, ProvisionalSeries(0, D(2025, 1, 1), D(2025, 12, 31), a));
        return core::CLng(component.Scalar("SELECT MAX(recibo_id) FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4"));
    };
    const auto convert = [this](long id) {
        CommandContext c;
        c.Apolice_ID = term;
        c.Contacto_ID = client;
        c.Apolice_No = "AU-1";
        c.HasRows = true;
        c.RowKey = "#" + S(id);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja converter");
        prompts.AnswerInputBox("P-1", "Digite o nº do Recibo:");
        EXPECT_TRUE(Converter(c).Done);
    };
    const struct
    {
        const char* name;
        ReceiptKind kind;
        long tag;
        Currency first, then;
        bool convertFirst;
        std::string plan; // pp_num pp_valor pp_prestacao_min once created
    } cases[] = {
        {"premium", ReceiptKind::Premio, 1, Eur(4500), Eur(4000), false, "1 45 45"},
        {"advance", ReceiptKind::Premio, 3, Eur(4500), Eur(4000), false, "1 45 45"},
        {"reimbursement", ReceiptKind::Sinistro, 10, Eur(4500), Eur(4000), false, "1 45 45"},
        {"provisional", ReceiptKind::Premio, 6, Eur(6850), Eur(7500), false, "1 68,5 68,5"},
        {"converted provisional", ReceiptKind::Premio, 1, Eur(6850), Eur(7500), true, "1 68,5 68,5"},
    };
    for (const auto& c : cases) {
        long id = 0;
        if (c.tag == 6 || c.convertFirst) {
            id = provisional(c.first);
        } else {
            ReceiptValues v = c.kind == ReceiptKind::Premio ? NewPremium() : NewClaim(c.tag);
            v.RowTag = c.tag;
            v.NewTipo = c.tag == 3 ? 2 : c.kind == ReceiptKind::Premio ? 1 : 0;
            v.Premio_Total = c.first;
            v.Premio_Comercial = v.Premio_Simples = c.kind == ReceiptKind::Premio ? Eur(4000) : Currency();
            const WriteResult r = Save(c.kind, v);
            ASSERT_TRUE(r.Saved) << c.name;
            id = r.Recibo_ID;
        }
        EXPECT_EQ(Row(id, "pp_num, pp_valor, pp_prestacao_min"), c.plan) << c.name;
        if (c.convertFirst) convert(id);
        ReceiptValues v = Stored(c.kind == ReceiptKind::Premio ? NewPremium() : NewClaim(c.tag), id, c.tag);
        v.Premio_Total = c.then;
        v.Premio_Comercial = v.Premio_Simples = c.kind == ReceiptKind::Premio ? Eur(3000) : Currency();
        const std::size_t shown = prompts.Shown().size();
        ASSERT_TRUE(Save(c.kind, v).Saved) << c.name;
        EXPECT_EQ(prompts.Shown().size(), shown) << c.name << ": " << prompts.Shown().back().text;
        const std::string asked = core::Format(core::Variant(c.then), "0.00");
        EXPECT_EQ(core::Format(component.Scalar("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                                "recibo_id = " +
                                                S(id)),
                               "0.00"),
                  asked)
            << c.name;
        EXPECT_EQ(core::Format(component.Scalar("SELECT pp_valor FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                                S(id)),
                               "0.00"),
                  asked)
            << c.name;
    }
    // Refunds and indemnities owe the client nothing until they are paid.
    for (const long tag : {5L, 9L}) {
        const ReceiptKind kind = tag == 5 ? ReceiptKind::Estorno : ReceiptKind::Sinistro;
        const WriteResult r = Save(kind, tag == 5 ? NewRefund() : NewClaim(tag));
        ASSERT_TRUE(r.Saved);
        EXPECT_EQ(core::CCur(component.Scalar("SELECT COALESCE(pp_valor, 0) FROM tbClientes_Rarireze_Recibos WHERE "
                                              "recibo_id = " +
                                              S(r.Recibo_ID))),
                  Currency())
            << tag;
    }
    ExpectBalancedBooks();
}

// A receipt whose term's insurer changed after it was posted: a change of its total first moves its
// legs to the term's insurer, then posts the change there as one entry.
TEST_F(ReceiptSave, AChangedTotalFollowsTheTermsInsurer)
{
    const long other = Contact("tbSeguradoras", "seguradora_id", 8, "'Boreal Seguros'");
    const WriteResult r = Save(ReceiptKind::Premio, NewPremium());
    ASSERT_TRUE(r.Saved);
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = " + S(other) + " WHERE apolice_id = " + S(term));
    ReceiptValues v = Stored(NewPremium(), r.Recibo_ID, 1);
    v.Seguradora_ID = other;
    v.Premio_Total = Eur(12000);
    ASSERT_TRUE(Save(ReceiptKind::Premio, v).Saved);
    const std::string o = S(other);
    EXPECT_EQ(Legs(r.Recibo_ID), "1 client 100.00 0.00; 1 insurer 0.00 100.00; 3 client 0.00 100.00; 3 insurer "
                                 "100.00 0.00; 1 client 100.00 0.00; 1 " +
                                     o + " 0.00 100.00; 2 client 0.00 100.00; 2 " + o + " 100.00 0.00; 2 client "
                                     "120.00 0.00; 2 " + o + " 0.00 120.00");
    EXPECT_EQ(Money("SELECT SUM(debito) - SUM(credito) FROM tbContactos_ContasCorrentes WHERE contacto_id = " +
                    S(insurer)),
              Currency());
    EXPECT_EQ(Count("FROM tbPOC_Lancamentos WHERE tipo_id = 2"), 1);
    ExpectBalancedBooks();
}

TEST_F(ReceiptSave, AStoredClaimKeepsItsClaimFileUnlessTheListOffersOne)
{
    const long processo = component.Insert("INSERT INTO tbClientes_Sinistros (apolice_id) VALUES (" + S(term) + ")");
    const long id = StoredReceipt("tipo_id, premio_total, p_directo, sinistro_id", "5, 100, 1, " + S(processo));
    ReceiptValues v = Stored(NewClaim(9), id, 9);
    v.SinistroListed = false;
    ASSERT_TRUE(Save(ReceiptKind::Sinistro, v).Saved);
    EXPECT_EQ(Row(id, "sinistro_id"), S(processo));
    v.SinistroListed = true;
    ASSERT_TRUE(Save(ReceiptKind::Sinistro, v).Saved);
    EXPECT_EQ(Row(id, "sinistro_id"), "Null");
}

TEST_F(ReceiptSave, AStoredRowThatIsGoneWritesNothing)
{
    const long guia = component.Insert("INSERT INTO tbGuias (seguradora_id) VALUES (" + S(insurer) + ")");
    const long line = component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no) VALUES (" + S(guia) +
                                       ", 'ab-12/3 (x)')");
    ReceiptValues v = Stored(NewPremium(), 4242, 1);
    const WriteResult r = Save(ReceiptKind::Premio, v);
    EXPECT_TRUE(r.Saved);
    EXPECT_EQ(r.Recibo_ID, 0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 0);
    EXPECT_EQ(Text("SELECT recibo_id FROM tbGuias_Details WHERE guia_detail_id = " + S(line)), "Null");
}

TEST(ReceiptNumbers, PremiumThousandths)
{
    const struct
    {
        long long raw, rounded;
    } cases[] = {{1000005, 1000000}, {1000015, 1000020}, {1000016, 1000020}, {1000014, 1000010},
                 {-1000015, -1000020}, {214748364700000LL, 214748364700000LL}};
    for (const auto& c : cases)
        EXPECT_EQ(PremiumThousandths(Currency::FromRaw(c.raw)).Raw(), c.rounded) << c.raw;
}

} // namespace

TEST_F(ReceiptSave, AStoredReceiptChangedByAnotherUserSinceItWasLoadedIsNotWrittenOver)
{
    const struct
    {
        ReceiptKind kind;
        long tipo, tag;
    } cases[] = {
        {ReceiptKind::Premio, 1, 1},
        {ReceiptKind::Estorno, 3, 5},
        {ReceiptKind::Sinistro, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Procedure(c.kind));
        contractUpdates = 0;
        const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo", S(c.tipo) + ", 'R-9', 100, 0");
        policies::LoadedRows loaded = policies::ReceiptColumns();
        loaded.Load(policies::Data.SqlServer(), "apolice_id", term);
        // The other desktop saves 180 first, on a connection of its own.
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = 180, modified_by = 'carla.mendes',"
                          " modified_date = '2025-03-01 10:20:00' WHERE recibo_id = " + S(id));
        const std::string before = Books();
        ReceiptValues v = Stored(c.kind == ReceiptKind::Premio    ? NewPremium()
                                 : c.kind == ReceiptKind::Estorno ? NewRefund()
                                                                  : NewClaim(c.tag),
                                 id, c.tag);
        v.Recibo_No = "R-9";
        v.Premio_Total = Eur(17000);
        v.Loaded = &loaded;
        const WriteResult r = Save(c.kind, v);
        EXPECT_FALSE(r.Saved);
        EXPECT_EQ(r.ChangedByAnother, "Este registo foi alterado por carla.mendes em 01-03-2025 10:20 depois de o ter "
                                      "aberto. As suas alterações não foram gravadas.");
        EXPECT_EQ(Books(), before) << "nothing written: the first save's 180 stays";
        EXPECT_EQ(contractUpdates, 0);
        EXPECT_TRUE(capture.Reports().empty());

        // Loaded again, the same save goes through, and says who wrote it last.
        loaded.Load(policies::Data.SqlServer(), "apolice_id", term);
        if (c.kind == ReceiptKind::Premio) prompts.AnswerMsgBox(ui::vbOK, "O plano de pagamentos não pode ser alterado");
        const WriteResult again = Save(c.kind, v);
        EXPECT_TRUE(again.Saved);
        EXPECT_EQ(Text("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)), "170");
        EXPECT_EQ(Text("SELECT modified_by FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)),
                  v.Username);
        ExpectBalancedBooks();
    }
}

TEST_F(ReceiptSave, AReceiptAnotherUserStoredUnderTheNumberOrMovedSinceTheListWasLoadedIsNotWritten)
{
    const std::string changed =
        "Este registo foi alterado por outro utilizador depois de ter aberto esta janela. Nada foi gravado.";
    policies::LoadedRows loaded = policies::ReceiptColumns();
    loaded.Load(policies::Data.SqlServer(), "apolice_id", term);
    // Another user stores the receipt being typed, under the same number written otherwise.
    const long theirs = StoredReceipt("tipo_id, recibo_no, recibo_no_converted, premio_total, p_directo",
                                      "1, 'AB 12/3 X', 'AB123X', 100, 0");
    ReceiptValues typed = NewPremium();
    typed.Loaded = &loaded;
    std::string before = Books();
    WriteResult r = Save(ReceiptKind::Premio, typed);
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(r.ChangedByAnother, changed);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_no_converted = 'AB123X'"), 1);
    EXPECT_EQ(Books(), before);
    // Listed, it is the user's choice to type another of that number.
    loaded.Load(policies::Data.SqlServer(), "apolice_id", term);
    EXPECT_TRUE(Save(ReceiptKind::Premio, typed).Saved);

    // Another user moves the stored receipt to another term: it is not written from this one.
    const long other = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                        "data_inicio, data_termo, apolice_main_id) VALUES (" +
                                        S(client) + ", " + S(insurer) + ", 'AU-1', '2026-01-01', '2026-12-31', " +
                                        S(termMain) + ")");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET apolice_id = " + S(other) + " WHERE recibo_id = " +
                      S(theirs));
    ReceiptValues v = Stored(NewPremium(), theirs, 1);
    v.Recibo_No = "AB 12/3 X";
    v.Premio_Total = Eur(17000);
    v.Loaded = &loaded;
    before = Books();
    contractUpdates = 0;
    r = Save(ReceiptKind::Premio, v);
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(r.ChangedByAnother, changed);
    EXPECT_EQ(Books(), before);
    EXPECT_EQ(contractUpdates, 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptSave, TwoPeopleSavingOneReceiptAtOnceTheLaterIsToldAndNoEditIsLost)
{
    // The other person saves in the gap the check that the receipt is as loaded leaves open, as a
    // server lets a second connection in: the check must hold the row until the save commits.
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo", "5, 'R-9', 100, 0");
        policies::LoadedRows mine = policies::ReceiptColumns(), theirs = policies::ReceiptColumns();
        mine.Load(policies::Data.SqlServer(), "apolice_id", term);
        theirs.Load(policies::Data.SqlServer(), "apolice_id", term);
        const auto values = [&](long cents, policies::LoadedRows& loaded) {
            ReceiptValues v = Stored(NewClaim(5), id, 5);
            v.Recibo_No = "R-9";
            v.Premio_Total = Eur(cents);
            v.Loaded = &loaded;
            return v;
        };
        db::Connection otherConnection;
        WriteResult other;
        dbschema::InterleavedWriter interleaving("modified_date FROM tbClientes_Rarireze_Recibos", [&] {
            modSQLConnection::ConnectionScope scope(policies::Data, otherConnection);
            other = Save(ReceiptKind::Sinistro, values(18000, theirs));
        });
        otherConnection.Open(component.database.ConnectionString());
        policies::Data.SqlServer().Close();
        interleaving.WatchNextConnection();
        policies::Data.SqlServer().Open(component.database.ConnectionString());

        const WriteResult r = Save(ReceiptKind::Sinistro, values(17000, mine));
        interleaving.Finish();
        EXPECT_TRUE(r.Saved) << r.ChangedByAnother;
        EXPECT_FALSE(other.Saved);
        EXPECT_EQ(other.ChangedByAnother.rfind("Este registo foi alterado por ", 0), 0u) << other.ChangedByAnother;
        EXPECT_EQ(Text("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)), "170");
        policies::Data.SqlServer().Close();
        policies::Data.SqlServer().Open(component.database.ConnectionString());
    }
    EXPECT_TRUE(capture.Reports().empty());
    ExpectBalancedBooks();
}
