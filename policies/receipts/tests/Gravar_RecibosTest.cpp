// The savers as the policy window runs them: the pane read as it stands, the renewal hand-over, the
// refresh after the commit, and the premium pane's closing check.
#include "policies/receipts/Gravar_Recibos.h"

#include "ReceiptFixture.h"
#include "platform/core/Errors.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/ui/Form.h"
#include "policies/payments/frmPlanoPag.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmPlanoPag_Creditos.h"

using namespace receiptstest;
using namespace policies;
using core::Currency;

namespace {

class ReceiptPanesInWindow : public ReceiptFixture
{
protected:
    // The window layer's prompts (modal windows too), in front of the fixture's.
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    std::vector<std::string> calls;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        frmApolice& w = *window;
        w.Apolice_ID = term;
        w.Apolice_Main_ID = termMain;
        w.Contacto_ID = client;
        w.Username = "ana";
        w.FXSeguradora_ID.AddItem("Atlântida Seguros");
        w.FXSeguradora_ID.SetItemData(0, insurer);
        w.FXSeguradora_ID.SetListIndex(0);
        w.FXapolice_no.SetText("AU-1");
        w.FXData_Inicio.SetText("01-01-2025");
        w.FXData_Termo.SetText("31-12-2025");
        ReceiptPanes& p = w.Recibos;
        // The lists as the loading part rebuilds them: one row per stored receipt, keyed "#id".
        p.Fill_Totais = [this] { calls.push_back("Fill_Totais"); };
        p.Fill_Recibos = [this] { Rebuild(window->ListView1, "1, 2, 4, 6", "Fill_Recibos"); };
        p.Fill_Estornos = [this] { Rebuild(window->ListView3, "3, 7", "Fill_Estornos"); };
        p.Fill_Sinistros = [this] { Rebuild(window->ListView5, "5, 8, 9, 10", "Fill_Sinistros"); };
        p.ShowRecibo = [this](long i) { calls.push_back("ShowRecibo " + S(i)); };
        p.ShowEstorno = [this](long i) { calls.push_back("ShowEstorno " + S(i)); };
        p.ShowSinistro = [this](long i) { calls.push_back("ShowSinistro " + S(i)); };
        p.Label98_Click = [this] { calls.push_back("Label98_Click"); };
        p.Creditos = [this](long pagamento, long contacto, Currency valor) {
            calls.push_back("Creditos " + S(pagamento) + " " + S(contacto) + " " + S(long(valor.Raw() / 10000)));
        };
    }
    void TearDown() override
    {
        if (window->IsLoaded()) ui::Unload(*window);
    }

    void Rebuild(ui::ListView& list, const std::string& kinds, const std::string& name)
    {
        calls.push_back(name);
        list.ListItems().Clear();
        db::Recordset rs(Data.SqlServer(), "SELECT recibo_id, tipo_id FROM tbClientes_Rarireze_Recibos WHERE "
                                           "apolice_id = " +
                                               S(term) + " AND tipo_id IN (" + kinds + ") ORDER BY recibo_id");
        for (; !rs.EOF(); rs.MoveNext()) {
            ui::ListItem& item = list.ListItems().Add(-1, "#" + core::CStr(rs["recibo_id"].Value()), "recibo");
            item.SetTag(core::CStr(rs["tipo_id"].Value()));
        }
    }

    // A new premium receipt typed into the pane: an unsaved row with Tag 1 selected.
    void TypeNewPremium(const std::string& inicio = "01-02-2025", const std::string& fim = "31-07-2025")
    {
        frmApolice& w = *window;
        ui::ListItem& row = w.ListView1.ListItems().Add(-1, "", "novo");
        row.SetTag("1");
        w.ListView1.SetSelectedItem(&row);
        w.RcNew = true;
        w.RcNew_Tipo = 1;
        w.RcRecibo_No.SetText("P-1");
        w.RcData_Vencimento.SetText("01-02-2025");
        w.RcData_Resolucao.SetText("01-03-2025");
        w.RcData_Inicio.SetText(inicio);
        w.RcData_Fim.SetText(fim);
        w.RcPremio_Simples.SetTag("80");
        w.RcPremio_Comercial.SetTag("90");
        w.RcPremio_Total.SetTag("100");
        w.RcComissao_m_Perc.SetTag("0,1");
        w.RcChanged = true;
    }
};

