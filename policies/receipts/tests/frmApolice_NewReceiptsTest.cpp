// New receipts in the policy window, and the receipt menus: the defaults a new premium, advance,
// refund or claim receipt gets, the keyless row it adds, the presets, the re-entry of a kept receipt,
// the save, and the popup menus that reach the commands.
#include "ReceiptFixture.h"
#include "common/modControls.h"
#include "platform/core/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/risks/frmRisco.h"

#include <functional>
#include <set>

using namespace receiptstest;
using namespace policies;
using core::Variant;

namespace {

class NewReceipts : public ReceiptFixture
{
protected:
    ui::testkit::PromptScript script;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long forma = 0, produto = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, "
                                 "mes_interval) VALUES ('Trimestral', 4, 3)");
        produto = component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, descrit, base_id, "
                                   "comissao_cobranca, comissao_mediacao, comissao_corretagem) VALUES (7, 'Auto', 3, "
                                   "0.02, 0.1, 0.03)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Companhia')");
        Term("2024-01-01", "2024-12-31");
    }
    void TearDown() override
    {
        // What a test left unsaved is not asked about on closing.
        window->RcChanged = window->EsChanged = window->Recibos.SnChanged = false;
        if (window->IsLoaded()) ui::Unload(*window);
    }
    void Term(const std::string& inicio, const std::string& termo, long local = 1)
    {
        component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = '" + inicio + "', data_termo = '" + termo +
                          "', premio_simples = 400, premio = 480, premio_total = 500, forma_pagamento_id = " +
                          S(forma) + ", produto_id = " + S(produto) + ", local_pagamento_id = " + S(local) +
                          " WHERE apolice_id = " + S(term));
    }
    // Loads the term and shows the window on the premium tab, as a user finds it.
    void Open()
    {
        window->Working = false;
        window->Apolice_ID = term;
        window->Username = "ana";
        ASSERT_TRUE(window->Fill());
        window->Show();
        ui::testkit::ProcessEvents(20);
    }
    static std::string Day(ui::Control& box)
    {
        const Variant d = modControls::GetControlDate(box, modControls::cftDate);
        return core::Format(d, "dd-mm-yyyy");
    }
    static ui::ListItem& Last(ui::ListView& list) { return list.ListItems()(list.ListItems().Count()); }
    // The reports filed under the procedures of the new receipts and the menus.
    std::vector<std::string> OwnReports()
    {
        std::vector<std::string> own;
        for (const auto& r : capture.Reports())
            for (const char* p : {"mnCriarPremio_Click", "mnPremioAntecipado_Click", "mnEstorno_Click",
                                  "mnRegistarSinistro_Click", "mnReembolso_Click", "mnRenovar_Click",
                                  "mnSuspender_Click", "mnProvisorios_Click", "mnGravar_Click", "ListView1_MouseUp",
                                  "Gravar_Premios", "Gravar_Estornos", "Gravar_Sinistros"})
                if (r.procedure == p) own.push_back(r.procedure + ": " + r.text);
        return own;
    }
};

TEST_F(NewReceipts, ThePremiumWorkedExampleFillsThePaneAndAppendsAKeylessRow)
{
    Open();
    frmApolice& w = *window;
    w.mnCriarPremio_Click();
    EXPECT_TRUE(w.RcNew);
    EXPECT_EQ(w.RcNew_Tipo, 1);
    const struct
    {
        ui::Control& box;
        const char* value;
    } dates[] = {{w.RcData_Emissao, "02-11-2023"}, {w.RcData_Vencimento, "01-01-2024"},
                 {w.RcData_Resolucao, "01-01-2024"}, {w.RcData_Inicio, "01-01-2024"}, {w.RcData_Fim, "31-03-2024"}};
    for (const auto& d : dates)
        EXPECT_EQ(Day(d.box), d.value) << d.box.Name();
    const struct
    {
        ui::TextBox& box;
        const char* tag;
    } amounts[] = {{w.RcPremio_Simples, "100"}, {w.RcPremio_Comercial, "120"}, {w.RcPremio_Total, "125"},
                   {w.RcComissao_c, "2,5"},      {w.RcComissao_cr, "3,75"},     {w.RcComissao_m, "12,5"},
                   {w.RcComissao, "18,75"},      {w.RcComissao_c_Perc, "0,02"}};
    for (const auto& a : amounts)
        EXPECT_EQ(a.box.Tag(), a.tag) << a.box.Name();
    EXPECT_EQ(w.RcPremio_Total.Text(), "€ 125,00");

    ASSERT_EQ(w.ListView1.ListItems().Count(), 1);
    ui::ListItem& row = Last(w.ListView1);
    EXPECT_EQ(row.Key(), "");
    EXPECT_EQ(row.Tag(), "1");
    EXPECT_EQ(row.SmallIcon(), 7);
    EXPECT_EQ(row.Text(), "01-01-2024");
    EXPECT_TRUE(row.Selected());
    const std::pair<int, std::string> subItems[] = {
        {2, "€ 125,00"}, {9, "2,5"}, {13, "125"}, {15, "0"}, {16, "0"}, {17, "-1"}, {18, "-1"},
        {22, ""},        {28, "0"},  {29, "ana"}, {38, " "}};
    for (const auto& [i, text] : subItems)
        EXPECT_EQ(row.SubItems(i), text) << i;
    EXPECT_TRUE(w.Recibo_Changed());

    // Saved, it is the term's first normal receipt; the next one starts the day after it ends.
    w.RcRecibo_No.SetText("P-1");
    ASSERT_TRUE(w.Gravar());
    EXPECT_EQ(Text("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'P-1'"), "125");
    EXPECT_EQ(Text("SELECT comissao_c FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'P-1'"), "2,5");
    EXPECT_EQ(Text("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'P-1'"), "1");
    EXPECT_TRUE(w.ListView1.ListItems().Count() == 1 && !Last(w.ListView1).Key().empty()) << "listed with its key";
    w.mnCriarPremio_Click();
    EXPECT_EQ(Day(w.RcData_Inicio), "01-04-2024");
    EXPECT_EQ(Day(w.RcData_Fim), "30-06-2024");
    EXPECT_EQ(OwnReports(), std::vector<std::string>{});
}

