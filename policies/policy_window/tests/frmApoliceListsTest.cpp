// The policy window's receipt, refund, claim and amendment lists, its tab counters and tab jumps.
#include "policies/policy_window/frmApolice.h"

#include "common/modHighlighted.h"
#include "db/Migrations.h"
#include "db/testing/WriteCheck.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/MessageBoxes.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/receipts/frmApoliceVerificacoes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace policies;
using core::Variant;

namespace {

class PolicyLists : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();

    void TearDown() override
    {
        if (window->IsLoaded()) ui::Unload(*window);
    }
    long Term(const std::string& columns = "apolice_no", const std::string& values = "'AP-1'", long mainId = 0)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, " + columns + ") VALUES (1, " +
                                         values + ")");
        const long contract = mainId ? mainId : id;
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + std::to_string(contract) +
                          " WHERE apolice_id = " + std::to_string(id));
        if (!mainId) component.GrantContract(id);
        return id;
    }
    long Receipt(long term, const std::string& columns, const std::string& values)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, " + columns + ") VALUES (" +
                                std::to_string(term) + ", " + values + ")");
    }
    bool Open(long id)
    {
        window->Working = false;
        window->Apolice_ID = id;
        return window->Fill();
    }
    static std::vector<std::string> Keys(ui::ListView& list)
    {
        std::vector<std::string> keys;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            keys.push_back(list.ListItems()(i).Key());
        return keys;
    }
    std::string Tab2(int i) { return window->TabStrip2.Tabs()(i).Caption(); }
    // The rights to change receipts and an insurer for terms whose receipts are saved; the insurer.
    long SavingReceipts()
    {
        for (const char* right : {"#0006", "#0012"})
            component.Execute(std::string("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('") +
                              right + "', '', '" + policies::testing::ConnectedComponent::GroupCode + "1')");
        const long insurer = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Atlântida Seguros')");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id, seguradora_id) VALUES (" + std::to_string(insurer) +
                          ", 7)");
        return insurer;
    }
    long SavableTerm(long insurer, const std::string& number)
    {
        return Term("apolice_no, seguradora_id, data_inicio, data_termo",
                    "'" + number + "', " + std::to_string(insurer) + ", '2024-01-01', '2024-12-31'");
    }
    // A receipt of the kind with every date and amount a save asks for, dated in that month of 2024.
    long SavableReceipt(long term, const std::string& kind, const std::string& number, const std::string& month)
    {
        const std::string day = "'2024-" + month + "-01'";
        return Receipt(term,
                       "recibo_no, tipo_id, data_emissao, data_inicio, data_vencimento, data_resolucao, data_fim, "
                       "premio_simples, premio_comercial, premio_total",
                       "'" + number + "', " + kind + ", " + day + ", " + day + ", " + day + ", " + day +
                           ", '2024-12-31', 80, 90, 100");
    }
    std::string Guide(long id)
    {
        const Variant v =
            component.Scalar("SELECT guia_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + std::to_string(id));
        return v.IsNull() ? std::string("NULL") : core::CStr(v);
    }
};

TEST_F(PolicyLists, ThePremiumListShowsTheTermsPremiumReceiptsInStartOrder)
{
    const long term = Term();
    const long other = Term("apolice_no", "'AP-2'");
    // In start order: a returned premium, a normal one in collection, an advance one, a provisional
    // one collected through the insurer; a refund and a claim of the term and a premium of another.
    const long devolvido = Receipt(term, "recibo_no, tipo_id, data_inicio", "'R-6', 6, '2024-01-01'");
    const long normal = Receipt(term,
                                "recibo_no, tipo_id, data_inicio, data_vencimento, data_resolucao, premio_total, "
                                "p_pagamentos, pcontas, doc_id",
                                "'R-1', 1, '2024-03-01', '2024-03-05', '2099-01-01', 1234.5, 1, 12, 77");
    const long antecipado = Receipt(term, "recibo_no, tipo_id, data_inicio", "'R-2', 2, '2024-06-01'");
    const long provisorio = Receipt(term, "recibo_no, tipo_id, data_inicio, p_directo", "'R-4', 4, '2024-09-01', 1");
    Receipt(term, "recibo_no, tipo_id, data_inicio", "'E-1', 3, '2024-02-01'");
    Receipt(term, "recibo_no, tipo_id, data_inicio", "'S-1', 5, '2024-02-01'");
    Receipt(other, "recibo_no, tipo_id, data_inicio", "'X-1', 1, '2024-02-01'");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      std::to_string(normal) + ", 600, 600)");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      std::to_string(normal) + ", 634.5, 0)");
    ASSERT_TRUE(Open(term));
    EXPECT_EQ(window->ListView1.ListItems().Count(), 0) << "loading only empties the list";

    window->Fill_Recibos();
    auto& rows = window->ListView1.ListItems();
    const auto key = [](long id) { return "#" + std::to_string(id); };
    EXPECT_EQ(Keys(window->ListView1),
              (std::vector<std::string>{key(devolvido), key(normal), key(antecipado), key(provisorio)}));
    const struct
    {
        int row;
        std::string tag;
        int icon;
    } states[] = {{1, "8", 9}, {2, "2", 4}, {3, "3", 10}, {4, "7", 10}};
    for (const auto& s : states) {
        EXPECT_EQ(rows(s.row).Tag(), s.tag) << s.row;
        EXPECT_EQ(rows(s.row).SmallIcon(), s.icon) << s.row << ": P1L for the one in collection and settled";
    }
    ui::ListItem& r = rows(2);
    EXPECT_EQ(r.Text(), "05-03-2024");
    EXPECT_EQ(r.SubItems(1), "R-1");
    EXPECT_EQ(r.SubItems(2), "€ 1.234,50");
    EXPECT_EQ(r.SubItems(15), "12");
    EXPECT_EQ(r.SubItems(16), "2") << "p_directo Null";
    EXPECT_EQ(r.SubItems(17), "2") << "two instalments";
    EXPECT_EQ(r.SubItems(18), "634,5") << "what is still owed";
    EXPECT_EQ(r.SubItems(37), "77");
    EXPECT_EQ(rows(1).Text(), "  ");
    EXPECT_EQ(rows(1).SubItems(17), "-1");
    EXPECT_EQ(rows(1).SubItems(37), " ");
    EXPECT_TRUE(capture.Reports().empty());

    // Rows take the commands as they are: an empty list sets them, a full one leaves them.
    frmApolice_Menus& menus = *window->Menus();
    menus.mnDevolverRecibo.SetEnabled(true);
    window->Fill_Recibos();
    EXPECT_TRUE(menus.mnDevolverRecibo.Enabled());
    window->Apolice_ID = Term("apolice_no", "'AP-3'");
    menus.mnCriarPremio.SetEnabled(false);
    window->Fill_Recibos();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_TRUE(menus.mnCriarPremio.Enabled());
    EXPECT_TRUE(window->Toolbar1.Buttons()("btNovo").Enabled());
    for (ui::Menu* off : {&menus.mnDevolverRecibo, &menus.mnPlanoPagamentos, &menus.mnConverter,
                          &menus.mnEliminarRegisto, &menus.mnPOCPremios, &menus.mnDuplicarPremio,
                          &menus.mnPremioAnuidades})
        EXPECT_FALSE(off->Enabled()) << off->Name();
    for (const char* off : {"btPagamentos", "btConverter", "btDevolver", "btEliminar"})
        EXPECT_FALSE(window->Toolbar1.Buttons()(off).Enabled()) << off;
}

