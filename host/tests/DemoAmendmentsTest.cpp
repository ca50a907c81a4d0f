// From the demo desktop, the administrator opens demo amendments from the menu and from a policy
// window, creates one, and resolves an open one.
#include "host/tests/DemoDesktop.h"
#include "common/modRegistry.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/report/Report.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

std::vector<std::string> Keys(ui::ListView& list)
{
    std::vector<std::string> keys;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        keys.push_back(list.ListItems()(i).Key());
    return keys;
}

std::string Day(const ui::DTPicker& picker) { return core::Format(picker.Value(), "dd-mm-yyyy"); }

TEST(DemoAmendments, TheAdministratorOpensCreatesAndResolvesAmendments)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string today = core::Format(core::Variant(core::Now()), "dd-mm-yyyy");

    // An open amendment from "Abrir acta...": resolving it names the administrator's colleague and now.
    const std::string open = demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2026-0012'");
    script.AnswerInputBox(open);
    demo.Window().CommandMenu("mnAbrirActa")->Click();
    ui::Form* acta = Active("frmActas");
    ASSERT_TRUE(acta);
    auto& estado = Control<ui::ComboBox>(*acta, "FXEstado_ID");
    EXPECT_EQ(estado.Text(), "Enviada à companhia");
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXTipo").Text(), "Alteração de morada");
    EXPECT_EQ(Control<ui::Label>(*acta, "FXApolice").Caption(), "Apólice Nº AU-2025-0004410");
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXResolucao_User_ID").Text(), "");
    tk::ChooseItem(estado, 2);
    EXPECT_EQ(estado.Text(), "Resolvida");
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXResolucao_User_ID").Text(), "Carlos Mendes");
    EXPECT_EQ(Day(Control<ui::DTPicker>(*acta, "FXData_Resolucao")), today);
    tk::CloseWindow(*acta);

    // The contract's policy window lists its amendments; the cancelled one opens with who cancelled it.
    const std::string term = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto& tabs = Control<ui::TabStrip>(*policy, "TabStrip1");
    for (int i = 1; i <= tabs.Tabs().Count(); ++i)
        if (tabs.Tabs()(i).Key() == "tabActas") tk::ClickTab(tabs, i);
    auto& list = Control<ui::ListView>(*policy, "ListView6");
    const std::string cancelled =
        demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2026-0003'");
    ui::ListItem* row = nullptr;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        if (list.ListItems()(i).Key() == "#" + cancelled) row = &list.ListItems()(i);
    ASSERT_TRUE(row);
    tk::ClickItem(list, *row);
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar3"), "btAbrir");
    acta = Active("frmActas");
    ASSERT_TRUE(acta);
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXEstado_ID").Text(), "Anulada");
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXAnulacao_User_ID").Text(), "Helena Duarte");
    EXPECT_EQ(Day(Control<ui::DTPicker>(*acta, "FXData_Anulacao")), "20-02-2026");
    tk::CloseWindow(*acta);

    // A new one: pending, without the resolution and cancellation rows.
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar3"), "btNova");
    acta = Active("frmActas");
    ASSERT_TRUE(acta);
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXEstado_ID").Text(), "Pendente");
    EXPECT_FALSE(Control<ui::DTPicker>(*acta, "FXData_Resolucao").Visible());
    EXPECT_FALSE(Control<ui::ComboBox>(*acta, "FXAnulacao_User_ID").Visible());
    EXPECT_EQ(Day(Control<ui::DTPicker>(*acta, "FXData")), today);
    const std::string caption = Control<ui::Label>(*acta, "FXActa_ID").Caption();
    ASSERT_TRUE(caption.starts_with("Acta nº:       ")) << caption;
    // Kept with OK (declining the report): the policy window's list shows it.
    script.AnswerMsgBox(ui::vbNo, "Ainda não foi enviado o relatório de abertura da acta.");
    tk::Click(*acta->FindControl("Command1"));
    tk::ProcessEvents(50);
    const std::vector<std::string> keys = Keys(list);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "#" + caption.substr(16)), keys.end());
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoAmendments, TheAdministratorSavesAnAmendmentAndCancelsANewOne)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string id = demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2025-0107'");
    const auto open = [&] {
        script.AnswerInputBox(id);
        demo.Window().CommandMenu("mnAbrirActa")->Click();
        return Active("frmActas");
    };

    // Resolved with a new subject and notes; OK offers the closing report, which the user declines.
    ui::Form* acta = open();
    ASSERT_TRUE(acta);
    tk::ChooseItem(Control<ui::ComboBox>(*acta, "FXEstado_ID"), 2);
    Control<ui::ComboBox>(*acta, "FXTipo").SetText("Actualização da massa salarial (fecho de 2025)");
    script.AnswerMsgBox(ui::vbNo, "Ainda não foi enviado o relatório de encerramento de acta.");
    tk::Click(*acta->FindControl("Command1"));
    EXPECT_FALSE(Active("frmActas")) << "OK closed it";

    acta = open();
    ASSERT_TRUE(acta);
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXEstado_ID").Text(), "Resolvida");
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXResolucao_User_ID").Text(), "Carlos Mendes");
    EXPECT_EQ(Control<ui::ComboBox>(*acta, "FXTipo").Text(), "Actualização da massa salarial (fecho de 2025)");
    EXPECT_TRUE(Control<ui::Label>(*acta, "FXModificado").Caption().starts_with("Acta modificada por sa a "))
        << Control<ui::Label>(*acta, "FXModificado").Caption();
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*acta, std::string(LUMENO_ARTIFACTS_DIR) + "/frmActas_gravada.png"));

    // The demo's templates folder holds the letter too.
    const core::Variant folder =
        modRegistry::ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "Templates");
    EXPECT_TRUE(std::filesystem::exists(core::CStr(folder) + "/Acta.doc")) << core::CStr(folder);

    // Printed, the letter opens in the desktop's word processor.
    const std::string opened = demo.home.Path() + "/opened.txt";
    const std::string opener = demo.home.Path() + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    tk::Click(*acta->FindControl("Command4"));
    ::unsetenv("LUMENO_SHELL_OPEN");
    // Where the demo gathers its prints as files (no printer here), or on the desktop.
    const std::string report = report::PrintToFolder().empty() ? demo.home.Path() + "/Desktop/Reports/Acta.doc"
                                                               : report::PrintToFolder() + "/Acta.doc";
    // The opener's file exists before its line is written: the line ends it.
    EXPECT_TRUE(tk::ProcessEventsUntil([&] {
        std::ifstream f(opened, std::ios::binary);
        const std::string said{std::istreambuf_iterator<char>(f), {}};
        return said.ends_with('\n');
    }, 3000));
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, report);
    std::ifstream doc(report, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(doc), {}};
    EXPECT_NE(text.find("Actualiza\\'e7\\'e3o da massa salarial (fecho de 2025)"), std::string::npos);
    EXPECT_NE(text.find("Velmor Media\xe7\xe3o de Seguros, Lda."), std::string::npos) << "the letterhead, in Windows-1252";
    tk::CloseWindow(*acta);

    // A new amendment cancelled at once leaves nothing in the policy window's list.
    const std::string term = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto& tabs = Control<ui::TabStrip>(*policy, "TabStrip1");
    for (int i = 1; i <= tabs.Tabs().Count(); ++i)
        if (tabs.Tabs()(i).Key() == "tabActas") tk::ClickTab(tabs, i);
    auto& list = Control<ui::ListView>(*policy, "ListView6");
    const std::vector<std::string> before = Keys(list);
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar3"), "btNova");
    acta = Active("frmActas");
    ASSERT_TRUE(acta);
    tk::Click(*acta->FindControl("Command2"));
    tk::ProcessEvents(50);
    EXPECT_EQ(Keys(list), before) << "gone with its window";
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