TEST_F(NewReceipts, ThePaymentFormAndThePaymentPlaceShapeTheNewPremium)
{
    const struct
    {
        const char* interval; // SQL
        long local;
        const char *fim, *simples, *direct;
    } cases[] = {
        {"1", 1, "31-01-2024", "33,33", "0"},
        {"NULL", 2, "31-12-2024", "400", "1"}, // no interval: to the term's end, annual amounts
        {"0", 1, "31-12-2024", "400", "0"},
        {"12", 2, "31-12-2024", "400", "1"},
    };
    for (const auto& c : cases) {
        component.Execute(std::string("UPDATE tbClientes_Rarireze_Formas_Pagamento SET mes_interval = ") + c.interval);
        Term("2024-01-01", "2024-12-31", c.local);
        Open();
        window->mnCriarPremio_Click();
        EXPECT_EQ(Day(window->RcData_Fim), c.fim) << c.interval;
        EXPECT_EQ(window->RcPremio_Simples.Tag(), c.simples) << c.interval;
        EXPECT_EQ(Last(window->ListView1).SubItems(16), c.direct) << c.interval;
        window->RcChanged = false;
    }
}

TEST_F(NewReceipts, AMonthIntervalOutsideZeroToTwelveIsRefusedWithAMessage)
{
    component.Execute("UPDATE tbClientes_Rarireze_Formas_Pagamento SET mes_interval = 24");
    Open();
    script.AnswerMsgBox(ui::vbOK, "(24 meses) não é suportado");
    window->mnCriarPremio_Click();
    EXPECT_EQ(window->ListView1.ListItems().Count(), 0);
    script.AnswerMsgBox(ui::vbOK, "(24 meses) não é suportado");
    window->mnPremioAntecipado_Click();
    EXPECT_EQ(window->ListView1.ListItems().Count(), 0);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(NewReceipts, WithoutAnInsurerThePaneIsDatedAndNoRowIsAdded)
{
    component.Execute("UPDATE tbClientes_Rarireze SET seguradora_id = NULL WHERE apolice_id = " + S(term));
    Open();
    script.AnswerMsgBox(ui::vbOK, "Não é possivel criar um novo recibo de prémio sem definir a seguradora.");
    window->mnCriarPremio_Click();
    EXPECT_EQ(window->ListView1.ListItems().Count(), 0);
    EXPECT_EQ(Day(window->RcData_Inicio), "01-01-2024");
    EXPECT_TRUE(window->RcNew);
}

TEST_F(NewReceipts, TheAdvanceExampleStartsAfterNormalAdvanceAndProvisionalReceipts)
{
    StoredReceipt("tipo_id, recibo_no, data_inicio, data_fim", "4, 'V-1', '2024-01-01', '2024-03-31'");
    Open();
    frmApolice& w = *window;
    w.mnPremioAntecipado_Click();
    EXPECT_EQ(w.RcNew_Tipo, 2);
    EXPECT_EQ(Day(w.RcData_Emissao), "17-03-2024");
    EXPECT_EQ(Day(w.RcData_Vencimento), "01-04-2024");
    EXPECT_EQ(Day(w.RcData_Resolucao), "01-05-2024");
    EXPECT_EQ(Day(w.RcData_Fim), "30-06-2024");
    ui::ListItem& row = Last(w.ListView1);
    EXPECT_EQ(row.Tag(), "3");
    EXPECT_EQ(row.SmallIcon(), 10);
    for (int i : {7, 8, 9, 10, 11, 13, 16, 19, 20, 23, 24})
        EXPECT_EQ(row.SubItems(i), "0") << i;
    EXPECT_EQ(row.SubItems(1), "");
    // The normal receipt ignores the provisional one.
    w.RcChanged = false;
    w.mnCriarPremio_Click();
    EXPECT_EQ(Day(w.RcData_Inicio), "01-01-2024");
}

TEST_F(NewReceipts, TheRefundDefaultsAndTheWizardsPresetsServeOnce)
{
    Term("2025-01-31", "2025-12-31");
    Open();
    frmApolice& w = *window;
    w.NovoRecibo_No = "E-2025/17";
    w.NovoRecibo_Premio_Total = -45.5;
    w.mnEstorno_Click();
    EXPECT_TRUE(w.EsNew);
    const std::string server = core::Format(modCode::GetServerDate(), "dd-mm-yyyy");
    EXPECT_EQ(Day(w.EsData_Emissao), server);
    EXPECT_EQ(Day(w.EsData_Inicio), "31-01-2025");
    EXPECT_EQ(Day(w.EsData_Fim), "02-03-2025");
    EXPECT_EQ(w.EsRecibo_No.Text(), "E-2025/17");
    EXPECT_EQ(w.EsPremio_Total.Text(), "€ -45,50");
    EXPECT_EQ(w.EsComissao_c_Perc.Tag(), "0");
    ui::ListItem& row = Last(w.ListView3);
    EXPECT_EQ(row.Tag(), "5");
    EXPECT_EQ(row.SmallIcon(), 13);
    EXPECT_EQ(row.Text(), server);
    EXPECT_EQ(row.SubItems(7), "-45,5");
    EXPECT_EQ(row.SubItems(36), "ana");
    EXPECT_TRUE(w.Estorno_Changed());

    // A second new refund does not take the first one's number or total.
    w.EsChanged = false;
    w.mnEstorno_Click();
    EXPECT_EQ(w.EsRecibo_No.Text(), "");
    EXPECT_EQ(w.EsPremio_Total.Tag(), "0");
}

TEST_F(NewReceipts, ClaimReceiptsTakeTheServerDateAndOnlyPresetsThatAreNotZero)
{
    Open();
    frmApolice& w = *window;
    const struct
    {
        bool reembolso;
        const char* numero;
        double total;
        const char *tag, *valor, *caption;
        int icon;
    } cases[] = {
        {false, "", 0, "0", "€ 0,00", "9", 18},
        {true, "R-88", 120.25, "120,25", "€ 120,25", "10", 23},
        {false, "I-1", 0, "0", "€ 0,00", "9", 18},
        {true, "", -3.5, "-3,5", "€ -3,50", "10", 23},
    };
    const std::string server = core::Format(modCode::GetServerDate(), "dd-mm-yyyy");
    for (const auto& c : cases) {
        w.Recibos.SnChanged = false;
        w.NovoRecibo_No = c.numero;
        w.NovoRecibo_Premio_Total = c.total;
        if (c.reembolso)
            w.mnReembolso_Click();
        else
            w.mnRegistarSinistro_Click();
        EXPECT_TRUE(w.SnNew);
        EXPECT_EQ(Day(w.SnData_Emissao), server);
        EXPECT_EQ(w.SnRecibo_No.Text(), c.numero);
        EXPECT_EQ(w.SnValor.Tag(), c.tag) << c.numero;
        EXPECT_EQ(w.SnValor.Text(), c.valor) << c.numero;
        EXPECT_EQ(w.SnGuia_No.Text(), "");
        ui::ListItem& row = Last(w.ListView5);
        EXPECT_EQ(row.Tag(), c.caption);
        EXPECT_EQ(row.SmallIcon(), c.icon);
        EXPECT_EQ(row.SubItems(2), c.valor);
        EXPECT_EQ(row.SubItems(7), c.tag);
        EXPECT_EQ(row.SubItems(18), "-1");
        EXPECT_EQ(row.SubItems(20), "");
        EXPECT_TRUE(w.Sinistro_Changed());
        EXPECT_EQ(w.ListView5.ListItems().Count(), 1) << "the earlier unsaved row goes";
    }
}

TEST_F(NewReceipts, EachNewReceiptAndItsSaveEndInTheList)
{
    Open();
    frmApolice& w = *window;
    w.mnCriarPremio_Click();
    w.RcRecibo_No.SetText("P-1");
    ASSERT_TRUE(w.Gravar());
    w.mnPremioAntecipado_Click();
    w.RcRecibo_No.SetText("A-1");
    modControls::SetControlValue(w.RcPremio_Comercial, Variant(50L), modControls::cftGeneral);
    modControls::SetControlValue(w.RcPremio_Total, Variant(60L), modControls::cftGeneral);
    ASSERT_TRUE(w.Gravar());
    w.TabStrip2.Tabs()("tabEstornos").SetSelected(true);
    w.mnEstorno_Click();
    w.EsRecibo_No.SetText("E-1");
    modControls::SetControlValue(w.EsPremio_Comercial, Variant(10L), modControls::cftGeneral);
    modControls::SetControlValue(w.EsPremio_Total, Variant(12L), modControls::cftGeneral);
    ASSERT_TRUE(w.Gravar());
    w.TabStrip2.Tabs()("tabSinistros").SetSelected(true);
    for (const char* n : {"I-1", "R-1"}) {
        w.NovoRecibo_No = n;
        w.NovoRecibo_Premio_Total = 80;
        if (std::string(n) == "I-1")
            w.mnRegistarSinistro_Click();
        else
            w.mnReembolso_Click();
        ASSERT_TRUE(w.Gravar()) << n;
    }
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + S(term)), "5");
    const std::pair<const char*, const char*> kinds[] = {{"P-1", "1"}, {"A-1", "2"}, {"E-1", "3"}, {"I-1", "5"}, {"R-1", "9"}};
    for (const auto& [n, tipo] : kinds)
        EXPECT_EQ(Text(std::string("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '") + n + "'"),
                  tipo);
    EXPECT_EQ(w.ListView5.ListItems().Count(), 2);
    for (int i = 1; i <= w.ListView5.ListItems().Count(); ++i)
        EXPECT_FALSE(w.ListView5.ListItems()(i).Key().empty());
    EXPECT_EQ(OwnReports(), std::vector<std::string>{});
}

