// What is pending in the policy window, driven through the window: the closing questions of a new
// term and what they leave in the database, a premium receipt given up on leaving its page, a return
// date asked about on closing, and a close without the database.
#include "ReceiptFixture.h"
#include "common/modControls.h"
#include "platform/core/Strings.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/policy_window/frmApolice.h"

#include <vector>

using namespace receiptstest;
using namespace policies;
using core::Variant;

namespace {

const std::string Tail = "\n\r\n\rDeseja gravar as alterações efectuadas?";
const std::string PolicyQ = "Foram feitas alterações a esta apólice." + Tail;
const std::string PremiumQ = "Foram feitas alterações ao recibo de prémio de seguro." + Tail;
const std::string RefundQ = "Foram feitas alterações ao recibo de estorno." + Tail;
const std::string ClaimQ = "Foram feitas alterações ao recibo de sinistro." + Tail;

class PendingEdits : public ReceiptFixture
{
protected:
    ui::testkit::PromptScript script;
    std::shared_ptr<frmApolice> window;
    long forma = 0, local = 0, ramo = 0, temporario = 0, newTerm = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, "
                                 "mes_interval) VALUES ('Anual', 1, 12)");
        local = component.Insert("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Ano e seguintes')");
        temporario = component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Temporário')");
        const long auto_ = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        ramo = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (" +
                                S(insurer) + ", " + S(auto_) + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET forma_pagamento_id = " + S(forma) +
                          ", local_pagamento_id = " + S(local) + ", duracao_id = " + S(temporario) +
                          ", ramo_id = " + S(ramo) + " WHERE apolice_id = " + S(term));
        component.GrantCreate();
    }
    void TearDown() override
    {
        if (window && window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
    }

    void Shown()
    {
        window->Show();
        ui::testkit::ProcessEvents(20);
    }
    void OpenStored()
    {
        window = std::make_shared<frmApolice>();
        window->Working = false;
        window->Apolice_ID = term;
        window->Username = "ana";
        ASSERT_TRUE(window->Fill());
        Shown();
    }
    static void Choose(ui::ComboBox& combo, long id)
    {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.ItemData(i) == id) return combo.SetListIndex(i);
        FAIL() << combo.Name() << " has no " << id;
    }
    // A new term of the client, its insurer given by the opener.
    void OpenNew()
    {
        window = std::make_shared<frmApolice>();
        frmApolice& w = *window;
        w.Working = false;
        w.IsNew = true;
        w.Apolice_ID = 0;
        w.Contacto_ID = client;
        w.NovaApolice_Seguradora_ID = insurer;
        w.Username = "ana";
        ASSERT_TRUE(w.Fill());
        newTerm = w.Apolice_ID;
        ASSERT_NE(newTerm, 0);
        Shown();
    }
    // The header's boxes filled as a user would, which marks the policy changed; without a policy
    // change they stand for what the opener gave.
    void CompleteHeader(bool policyChanged)
    {
        frmApolice& w = *window;
        w.PreencherCombo("FXForma_Pagamento_id", "");
        Choose(w.FXForma_Pagamento_id, forma);
        w.PreencherCombo("FXLocal_Pagamento_id", "");
        Choose(w.FXLocal_Pagamento_id, local);
        w.PreencherCombo("FXDuracao_id", "");
        Choose(w.FXDuracao_id, temporario);
        w.PreencherCombo("FXRamo_id", "");
        Choose(w.FXRamo_id, ramo);
        w.FXData_Inicio.SetText("01-01-2025");
        w.FXData_Termo.SetText("31-12-2025");
        w.FXapolice_no.SetText("NOVA-1");
        w.SetChanged(policyChanged);
    }
    void Page(const char* key)
    {
        window->TabStrip2.Tabs()(key).SetSelected(true);
        ui::testkit::ProcessEvents(10);
    }
    void TypePremium(const std::string& number)
    {
        frmApolice& w = *window;
        Page("tabPremios");
        w.mnCriarPremio_Click();
        w.RcRecibo_No.SetText(number);
        w.RcData_Inicio.SetText("01-02-2025");
        w.RcData_Fim.SetText("31-07-2025");
        w.RcData_Vencimento.SetText("01-02-2025");
        w.RcData_Resolucao.SetText("01-03-2025");
        modControls::SetControlValue(w.RcPremio_Simples, Variant(80L), modControls::cftGeneral);
        modControls::SetControlValue(w.RcPremio_Comercial, Variant(90L), modControls::cftGeneral);
        modControls::SetControlValue(w.RcPremio_Total, Variant(100L), modControls::cftGeneral);
    }
    void TypeRefund()
    {
        frmApolice& w = *window;
        Page("tabEstornos");
        w.mnEstorno_Click();
        w.EsRecibo_No.SetText("E-1");
        w.EsData_Inicio.SetText("01-02-2025");
        w.EsData_Fim.SetText("31-03-2025");
        modControls::SetControlValue(w.EsPremio_Comercial, Variant(10L), modControls::cftGeneral);
        modControls::SetControlValue(w.EsPremio_Total, Variant(12L), modControls::cftGeneral);
    }
    void TypeClaim()
    {
        frmApolice& w = *window;
        Page("tabSinistros");
        w.NovoRecibo_No = "S-1";
        w.NovoRecibo_Premio_Total = 80;
        w.mnReembolso_Click();
    }
    // The new term, what hangs on it, and whether any receipt refers to a term that does not exist.
    std::string NewTermRows()
    {
        const std::string receipts = "(SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " +
                                     S(newTerm) + ")";
        return "term=" + S(Count("FROM tbClientes_Rarireze WHERE apolice_id = " + S(newTerm))) +
               " receipts=" + S(Count("FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + S(newTerm))) +
               " instalments=" + S(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id IN " + receipts)) +
               " movements=" + S(Count("FROM tbContactos_ContasCorrentes WHERE related_id IN " + receipts)) +
               " postings=" + S(Count("FROM tbPOC_Lancamentos_Details WHERE related_id IN " + receipts)) +
               " rights=" + S(Count("FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + S(newTerm))) +
               " orphans=" +
               S(Count("FROM tbClientes_Rarireze_Recibos WHERE apolice_id NOT IN (SELECT apolice_id FROM "
                       "tbClientes_Rarireze)"));
    }
    bool Close()
    {
        ui::testkit::CloseWindow(*window);
        ui::testkit::ProcessEvents(10);
        return !window->IsLoaded();
    }
};

// The closing of a new term: which sections were changed, the answers in the order asked, and the
// rows of the term afterwards. No receipt is ever left on a term that does not exist; a Cancel
// anywhere leaves the window open with everything as it was.
TEST_F(PendingEdits, ClosingANewTermLeavesNoReceiptOnATermThatIsGone)
{
    const std::string Gone = "term=0 receipts=0 instalments=0 movements=0 postings=0 rights=0 orphans=0";
    const std::string Untouched = "term=1 receipts=0 instalments=0 movements=0 postings=0 rights=1 orphans=0";
    const std::string GivenUp = frmApolice::NewTermGivenUpMessage;
    struct Answer
    {
        std::string question;
        int answer;
    };
    enum Pane { Premium, Refund, Claim };
    const struct Case
    {
        const char* name;
        bool policy;
        Pane pane;
        std::vector<Answer> answers;
        bool closed;
        std::string rows;
    } cases[] = {
        {"refund, policy No, OK", true, Refund, {{PolicyQ, ui::vbNo}, {GivenUp, ui::vbOK}}, true, Gone},
        {"refund, policy No, Cancel", true, Refund, {{PolicyQ, ui::vbNo}, {GivenUp, ui::vbCancel}}, false, Untouched},
        {"premium, policy No, OK", true, Premium, {{PolicyQ, ui::vbNo}, {GivenUp, ui::vbOK}}, true, Gone},
        {"claim, policy No, OK", true, Claim, {{PolicyQ, ui::vbNo}, {GivenUp, ui::vbOK}}, true, Gone},
        {"refund, policy Cancel", true, Refund, {{PolicyQ, ui::vbCancel}}, false, Untouched},
        {"refund, policy Yes, refund Cancel", true, Refund, {{PolicyQ, ui::vbYes}, {RefundQ, ui::vbCancel}}, false,
         Untouched},
        {"refund, policy Yes, refund No", true, Refund, {{PolicyQ, ui::vbYes}, {RefundQ, ui::vbNo}}, true,
         "term=1 receipts=0 instalments=0 movements=0 postings=0 rights=1 orphans=0"},
        {"refund, policy Yes, refund Yes", true, Refund, {{PolicyQ, ui::vbYes}, {RefundQ, ui::vbYes}}, true,
         "term=1 receipts=1 instalments=0 movements=2 postings=2 rights=1 orphans=0"},
        {"refund only, Yes: the term is saved first", false, Refund, {{RefundQ, ui::vbYes}}, true,
         "term=1 receipts=1 instalments=0 movements=2 postings=2 rights=1 orphans=0"},
        {"refund only, No", false, Refund, {{RefundQ, ui::vbNo}}, true, Gone},
        {"refund only, Cancel", false, Refund, {{RefundQ, ui::vbCancel}}, false, Untouched},
        {"premium only, No", false, Premium, {{PremiumQ, ui::vbNo}}, true, Gone},
        {"premium only, Yes", false, Premium, {{PremiumQ, ui::vbYes}}, true,
         "term=1 receipts=1 instalments=1 movements=2 postings=2 rights=1 orphans=0"},
        {"claim only, No", false, Claim, {{ClaimQ, ui::vbNo}}, true, Gone},
        {"claim only, Yes", false, Claim, {{ClaimQ, ui::vbYes}}, true,
         "term=1 receipts=1 instalments=1 movements=2 postings=2 rights=1 orphans=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenNew();
        const frmApolice::ReceiptPane pane = c.pane == Premium  ? frmApolice::ReceiptPane::Premio
                                             : c.pane == Refund ? frmApolice::ReceiptPane::Estorno
                                                                : frmApolice::ReceiptPane::Sinistro;
        if (c.pane == Premium) TypePremium("P-1");
        if (c.pane == Refund) TypeRefund();
        if (c.pane == Claim) TypeClaim();
        CompleteHeader(c.policy);
        ASSERT_EQ(window->Changed(), c.policy);
        ASSERT_TRUE(window->ReceiptPending(pane));
        for (const Answer& a : c.answers)
            script.AnswerMsgBox(a.answer, a.question);
        EXPECT_EQ(Close(), c.closed);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(NewTermRows(), c.rows);
        if (!c.closed) {
            // As it was: every edit still pending.
            EXPECT_EQ(window->Changed(), c.policy);
            EXPECT_TRUE(window->ReceiptPending(pane));
            EXPECT_TRUE(window->IsNew);
            window->AbortExit = true;
            ui::Unload(*window);
        }
    }
    ExpectBalancedBooks();
    EXPECT_TRUE(capture.Reports().empty());
}

// A receipt on a new term whose header cannot be saved: the user is told why, no receipt is written,
// and the window stays with its edits.
TEST_F(PendingEdits, AReceiptIsNotWrittenWhenItsNewTermCannotBeSaved)
{
    OpenNew();
    TypeRefund();
    script.AnswerMsgBox(ui::vbYes, RefundQ);
    script.AnswerMsgBox(ui::vbOK, "Não é possível gravar a apólice sem indicar a forma de pagamento.");
    EXPECT_FALSE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(NewTermRows(), "term=1 receipts=0 instalments=0 movements=0 postings=0 rights=1 orphans=0");
    EXPECT_TRUE(window->ReceiptPending(frmApolice::ReceiptPane::Estorno));
    // Gravar the same way.
    script.AnswerMsgBox(ui::vbOK, "Não é possível gravar a apólice sem indicar a forma de pagamento.");
    EXPECT_FALSE(window->Gravar());
    EXPECT_EQ(NewTermRows(), "term=1 receipts=0 instalments=0 movements=0 postings=0 rights=1 orphans=0");
    EXPECT_EQ(script.Pending(), 0u);
}

// A premium receipt typed on a stored term: a No on leaving its page gives it up whichever page is
// in front, so Gravar writes no receipt and no leg; a Yes writes it once; closing asks once.
TEST_F(PendingEdits, APremiumGivenUpOnLeavingItsPageIsNeverWritten)
{
    const std::string Leave = "Foram feitas alterações ao recibo de prémio de seguro.\n\r\n\rPretende gravar as "
                              "alterações efectuadas?";
    const auto written = [&](const std::string& number) {
        return S(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + number + "'")) + " receipt(s), " +
               S(Count("FROM tbContactos_ContasCorrentes WHERE related_id IN (SELECT recibo_id FROM "
                       "tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                       number + "')")) +
               " leg(s)";
    };
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        const std::string number = answer == ui::vbNo ? "NAO" : "SIM";
        SCOPED_TRACE(number);
        OpenStored();
        TypePremium(number);
        script.AnswerMsgBox(answer, Leave);
        ui::testkit::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabEstornos").Index());
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_FALSE(window->ReceiptPending(frmApolice::ReceiptPane::Premio));
        EXPECT_FALSE(window->RcNew);
        EXPECT_TRUE(window->Gravar());
        const std::string expected = answer == ui::vbYes ? "1 receipt(s), 2 leg(s)" : "0 receipt(s), 0 leg(s)";
        EXPECT_EQ(written(number), expected);
        // Nothing is left to ask about on closing.
        EXPECT_TRUE(Close());
        EXPECT_EQ(written(number), expected);
    }
    // Typed and closed: asked once, saved once.
    OpenStored();
    TypePremium("FECHO");
    script.AnswerMsgBox(ui::vbYes, PremiumQ);
    EXPECT_TRUE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(written("FECHO"), "1 receipt(s), 2 leg(s)");
    ExpectBalancedBooks();
}

// An edit of a returned receipt's return date alone is asked about on closing and saved on a Yes.
TEST_F(PendingEdits, AReturnDateEditIsAskedAboutOnClosing)
{
    const long returned = StoredReceipt("tipo_id, recibo_no, premio_simples, premio_comercial, premio_total, data_emissao, data_vencimento, "
                                        "data_resolucao, data_inicio, data_fim, data_devolucao",
                                        "6, 'D-1', 80, 90, 100, '2025-01-01', '2025-01-01', '2025-02-01', "
                                        "'2025-01-01', '2025-06-30', '2025-03-01'");
    OpenStored();
    Page("tabPremios");
    ui::ListView& list = window->ListView1;
    ASSERT_EQ(list.ListItems().Count(), 1);
    ui::testkit::ClickItem(list, list.ListItems()(1));
    ASSERT_TRUE(window->Frame_Devolucao.Visible());
    ui::testkit::FocusTo(window->FXData_Devolucao);
    ui::testkit::PressKey(window->FXData_Devolucao, ui::vbKeyHome);
    ui::testkit::Type(window->FXData_Devolucao, "15032025");
    EXPECT_TRUE(window->ReceiptPending(frmApolice::ReceiptPane::Premio));
    EXPECT_FALSE(window->Recibo_Changed());
    script.AnswerMsgBox(ui::vbYes, PremiumQ);
    EXPECT_TRUE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Text("SELECT data_devolucao FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(returned)).substr(0, 10),
              "15-03-2025");
}

// Without the database a window closes when nothing would be lost, and stays with a receipt typed.
TEST_F(PendingEdits, WithoutTheDatabaseOnlyAWindowWithNothingPendingCloses)
{
    const std::string master = Data.strSQLMasterConnString, secondary = Data.strSQLSecondaryConnString;
    const std::string nowhere =
        core::Replace(component.database.ConnectionString(), "Data Source=" + component.database.DataSource(),
                      "Data Source=Nenhures");
    ASSERT_NE(nowhere, component.database.ConnectionString());
    const auto loseTheDatabase = [&] {
        Data.strSQLMasterConnString = Data.strSQLSecondaryConnString = nowhere;
        Data.SqlServer().Close();
    };
    const auto findItAgain = [&] {
        Data.strSQLMasterConnString = master;
        Data.strSQLSecondaryConnString = secondary;
        if (Data.SqlServer().State() != db::adStateOpen) Data.SqlServer().Open(component.database.ConnectionString());
    };
    OpenStored();
    loseTheDatabase();
    EXPECT_TRUE(Close());
    findItAgain();

    OpenStored();
    TypeRefund();
    loseTheDatabase();
    script.AnswerMsgBox(ui::vbOK, frmApolice::ConnectionLostOnCloseMessage);
    EXPECT_FALSE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(window->ReceiptPending(frmApolice::ReceiptPane::Estorno));
    findItAgain();
}

// A new term that already holds a receipt is not removed on closing: the receipt and what hangs on
// it would be left on a term that does not exist.
TEST_F(PendingEdits, ANewTermHoldingAReceiptIsNotRemoved)
{
    OpenNew();
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no) VALUES (" +
                      S(newTerm) + ", " + S(client) + ", 1, 'J-1')");
    script.AnswerMsgBox(ui::vbOK, frmApolice::TermWithReceiptsKeptMessage);
    EXPECT_TRUE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(NewTermRows(), "term=1 receipts=1 instalments=0 movements=0 postings=0 rights=1 orphans=0");
}

}
