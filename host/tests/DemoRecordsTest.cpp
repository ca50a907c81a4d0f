// From the demo desktop, a user opens one record of each kind the policies component keeps.
#include "host/DemoSetup.h"
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Later.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;

namespace {

TEST(DemoRecords, EachKindOpensFromTheMenuInItsWindow)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    // Each record as a user knows it (its number, part of its description), and by its internal key.
    const std::string acta = scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2025-0041'");
    // The car is insured in each term of its policy: the user picks from the list, the newest first.
    const struct
    {
        const char* command;
        std::string typed;
        std::string key;
        bool choice;
        const char* window;
        const char* screenshot;
    } cases[] = {
        {"mnAbrirRecibo", "2025000003",
         scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'"), false,
         "frmApolice", nullptr},
        {"mnAbrirBem", "45-QX-18",
         scalar("SELECT TOP 1 l.apolice_link_id FROM tbClientes_Rarireze_Bem_Links l LEFT JOIN tbClientes_Rarireze a ON "
                "a.apolice_id = l.apolice_id WHERE l.descrit LIKE '%45-QX-18%' ORDER BY a.data_inicio DESC, "
                "l.apolice_link_id"),
         true, "frmRisco", "lumeno_demo_bem"},
        {"mnAbrirActa", "ACT-2025-0041", acta, false, "frmActas", "lumeno_demo_acta"},
        {"mnAbrirActa", acta, acta, false, "frmActas", nullptr},
    };
    com::standins::testkit::ErrorCapture reports;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.typed);
        ui::testkit::PromptScript script;
        script.AnswerInputBox(c.typed);
        if (c.choice)
            script.OnModal("frmEscolherRegisto", [](ui::Form& w) { ui::testkit::Click(*w.FindControl("cmdAbrir")); });
        ASSERT_TRUE(form.CommandMenu(c.command));
        form.CommandMenu(c.command)->Click();
        EXPECT_TRUE(form.StatusText().ends_with("pedido enviado para o registo " + c.key + ".")) << form.StatusText();
        ui::testkit::ProcessEvents(50);
        ui::Form* opened = ui::Screen.ActiveForm();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->Name(), c.window);
        if (c.screenshot) {
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/" + c.screenshot + ".png";
            EXPECT_TRUE(ui::testkit::SaveScreenshot(*opened, png));
        }
        ui::testkit::CloseWindow(*opened);
        ui::testkit::ProcessEvents(50);
        EXPECT_EQ(script.Pending(), 0u);
    }

    // The payment plan of a receipt: the menu command returns once the plan is closed.
    ui::testkit::PromptScript script;
    const std::string recibo =
        scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000006'");
    script.AnswerInputBox(recibo);
    std::string shown;
    ui::testkit::Later later;
    ui::Load(later);
    later.After(50, [&] {
        ui::Form* plan = ui::Screen.ActiveForm();
        if (!plan) return;
        shown = plan->Name();
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        EXPECT_TRUE(ui::testkit::SaveScreenshot(*plan, std::string(LUMENO_ARTIFACTS_DIR) + "/lumeno_demo_plano.png"));
        ui::testkit::CloseWindow(*plan);
    });
    form.CommandMenu("mnPlanoPagamentos")->Click();
    EXPECT_EQ(shown, "frmPlanoPag");
    EXPECT_TRUE(form.StatusText().ends_with("fechado o plano do registo " + recibo + ".")) << form.StatusText();
    EXPECT_TRUE(reports.Reports().empty());
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(form, std::string(LUMENO_ARTIFACTS_DIR) + "/lumeno_demo_desktop.png"));
}