TEST_F(NewReceipts, ANewPremiumTurnsOffWhatNeedsAStoredReceiptUntilItIsSaved)
{
    Open();
    frmApolice& w = *window;
    w.mnCriarPremio_Click();
    w.RcRecibo_No.SetText("P-1");
    ASSERT_TRUE(w.Gravar());
    const auto& m = *w.Menus();
    const struct
    {
        const char* name;
        std::function<bool()> enabled;
    } commands[] = {
        {"btNovo", [&] { return w.Toolbar1.Buttons()("btNovo").Enabled(); }},
        {"btDevolver", [&] { return w.Toolbar1.Buttons()("btDevolver").Enabled(); }},
        {"btEliminar", [&] { return w.Toolbar1.Buttons()("btEliminar").Enabled(); }},
        {"btPagamentos", [&] { return w.Toolbar1.Buttons()("btPagamentos").Enabled(); }},
        {"mnCriarPremio", [&] { return m.mnCriarPremio.Enabled(); }},
        {"mnPremioAntecipado", [&] { return m.mnPremioAntecipado.Enabled(); }},
        {"mnDuplicarPremio", [&] { return m.mnDuplicarPremio.Enabled(); }},
        {"mnDevolverRecibo", [&] { return m.mnDevolverRecibo.Enabled(); }},
        {"mnEliminarRegisto", [&] { return m.mnEliminarRegisto.Enabled(); }},
        {"mnPOCPremios", [&] { return m.mnPOCPremios.Enabled(); }},
        {"mnPlanoPagamentos", [&] { return m.mnPlanoPagamentos.Enabled(); }},
        {"mnPremioAnuidades", [&] { return m.mnPremioAnuidades.Enabled(); }},
        {"Por liquidar", [&] { return w.RcPlanoPrestacao.Visible() && w.RcPorLiquidar.Visible(); }},
    };
    const auto expectAll = [&](bool on, const char* step) {
        for (const auto& c : commands)
            EXPECT_EQ(c.enabled(), on) << c.name << " " << step;
    };
    ui::testkit::ClickItem(w.ListView1, w.ListView1.ListItems()(1));
    expectAll(true, "with the stored receipt shown");

    ui::testkit::ClickButton(w.Toolbar1, "btNovo");
    ASSERT_TRUE(w.RcNew);
    ASSERT_EQ(w.ListView1.ListItems().Count(), 2);
    expectAll(false, "while the new one is entered");

    ui::testkit::FocusTo(w.RcRecibo_No);
    ui::testkit::Type(w.RcRecibo_No, "P-2");
    ui::testkit::ClickButton(w.Toolbar1, "btGravar");
    ASSERT_FALSE(w.RcNew);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'P-2'"), "1");
    expectAll(true, "once it is saved");
    EXPECT_EQ(OwnReports(), std::vector<std::string>{});
}