TEST_F(PolicyLists, RefundAndClaimListsKeepTheirKindsAndOrder)
{
    const long term = Term();
    const long e2 = Receipt(term, "recibo_no, tipo_id, data_emissao, pp_valor", "'E-2', 7, '2024-05-01', 0");
    const long e1 = Receipt(term, "recibo_no, tipo_id, data_emissao, premio_total", "'E-1', 3, '2024-02-01', 40");
    const long s1 =
        Receipt(term, "recibo_no, tipo_id, data_inicio, premio_total, sinistro_id", "'S-1', 9, '2024-02-01', 150, 3");
    const long s2 = Receipt(term, "recibo_no, tipo_id, data_inicio", "'S-2', 5, '2024-01-01'");
    const long s3 = Receipt(term, "recibo_no, tipo_id, data_inicio", "'S-3', 10, '2024-04-01'");
    Receipt(term, "recibo_no, tipo_id, data_inicio", "'P-1', 1, '2024-01-01'");
    ASSERT_TRUE(Open(term));

    window->Fill_Estornos();
    EXPECT_EQ(Keys(window->ListView3), (std::vector<std::string>{"#" + std::to_string(e1), "#" + std::to_string(e2)}));
    EXPECT_EQ(window->ListView3.ListItems()(1).Tag(), "5");
    EXPECT_EQ(window->ListView3.ListItems()(1).SmallIcon(), 13) << "E1: in collection, not settled";
    EXPECT_EQ(window->ListView3.ListItems()(2).Tag(), "8");
    EXPECT_EQ(window->ListView3.ListItems()(2).SmallIcon(), 15);
    EXPECT_EQ(window->ListView3.ListItems()(1).SubItems(18), "0") << "a Null simple premium";

    window->Fill_Sinistros();
    EXPECT_EQ(Keys(window->ListView5),
              (std::vector<std::string>{"#" + std::to_string(s2), "#" + std::to_string(s1), "#" + std::to_string(s3)}));
    const struct
    {
        int row;
        std::string tag;
        int icon;
    } claims[] = {{1, "9", 18}, {2, "10", 23}, {3, "11", 25}};
    for (const auto& c : claims) {
        EXPECT_EQ(window->ListView5.ListItems()(c.row).Tag(), c.tag) << c.row;
        EXPECT_EQ(window->ListView5.ListItems()(c.row).SmallIcon(), c.icon) << c.row;
    }
    EXPECT_EQ(window->ListView5.ListItems()(2).SubItems(20), "3");
    EXPECT_EQ(window->ListView5.ListItems()(1).SubItems(20), "");
    EXPECT_EQ(window->ListView5.ListItems()(1).SubItems(27), " ");
    EXPECT_TRUE(capture.Reports().empty());

    // Empty lists: only the new commands stay on; the reimbursement item keeps its state.
    window->Apolice_ID = Term("apolice_no", "'AP-9'");
    frmApolice_Menus& menus = *window->Menus();
    menus.mnReembolso.SetEnabled(false);
    window->Fill_Estornos();
    window->Fill_Sinistros();
    EXPECT_TRUE(menus.mnEstorno.Enabled());
    EXPECT_TRUE(menus.mnRegistarSinistro.Enabled());
    EXPECT_FALSE(menus.mnReembolso.Enabled());
    EXPECT_FALSE(menus.mnEliminarEstorno.Enabled());
    EXPECT_FALSE(menus.mnPOCSinistros.Enabled());
}

