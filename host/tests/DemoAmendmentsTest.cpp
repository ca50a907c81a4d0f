// From the demo desktop, the administrator opens demo amendments from the menu and from a policy
// window, creates one, and resolves an open one.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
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

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

template <class T> T& Find(ui::Form& form, const std::string& name)
{
    auto* control = dynamic_cast<T*>(form.FindControl(name));
    if (!control) throw std::runtime_error("no control " + name);
    return *control;
}

ui::Form* Front(const std::string& name)
{
    tk::ProcessEvents(50);
    ui::Form* f = ui::Screen.ActiveForm();
    return f && f->Name() == name && f->Visible() ? f : nullptr;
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
    ui::Form* acta = Front("frmActas");
    ASSERT_TRUE(acta);
    auto& estado = Find<ui::ComboBox>(*acta, "FXEstado_ID");
    EXPECT_EQ(estado.Text(), "Enviada à companhia");
    EXPECT_EQ(Find<ui::ComboBox>(*acta, "FXTipo").Text(), "Alteração de morada");
    EXPECT_EQ(Find<ui::Label>(*acta, "FXApolice").Caption(), "Apólice Nº AU-2025-0004410");
    EXPECT_EQ(Find<ui::ComboBox>(*acta, "FXResolucao_User_ID").Text(), "");
    tk::ChooseItem(estado, 2);
    EXPECT_EQ(estado.Text(), "Resolvida");
    EXPECT_EQ(Find<ui::ComboBox>(*acta, "FXResolucao_User_ID").Text(), "Carlos Mendes");
    EXPECT_EQ(Day(Find<ui::DTPicker>(*acta, "FXData_Resolucao")), today);
    tk::CloseWindow(*acta);

    // The contract's policy window lists its amendments; the cancelled one opens with who cancelled it.
    const std::string term = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    script.AnswerInputBox(term);
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Front("frmApolice");
    ASSERT_TRUE(policy);
    auto& tabs = Find<ui::TabStrip>(*policy, "TabStrip1");
    for (int i = 1; i <= tabs.Tabs().Count(); ++i)
        if (tabs.Tabs()(i).Key() == "tabActas") tk::ClickTab(tabs, i);
    auto& list = Find<ui::ListView>(*policy, "ListView6");
    const std::string cancelled =
        demo.Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2026-0003'");
    ui::ListItem* row = nullptr;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        if (list.ListItems()(i).Key() == "#" + cancelled) row = &list.ListItems()(i);
    ASSERT_TRUE(row);
    tk::ClickItem(list, *row);
    tk::ClickButton(Find<ui::Toolbar>(*policy, "Toolbar3"), "btAbrir");
    acta = Front("frmActas");
    ASSERT_TRUE(acta);
    EXPECT_EQ(Find<ui::ComboBox>(*acta, "FXEstado_ID").Text(), "Anulada");
    EXPECT_EQ(Find<ui::ComboBox>(*acta, "FXAnulacao_User_ID").Text(), "Helena Duarte");
    EXPECT_EQ(Day(Find<ui::DTPicker>(*acta, "FXData_Anulacao")), "20-02-2026");
    tk::CloseWindow(*acta);

    // A new one: pending, without the resolution and cancellation rows.
    tk::ClickButton(Find<ui::Toolbar>(*policy, "Toolbar3"), "btNova");
    acta = Front("frmActas");
    ASSERT_TRUE(acta);
    EXPECT_EQ(Find<ui::ComboBox>(*acta, "FXEstado_ID").Text(), "Pendente");
    EXPECT_FALSE(Find<ui::DTPicker>(*acta, "FXData_Resolucao").Visible());
    EXPECT_FALSE(Find<ui::ComboBox>(*acta, "FXAnulacao_User_ID").Visible());
    EXPECT_EQ(Day(Find<ui::DTPicker>(*acta, "FXData")), today);
    const std::string caption = Find<ui::Label>(*acta, "FXActa_ID").Caption();
    ASSERT_TRUE(caption.starts_with("Acta nº:       ")) << caption;
    const std::string stored = "SELECT estado_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + caption.substr(16) +
                               " AND apolice_id = " + term;
    // Read on a connection of the test's own, which may take a moment to see the commit.
    EXPECT_TRUE(tk::ProcessEventsUntil([&] { return demo.Scalar(stored) == "1"; }, 3000)) << demo.Scalar(stored);
    tk::CloseWindow(*acta);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