// A refund or claim receipt being entered has nothing stored to move to another term either.
TEST_F(NewReceipts, AReceiptBeingEnteredOffersNoMoveToAnotherTerm)
{
    const long refund = StoredReceipt("tipo_id, recibo_no, premio_total, data_emissao", "3, 'E-1', 10, '2025-03-01'");
    const long claim = StoredReceipt("tipo_id, recibo_no, data_inicio", "9, 'S-1', '2024-02-01'");
    Open();
    frmApolice& w = *window;
    frmApolice_Menus& m = *w.Menus();
    const struct
    {
        int tab;
        ui::ListView& list;
        long stored;
        ui::Menu& create;
        ui::Menu& move;
    } cases[] = {
        {2, w.ListView3, refund, m.mnEstorno, m.mnEstornoAnuidades},
        {3, w.ListView5, claim, m.mnRegistarSinistro, m.mnSinistroAnuidades},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move.Name());
        ui::testkit::ClickTab(w.TabStrip2, c.tab);
        ASSERT_TRUE(c.list.ListItems().Exists("#" + S(c.stored)));
        ui::testkit::ClickItem(c.list, c.list.ListItems()("#" + S(c.stored)));
        EXPECT_TRUE(c.move.Enabled()) << "with the stored receipt shown";
        c.create.Click();
        ASSERT_EQ(Last(c.list).Key(), "");
        EXPECT_FALSE(c.move.Enabled()) << "while the new one is entered";
        w.EsChanged = false;
        w.Recibos.SnChanged = false;
    }
    EXPECT_EQ(OwnReports(), std::vector<std::string>{});
}

