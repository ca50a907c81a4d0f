// From the demo desktop, what the counters, totals and status line say after each command that
// changes what they count: the policy window's tab counts after a renewal and a new amendment, the
// search's footer after "Refrescar", and the desktop's status line after a No and a refusal.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Format.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

std::string TabCaption(ui::TabStrip& tabs, const std::string& key)
{
    for (int i = 1; i <= tabs.Tabs().Count(); ++i)
        if (tabs.Tabs()(i).Key() == key) return tabs.Tabs()(i).Caption();
    return "(no tab " + key + ")";
}

void ClickTabOf(ui::TabStrip& tabs, const std::string& key)
{
    for (int i = 1; i <= tabs.Tabs().Count(); ++i)
        if (tabs.Tabs()(i).Key() == key) tk::ClickTab(tabs, i);
    tk::ProcessEvents(20);
}

// The counts the tabs should show, read from what the window lists: stored receipts in each list,
// open amendments (pending or sent) of the contract.
std::string Listed(ui::Form& w)
{
    const auto stored = [&](const char* name) {
        ui::ListView& list = Control<ui::ListView>(w, name);
        int n = 0;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            if (!list.ListItems()(i).Key().empty()) ++n;
        return std::to_string(n);
    };
    ui::ListView& actas = Control<ui::ListView>(w, "ListView6");
    int open = 0;
    for (int i = 1; i <= actas.ListItems().Count(); ++i) {
        const std::string estado = actas.ListItems()(i).SubItems(4);
        if (estado == "Pendente" || estado == "Enviada à companhia") ++open;
    }
    return "Prémios (" + stored("ListView1") + ") Estornos (" + stored("ListView3") + ") Indemin. (" +
           stored("ListView5") + ") Actas (" + std::to_string(open) + ")";
}

std::string Shown(ui::Form& w)
{
    auto& inner = Control<ui::TabStrip>(w, "TabStrip2");
    auto& outer = Control<ui::TabStrip>(w, "TabStrip1");
    return TabCaption(inner, "tabPremios") + " " + TabCaption(inner, "tabEstornos") + " " +
           TabCaption(inner, "tabSinistros") + " " + TabCaption(outer, "tabActas");
}

class DemoIndicators : public DemoPolicyTest
{
};

TEST_F(DemoIndicators, TheTabCountsFollowTheListsAfterARenewalAndANewAmendment)
{
    // The term carries a normal receipt besides its advance one: only the advance one goes with the
    // renewal, so the new term lists fewer receipts than the old.
    demo.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no, data_emissao, "
                 "data_inicio, data_fim, data_vencimento, premio_simples, premio_comercial, premio_total, created_by) "
                 "SELECT apolice_id, contacto_id, 1, '2025000418', data_inicio, data_inicio, data_termo, data_inicio, "
                 "212.40, 241.05, 259.80, 'sa' FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'");
    ui::Form* w = Open(demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'"));
    ASSERT_TRUE(w);
    auto& outer = Control<ui::TabStrip>(*w, "TabStrip1");
    const struct
    {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"opened", [] {}},
        {"renewed",
         [&] {
             tk::ClickButton(Control<ui::Toolbar>(*w, "Toolbar1"), "btRenovar");
             ui::Form* dialog = Active("frmRenovacao");
             ASSERT_TRUE(dialog);
             tk::Click(*dialog->FindControl("Command1"));
             tk::ProcessEvents(100);
         }},
        {"amendment added",
         [&] {
             ClickTabOf(outer, "tabActas");
             tk::ClickButton(Control<ui::Toolbar>(*w, "Toolbar3"), "btNova");
             ui::Form* acta = Active("frmActas");
             ASSERT_TRUE(acta);
             script.AnswerMsgBox(ui::vbNo, "Ainda não foi enviado o relatório de abertura da acta.");
             tk::Click(*acta->FindControl("Command1"));
             tk::ProcessEvents(100);
         }},
    };
    for (const auto& s : steps) {
        s.act();
        // The amendments' list is filled when its tab is first shown.
        ClickTabOf(outer, "tabActas");
        ClickTabOf(outer, "tabApolice");
        EXPECT_EQ(Shown(*w), Listed(*w)) << s.step;
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
}