TEST_F(ReceiptPanesInWindow, NewPremiumIsSavedAndShownAgainFromTheRebuiltList)
{
    TypeNewPremium();
    ASSERT_TRUE(Gravar_Premios(*window));
    const long id = core::CLng(component.Scalar("SELECT MAX(recibo_id) FROM tbClientes_Rarireze_Recibos"));
    EXPECT_EQ(Text("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)), "100");
    EXPECT_EQ(Text("SELECT comissao_m_perc FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)), "0,1");
    EXPECT_EQ(Legs(id), "1 client 100.00 0.00; 1 insurer 0.00 100.00");
    EXPECT_EQ(calls, (std::vector<std::string>{"Fill_Totais", "Fill_Recibos", "ShowRecibo 1"}));
    EXPECT_FALSE(window->RcNew);
    EXPECT_EQ(window->RcNew_Tipo, 0);
    EXPECT_FALSE(window->RcChanged);
    EXPECT_TRUE(window->HasSaved);
    EXPECT_EQ(window->ListView1.SelectedItem()->Key(), "#" + S(id));
    // Nothing changed: True without a word or a statement.
    calls.clear();
    EXPECT_TRUE(Gravar_Premios(*window));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(ReceiptPanesInWindow, ChoosingTheRenewalKeepsTheReceiptAndWritesNothing)
{
    TypeNewPremium("01-12-2025", "01-01-2026");
    prompts.AnswerMsgBox(ui::vbYes, "Pretende renovar a apólice");
    ASSERT_TRUE(Gravar_Premios(*window));
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 0);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes"), 0);
    EXPECT_TRUE(window->Recibos.RenewAfterSave);
    EXPECT_TRUE(window->NewRec_InProgress);
    EXPECT_EQ(window->NewRec_Tipo, 1);
    EXPECT_EQ(window->NewRec.Recibo_No, "P-1");
    EXPECT_EQ(window->NewRec.Premio_Total, Eur(10000));
    EXPECT_EQ(window->NewRec.Comissao_M_Perc, 0.1);
    EXPECT_EQ(window->ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(window->Frame2.Visible());
    EXPECT_FALSE(window->RcChanged);
}

TEST_F(ReceiptPanesInWindow, RefundEditsAreSavedWhicheverTabIsInFront)
{
    frmApolice& w = *window;
    w.Frame_Estornos.SetVisible(false);
    ui::ListItem& row = w.ListView3.ListItems().Add(-1, "", "novo");
    row.SetTag("5");
    w.ListView3.SetSelectedItem(&row);
    w.EsNew = true;
    w.EsRecibo_No.SetText("E-1");
    w.EsData_Inicio.SetText("01-02-2025");
    w.EsData_Fim.SetText("31-03-2025");
    w.EsPremio_Comercial.SetTag("40");
    w.EsPremio_Total.SetTag("50");
    w.EsChanged = true;
    ASSERT_TRUE(Gravar_Estornos(w));
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 3 AND premio_total = 50"), 1);
    EXPECT_FALSE(w.EsChanged);
    EXPECT_FALSE(w.EsNew);
    EXPECT_EQ(calls, (std::vector<std::string>{"Fill_Totais", "Fill_Estornos", "ShowEstorno 1"}));
}

TEST_F(ReceiptPanesInWindow, AFailedRefreshIsReportedApartFromTheSavedReceipt)
{
    window->Recibos.Fill_Recibos = [] { core::Raise(core::errInvalidProcedureCall, "lista indisponível"); };
    TypeNewPremium();
    EXPECT_TRUE(Gravar_Premios(*window));
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 1);
    EXPECT_FALSE(window->RcChanged);
    ASSERT_FALSE(capture.Reports().empty());
    EXPECT_EQ(capture.Reports().back().procedure, "Gravar_Premios");
}

TEST_F(ReceiptPanesInWindow, AFailedWriteIsReportedWithTheWindowsNumbersAndKeepsThePane)
{
    TypeNewPremium();
    window->EsRecibo_No.SetText("E-7");
    faults.Arm(1);
    EXPECT_FALSE(Gravar_Premios(*window));
    faults.Arm(0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 0);
    EXPECT_TRUE(window->RcChanged);
    EXPECT_TRUE(window->RcNew);
    EXPECT_EQ(window->ListView1.ListItems().Count(), 1);
    ASSERT_FALSE(capture.Reports().empty());
    const auto report = capture.Reports().front();
    EXPECT_EQ(report.procedure, "Gravar_Premios");
    EXPECT_NE(report.text.find("| apolice_id = " + S(term) + "| contacto_id = " + S(client) +
                               " | Apolice_no = AU-1 | Recibo_no (premio) = P-1 | Recibo_no (estorno) = E-7 | "
                               "Recibo_no (sinistro) = | TabStrip2 = "),
              std::string::npos)
        << report.text;
}

TEST_F(ReceiptPanesInWindow, AnInstalmentPaidBeyondTheNewTotalIsOfferedAsCredit)
{
    const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num", "1, 'R-5', 100, 0, 1");
    const long p = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) "
                                    "VALUES (" +
                                    S(id) + ", 100, 100)");
    frmApolice& w = *window;
    w.Recibos.Fill_Recibos();
    calls.clear();
    w.ListView1.SetSelectedItem(&w.ListView1.ListItems()(1));
    w.CurrentRecibo_ID = id;
    w.RcRecibo_No.SetText("R-5");
    w.RcData_Vencimento.SetText("01-02-2025");
    w.RcData_Resolucao.SetText("01-03-2025");
    w.RcData_Inicio.SetText("01-02-2025");
    w.RcData_Fim.SetText("31-07-2025");
    w.RcPremio_Simples.SetTag("60");
    w.RcPremio_Comercial.SetTag("70");
    w.RcPremio_Total.SetTag("80");
    w.RcChanged = true;
    prompts.AnswerMsgBox(ui::vbOK, "pagamentos superiores à redução");
    ASSERT_TRUE(Gravar_Premios(w));
    EXPECT_EQ(calls, (std::vector<std::string>{"Fill_Recibos", "ShowRecibo 1",
                                               "Creditos " + S(p) + " " + S(client) + " 20"}));
    EXPECT_EQ(Legs(id), "2 client 0.00 100.00; 2 insurer 100.00 0.00; 2 client 80.00 0.00; 2 insurer 0.00 80.00");
}

TEST_F(ReceiptPanesInWindow, TheCreditWindowOpensWithTheExcessAndTheCollectionLinkWithItsRight)
{
    const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num", "1, 'R-6', 100, 0, 1");
    const long p = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) "
                                    "VALUES (" +
                                    S(id) + ", 100, 100)");
    frmApolice& w = *window;
    w.Recibos.Creditos = nullptr;
    w.Recibos.Label98_Click = nullptr;
    w.Recibos.Fill_Recibos();
    w.ListView1.SetSelectedItem(&w.ListView1.ListItems()(1));
    w.RcRecibo_No.SetText("R-6");
    w.RcData_Vencimento.SetText("01-02-2025");
    w.RcData_Resolucao.SetText("01-03-2025");
    w.RcData_Inicio.SetText("01-02-2025");
    w.RcData_Fim.SetText("31-07-2025");
    w.RcPremio_Simples.SetTag("60");
    w.RcPremio_Comercial.SetTag("70");
    w.RcPremio_Total.SetTag("80");
    w.RcChanged = true;
    std::string seen;
    prompts.AnswerMsgBox(ui::vbOK, "pagamentos superiores à redução");
    prompts.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
        auto& credito = dynamic_cast<frmPlanoPag_Creditos&>(f);
        seen = credito.Caption() + " | " + credito.Label.Caption() + " | " + credito.FXValor.Text() + " " +
               credito.FXValor.Tag() + " | " + S(credito.P_Pagamento_ID) + " " + S(credito.Contacto_ID);
        ui::Unload(f);
    });
    ASSERT_TRUE(Gravar_Premios(w));
    EXPECT_EQ(seen, "Registar Valor a Crédito | Enviar valor a crédito da conta corrente do cliente | € 20,00 20 | " +
                        S(p) + " " + S(client));

    // The collection link: refused without "#0008", refused while the pane is unsaved, else the plan.
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar a cobrança de recibos");
    Label98_Click(w);
    Grant("#0008");
    w.RcChanged = true;
    prompts.AnswerMsgBox(ui::vbOK, "Tem de gravar as alterações primeiro para poder processar cobranças.");
    Label98_Click(w);
    w.RcChanged = false;
    // A premium typed but not saved yet has no plan.
    ui::ListItem& typed = w.ListView1.ListItems().Add(-1, "", "novo");
    w.ListView1.SetSelectedItem(&typed);
    Label98_Click(w);
    EXPECT_TRUE(w.Recibos.PlanoPag.expired());
    EXPECT_TRUE(w.Enabled());
    w.ListView1.ListItems().Remove(typed.Index());
    w.ListView1.SetSelectedItem(&w.ListView1.ListItems()(1));
    Label98_Click(w);
    EXPECT_EQ(prompts.Pending(), 0u);
    auto plano = std::dynamic_pointer_cast<frmPlanoPag>(w.Recibos.PlanoPag.lock());
    ASSERT_NE(plano, nullptr);
    EXPECT_TRUE(plano->Visible());
    EXPECT_EQ(plano->Recibo_ID, id);
    EXPECT_EQ(plano->Contacto_ID, client);
    EXPECT_EQ(plano->Seguradora_ID, insurer);
    EXPECT_EQ(plano->Username, "ana");
    EXPECT_EQ(w.Recibos.CobrancaIndex, 1);
    EXPECT_FALSE(w.Enabled()) << "until the plan closes";
    EXPECT_EQ(w.MousePointer(), ui::vbDefault);
    ui::Unload(*plano);
    EXPECT_TRUE(w.Enabled()) << "the plan's closing enables the window again";
}