TEST_F(NewReceipts, APaneWithUnsavedEditsIsNotClearedWithoutAsking)
{
    Open();
    frmApolice& w = *window;
    w.mnCriarPremio_Click();
    w.RcRecibo_No.SetText("TYPED");
    // Cancel keeps the receipt being typed.
    script.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações ao recibo de prémio.");
    w.mnCriarPremio_Click();
    EXPECT_EQ(w.RcRecibo_No.Text(), "TYPED");
    EXPECT_EQ(w.ListView1.ListItems().Count(), 1);
    // No drops it: one new row only.
    script.AnswerMsgBox(ui::vbNo, "Foram feitas alterações ao recibo de prémio.");
    w.mnPremioAntecipado_Click();
    EXPECT_EQ(w.RcRecibo_No.Text(), "");
    EXPECT_EQ(w.ListView1.ListItems().Count(), 1);
    EXPECT_EQ(Last(w.ListView1).Tag(), "3");
    // Yes saves it first.
    w.RcRecibo_No.SetText("A-9");
    modControls::SetControlValue(w.RcPremio_Comercial, Variant(50L), modControls::cftGeneral);
    modControls::SetControlValue(w.RcPremio_Total, Variant(60L), modControls::cftGeneral);
    script.AnswerMsgBox(ui::vbYes, "Foram feitas alterações ao recibo de prémio.");
    w.mnCriarPremio_Click();
    EXPECT_EQ(Text("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'A-9'"), "2");
    EXPECT_EQ(w.ListView1.ListItems().Count(), 2);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(NewReceipts, AKeptReceiptComesBackAsTypedAndThePresetsAreIgnored)
{
    Open();
    frmApolice& w = *window;
    frmApolice::NovoRecibo& k = w.NewRec;
    k.Recibo_No = "K-1";
    k.Guia_No = "G-1";
    k.Motivo = "Anulação";
    k.Data_Emissao = Variant(D(2025, 1, 2));
    k.Data_Vencimento = Variant(D(2025, 1, 3));
    k.Data_Resolucao = Variant(D(2025, 1, 4));
    k.Data_Inicio = Variant(D(2025, 1, 5));
    k.Data_Fim = Variant(D(2025, 6, 30));
    k.Premio_Simples = Eur(10000);
    k.Premio_Comercial = Eur(12000);
    k.Premio_Total = Eur(12525);
    k.Comissao_C = Eur(250);
    k.Comissao_C_Perc = 0.02;
    k.Comissao = Eur(250);
    w.NewRec_InProgress = true;
    w.NewRec_Tipo = 1;
    w.NovoRecibo_No = "IGNORED";
    w.NovoRecibo_Premio_Total = 9;
    w.mnCriarPremio_Click();
    EXPECT_EQ(w.RcRecibo_No.Text(), "K-1");
    EXPECT_EQ(w.RcGuia_No.Text(), "");
    EXPECT_EQ(Day(w.RcData_Emissao), "02-01-2025");
    EXPECT_EQ(Day(w.RcData_Fim), "30-06-2025");
    EXPECT_EQ(w.RcPremio_Total.Tag(), "125,25");
    EXPECT_EQ(w.RcComissao_c_Perc.Tag(), "0,02");
    EXPECT_EQ(w.NovoRecibo_No, "IGNORED");
    EXPECT_TRUE(w.NewRec_InProgress) << "its callers clear it";

    w.RcChanged = false;
    w.TabStrip2.Tabs()("tabEstornos").SetSelected(true);
    w.NewRec_Tipo = 3;
    w.mnEstorno_Click();
    EXPECT_EQ(w.EsRecibo_No.Text(), "K-1");
    EXPECT_EQ(w.EsGuia_No.Text(), "G-1");
    EXPECT_EQ(Day(w.EsData_Inicio), "05-01-2025");
    EXPECT_EQ(w.EsPremio_Total.Text(), "€ 125,25");
}

TEST_F(NewReceipts, ARefusedRenewalEntersTheKeptReceiptInTheCurrentTerm)
{
    Open();
    frmApolice& w = *window;
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    policies::Data.namedRights.clear();
    w.NewRec = {};
    w.NewRec.Recibo_No = "K-2";
    w.NewRec.Premio_Total = Eur(5000);
    w.NewRec_InProgress = true;
    w.NewRec_Tipo = 1;
    script.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    w.mnRenovar_Click();
    EXPECT_FALSE(w.NewRec_InProgress);
    EXPECT_EQ(w.RcRecibo_No.Text(), "K-2");
    EXPECT_EQ(Last(w.ListView1).Key(), "");
    EXPECT_TRUE(w.Enabled());
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(NewReceipts, RightsAreCheckedBeforeAnythingChanges)
{
    component.Execute("DELETE FROM tbSecurityPolicies WHERE code IN ('#0006', '#0012')");
    policies::Data.namedRights.clear();
    Open();
    frmApolice& w = *window;
    const struct
    {
        void (frmApolice::*command)();
        const char* text;
    } cases[] = {
        {&frmApolice::mnCriarPremio_Click, "criar ou alterar recibos de prémios"},
        {&frmApolice::mnPremioAntecipado_Click, "criar ou alterar recibos de prémios"},
        {&frmApolice::mnEstorno_Click, "criar ou alterar recibos de estorno"},
        {&frmApolice::mnRegistarSinistro_Click, "criar ou alterar recibos de indemnização"},
        {&frmApolice::mnReembolso_Click, "criar ou alterar recibos de indemnização"},
    };
    for (const auto& c : cases) {
        script.AnswerMsgBox(ui::vbOK, c.text);
        (w.*c.command)();
        EXPECT_EQ(script.Shown().back().title, "Sistema de Segurança");
    }
    EXPECT_FALSE(w.RcNew || w.EsNew || w.SnNew);
    EXPECT_EQ(w.ListView1.ListItems().Count() + w.ListView3.ListItems().Count() + w.ListView5.ListItems().Count(), 0);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(NewReceipts, ThePresetOfTheWizardStartsItsKindOnceLoaded)
{
    const struct
    {
        long tipo;
        int tab;
        int list; // 1, 3, 5; 0 for none
        const char* tag;
    } cases[] = {{1, 1, 1, "1"}, {3, 2, 3, "5"}, {5, 3, 5, "9"}, {9, 3, 5, "10"}, {2, 1, 0, ""}, {7, 1, 0, ""}};
    for (const auto& c : cases) {
        window = std::make_shared<frmApolice>();
        window->NovoRecibo_No = "N-" + S(c.tipo);
        window->NovoRecibo_Tipo_ID = c.tipo;
        window->NovoRecibo_Premio_Total = 33;
        // As loading leaves it, before the start-up timer runs.
        window->Apolice_ID = term;
        window->Username = "ana";
        ASSERT_TRUE(window->Fill());
        ui::ListView& list = c.list == 3 ? window->ListView3 : c.list == 5 ? window->ListView5 : window->ListView1;
        if (c.list == 0) {
            EXPECT_EQ(window->ListView1.ListItems().Count() + window->ListView3.ListItems().Count() +
                          window->ListView5.ListItems().Count(),
                      0)
                << c.tipo;
        } else {
            EXPECT_EQ(window->TabStrip2.SelectedItem()->Index(), c.tab) << c.tipo;
            ASSERT_EQ(list.ListItems().Count(), 1) << c.tipo;
            EXPECT_EQ(Last(list).Tag(), c.tag);
            EXPECT_EQ(Last(list).SubItems(1), "N-" + S(c.tipo));
            EXPECT_TRUE(window->NovoRecibo_No.empty()) << "used once";
        }
        window->RcChanged = window->EsChanged = window->Recibos.SnChanged = false;
        ui::Unload(*window);
    }
}

TEST_F(NewReceipts, SuspensionFollowsTheTermsStateAndProvisionalsRefillTheList)
{
    std::vector<std::string> opened;
    frmApolice::ChildDialogsOf().Suspensao = [&](frmApolice& w, long apolice, long contacto, long suspensao,
                                                 bool finalize) {
        opened.push_back(S(apolice) + " " + S(contacto) + " " + S(suspensao) + " " + (finalize ? "end" : "new"));
    };
    Open();
    frmApolice& w = *window;
    // Whatever the entry reads, a term in force is suspended.
    w.Menus()->mnSuspender.SetCaption("&Reactivar Apólice");
    w.mnSuspender_Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], S(term) + " " + S(client) + " 0 new");
    EXPECT_FALSE(w.Enabled());
    w.SetEnabled(true);
    // A suspended term without a suspension row opens nothing; with one, it ends the newest.
    component.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 6 WHERE apolice_id = " + S(term));
    w.Menus()->mnSuspender.SetCaption("&Suspender Apólice");
    w.mnSuspender_Click();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(w.Enabled());
    component.Execute("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, last_tipo_id) VALUES (" + S(term) + ", 1)");
    const long newest = component.Insert("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, last_tipo_id) VALUES (" +
                                         S(term) + ", 1)");
    w.mnSuspender_Click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], S(term) + " " + S(client) + " " + S(newest) + " end");
    frmApolice::ChildDialogsOf().Suspensao = nullptr;
    w.SetEnabled(true);
    // Without the suspension dialog the command says so and leaves the window usable.
    script.AnswerMsgBox(ui::vbOK, "A apólice não pode ser suspensa nem reactivada neste posto");
    w.mnSuspender_Click();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(w.Enabled());

    // "No" to the provisional receipts still refills the list and the counters.
    StoredReceipt("tipo_id, recibo_no, data_inicio", "1, 'S-1', '2024-01-01'");
    script.AnswerMsgBox(ui::vbNo, "Deseja processar os recibos provisórios");
    w.mnProvisorios_Click();
    EXPECT_EQ(w.ListView1.ListItems().Count(), 1);
    EXPECT_EQ(w.TabStrip2.Tabs()(1).Caption(), "Prémios (1)");
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(NewReceipts, TheLegendShowsEachPictureBesideItsMeaningAndGivesTheWindowBackWhenClosed)
{
    Open();
    frmApolice& w = *window;
    w.mnLegendaSinistros_Click();
    ui::testkit::ProcessEvents(20);
    EXPECT_FALSE(w.Enabled());
    ui::Form* legend = ui::Screen.ActiveForm();
    ASSERT_TRUE(legend && legend->Name() == "frmLegenda");
    EXPECT_EQ(legend->Caption(), "Legenda");
    for (int k = 0; k < 25; ++k) {
        auto* image = dynamic_cast<ui::Image*>(legend->FindControl("Image", k));
        ASSERT_TRUE(image) << k;
        EXPECT_FALSE(image->Picture().IsNothing()) << k;
    }
    const std::pair<int, const char*> captions[] = {{0, "Recibo de prémio cobrado e não liquidado."},
                                                    {9, "Recibo de prémio antecipado ou provisório."},
                                                    {24, "Recibo de reembolso devolvido."}};
    for (const auto& [k, text] : captions)
        EXPECT_EQ(dynamic_cast<ui::Label*>(legend->FindControl("Label", k))->Caption(), text);
    ui::Unload(*legend);
    EXPECT_TRUE(w.Enabled());
}