TEST_F(PolicyLists, EachPanesSeriesLabelCarriesTheShownReceiptsIdAndHidesForANewOne)
{
    const long term = Term();
    auto& w = *window;
    const struct
    {
        const char* pane;
        long id;
        void (frmApolice::*fill)();
        void (frmApolice::*show)(long);
        ui::ListView& list;
        ui::Label& serie;
        ui::Frame& frame;
        bool& fresh;
    } panes[] = {
        {"premium", Receipt(term, "recibo_no, tipo_id, data_inicio", "'P-1', 1, '2024-01-01'"),
         &frmApolice::Fill_Recibos, &frmApolice::ShowRecibo, w.ListView1, w.rcSerie, w.Frame2, w.RcNew},
        {"refund", Receipt(term, "recibo_no, tipo_id, data_emissao", "'E-1', 3, '2024-02-01'"),
         &frmApolice::Fill_Estornos, &frmApolice::ShowEstorno, w.ListView3, w.EsSerie, w.Frame3, w.EsNew},
        {"claim", Receipt(term, "recibo_no, tipo_id, data_inicio", "'S-1', 9, '2024-03-01'"),
         &frmApolice::Fill_Sinistros, &frmApolice::ShowSinistro, w.ListView5, w.SnSerie, w.Frame10, w.SnNew},
    };
    ASSERT_TRUE(Open(term));
    for (const auto& p : panes) {
        (w.*p.fill)();
        ASSERT_EQ(p.list.ListItems().Count(), 1) << p.pane;
        EXPECT_EQ(p.serie.Caption(), "Nº de Série:") << p.pane;
        EXPECT_EQ(p.serie.Left(), w.rcSerie.Left()) << p.pane << ": the panes share one place for it";
        EXPECT_LE(p.serie.Left() + p.serie.Width(), p.frame.Width()) << p.pane;

        p.serie.SetVisible(false);
        (w.*p.show)(1);
        EXPECT_EQ(p.serie.Tag(), std::to_string(p.id)) << p.pane;
        EXPECT_TRUE(p.serie.Visible()) << p.pane;

        // A receipt not yet saved: a keyless row in its list while the pane is marked new.
        ui::ListItem& row = p.list.ListItems().Add(-1, {}, "novo", 0, 1);
        row.SetTag(p.list.ListItems()(1).Tag());
        p.fresh = true;
        (w.*p.show)(2);
        EXPECT_EQ(p.serie.Tag(), "0") << p.pane;
        EXPECT_FALSE(p.serie.Visible()) << p.pane;

        // Back on the saved row, the label shows again with its id.
        p.fresh = false;
        (w.*p.show)(1);
        EXPECT_EQ(p.serie.Tag(), std::to_string(p.id)) << p.pane;
        EXPECT_TRUE(p.serie.Visible()) << p.pane;
        p.list.ListItems().Remove(2);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyLists, ARebuildAsksBeforeDroppingAReceiptBeingTyped)
{
    const long term = Term();
    Receipt(term, "recibo_no, tipo_id, data_inicio", "'R-1', 1, '2024-01-01'");
    ASSERT_TRUE(Open(term));
    window->Fill_Recibos();
    // A new receipt being typed: its row has no key yet.
    window->ListView1.ListItems().Add(-1, "", "  ");
    window->RcNew = true;

    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações ao recibo de prémio.");
    window->Fill_Recibos();
    EXPECT_EQ(window->ListView1.ListItems().Count(), 2) << "kept";
    EXPECT_TRUE(window->RcNew);

    prompts.AnswerMsgBox(ui::vbNo, "Deseja gravar as alterações efectuadas?");
    window->Fill_Recibos();
    EXPECT_EQ(window->ListView1.ListItems().Count(), 1) << "dropped when the user says so";
    EXPECT_FALSE(window->RcNew);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(PolicyLists, TheAmendmentListCoversEveryTermOfTheContract)
{
    const long first = Term();
    const long second = Term("apolice_no", "'AP-1'", first);
    const long stranger = Term("apolice_no", "'AP-7'");
    const long a1 = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, estado_id, data, tipo) "
                                     "VALUES (" +
                                     std::to_string(first) + ", 3, '2024-02-03', 'Mudança de morada')");
    const long a2 = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, estado_id, data_envio) "
                                     "VALUES (" +
                                     std::to_string(second) + ", 1, '2025-05-06')");
    component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, estado_id) VALUES (" +
                     std::to_string(stranger) + ", 1)");
    const long a4 = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, estado_id) VALUES (" +
                                     std::to_string(second) + ", NULL)");
    ASSERT_TRUE(Open(second));
    window->Fill_Actas();
    auto& rows = window->ListView6.ListItems();
    ASSERT_EQ(Keys(window->ListView6),
              (std::vector<std::string>{"#" + std::to_string(a1), "#" + std::to_string(a2), "#" + std::to_string(a4)}));
    EXPECT_EQ(rows(1).Text(), "03-02-2024");
    EXPECT_EQ(rows(1).SubItems(4), "Resolvida");
    EXPECT_EQ(rows(1).SubItems(5), "Mudança de morada");
    EXPECT_EQ(rows(1).SmallIcon(), 14);
    EXPECT_FALSE(rows(1).Bold());
    EXPECT_EQ(rows(2).SubItems(1), "06-05-2025");
    EXPECT_EQ(rows(2).SubItems(2), "  ");
    EXPECT_EQ(rows(2).SmallIcon(), 12);
    // A pending amendment shows an open folder, not the bin of a deleted one.
    EXPECT_TRUE(ui::testkit::SamePicture(window->ImageList1.PictureAt(12), ui::LoadPicture(ui::IconPath("open"))));
    EXPECT_TRUE(rows(2).Bold());
    EXPECT_EQ(rows(2).ForeColor(), ui::vbHighlight);
    EXPECT_EQ(rows(3).SmallIcon(), 13);
    EXPECT_EQ(rows(3).SubItems(4), "  ");
    EXPECT_FALSE(rows(3).Bold());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(rows(i).SubItemBold(3)) << i;
    EXPECT_EQ(rows(3).SubItems(3), std::to_string(a4));

    EXPECT_EQ(window->Fill_Total_Actas(), 1);
    EXPECT_EQ(window->TabStrip1.Tabs()("tabActas").Caption(), "Actas (1)");

    // A contract without terms lists and counts nothing, and nothing fails.
    window->Apolice_Main_ID = 987654;
    window->Fill_Actas();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(window->Fill_Total_Actas(), 0);
    EXPECT_EQ(window->TabStrip1.Tabs()("tabActas").Caption(), "Actas (0)");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyLists, TheCountersWriteTheirCaptionsAndTheJumpsBringTheirTabsForward)
{
    const long term = Term();
    for (const char* kind : {"1", "2", "4", "6", "3", "7", "5", "8", "9", "10", "1"})
        Receipt(term, "tipo_id", kind);
    const long other = Term("apolice_no", "'AP-2'");
    Receipt(other, "tipo_id", "3");
    component.Execute("INSERT INTO tbContactos_Comunicacoes (contacto_id, related_id, estado_id) VALUES (1, " +
                      std::to_string(term) + ", 2)");
    component.Execute("INSERT INTO tbContactos_Comunicacoes (contacto_id, related_id, estado_id) VALUES (1, " +
                      std::to_string(term) + ", 10)");
    component.Execute("INSERT INTO tbContactos_Comunicacoes (contacto_id, related_id, estado_id) VALUES (1, " +
                      std::to_string(other) + ", 1)");
    component.Execute("INSERT INTO tbContactos_Comunicacoes (contacto_id, related_id, estado_id) VALUES (2, " +
                      std::to_string(term) + ", 1)");
    ASSERT_TRUE(Open(term));
    EXPECT_EQ(Tab2(3), "Indemniz.");
    EXPECT_EQ(window->TabStrip1.Tabs()("tabActas").Caption(), "Alterações");

    window->Fill_Totais();
    EXPECT_EQ(Tab2(1), "Prémios (5)");
    EXPECT_EQ(Tab2(2), "Estornos (2)");
    EXPECT_EQ(Tab2(3), "Indemin. (4)");
    EXPECT_EQ(window->Fill_Total_Assuntos(), 1);
    EXPECT_EQ(window->TabStrip1.Tabs()("tabAssuntos").Caption(), "Assuntos Pendentes (1)");

    // A sub-policy's window has other tabs first: nothing is counted.
    window->Apolice_Master_ID = term;
    window->TabStrip2.Tabs()(1).SetCaption("Prémios");
    window->Fill_Totais();
    EXPECT_EQ(Tab2(1), "Prémios");
    window->Apolice_Master_ID = 0;

    // A term without receipts.
    window->Apolice_ID = Term("apolice_no", "'AP-5'");
    window->Fill_Totais();
    EXPECT_EQ(Tab2(1), "Prémios (0)");
    EXPECT_EQ(Tab2(2), "Estornos (0)");
    EXPECT_EQ(Tab2(3), "Indemin. (0)");

    window->SeeActas();
    EXPECT_EQ(window->TabStrip1.SelectedItem()->Key(), "tabActas");
    EXPECT_TRUE(window->Frame13.Visible());
    window->SeeAssuntos();
    EXPECT_EQ(window->TabStrip1.SelectedItem()->Key(), "tabAssuntos");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyLists, TheRiskCaptionNamesTheDefaultObjectAndLeavesTransactionsAlone)
{
    const long term = Term();
    ASSERT_TRUE(Open(term));
    window->Fill_Risco();
    EXPECT_EQ(window->FXRisco_Label1.Caption(), "Risco: ... ");
    component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, predefinido, descrit) VALUES (" +
                      std::to_string(term) + ", 0, 'Outro')");
    component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, predefinido, descrit) VALUES (" +
                      std::to_string(term) + ", 1, 'AA-12-BB Renault Clio')");
    // The caller's transaction stays open: a reader never ends one.
    Data.SqlServer().BeginTrans("caller");
    window->Fill_Risco();
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(window->FXRisco_Label1.Caption(), "Risco: AA-12-BB Renault Clio ");
    EXPECT_TRUE(capture.Reports().empty());
}