// A single instalment paid beyond the receipt's new total: the credit window offers what was paid
// beyond it, not the plan's sum less the total, and its OK moves that to the client's credit.
TEST_F(ReceiptPanesInWindow, TheCreditOfferedAfterATotalIsLoweredIsWhatWasPaidBeyondIt)
{
    const long origem = component.Insert("INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES "
                                         "('Pagamento em excesso')");
    const struct
    {
        const char* what;
        const char* pago;
        const char* simples;
        const char* comercial;
        const char* total;
        const char* offered;
        const char* credit;
        const char* left; // the instalment's pago once the credit is written
    } cases[] = {
        {"100 due, 30 paid, the total lowered to 20", "30", "15", "18", "20", "€ 10,00", "10", "20"},
        {"paid in full, the total lowered from 100 to 80", "100", "60", "70", "80", "€ 20,00", "20", "80"},
    };
    frmApolice& w = *window;
    w.Recibos.Creditos = nullptr;
    for (const auto& c : cases) {
        const long id = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo, pp_num", "1, 'R-7', 100, 0, 1");
        const long p = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, "
                                        "valor, pago) VALUES (" +
                                        S(id) + ", " + S(client) + ", 100, " + c.pago + ")");
        w.Recibos.Fill_Recibos();
        w.ListView1.SetSelectedItem(&w.ListView1.ListItems()(w.ListView1.ListItems().Count()));
        w.RcRecibo_No.SetText("R-7");
        w.RcData_Vencimento.SetText("01-02-2025");
        w.RcData_Resolucao.SetText("01-03-2025");
        w.RcData_Inicio.SetText("01-02-2025");
        w.RcData_Fim.SetText("31-07-2025");
        w.RcPremio_Simples.SetTag(c.simples);
        w.RcPremio_Comercial.SetTag(c.comercial);
        w.RcPremio_Total.SetTag(c.total);
        w.RcChanged = true;
        std::string offered;
        prompts.AnswerMsgBox(ui::vbOK, "pagamentos superiores à redução");
        prompts.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
            auto& credito = dynamic_cast<frmPlanoPag_Creditos&>(f);
            offered = credito.FXValor.Text();
            for (int i = 0; i < credito.FXOrigem_ID.ListCount(); ++i)
                if (credito.FXOrigem_ID.ItemData(i) == origem) ui::testkit::ChooseItem(credito.FXOrigem_ID, i);
            ui::testkit::Click(credito.Command2);
            if (credito.IsLoaded()) ui::Unload(f);
        });
        ASSERT_TRUE(Gravar_Premios(w)) << c.what;
        EXPECT_EQ(prompts.Pending(), 0u) << c.what << ": no refusal";
        EXPECT_EQ(offered, c.offered) << c.what;
        EXPECT_EQ(Text("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + S(p)),
                  c.left)
            << c.what;
        EXPECT_EQ(Text("SELECT SUM(credito) FROM tbClientes_Creditos_Caixa WHERE p_pagamento_id = " + S(p)), c.credit)
            << c.what;
    }
}