// ---- The menus ----

// Every entry of the menu tree that forwards, with its owner: "A" the policy window, "R" the insured-
// object window, "A#" the policy window with the element's Index.
const std::map<std::string, std::string> Forwarded = {
    {"mnGravar", "A"}, {"mnApoliceDuplicar", "A"}, {"mnRenovar", "A"}, {"mnAnular", "A"}, {"mnSuspender", "A"},
    {"mnConverterVigor", "A"}, {"mnComissionistas", "A"}, {"mnAlterarTomador", "A"}, {"mnAlterarSeguradora", "A"},
    {"mnEliminarApolice", "A"}, {"mnFechar", "A"}, {"mnRecibos", "A"}, {"mnCriarPremio", "A"},
    {"mnPremioAntecipado", "A"}, {"mnDuplicarPremio", "A"}, {"mnProvisorios", "A"}, {"mnPremioAdicional", "A"},
    {"mnConverter", "A"}, {"mnPremioAnuidade", "A#"}, {"mnPlanoPagamentos", "A"}, {"mnDevolverRecibo", "A"},
    {"mnEliminarRegisto", "A"}, {"mnPOCPremios", "A"}, {"mnLegenda", "A"}, {"mnEstornos", "A"}, {"mnEstorno", "A"},
    {"mnDuplicarEstorno", "A"}, {"mnEstornoAnuidade", "A#"}, {"mnDevolverEstorno", "A"}, {"mnEliminarEstorno", "A"},
    {"mnPOCEstornos", "A"}, {"mnLegenda1", "A"}, {"mnRegistarSinistro", "A"}, {"mnReembolso", "A"},
    {"mnSinistroAnuidade", "A#"}, {"mnReembolsosPagamentos", "A"}, {"mnDevolverSinistro", "A"},
    {"mnEliminarSinistro", "A"}, {"mnPOCSinistros", "A"}, {"mnLegendaSinistros", "A"},
    {"mnImportarCondSubstituir", "A"}, {"mnImportarPropostaSubstituir", "A"}, {"mnImportarReciboSubstituir", "A"},
    {"mnImportarEstornoSubstituir", "A"}, {"mnImportarSinistroSubstituir", "A"}, {"mnCoberturasDefs", "A"},
    {"mnCoberturasRemover", "A"}, {"mnAjuda", "A"}, {"mnBem", "R"}, {"mnInserirAutomovel", "R"},
    {"mnInserirMoto", "R"}, {"mnInserirBarco", "R"}, {"mnInserirImovel", "R"}, {"mnInserirPessoa", "R"},
    {"mnInserirOutro", "R"}, {"mnInserirATVar", "R"}, {"mnDefinido", "R"}, {"mnRiscoImputar", "R"},
    {"mnEliminar", "R"}, {"mnFolhaFeriasVer", "R"}, {"mnFolhaFeriasCapital", "R"}};