// A key or a right click moves a receipt list's highlight as a left click does: the pane shows the
// highlighted receipt and its save writes that one.
TEST_F(PolicyLists, AKeyOrARightClickShowsTheHighlightedReceiptAndItsSaveWritesIt)
{
    auto& w = *window;
    const long insurer = SavingReceipts();
    const struct
    {
        const char* pane;
        const char* tab;
        const char* menu;
        const char* kind;
        ui::ListView& list;
        ui::TextBox& number;
        ui::TextBox& guide;
        ui::Label& serie;
    } panes[] = {
        {"premium", "tabPremios", "mnRecibos", "1", w.ListView1, w.RcRecibo_No, w.RcGuia_No, w.rcSerie},
        {"refund", "tabEstornos", "mnEstornos", "3", w.ListView3, w.EsRecibo_No, w.EsGuia_No, w.EsSerie},
        {"claim", "tabSinistros", "mnSinistros", "9", w.ListView5, w.SnRecibo_No, w.SnGuia_No, w.SnSerie},
    };
    const char* const moves[] = {"Down", "a right click"};
    int number = 0;
    for (const auto& p : panes)
        for (const std::string move : moves) {
            const std::string what = std::string(p.pane) + ", " + move;
            const long term = SavableTerm(insurer, "AP-" + std::to_string(++number));
            const long first = SavableReceipt(term, p.kind, "N-1", "01");
            const long second = SavableReceipt(term, p.kind, "N-2", "02");
            ASSERT_TRUE(Open(term)) << what;
            window->Show();
            window->TabStrip2.Tabs()(p.tab).SetSelected(true);
            ui::testkit::ProcessEvents(10);
            ASSERT_EQ(Keys(p.list),
                      (std::vector<std::string>{"#" + std::to_string(first), "#" + std::to_string(second)}))
                << what;
            ui::testkit::ClickItem(p.list, p.list.ListItems()(1));
            ASSERT_EQ(w.CurrentRecibo_ID, first) << what;
            if (move == "Down") {
                ui::testkit::PressKey(p.list, ui::vbKeyDown);
            } else {
                prompts.ChoosePopup(p.menu, "");
                ui::testkit::ClickItem(p.list, p.list.ListItems()(2), ui::vbRightButton);
            }
            ASSERT_EQ(p.list.SelectedItem(), &p.list.ListItems()(2)) << what;
            EXPECT_EQ(p.number.Text(), "N-2") << what;
            EXPECT_EQ(w.CurrentRecibo_ID, second) << what;
            EXPECT_EQ(p.serie.Tag(), std::to_string(second)) << what;

            ui::testkit::FocusTo(p.guide);
            ui::testkit::Type(p.guide, "G-9");
            w.Gravar();
            const auto number = [&](long id) {
                return core::CStr(component.Scalar(
                    "SELECT recibo_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + std::to_string(id)));
            };
            EXPECT_EQ(Guide(second), "G-9") << what;
            EXPECT_EQ(number(second), "N-2") << what;
            EXPECT_EQ(number(first), "N-1") << what;
            EXPECT_EQ(prompts.Pending(), 0u) << what;
            w.AbortExit = true;
            ui::Unload(w);
        }
    EXPECT_TRUE(capture.Reports().empty());
}

// A press slid over another row, or a middle click, leaves the highlight on the row the pane shows:
// the save writes that receipt and no other, and the book keeps every receipt's number. Should the
// list come to highlight another row than the pane's, the save is refused, naming both.
TEST_F(PolicyLists, ASlideOrAMiddleClickLeavesThePaneOnTheHighlightedReceiptAndTheSaveWritesOnlyIt)
{
    auto& w = *window;
    const long insurer = SavingReceipts();
    const struct
    {
        const char* pane;
        const char* tab;
        const char* kind;
        ui::ListView& list;
        ui::TextBox& number;
        ui::TextBox& guide;
    } panes[] = {
        {"premium", "tabPremios", "1", w.ListView1, w.RcRecibo_No, w.RcGuia_No},
        {"refund", "tabEstornos", "3", w.ListView3, w.EsRecibo_No, w.EsGuia_No},
        {"claim", "tabSinistros", "9", w.ListView5, w.SnRecibo_No, w.SnGuia_No},
    };
    enum Gesture { Slide, Middle, FromCode };
    const struct
    {
        const char* what;
        Gesture gesture;
    } gestures[] = {{"press on row 1, slide over row 3, release", Slide},
                    {"a middle click on row 3", Middle},
                    {"row 3 highlighted from code", FromCode}};
    const auto number = [&](long id) {
        return core::CStr(
            component.Scalar("SELECT recibo_no FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + std::to_string(id)));
    };
    int n = 0;
    for (const auto& p : panes)
        for (const auto& g : gestures) {
            const std::string what = std::string(p.pane) + ", " + g.what;
            const long term = SavableTerm(insurer, "AS-" + std::to_string(++n));
            const long first = SavableReceipt(term, p.kind, "N-1", "01");
            SavableReceipt(term, p.kind, "N-2", "02");
            const long third = SavableReceipt(term, p.kind, "N-3", "03");
            ASSERT_TRUE(Open(term)) << what;
            w.Show();
            w.TabStrip2.Tabs()(p.tab).SetSelected(true);
            ui::testkit::ProcessEvents(10);
            ASSERT_EQ(p.list.ListItems().Count(), 3) << what;
            ui::ListItem& row1 = p.list.ListItems()(1);
            ui::ListItem& row3 = p.list.ListItems()(3);
            if (g.gesture == Slide) {

                ui::testkit::SlideItem(p.list, row1, row3);
            } else {
                ui::testkit::ClickItem(p.list, row1);
                if (g.gesture == Middle)
                    ui::testkit::ClickItem(p.list, row3, ui::vbMiddleButton);
            }
            EXPECT_EQ(p.number.Text(), "N-1") << what;
            ui::testkit::FocusTo(p.guide);
            ui::testkit::Type(p.guide, "G-9");
            if (g.gesture == FromCode) {
                p.list.SetSelectedItem(&row3);
                prompts.AnswerMsgBox(ui::vbOK, "(recibo N-1) não é o que está seleccionado na lista (recibo N-3)");
            } else {
                EXPECT_EQ(p.list.SelectedItem(), &row1) << what << ": the highlight stays on the row pressed";
            }
            w.Gravar();
            EXPECT_EQ(prompts.Pending(), 0u) << what;
            EXPECT_EQ(Guide(first), g.gesture == FromCode ? "NULL" : "G-9") << what;
            EXPECT_EQ(Guide(third), "NULL") << what;
            EXPECT_EQ(number(first), "N-1") << what;
            EXPECT_EQ(number(third), "N-3") << what;
            w.AbortExit = true;
            ui::Unload(w);
        }
    EXPECT_TRUE(capture.Reports().empty());
}

// The receipt-number box's leaving check shows its note, in the window system's own box, while the
// press on another row is held: after OK the list still highlights the pane's receipt. Should the
// list come to highlight another row than the pane's, every command of the pane and of its receipt
// (save, both verification boxes, return, delete, the collection link and the receipt menu's other
// commands) is refused, naming both, and writes nothing.
TEST_F(PolicyLists, ANoteShownDuringAPressKeepsThePanesRowAndEveryCommandRefusesAnotherRow)
{
    auto& w = *window;
    const long insurer = SavingReceipts();
    // The commercial boxes answer only a user who holds the commercial right; the collection links
    // theirs.
    for (const char* right : {"#0100", "#0008", "#0014"})
        component.Execute(std::string("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('") +
                          right + "', '', '" + policies::testing::ConnectedComponent::GroupCode + "1')");
    Data.namedRights.clear();
    const struct
    {
        const char* pane;
        const char* tab;
        const char* kind;
        ui::ListView& list;
        ui::TextBox& number;
        ui::CheckBox& system;
        ui::CheckBox& commercial;
        void (frmApolice::*devolver)();
        void (frmApolice::*eliminar)();
        ui::Label& collection;
        void (frmApolice::*move)(short);
        void (frmApolice::*replaceScan)();
        // The pane's other menu commands on its receipt.
        std::vector<std::pair<const char*, void (frmApolice::*)()>> more;
    } panes[] = {
        {"premium", "tabPremios", "1", w.ListView1, w.RcRecibo_No, w.RcRecibo_Verified, w.RcRecibo_Comercial_Verified,
         &frmApolice::mnDevolverRecibo_Click, &frmApolice::mnEliminarRegisto_Click, w.Label98,
         &frmApolice::mnPremioAnuidade_Click, &frmApolice::mnImportarReciboSubstituir,
         {{"Duplicar", &frmApolice::mnDuplicarPremio_Click},
          {"Converter", &frmApolice::mnConverter_Click},
          {"Prémio adicional", &frmApolice::mnPremioAdicional_Click}}},
        {"refund", "tabEstornos", "3", w.ListView3, w.EsRecibo_No, w.EsRecibo_Verified, w.EsRecibo_Comercial_Verified,
         &frmApolice::mnDevolverEstorno_Click, &frmApolice::mnEliminarEstorno_Click, w.Label6,
         &frmApolice::mnEstornoAnuidade_Click, &frmApolice::mnImportarEstornoSubstituir,
         {{"Duplicar", &frmApolice::mnDuplicarEstorno_Click}}},
        {"claim", "tabSinistros", "9", w.ListView5, w.SnRecibo_No, w.SnRecibo_Verified, w.SnRecibo_Comercial_Verified,
         &frmApolice::mnDevolverSinistro_Click, &frmApolice::mnEliminarSinistro_Click, w.Label1,
         &frmApolice::mnSinistroAnuidade_Click, &frmApolice::mnImportarSinistroSubstituir, {}},
    };
    const std::string note =
        "Atenção: o número deste recibo já existe na base de dados. Deve alterar o número deste recibo.";
    const std::string refusal = modHighlighted::NotHighlightedMessage("recibo N-1", "recibo N-3");
    int n = 0;
    for (const auto& p : panes) {
        const long term = SavableTerm(insurer, "AN-" + std::to_string(++n));
        const long first = SavableReceipt(term, p.kind, "N-1", "01");
        SavableReceipt(term, p.kind, "N-2", "02");
        SavableReceipt(term, p.kind, "N-3", "03");
        // What the commands could write: the receipts, their verification, links and movements.
        const auto stored = [&] {
            std::string all;
            db::Recordset rs(component.database.Connection(),
                             "SELECT recibo_id, recibo_no, tipo_id, tipo_premio_id, guia_no, doc_id, recibo_verified, "
                             "recibo_comercial_verified FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " +
                                 std::to_string(term) + " ORDER BY recibo_id");
            for (; !rs.EOF(); rs.MoveNext())
                for (const char* c : {"recibo_id", "recibo_no", "tipo_id", "tipo_premio_id", "guia_no", "doc_id",
                                      "recibo_verified", "recibo_comercial_verified"})
                    all += (rs[c].Value().IsNull() ? std::string("NULL") : core::CStr(rs[c].Value())) + "|";
            for (const char* table : {"tbGuias_Details", "tbContactos_ContasCorrentes"})
                all += core::CStr(component.Scalar(std::string("SELECT COUNT(*) FROM ") + table)) + "|";
            return all;
        };
        ASSERT_TRUE(Open(term)) << p.pane;
        w.Show();
        ui::testkit::ProcessEvents(10);
        ui::testkit::ClickTab(w.TabStrip2, w.TabStrip2.Tabs()(p.tab).Index());
        ui::testkit::ProcessEvents(10);
        ASSERT_EQ(p.list.ListItems().Count(), 3) << p.pane;
        ui::ListItem& row1 = p.list.ListItems()(1);
        ui::ListItem& row3 = p.list.ListItems()(3);
        ui::testkit::ClickItem(p.list, row1);
        ASSERT_EQ(w.CurrentRecibo_ID, first) << p.pane;
        const std::string before = stored();

        ui::testkit::MessageBoxes boxes;
        ui::testkit::FocusTo(p.number);
        p.number.SetText("");
        ui::testkit::Type(p.number, "N-2");
        ui::testkit::ClickItem(p.list, row3);
        ui::testkit::ProcessEvents(10);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{note}) << p.pane;
        EXPECT_EQ(p.list.SelectedItem(), &row1) << p.pane << ": the highlight stays on the pane's row";
        EXPECT_EQ(w.CurrentRecibo_ID, first) << p.pane;
        EXPECT_EQ(p.number.Text(), "N-2") << p.pane;
        ui::testkit::ClickItem(p.list, row1, ui::vbLeftButton, ui::vbCtrlMask);
        EXPECT_EQ(p.list.SelectedItem(), &row1) << p.pane << ": a Ctrl+click keeps the highlighted row";

        // Set apart from code: each command is refused by the guard.
        p.list.SetSelectedItem(&row3);
        std::vector<std::pair<const char*, std::function<void()>>> commands = {
            {"Gravar", [&] { w.Gravar(); }},
            {"system verification", [&] { ui::testkit::Click(p.system); }},
            {"commercial verification", [&] { ui::testkit::Click(p.commercial); }},
            {"Devolver", [&] { (w.*p.devolver)(); }},
            {"Eliminar", [&] { (w.*p.eliminar)(); }},
            {"the collection link", [&] { p.collection.Click(); }},
            {"a move to another term", [&] { (w.*p.move)(0); }},
            {"replacing the scan", [&] { (w.*p.replaceScan)(); }},
            {"the postings", [&] { w.ShowPOCMovimentos(); }},
        };
        for (const auto& [what, command] : p.more)
            commands.emplace_back(what, [&w, command] { (w.*command)(); });
        for (const auto& [what, run] : commands) {
            const std::size_t shown = boxes.Texts().size();
            run();
            ui::testkit::ProcessEvents(10);
            const std::string where = std::string(p.pane) + ", " + what;
            // A click that takes the focus from the number box shows its note first.
            std::vector<std::string> told(boxes.Texts().begin() + static_cast<std::ptrdiff_t>(shown),
                                          boxes.Texts().end());
            if (told.size() == 2 && told.front() == note) told.erase(told.begin());
            EXPECT_EQ(told, std::vector<std::string>{refusal}) << where;
            EXPECT_EQ(stored(), before) << where;
            EXPECT_EQ(p.list.ListItems().Count(), 3) << where;
        }
        EXPECT_EQ(p.system.Value(), 0) << p.pane << ": the box goes back";
        EXPECT_EQ(p.commercial.Value(), 0) << p.pane << ": the box goes back";
        EXPECT_EQ(p.number.Text(), "N-2") << p.pane << ": the pane keeps its edit";
        w.AbortExit = true;
        ui::Unload(w);
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// Leaving a receipt whose pane holds an edit asks first, for a key as for a click: Cancel stays on it
// with the edit, No drops the edit and shows the row moved to, Yes saves the receipt left and no other.
TEST_F(PolicyLists, LeavingAnEditedReceiptAsksFirst)
{
    auto& w = *window;
    const long insurer = SavingReceipts();
    const struct
    {
        const char* pane;
        const char* tab;
        const char* kind;
        const char* line;
        ui::ListView& list;
        ui::TextBox& number;
        ui::TextBox& guide;
        void (frmApolice::*create)();
    } panes[] = {
        {"premium", "tabPremios", "1", "Foram feitas alterações ao recibo de prémio.", w.ListView1, w.RcRecibo_No,
         w.RcGuia_No, &frmApolice::mnCriarPremio_Click},
        {"refund", "tabEstornos", "3", "Foram feitas alterações ao registo de estornos.", w.ListView3, w.EsRecibo_No,
         w.EsGuia_No, &frmApolice::mnEstorno_Click},
        {"claim", "tabSinistros", "9", "Foram feitas alterações ao registo de sinistros.", w.ListView5, w.SnRecibo_No,
         w.SnGuia_No, &frmApolice::mnRegistarSinistro_Click},
    };
    int number = 0;
    for (const auto& p : panes) {
        const long term = SavableTerm(insurer, "AQ-" + std::to_string(++number));
        const long first = SavableReceipt(term, p.kind, "N-1", "01");
        const long second = SavableReceipt(term, p.kind, "N-2", "02");
        ASSERT_TRUE(Open(term)) << p.pane;
        w.Show();
        w.TabStrip2.Tabs()(p.tab).SetSelected(true);
        ui::testkit::ProcessEvents(10);
        ui::testkit::ClickItem(p.list, p.list.ListItems()(1));
        const auto edit = [&](const std::string& text) {
            ui::testkit::FocusTo(p.guide);
            ui::testkit::Type(p.guide, text);
            ui::testkit::FocusTo(p.list);
        };

        edit("G-1");
        prompts.AnswerMsgBox(ui::vbCancel, std::string(p.line) + "\n\r\n\rDeseja gravar as alterações efectuadas?");
        ui::testkit::PressKey(p.list, ui::vbKeyDown);
        EXPECT_EQ(prompts.Pending(), 0u) << p.pane << ": Cancel";
        EXPECT_EQ(p.list.SelectedItem(), &p.list.ListItems()(1)) << p.pane << ": Cancel";
        EXPECT_EQ(p.guide.Text(), "G-1") << p.pane << ": Cancel";

        prompts.AnswerMsgBox(ui::vbNo, p.line);
        ui::testkit::PressKey(p.list, ui::vbKeyDown);
        EXPECT_EQ(p.list.SelectedItem(), &p.list.ListItems()(2)) << p.pane << ": No";
        EXPECT_EQ(p.number.Text(), "N-2") << p.pane << ": No";
        EXPECT_EQ(Guide(first), "NULL") << p.pane << ": No";

        // Back without an edit asks nothing; a click away from an edit asks as the key does.
        ui::testkit::PressKey(p.list, ui::vbKeyUp);
        EXPECT_EQ(p.number.Text(), "N-1") << p.pane;
        edit("G-7");
        prompts.AnswerMsgBox(ui::vbYes, p.line);
        ui::testkit::ClickItem(p.list, p.list.ListItems()(2));
        EXPECT_EQ(Guide(first), "G-7") << p.pane << ": Yes";
        EXPECT_EQ(Guide(second), "NULL") << p.pane << ": Yes";
        EXPECT_EQ(p.number.Text(), "N-2") << p.pane << ": Yes";
        EXPECT_EQ(p.list.SelectedItem()->Key(), "#" + std::to_string(second)) << p.pane << ": Yes";

        // A receipt being typed: No takes its row off the list.
        (w.*p.create)();
        ASSERT_EQ(p.list.ListItems().Count(), 3) << p.pane;
        ASSERT_EQ(p.list.SelectedItem(), &p.list.ListItems()(3)) << p.pane;
        prompts.AnswerMsgBox(ui::vbNo, p.line);
        ui::testkit::FocusTo(p.list);
        ui::testkit::PressKey(p.list, ui::vbKeyUp);
        EXPECT_EQ(p.list.ListItems().Count(), 2) << p.pane << ": No on a new receipt";
        EXPECT_EQ(p.number.Text(), "N-2") << p.pane << ": No on a new receipt";
        EXPECT_EQ(prompts.Pending(), 0u) << p.pane;
        w.AbortExit = true;
        ui::Unload(w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyLists, OpeningOnAReceiptShowsItsTabRowAndPaneThenCounts)
{
    const long term = Term();
    Receipt(term, "recibo_no, tipo_id, data_emissao", "'E-1', 3, '2024-02-01'");
    const long wanted = Receipt(term, "recibo_no, tipo_id, data_emissao, premio_total", "'E-2', 3, '2024-03-01', 40");
    Receipt(term, "recibo_no, tipo_id, data_emissao", "'E-3', 3, '2024-04-01'");
    window->OpenInRecibo = wanted;
    ASSERT_TRUE(Open(term));
    window->Timer2.Tick();
    EXPECT_EQ(window->TabStrip2.SelectedItem()->Key(), "tabEstornos");
    ASSERT_NE(window->ListView3.SelectedItem(), nullptr);
    EXPECT_EQ(window->ListView3.SelectedItem()->Key(), "#" + std::to_string(wanted));
    EXPECT_EQ(window->EsRecibo_No.Text(), "E-2");
    EXPECT_EQ(window->CurrentRecibo_ID, wanted);
    EXPECT_TRUE(window->Frame3.Visible());
    EXPECT_EQ(Tab2(2), "Estornos (3)");

    // Without a receipt to open, the premiums tab comes first and shows its last row.
    window->OpenInRecibo = 0;
    const long last = Receipt(term, "recibo_no, tipo_id, data_inicio", "'P-9', 1, '2024-09-01'");
    Receipt(term, "recibo_no, tipo_id, data_inicio", "'P-1', 1, '2024-01-01'");
    ASSERT_TRUE(Open(term));
    window->Timer2.Tick();
    EXPECT_EQ(window->TabStrip2.SelectedItem()->Key(), "tabPremios");
    EXPECT_EQ(window->RcRecibo_No.Text(), "P-9");
    EXPECT_EQ(window->CurrentRecibo_ID, last);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace

namespace {

// The demo contract whose term holds a receipt, refund and claim receipt in every state.
class DemoLists : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;

    void SetUp() override
    {
        for (const char* name : {"0001_configuracao", "0002_seguranca", "0003_apolices", "0010_bens_actas",
                                 "0020_janela_apolice", "0090_listas_recibos"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            dbschema::FixtureWrites fixture;
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.database.Connection().Execute(batch);
        }
    }
    static std::vector<int> Icons(ui::ListView& list)
    {
        std::vector<int> icons;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            icons.push_back(list.ListItems()(i).SmallIcon());
        return icons;
    }
};

TEST_F(DemoLists, EveryStateOfEveryListShowsWithAScreenshot)
{
    auto window = std::make_shared<frmApolice>();
    window->Apolice_ID =
        core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'"));
    ASSERT_TRUE(window->Fill());
    EXPECT_EQ(window->FXRisco_Label1.Caption(), "Risco: Peugeot 308 SW — 12-AB-34 ") << "the default insured object";
    window->Show();
    window->Move(0, 0, 1024 * 15, 768 * 15);
    window->Timer2.Tick();
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(Icons(window->ListView1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_EQ(window->TabStrip2.Tabs()(1).Caption(), "Prémios (11)");
    EXPECT_EQ(window->TabStrip2.Tabs()(2).Caption(), "Estornos (5)");
    EXPECT_EQ(window->TabStrip2.Tabs()(3).Caption(), "Indemin. (10)");
    EXPECT_EQ(window->TabStrip1.Tabs()("tabActas").Caption(), "Actas (1)");
    EXPECT_EQ(window->TabStrip1.Tabs()("tabAssuntos").Caption(), "Assuntos Pendentes (1)");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string dir = std::string(LUMENO_ARTIFACTS_DIR) + "/";
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*window, dir + "frmApolice_recibos.png"));

    window->TabStrip2.Tabs()("tabEstornos").SetSelected(true);
    EXPECT_EQ(Icons(window->ListView3), (std::vector<int>{11, 12, 13, 14, 15}));
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*window, dir + "frmApolice_estornos.png"));
    window->TabStrip2.Tabs()("tabSinistros").SetSelected(true);
    EXPECT_EQ(Icons(window->ListView5), (std::vector<int>{16, 17, 21, 18, 22, 19, 20, 23, 24, 25}));
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*window, dir + "frmApolice_sinistros.png"));
    window->TabStrip1.Tabs()("tabActas").SetSelected(true);
    EXPECT_EQ(window->ListView6.ListItems().Count(), 2);
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*window, dir + "frmApolice_actas.png"));
    EXPECT_TRUE(capture.Reports().empty());
    ui::testkit::CloseWindow(*window);
}

} // namespace

namespace {

// The demo's control guides: the demo users differ on the commercial right, and a receipt of each
// kind is verified against its guide line and shown so when the contract is opened again.
class DemoVerification : public DemoLists
{
protected:
    const core::DateTime clock{core::DateSerial(2026, 5, 20).Serial() + core::TimeSerial(10, 0, 0).Serial()};
    long term = 0;

    void SetUp() override
    {
        component.PinClock(&clock);
        DemoLists::SetUp();
        for (const char* name : {"0070_gravar_apolice", "0200_guias_verificacao", "0220_direitos_demonstracao"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            dbschema::FixtureWrites fixture;
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.database.Connection().Execute(batch);
        }
        term = core::CLng(component.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'"));
    }
    void TearDown() override { component.PinClock(nullptr); }

    std::shared_ptr<frmApolice> Open(const std::string& user)
    {
        Data.strCurrentUser = user;
        Data.namedRights.clear();
        auto window = std::make_shared<frmApolice>();
        window->Apolice_ID = term;
        window->Username = user;
        EXPECT_TRUE(window->Fill());
        window->Show();
        window->Move(0, 0, 1024 * 15, 768 * 15);
        ui::testkit::ProcessEvents(20);
        for (ui::Timer* t : {&window->Timer1, &window->Timer2, &window->Timer3})
            t->SetEnabled(false);
        return window;
    }
    void Close(const std::shared_ptr<frmApolice>& window)
    {
        window->AbortExit = true;
        ui::Unload(*window);
    }
    // The receipt of that number clicked in its list, on its tab.
    void ShowReceipt(frmApolice& w, const char* tab, ui::ListView& list, const std::string& number)
    {
        w.TabStrip2.Tabs()(tab).SetSelected(true);
        const std::string key = "#" + core::CStr(component.Scalar(
                                          "SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                                          number + "'"));
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            if (list.ListItems()(i).Key() == key) ui::testkit::ClickItem(list, list.ListItems()(i));
        EXPECT_EQ("#" + std::to_string(w.CurrentRecibo_ID), key) << number;
    }
};

TEST_F(DemoVerification, TheCommercialBoxesFollowTheUsersRight)
{
    // "ana.ferreira" lacks "#0100"; the administrator holds it.
    for (const char* user : {"ana.ferreira", "sa"}) {
        auto window = Open(user);
        const bool holds = std::string(user) == "sa";
        for (ui::CheckBox* box : {&window->RcRecibo_Comercial_Verified, &window->EsRecibo_Comercial_Verified,
                                  &window->SnRecibo_Comercial_Verified})
            EXPECT_EQ(box->Enabled(), holds) << user << " " << box->Name();
        for (ui::CheckBox* box : {&window->RcRecibo_Verified, &window->EsRecibo_Verified, &window->SnRecibo_Verified})
            EXPECT_TRUE(box->Enabled()) << user << " " << box->Name();
        Close(window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(DemoVerification, APremiumAndAClaimReceiptAreVerifiedAndShownSoAgain)
{
    auto window = Open("sa");
    frmApolice& w = *window;
    // The premium receipt takes its free guide line at once.
    ShowReceipt(w, "tabPremios", w.ListView1, "2026000405");
    EXPECT_EQ(w.RcRecibo_Verified.Caption(), "Verificação Sistema");
    EXPECT_EQ(w.RcRecibo_Comercial_Verified.Caption(), "Verificação Comercial");
    ui::testkit::Click(w.RcRecibo_Verified);
    ui::testkit::Click(w.RcRecibo_Comercial_Verified);
    // The claim receipt's line is picked in the chooser, and takes the receipt's number.
    ShowReceipt(w, "tabSinistros", w.ListView5, "I-2026-0053");
    prompts.OnModal("frmApoliceVerificacoes", [](ui::Form& form) {
        auto& chooser = dynamic_cast<frmApoliceVerificacoes&>(form);
        ASSERT_EQ(chooser.ListView1.ListItems().Count(), 1);
        EXPECT_EQ(chooser.ListView1.ListItems()(1).SubItems(1), "ATL/I-0053");
        ui::testkit::Click(chooser.Command2);
    });
    prompts.AnswerMsgBox(ui::vbYes, "O número de recibo não coincide com o número registado na Guia de Controlo.");
    ui::testkit::Click(w.SnRecibo_Verified);
    ui::testkit::Click(w.SnRecibo_Comercial_Verified);
    EXPECT_TRUE(w.HasSaved);
    Close(window);

    window = Open("sa");
    frmApolice& again = *window;
    ShowReceipt(again, "tabPremios", again.ListView1, "2026000405");
    EXPECT_EQ(again.RcRecibo_Verified.Value(), 1);
    EXPECT_EQ(again.RcRecibo_Verified.ToolTipText(), "Verificado por sa (20-05-2026 10:00)");
    EXPECT_EQ(again.RcRecibo_Comercial_Verified.Value(), 1);
    EXPECT_EQ(again.RcRecibo_Comercial_Verified.ToolTipText(), "Verificado por sa (20-05-2026 10:00)");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(again, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_verificacao.png"));
    ShowReceipt(again, "tabSinistros", again.ListView5, "I-2026-0053");
    EXPECT_EQ(again.SnRecibo_Verified.Value(), 1);
    EXPECT_EQ(again.SnRecibo_Verified.ToolTipText(), "Verificado por sa (20-05-2026 10:00)");
    EXPECT_EQ(again.SnRecibo_Comercial_Verified.Value(), 1);
    EXPECT_EQ(core::CStr(component.Scalar("SELECT recibo_no FROM tbGuias_Details WHERE recibo_no = 'I-2026-0053'")),
              "I-2026-0053");
    // The claim receipt already linked in the demo shows its line's verifier.
    ShowReceipt(again, "tabSinistros", again.ListView5, "I-2026-0052");
    EXPECT_EQ(again.SnRecibo_Verified.ToolTipText(), "Verificado por sa (02-07-2026 10:15)");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
    Close(window);
}

} // namespace