TEST_F(ReceiptPanesInWindow, ClaimReceiptOfAReimbursementRow)
{
    frmApolice& w = *window;
    ui::ListItem& row = w.ListView5.ListItems().Add(-1, "", "novo");
    row.SetTag("10");
    w.ListView5.SetSelectedItem(&row);
    w.SnNew = true;
    w.SnRecibo_No.SetText("S-1");
    w.SnData_Emissao.SetText("10-03-2025");
    w.SnValor.SetTag("");
    w.Recibos.SnChanged = true;
    prompts.AnswerMsgBox(ui::vbOK, "valor númerico válido para o valor do recibo");
    EXPECT_FALSE(Gravar_Sinistros(w));
    EXPECT_TRUE(w.Recibos.SnChanged);
    w.SnValor.SetTag("75,5");
    ASSERT_TRUE(Gravar_Sinistros(w));
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 9 AND premio_total = 75.5"), 1);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE valor = 75.5 AND modo_pag_id = 1"), 1);
    EXPECT_FALSE(w.Recibos.SnChanged);
    EXPECT_FALSE(w.SnNew);
}

// A pane saves the receipt selected in its own list and only one of its own kinds: a claim or a refund
// edit never lands on the premium receipt shown in the premium pane.
TEST_F(ReceiptPanesInWindow, ASaverWritesNothingOntoAReceiptOfAnotherPane)
{
    frmApolice& w = *window;
    const long premium = StoredReceipt("tipo_id, recibo_no, premio_total, p_directo", "1, 'P-9', 100, 0");
    struct Case
    {
        const char* name;
        bool refund;     // else the claim pane
        bool strayRow;   // a row keyed to the premium selected in the pane's list; else no row selected
    };
    for (const Case c : {Case{"claim, no row", false, false}, Case{"claim, premium row", false, true},
                         Case{"refund, no row", true, false}, Case{"refund, premium row", true, true}}) {
        SCOPED_TRACE(c.name);
        w.ListView3.ListItems().Clear();
        w.ListView5.ListItems().Clear();
        w.CurrentRecibo_ID = premium;
        ui::ListView& list = c.refund ? w.ListView3 : w.ListView5;
        if (c.strayRow) {
            ui::ListItem& row = list.ListItems().Add(-1, "#" + S(premium), "recibo");
            row.SetTag("1");
            list.SetSelectedItem(&row);
        }
        w.EsNew = w.SnNew = false;
        w.EsRecibo_No.SetText("E-1");
        w.EsData_Inicio.SetText("01-02-2025");
        w.EsData_Fim.SetText("31-03-2025");
        w.EsPremio_Comercial.SetTag("40");
        w.EsPremio_Total.SetTag("50");
        w.SnRecibo_No.SetText("S-1");
        w.SnData_Emissao.SetText("10-03-2025");
        w.SnValor.SetTag("75");
        w.EsChanged = c.refund;
        w.Recibos.SnChanged = !c.refund;
        const std::string before = Books();
        const std::size_t reports = capture.Reports().size();
        EXPECT_FALSE(c.refund ? Gravar_Estornos(w) : Gravar_Sinistros(w));
        EXPECT_EQ(Books(), before);
        EXPECT_EQ(Text("SELECT recibo_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(premium)), "P-9");
        ASSERT_EQ(capture.Reports().size(), reports + 1);
        EXPECT_EQ(capture.Reports().back().procedure, c.refund ? "Gravar_Estornos" : "Gravar_Sinistros");
        EXPECT_TRUE(c.refund ? w.EsChanged : w.Recibos.SnChanged);
    }
}

TEST_F(ReceiptPanesInWindow, ProvisionalReceiptsAreCheckedBeforeAnyIsRemoved)
{
    frmApolice& w = *window;
    const long unpaid = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id) VALUES (" +
                                         S(term) + ", 4)");
    const long forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, mes_interval) "
                                        "VALUES ('Bienal parcial', 18)");
    w.FXForma_Pagamento_id.AddItem("Bienal parcial");
    w.FXForma_Pagamento_id.SetItemData(0, forma);
    w.FXForma_Pagamento_id.SetListIndex(0);
    w.FXPremio.SetTag("120");
    w.FXPremio_Total.SetTag("130");
    const struct
    {
        const char* name;
        std::function<void()> set;
        int answer;
        const char* text; // the box after the question; "" for none
    } cases[] = {
        {"No", [] {}, ui::vbNo, ""},
        {"no premium", [&] { w.FXPremio.SetTag("0"); }, ui::vbYes, "prémio da apólice tem de ser superior a 0"},
        {"no start", [&] { w.FXPremio.SetTag("120"); w.FXData_Inicio.SetText(""); }, ui::vbYes,
         "não existe data de inicio."},
        {"18 months", [&] { w.FXData_Inicio.SetText("01-01-2025"); }, ui::vbYes, "(18 meses) não é suportado."},
    };
    for (const auto& c : cases) {
        c.set();
        prompts.AnswerMsgBox(c.answer, "Deseja processar os recibos provisórios");
        if (*c.text) prompts.AnswerMsgBox(ui::vbOK, c.text);
        ProcessProvisorio(w);
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(unpaid)), 1) << c.name;
    }
    component.Execute("UPDATE tbClientes_Rarireze_Formas_Pagamento SET mes_interval = 6 WHERE forma_pagamento_id = " +
                      S(forma));
    prompts.AnswerMsgBox(ui::vbYes, "Deseja processar");
    ProcessProvisorio(w);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(unpaid)), 0);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4 AND premio_comercial = 60 AND "
                    "premio_total = 65"),
              2);
}

} // namespace