// A user opens the demo's Renault Clio, whose year the demo stored as a number, changes its type,
// subtype, year and inspection date, saves, closes, and finds them all when the window opens again.
TEST(DemoRecords, AVehicleEditedInItsPanelIsFoundAgain)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    const std::string link =
        demo.Scalar("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE descrit LIKE 'Renault Clio%'");
    EXPECT_EQ(demo.Scalar("SELECT ano FROM tbClientes_Rarireze_Bem_Automovel WHERE matricula = '45-QX-18'"), "2019");
    const auto open = [&]() -> ui::Form& {
        ui::testkit::PromptScript script;
        script.AnswerInputBox(link);
        form.CommandMenu("mnAbrirBem")->Click();
        ui::Form* opened = Active("frmRisco");
        if (!opened) throw std::runtime_error("no risk window");
        return *opened;
    };
    const auto pick = [](ui::ComboBox& combo, const std::string& text) {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i) == text) ui::testkit::ChooseItem(combo, i);
        return combo.Text();
    };
    ui::Form& w = open();
    auto& ano = Control<ui::TextBox>(w, "FX1Ano");
    auto& ipo = Control<ui::MaskEdBox>(w, "FX1Last_ipo");
    EXPECT_EQ(ano.Text(), "2019");
    EXPECT_EQ(pick(Control<ui::ComboBox>(w, "FX1Tipo_id"), "Ligeiro de mercadorias"), "Ligeiro de mercadorias");
    EXPECT_EQ(pick(Control<ui::ComboBox>(w, "FX1Subtipo_id"), "Caixa aberta"), "Caixa aberta");
    ui::testkit::FocusTo(ano);
    ui::testkit::Type(ano, "2019/20");
    ui::testkit::FocusTo(ipo);
    ui::testkit::Type(ipo, "30062026");
    ui::testkit::FocusTo(ano);
    auto& toolbar = Control<ui::Toolbar>(w, "Toolbar1");
    EXPECT_EQ(toolbar.Buttons()("btGravar").Image(), 7) << "unsaved edits";
    ui::testkit::ClickButton(toolbar, "btGravar");
    EXPECT_EQ(toolbar.Buttons()("btGravar").Image(), 1);
    ui::testkit::CloseWindow(w);
    ui::testkit::ProcessEvents(50);

    ui::Form& again = open();
    EXPECT_EQ(Control<ui::TextBox>(again, "FX1Ano").Text(), "2019/20");
    EXPECT_EQ(Control<ui::ComboBox>(again, "FX1Tipo_id").Text(), "Ligeiro de mercadorias");
    EXPECT_EQ(Control<ui::ComboBox>(again, "FX1Subtipo_id").Text(), "Caixa aberta");
    EXPECT_EQ(Control<ui::MaskEdBox>(again, "FX1Last_ipo").Text(), "30-06-2026");
    EXPECT_EQ(demo.Scalar("SELECT ano FROM tbClientes_Rarireze_Bem_Automovel WHERE matricula = '45-QX-18'"), "2019/20");
    ui::testkit::CloseWindow(again);
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(reports.Reports().empty());
}

// A user types a demo postal code in a property and sees locality, municipality and district fill,
// and picks a person's profession by typing its first letters.
TEST(DemoRecords, APostalCodeFillsTheAddressAndAProfessionCompletesItself)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    const auto open = [&](const std::string& descrit) -> ui::Form& {
        ui::testkit::PromptScript script;
        script.AnswerInputBox(demo.Scalar(
            "SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE descrit LIKE '" + descrit + "%'"));
        form.CommandMenu("mnAbrirBem")->Click();
        ui::Form* opened = Active("frmRisco");
        if (!opened) throw std::runtime_error("no risk window");
        return *opened;
    };
    ui::Form& w = open("Estaleiro");
    auto& code = Control<ui::TextBox>(w, "FX3Codigo");
    ui::testkit::FocusTo(code);
    code.SetSelStart(0);
    code.SetSelLength(long(code.Text().size()));
    ui::testkit::Type(code, "4000-322");
    ui::testkit::FocusTo(Control<ui::TextBox>(w, "FX3Morada"));
    EXPECT_EQ(Control<ui::TextBox>(w, "FX3Localidade").Text(), "Porto");
    EXPECT_EQ(Control<ui::TextBox>(w, "FX3Concelho").Text(), "Porto");
    EXPECT_EQ(Control<ui::TextBox>(w, "FX3Distrito").Text(), "Porto");

    // The term's person, in the same window: the profession completed from its first letters.
    auto& list = Control<ui::ListView>(w, "ListView4");
    ui::testkit::PromptScript script;
    script.AnswerMsgBox(ui::vbNo, "Deseja gravar as alterações efectuadas?");
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        if (list.ListItems()(i).Text().rfind("Joaquim", 0) == 0) ui::testkit::ClickItem(list, list.ListItems()(i));
    auto& profession = Control<ui::ComboBox>(w, "FX4Profissao");
    ui::testkit::FocusTo(profession);
    EXPECT_GT(profession.ListCount(), 20);
    profession.SetText("");
    ui::testkit::Type(profession, "Carp");
    EXPECT_EQ(profession.Text(), "Carpinteiro");
    ui::testkit::FocusTo(Control<ui::TextBox>(w, "FX4Nome"));
    auto& toolbar = Control<ui::Toolbar>(w, "Toolbar1");
    ui::testkit::ClickButton(toolbar, "btGravar");
    EXPECT_EQ(demo.Scalar("SELECT profissao FROM tbClientes_Rarireze_Bem_Pessoa WHERE nome = 'Joaquim Manuel Pereira'"),
              "Carpinteiro");
    ui::testkit::CloseWindow(w);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// A user attaches to a term of the construction company the house that another client's home