TEST_F(DemoIndicators, TheSearchFooterFollowsTheRowsAfterRefrescar)
{
    demo.Window().CommandMenu("mnPesquisaRecibos")->Click();
    ui::Form* search = Active("frmPesquisar");
    ASSERT_TRUE(search);
    auto& text = Control<ui::TextBox>(*search, "Text1");
    tk::FocusTo(text);
    tk::Type(text, "1");
    tk::Click(Control<ui::Control>(*search, "FXProcurar"));
    tk::ProcessEvents(50);
    ui::ListView& list = List(*search);
    ASSERT_GT(list.ListItems().Count(), 1);
    const auto idOf = [&](int i) {
        const std::string key = list.ListItems()(i).Key();
        return key.substr(0, key.size() - 1);
    };
    // The listed rows' own total, to the cent, as the footer shows it.
    const auto rowsTotal = [&] {
        core::Currency total;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            total = total + core::CCur(core::Variant(demo.Scalar(
                                "SELECT ISNULL(premio_total, 0) FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                idOf(i))));
        return " " + core::Format(core::Variant(total), "€ #,##0.00;€ -#,##0.00");
    };
    const auto footer = [&] { return Control<ui::Label>(*search, "DSUM1_Label").Caption(); };
    EXPECT_TRUE(footer().ends_with(rowsTotal())) << footer();

    // Another desktop changes a listed receipt's premium; Refrescar lists it again with its total.
    demo.Execute("UPDATE tbClientes_Rarireze_Recibos SET premio_total = ISNULL(premio_total, 0) + 389.67 WHERE "
                 "recibo_id = " + idOf(2));
    ASSERT_TRUE(Control<ui::Control>(*search, "FXRefrescar").Enabled());
    tk::Click(Control<ui::Control>(*search, "FXRefrescar"));
    tk::ProcessEvents(50);
    EXPECT_TRUE(footer().ends_with(rowsTotal())) << footer() << " over" << rowsTotal();
    tk::CloseWindow(*search);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
}

// The desktop's status line says what came of a request: a window closed after a No saved nothing,
// a request the component refused opened nothing. It never claims a save the window's callback
// can't vouch for: after a save and then a No, the record changed, but by the earlier save.
TEST_F(DemoIndicators, TheStatusLineSaysWhatCameOfTheRequest)
{
    host::frmLumeno& desk = demo.Window();
    const std::string term =
        demo.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY "
                     "data_inicio DESC");
    const auto type = [&](ui::Form& w, const char* premium) {
        auto& premio = Control<ui::TextBox>(w, "FXPremio");
        tk::FocusTo(premio);
        premio.SetText("");
        tk::Type(premio, premium);
        tk::FocusTo(Control<ui::TextBox>(w, "FXapolice_no"));
    };
    // Types a premium and saves it when saved is given, then types another and closes.
    const auto editAndClose = [&](int answer, const char* saved, const char* typed) {
        ui::Form* w = Open(term);
        ASSERT_TRUE(w);
        tk::ProcessEvents(100);
        if (saved) {
            type(*w, saved);
            tk::ClickButton(Control<ui::Toolbar>(*w, "Toolbar1"), "btGravar");
            tk::ProcessEvents(50);
        }
        type(*w, typed);
        script.AnswerMsgBox(answer, "Foram feitas alterações a esta apólice.");
        tk::CloseWindow(*w);
        tk::ProcessEvents(50);
    };
    const std::string before = demo.Scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + term);
    const std::string changed = "Janela do registo " + term + " fechada; o registo foi alterado por sa (";
    const struct
    {
        const char* step;
        std::function<void()> act;
        std::string status; // what it begins with, after the time
        std::string stored;
    } cases[] = {
        {"No", [&] { editAndClose(ui::vbNo, nullptr, "401,10"); }, "Janela fechada sem gravar.", before},
        {"Yes", [&] { editAndClose(ui::vbYes, nullptr, "401,10"); }, changed, "401,1"},
        {"saved, then No", [&] { editAndClose(ui::vbNo, "402,20", "403,30"); }, changed, "402,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        const std::string status = desk.StatusText();
        EXPECT_NE(status.find("  " + c.status), std::string::npos) << status;
        EXPECT_EQ(status.find("gravado"), std::string::npos) << status;
        EXPECT_EQ(demo.Scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + term), c.stored);
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
}

// A save refused for want of the right, then a No: the window closes with nothing stored, and the
// status line says the record did not change.
TEST(DemoIndicatorsAsConsulta, ARefusedSaveThenNoIsNotReportedAsSaved)
{
    DemoDesktop demo({"--demo", "--user", "consulta"});
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string term =
        demo.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY "
                    "data_inicio DESC");
    const std::string before = demo.Scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + term);
    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* w = Active("frmApolice");
    ASSERT_TRUE(w);
    tk::ProcessEvents(100);
    auto& premio = Control<ui::TextBox>(*w, "FXPremio");
    tk::FocusTo(premio);
    premio.SetText("");
    tk::Type(premio, "401,10");
    tk::FocusTo(Control<ui::TextBox>(*w, "FXapolice_no"));
    script.AnswerMsgBox(ui::vbOK, "Não tem permissões");
    tk::ClickButton(Control<ui::Toolbar>(*w, "Toolbar1"), "btGravar");
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u) << "the save was refused";
    script.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
    tk::CloseWindow(*w);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    const std::string status = demo.Window().StatusText();
    EXPECT_TRUE(status.ends_with("  Janela do registo " + term + " fechada; o registo guardado não mudou.")) << status;
    EXPECT_EQ(status.find("gravado"), std::string::npos) << status;
    EXPECT_EQ(demo.Scalar("SELECT premio FROM tbClientes_Rarireze WHERE apolice_id = " + term), before);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    demo.desktop->Session().ShutDown();
}

TEST(DemoIndicatorsAsConsulta, ARefusedNewPolicyIsNotReportedAsSent)
{
    DemoDesktop demo({"--demo", "--user", "consulta"});
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    script.AnswerMsgBox(ui::vbOK, "Não tem permissões para criar este registo");
    demo.Window().CommandMenu("mnNovaApolice")->Click();
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u) << "the component said why";
    EXPECT_TRUE(demo.Window().StatusText().ends_with("Nova apólice: pedido recusado."))
        << demo.Window().StatusText();
    demo.desktop->Session().ShutDown();
}

} // namespace