TEST(frmApolice_Menus, OneRowPerForwardingEntryAndEveryOtherEntryDoesNothing)
{
    std::map<std::string, std::string> table;
    for (const auto& f : frmApolice_Menus::ForwardingTable())
        table[f.entry] = f.risk ? "R" : f.policyIndexed ? "A#" : "A";
    EXPECT_EQ(table, Forwarded);
    // Entries without a row have no Click at all (separators, import headers, the three transfer
    // headers...), and a menu form with no owner does nothing when an entry is chosen.
    frmApolice_Menus menus;
    for (ui::Control* c : menus.Controls()) {
        auto* m = dynamic_cast<ui::Menu*>(c);
        if (!m) continue;
        EXPECT_EQ(static_cast<bool>(m->Click), Forwarded.count(m->Name()) != 0) << m->Name();
        if (m->Click) m->Click();
    }
}

TEST_F(NewReceipts, ChoosingAnEntryReachesItsProcedure)
{
    int legends = 0, renewals = 0;
    frmApolice::ChildDialogsOf().Legenda = [&](frmApolice&) { ++legends; };
    frmApolice::ChildDialogsOf().Renovacao = [&](frmApolice&, long) { ++renewals; };
    Open();
    frmApolice& w = *window;
    frmApolice_Menus& m = *w.Menus();
    m.mnCriarPremio.Click();
    EXPECT_EQ(Last(w.ListView1).Tag(), "1");
    w.RcChanged = false;
    m.mnPremioAntecipado.Click();
    EXPECT_EQ(Last(w.ListView1).Tag(), "3");
    m.mnEstorno.Click();
    EXPECT_EQ(Last(w.ListView3).Tag(), "5");
    m.mnRegistarSinistro.Click();
    EXPECT_EQ(Last(w.ListView5).Tag(), "9");
    w.Recibos.SnChanged = false;
    m.mnReembolso.Click();
    EXPECT_EQ(Last(w.ListView5).Tag(), "10");
    for (ui::Menu* legend : {&m.mnLegenda, &m.mnLegenda1, &m.mnLegendaSinistros}) {
        legend->Click();
        w.SetEnabled(true);
    }
    EXPECT_EQ(legends, 3);
    m.mnRenovar.Click();
    EXPECT_EQ(renewals, 1);
    w.SetEnabled(true);
    frmApolice::ChildDialogsOf() = {};
    // "&Gravar Apólice" runs the save chain: the new claim receipt is written.
    w.RcChanged = false;
    w.EsChanged = false;
    w.SnRecibo_No.SetText("R-7");
    w.SnValor.SetTag("15");
    m.mnGravar.Click();
    EXPECT_EQ(Text("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'R-7'"), "9");
    // The insured-object entries do nothing in the policy window's menu form, and reach the insured-
    // object window in its own.
    m.mnInserirAutomovel.Click();
    auto risco = std::make_shared<frmRisco>();
    frmApolice_Menus riskMenus;
    riskMenus.MainRisco = risco.get();
    // The window's create command runs: on no contract it is refused by the right check.
    script.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    riskMenus.mnInserirAutomovel.Click();
    riskMenus.mnCriarPremio.Click(); // the policy entries do nothing there
    EXPECT_EQ(OwnReports(), std::vector<std::string>{});
}