// policy insures, picked in the search of insured objects, and sees it listed and shown.
TEST(DemoRecords, AnObjectOfAnotherClientsPolicyIsAttachedThroughTheSearch)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE descrit LIKE 'Estaleiro%'"));
    form.CommandMenu("mnAbrirBem")->Click();
    ui::Form* w = Active("frmRisco");
    ASSERT_TRUE(w);
    auto& list = Control<ui::ListView>(*w, "ListView4");
    const int before = list.ListItems().Count();
    const std::string house = demo.Scalar(
        "SELECT id FROM vwBensSegurados WHERE descrit = 'Moradia: Casa d''Ouro, Rua do Souto, 45'");
    ASSERT_FALSE(house.empty());
    EXPECT_EQ(demo.Scalar("SELECT apolice_no FROM vwBensSegurados WHERE id = " + house), "MR-2024-004512");

    // The search lists every object but the payroll ones; the house is picked by a double click.
    Soon soon;
    std::vector<std::string> keys;
    soon.Until(50, [&] {
        ui::Form* search = ui::Screen.ActiveForm();
        if (!search || search->Name() != "frmPesquisar" || !search->Visible()) return false;
        auto& tables = Control<ui::ComboBox>(*search, "Combo5");
        if (tables.ListIndex() < 0 && tables.ListCount() > 0) tables.SetListIndex(0);
        core::Variant refresh = false, all = 0L, order = "";
        com::CallByName(core::Variant(search->shared_from_this()), "Listar", com::vbMethod, refresh, all, order);
        ui::ListView& rows = List(*search);
        for (int i = 1; i <= rows.ListItems().Count(); ++i)
            keys.push_back(rows.ListItems()(i).Key());
        if (rows.ListItems().Exists(house + "#")) DoubleClickRow(*search, house + "#");
        else ui::testkit::CloseWindow(*search);
        return true;
    });
    script.ChoosePopup("mnBem", "mnRiscoImputar");
    list.MouseUp(ui::vbRightButton, 0, 100, 7000);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(long(keys.size()),
              core::CLng(core::Variant(demo.Scalar("SELECT COUNT(*) FROM vwBensSegurados WHERE tipo_bem_id <> 7"))));
    for (const std::string& key : keys)
        EXPECT_NE(key.substr(key.size() - 2), "7#") << key;
    ASSERT_EQ(list.ListItems().Count(), before + 1);
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Text(), "Moradia: Casa d'Ouro, Rua do Souto, 45");
    EXPECT_EQ(Control<ui::TextBox>(*w, "FX3Nome_Reduzido").Text(), "Casa d'Ouro");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_imputar.png"));
    ui::testkit::CloseWindow(*w);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace

namespace {

// A user lists one more contents item of the demo flat in its capital breakdown, closes it, saves
// the risk and sees the new capital in the list.
TEST(DemoRecords, AContentsItemAddedToTheBreakdownBecomesTheInsuredCapital)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    const std::string link = demo.Scalar(
        "SELECT MAX(apolice_link_id) FROM tbClientes_Rarireze_Bem_Links WHERE descrit LIKE 'Habitação — Rua das Flores%'");
    script.AnswerInputBox(link);
    form.CommandMenu("mnAbrirBem")->Click();
    ui::Form* w = Active("frmRisco");
    ASSERT_TRUE(w);
    ui::testkit::ClickButton(Control<ui::Toolbar>(*w, "FXCapitais"), "btCapitais");
    ui::Form* breakdown = Active("frmRisco_Capitais");
    ASSERT_TRUE(breakdown);
    auto& parts = Control<ui::ListView>(*breakdown, "ListView1");
    EXPECT_EQ(parts.ListItems().Count(), 4);
    EXPECT_EQ(Control<ui::TextBox>(*breakdown, "FXSUM").Text(), "€ 22.000,00");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*breakdown, std::string(LUMENO_ARTIFACTS_DIR) + "/risco_capitais.png"));

    script.AnswerInputBox("Bicicleta", "Indique um valor para a descrição:").AnswerInputBox("450,25", "Indique o capital:");
    ui::testkit::ClickButton(Control<ui::Toolbar>(*breakdown, "Toolbar2"), "btNova");
    EXPECT_EQ(Control<ui::TextBox>(*breakdown, "FXSUM").Text(), "€ 22.450,25");
    ui::testkit::Click(Control<ui::CommandButton>(*breakdown, "Command1"));
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(Control<ui::TextBox>(*w, "FX3valor_recheio").Text(), "€ 22.450,25");
    ui::testkit::ClickButton(Control<ui::Toolbar>(*w, "Toolbar1"), "btGravar");
    EXPECT_EQ(demo.Scalar("SELECT capital FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + link), "182450,25");
    auto& list = Control<ui::ListView>(*w, "ListView4");
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Key(), "#" + link);
    bool shown = false;
    for (int i = 1; i < list.ColumnHeaders().Count(); ++i)
        shown = shown || list.SelectedItem()->SubItems(i).find("182.450,25") != std::string::npos;
    EXPECT_TRUE(shown);
    ui::testkit::CloseWindow(*w);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