TEST_F(NewReceipts, ARightClickPopsUpTheListsMenuAndAwayFromTheRowsTurnsOffThePerReceiptEntries)
{
    const long id = StoredReceipt("tipo_id, recibo_no, data_inicio, data_vencimento, tipo_premio_id",
                                  "1, 'S-1', '2024-01-01', '2024-01-01', 2");
    Open();
    frmApolice& w = *window;
    frmApolice_Menus& m = *w.Menus();
    ASSERT_TRUE(w.ListView1.ListItems().Exists("#" + S(id)));
    ui::ListItem& stored = w.ListView1.ListItems()("#" + S(id));
    ui::testkit::ClickItem(w.ListView1, stored);
    // Away from the rows: the per-receipt entries are off for that click, marked "Enabled".
    script.ChoosePopup("mnRecibos", "");
    w.ListView1_MouseUp(ui::vbRightButton, 0, 10, 4000);
    for (ui::Menu* e : {&m.mnDuplicarPremio, &m.mnPOCPremios, &m.mnDevolverRecibo, &m.mnEliminarRegisto}) {
        EXPECT_FALSE(e->Enabled()) << e->Name();
        EXPECT_EQ(e->Tag(), "Enabled") << e->Name();
    }
    EXPECT_FALSE(m.mnPremioAdicional.Enabled());
    // The next click on a row turns them on again.
    script.ChoosePopup("mnRecibos", "");
    ui::testkit::ClickItem(w.ListView1, stored, ui::vbRightButton);
    ui::testkit::ProcessEvents(10);
    for (ui::Menu* e : {&m.mnDuplicarPremio, &m.mnPOCPremios, &m.mnDevolverRecibo, &m.mnEliminarRegisto}) {
        EXPECT_TRUE(e->Enabled()) << e->Name();
        EXPECT_EQ(e->Tag(), "") << e->Name();
    }
    // On a row: the menu pops up and the chosen entry runs; the new receipt it starts has nothing
    // stored for those entries to act on.
    script.ChoosePopup("mnRecibos", "mnCriarPremio");
    ui::testkit::ClickItem(w.ListView1, stored, ui::vbRightButton);
    ui::testkit::ProcessEvents(10);
    EXPECT_EQ(Last(w.ListView1).Key(), "");
    EXPECT_EQ(m.mnPremioAdicional.Caption(), "Definir como Prémio Normal");
    EXPECT_TRUE(ui::testkit::SavePopupScreenshot(w, m.mnRecibos, 1500, 6200,
                                                 std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_menu_premios.png"));
    EXPECT_TRUE(m.mnPremioAdicional.Enabled());
    for (ui::Menu* e : {&m.mnDuplicarPremio, &m.mnPOCPremios, &m.mnDevolverRecibo, &m.mnEliminarRegisto,
                        &m.mnPremioAnuidades})
        EXPECT_FALSE(e->Enabled()) << e->Name();
    // The empty panes' "Clique aqui" pop up their menu too.
    script.ChoosePopup("mnEstornos", "mnEstorno");
    w.Label5_Click();
    EXPECT_EQ(Last(w.ListView3).Tag(), "5");
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(NewReceipts, RightsHideTheListedEntriesAndButtons)
{
    const struct
    {
        const char* right;
        const char* menu;
        std::vector<std::string> shown;
        const char* button;
    } cases[] = {
        {"#0087", "mnEstornos",
         {"Novo Recibo de Estorno", "Duplicar Recibo", "-", "&Devolver Estorno", "&Eliminar Registo", "-", "&Legenda"},
         "btConverter"},
        {"#0076", "mnFicheiro",
         {"&Gravar Apólice", "-", "&Renovar Apólice", "An&ular Apólice", "Comissionistas", "-", "&Fechar"},
         "btApagar"},
    };
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbSecurityPolicies WHERE code IN ('#0087', '#0076')");
        Grant(c.right);
        window = std::make_shared<frmApolice>();
        Open();
        ui::Menu* menu = window->Menus()->Item(c.menu);
        ASSERT_TRUE(menu);
        std::vector<std::string> shown;
        for (ui::Menu* e : menu->Items())
            if (e->Visible()) shown.push_back(e->Caption());
        EXPECT_EQ(shown, c.shown) << c.right;
        EXPECT_FALSE(window->Toolbar1.Buttons()(c.button).Visible()) << c.right;
        window->RcChanged = window->EsChanged = window->Recibos.SnChanged = false;
        ui::Unload(*window);
    }
}

} // namespace
