// From the demo desktop, a user opens the collection window of a premium from its pane's link, of a
// refund from its pane's link and of a premium from the desktop's command, and the legend from the
// receipt list's menu; each hands the policy window back as it was. Instalments are paid, one beyond
// what it owes, and a payment is cancelled.
#include "common/modEncriptSerial.h"
#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "db/testing/TestEngine.h"
#include "host/ConnectionSettings.h"
#include "host/DemoData.h"
#include "host/DemoSetup.h"
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/testing/Readme.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Later.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

std::string Artifact(const std::string& name)
{
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    return std::string(LUMENO_ARTIFACTS_DIR) + "/" + name + ".png";
}

template <class T> T* Find(ui::Form& form, const char* name)
{
    return dynamic_cast<T*>(form.FindControl(name));
}

// The car contract from the desktop's "Abrir apólice…", then the collection window of its premium
// from the premium pane's link; the windows are nullptr when they do not open.
struct PremiumPlan
{
    ui::Form* policy = nullptr;
    ui::Form* plan = nullptr;
};
// toldAtLogin: the text of a message the component's first connection shows, when one is awaited.
PremiumPlan OpenPremiumPlan(DemoDesktop& demo, tk::PromptScript& script, const std::string& premium,
                            const std::string& toldAtLogin = {})
{
    PremiumPlan opened;
    if (!toldAtLogin.empty()) script.AnswerMsgBox(ui::vbOK, toldAtLogin);
    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'"));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    if (!policy) return opened;
    opened.policy = policy;
    auto* premiums = Find<ui::ListView>(*policy, "ListView1");
    if (!premiums->ListItems().Exists("#" + premium)) return opened;
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium));
    tk::Click(*Find<ui::Label>(*policy, "Label98"));
    opened.plan = Active("frmPlanoPag");
    return opened;
}

// "Visualizar e Pagar" on a row of the plan list: the payment window, nullptr when it does not open.
ui::Form* ViewAndPay(ui::Form& plan, tk::PromptScript& script, const std::string& row)
{
    auto* rows = Find<ui::ListView>(plan, "ListView1");
    if (!rows->ListItems().Exists("#" + row)) return nullptr;
    script.ChoosePopup("mnMenu", "mnAbrir");
    tk::ClickItem(*rows, rows->ListItems()("#" + row), ui::vbRightButton);
    return Active("frmDetalhes");
}

// The rows of a query on the demo's accounting catalog, each as its fields joined by spaces.
std::vector<std::string> AccountingRows(DemoDesktop& demo, const std::string& sql)
{
    host::ConnectionSettings accounting = *demo.desktop->Session().Settings();
    accounting.initialCatalog = demo.AccountingCatalog();
    db::Connection cn;
    cn.Open(accounting.ConnectionString());
    std::vector<std::string> out;
    for (db::Recordset rs(cn, sql); !rs.EOF(); rs.MoveNext()) {
        std::string row;
        for (long i = 0; i < rs.Fields().Count(); ++i)
            row += (i ? " " : "") + core::CStr(rs.Fields(i).Value().IsNull() ? core::Variant("") : rs.Fields(i).Value());
        out.push_back(row);
    }
    return out;
}

// The rows of a query on the demo's own catalog, each as its fields joined by spaces.
std::vector<std::string> CatalogRows(DemoDesktop& demo, const std::string& sql)
{
    db::Connection cn;
    cn.Open(demo.desktop->Session().Settings()->ConnectionString());
    std::vector<std::string> out;
    for (db::Recordset rs(cn, sql); !rs.EOF(); rs.MoveNext()) {
        std::string row;
        for (long i = 0; i < rs.Fields().Count(); ++i)
            row +=
                (i ? " " : "") + core::CStr(rs.Fields(i).Value().IsNull() ? core::Variant("") : rs.Fields(i).Value());
        out.push_back(row);
    }
    return out;
}

TEST(DemoCollection, APremiumARefundTheDesktopsPlanAndTheLegend)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const auto id = [&](const std::string& numero) {
        return demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'");
    };
    const std::string premium = id("CB-2026-0001"), refund = id("E-2026-0121");
    const std::string stored = demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                           "recibo_id = " + premium);

    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'"));
    desk.CommandMenu("mnAbrirApolice")->Click();
    tk::ProcessEvents(50);
    ui::Form* policy = ui::Screen.ActiveForm();
    ASSERT_TRUE(policy && policy->Name() == "frmApolice");
    auto* premiums = Find<ui::ListView>(*policy, "ListView1");
    auto* refunds = Find<ui::ListView>(*policy, "ListView3");
    auto* tabs = Find<ui::TabStrip>(*policy, "TabStrip2");
    ASSERT_TRUE(premiums && refunds && tabs);

    // The premium's "Clique aqui": the plan at the brokerage, owned by the policy window.
    ASSERT_TRUE(premiums->ListItems().Exists("#" + premium));
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium));
    tk::Click(*Find<ui::Label>(*policy, "Label98"));
    tk::ProcessEvents(50);
    ui::Form* plan = ui::Screen.ActiveForm();
    ASSERT_TRUE(plan && plan->Name() == "frmPlanoPag");
    EXPECT_EQ(plan->Owner(), policy);
    EXPECT_FALSE(policy->Enabled());
    EXPECT_EQ(Find<ui::Label>(*plan, "Label10")->Caption(), "Cobrança do Recibo: CB-2026-0001");
    EXPECT_TRUE(Find<ui::OptionButton>(*plan, "Option2")->Value());
    EXPECT_TRUE(Find<ui::Frame>(*plan, "Frame_Recebimentos")->Visible());
    EXPECT_TRUE(Find<ui::TextBox>(*plan, "FXNum")->Locked()) << "one instalment is paid";
    EXPECT_TRUE(tk::SaveScreenshot(*plan, Artifact("cobranca_plano")));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_TRUE(policy->Enabled());
    ASSERT_TRUE(premiums->SelectedItem());
    EXPECT_EQ(premiums->SelectedItem()->Key(), "#" + premium);

    // The refund's "Clique aqui": one payment to the client, from the administrator's own cash box.
    tk::ClickTab(*tabs, 2);
    ASSERT_TRUE(refunds->ListItems().Exists("#" + refund));
    tk::ClickItem(*refunds, refunds->ListItems()("#" + refund));
    tk::Click(*Find<ui::Label>(*policy, "Label6"));
    tk::ProcessEvents(50);
    plan = ui::Screen.ActiveForm();
    ASSERT_TRUE(plan && plan->Name() == "frmPlanoPag");
    EXPECT_EQ(plan->Owner(), nullptr);
    EXPECT_FALSE(policy->Enabled());
    EXPECT_TRUE(Find<ui::Frame>(*plan, "Frame_Pagamentos")->Visible());
    auto* caixa = Find<ui::ComboBox>(*plan, "FXCaixa_ID");
    EXPECT_EQ(caixa->Text(), "Caixa do Balcão");
    EXPECT_TRUE(caixa->Locked());
    EXPECT_EQ(caixa->ListCount(), 4) << "every account but the system's";
    EXPECT_TRUE(tk::SaveScreenshot(*plan, Artifact("cobranca_pagamento")));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_TRUE(policy->Enabled());

    // The legend from the premium list's menu: the policy window waits for it, unchanged.
    tk::ClickTab(*tabs, 1);
    script.ChoosePopup("mnRecibos", "mnLegenda");
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium), ui::vbRightButton);
    tk::ProcessEvents(50);
    ui::Form* legend = ui::Screen.ActiveForm();
    ASSERT_TRUE(legend && legend->Name() == "frmLegenda");
    EXPECT_FALSE(policy->Enabled());
    EXPECT_TRUE(tk::SaveScreenshot(*legend, Artifact("legenda")));
    tk::CloseWindow(*legend);
    tk::ProcessEvents(50);
    EXPECT_TRUE(policy->Enabled());
    EXPECT_TRUE(premiums->ListItems().Exists("#" + premium));

    // A premium in one instalment spread over three: the rows follow as the field is left.
    const std::string single = id("CB-2026-0004");
    ASSERT_TRUE(premiums->ListItems().Exists("#" + single));
    tk::ClickItem(*premiums, premiums->ListItems()("#" + single));
    tk::Click(*Find<ui::Label>(*policy, "Label98"));
    tk::ProcessEvents(50);
    plan = ui::Screen.ActiveForm();
    ASSERT_TRUE(plan && plan->Name() == "frmPlanoPag");
    auto* num = Find<ui::TextBox>(*plan, "FXNum");
    auto* rows = Find<ui::ListView>(*plan, "ListView1");
    EXPECT_EQ(num->Text(), "1");
    EXPECT_EQ(rows->ListItems().Count(), 1);
    tk::FocusTo(*num);
    num->SetText("");
    tk::Type(*num, "3");
    tk::FocusTo(*Find<ui::TextBox>(*plan, "FXLiquidar"));
    tk::ProcessEvents(50);
    ASSERT_EQ(rows->ListItems().Count(), 3);
    EXPECT_EQ(rows->ListItems()(1).Text(), "01-10-2026");
    EXPECT_EQ(rows->ListItems()(3).SubItems(4), "€ 90,00");
    EXPECT_EQ(Find<ui::TextBox>(*plan, "FXPrestacao_min")->Text(), "€ 90,00");
    EXPECT_TRUE(tk::SaveScreenshot(*plan, Artifact("cobranca_plano_gerado")));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_TRUE(policy->Enabled());
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);

    // The desktop's "Plano de pagamentos do recibo…": the command returns once the window is closed.
    script.AnswerInputBox(premium);
    std::string shown;
    ui::testkit::Later later;
    ui::Load(later);
    later.After(50, [&] {
        ui::Form* opened = ui::Screen.ActiveForm();
        if (!opened) return;
        shown = opened->Name();
        tk::CloseWindow(*opened);
    });
    desk.CommandMenu("mnPlanoPagamentos")->Click();
    EXPECT_EQ(shown, "frmPlanoPag");
    EXPECT_TRUE(desk.StatusText().ends_with("fechado o plano do registo " + premium + ".")) << desk.StatusText();

    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + premium),
              stored);
    EXPECT_EQ(demo.Scalar("SELECT p_directo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + premium), "0");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, AnInstalmentFromThePlanListAndFromTheDesktop)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0001'");
    const std::string paid = demo.Scalar("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                         "WHERE pago <> 0 AND recibo_id = " + premium);
    const std::string unpaid = demo.Scalar("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                           "WHERE pago = 0 AND recibo_id = " + premium);

    // The paid instalment from the plan list's "Visualizar e Pagar": its amounts, closed with "Fechar".
    const PremiumPlan opened = OpenPremiumPlan(demo, script, premium);
    ui::Form *policy = opened.policy, *plan = opened.plan;
    ASSERT_TRUE(policy && plan);
    ui::Form* payment = ViewAndPay(*plan, script, paid);
    ASSERT_TRUE(payment);
    EXPECT_EQ(Find<ui::TextBox>(*payment, "FXPrestacao")->Text(), "€ 100,00");
    EXPECT_EQ(Find<ui::TextBox>(*payment, "FXPago")->Text(), "€ 100,00");
    EXPECT_EQ(Find<ui::CommandButton>(*payment, "Command2")->Caption(), "&Fechar");
    EXPECT_TRUE(tk::SaveScreenshot(*payment, Artifact("pagamento_resumo")));
    tk::Click(*Find<ui::CommandButton>(*payment, "Command2"));
    tk::ProcessEvents(50);
    EXPECT_TRUE(plan->Enabled());
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);

    // An instalment with nothing collected from the desktop's "Abrir pagamento…".
    script.AnswerInputBox(unpaid);
    std::string due, collected;
    bool pay = false, cancel = true;
    ui::testkit::Later later;
    ui::Load(later);
    later.After(50, [&] {
        ui::Form* opened = ui::Screen.ActiveForm();
        if (!opened || opened->Name() != "frmDetalhes") return;
        due = Find<ui::TextBox>(*opened, "FXPrestacao")->Text();
        collected = Find<ui::TextBox>(*opened, "FXPago")->Text();
        pay = Find<ui::CommandButton>(*opened, "Command3")->Visible();
        cancel = Find<ui::CommandButton>(*opened, "Command4")->Visible();
        EXPECT_TRUE(tk::SaveScreenshot(*opened, Artifact("pagamento_novo")));
        tk::CloseWindow(*opened);
    });
    desk.CommandMenu("mnAbrirPagamento")->Click();
    EXPECT_EQ(due, "€ 100,00");
    EXPECT_EQ(collected, "€ 0,00");
    EXPECT_TRUE(pay) << "Pagar >>";
    EXPECT_FALSE(cancel) << "Anular Cobrança";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, APremiumCollectedByTheInsurerComesBackToTheBrokerage)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0003'");
    ASSERT_EQ(demo.Scalar("SELECT p_directo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + premium), "1");

    const PremiumPlan opened = OpenPremiumPlan(demo, script, premium);
    ui::Form *policy = opened.policy, *plan = opened.plan;
    ASSERT_TRUE(policy && plan);
    auto* premiums = Find<ui::ListView>(*policy, "ListView1");
    auto* insurer = Find<ui::OptionButton>(*plan, "Option1");
    auto* brokerage = Find<ui::OptionButton>(*plan, "Option2");
    EXPECT_TRUE(insurer->Value());

    // The brokerage takes the premium back: its movement is posted and the plan starts.
    tk::Click(*brokerage);
    tk::ProcessEvents(50);
    EXPECT_TRUE(brokerage->Value());
    EXPECT_TRUE(Find<ui::Frame>(*plan, "Frame_Recebimentos")->Visible());
    EXPECT_EQ(demo.Scalar("SELECT p_directo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + premium), "0");
    auto* rows = Find<ui::ListView>(*plan, "ListView1");
    ASSERT_GE(rows->ListItems().Count(), 1);

    // The plan list's popup, on its first row.
    tk::ClickItem(*rows, rows->ListItems()(1));
    auto* menu = dynamic_cast<ui::Menu*>(plan->FindControl("mnMenu"));
    ASSERT_TRUE(menu);
    // The point in the window: the list sits in its frame, inside the collection frame.
    auto* frame = Find<ui::Frame>(*plan, "Frame_Recebimentos");
    auto* listFrame = plan->FindControl("ListView1_Frame");
    ASSERT_TRUE(frame && listFrame);
    const double x = frame->Left() + listFrame->Left() + rows->Left() + 1500,
                 y = frame->Top() + listFrame->Top() + rows->Top() + 450;
    EXPECT_TRUE(tk::SavePopupScreenshot(*plan, *menu, x, y, Artifact("cobranca_lista_menu")));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);

    // The postings viewer of the premium lists the movement's ledger lines, balanced.
    ASSERT_TRUE(policy->Enabled());
    script.ChoosePopup("mnRecibos", "mnPOCPremios");
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium), ui::vbRightButton);
    tk::ProcessEvents(50);
    ui::Form* viewer = ui::Screen.ActiveForm();
    ASSERT_TRUE(viewer && viewer->Name() == "frmPOCMovimentos");
    auto* lines = dynamic_cast<ui::ListView*>(viewer->FindControl("ListView1"));
    ASSERT_TRUE(lines);
    EXPECT_GE(lines->ListItems().Count(), 2);
    tk::CloseWindow(*viewer);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, TwoInstalmentsPaidOneBeyondWhatItOwesAndTheFirstCancelled)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0001'");
    const std::string first = demo.Scalar("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                          "WHERE pago = 0 AND recibo_id = " + premium);
    const std::string second = demo.Scalar("SELECT MAX(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                           "WHERE pago = 0 AND recibo_id = " + premium);
    ASSERT_NE(first, second);
    const auto row = [&](const std::string& id, const std::string& column) {
        return demo.Scalar("SELECT ISNULL(CONVERT(VARCHAR(30), " + column +
                           "), 'Null') FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + id);
    };
    // The legs of the receipt as "tipo debito credito", in order.
    const auto legs = [&] {
        db::Connection cn;
        cn.Open(demo.desktop->Session().Settings()->ConnectionString());
        db::Recordset rs(cn, "SELECT tipo_id, debito, credito FROM tbContactos_ContasCorrentes WHERE related_id = " +
                                 premium + " ORDER BY conta_corrente_id");
        std::vector<std::string> out;
        for (; !rs.EOF(); rs.MoveNext())
            out.push_back(core::CStr(rs["tipo_id"].Value()) + " " + core::CStr(rs["debito"].Value()) + " " +
                          core::CStr(rs["credito"].Value()));
        return out;
    };
    // The transfers of the front desk's cash box in the accounting catalog, as "valor entra" or "valor sai".
    const auto transfers = [&] {
        return AccountingRows(demo, "SELECT valor, CASE WHEN destino_id = 13 THEN 'entra' ELSE 'sai' END AS sentido "
                                    "FROM tbContas_Bancarias_Transferencias WHERE origem_id = 13 OR destino_id = 13 "
                                    "ORDER BY 1, 2");
    };

    const std::vector<std::string> before = legs();
    const PremiumPlan opened = OpenPremiumPlan(demo, script, premium);
    ui::Form *policy = opened.policy, *plan = opened.plan;
    ASSERT_TRUE(policy && plan);
    const auto open = [&](const std::string& id) { return ViewAndPay(*plan, script, id); };

    // The first instalment paid in full, into the administrator's own cash box.
    ui::Form* payment = open(first);
    ASSERT_TRUE(payment);
    script.AnswerInputBox("100", "Indique o valor a cobrar (em Euros):");
    tk::Click(*Find<ui::CommandButton>(*payment, "Command3"));
    tk::ProcessEvents(50);
    auto* caixa = Find<ui::ComboBox>(*payment, "FXCaixa_ID");
    EXPECT_EQ(caixa->Text(), "Caixa do Balcão");
    EXPECT_TRUE(caixa->Locked());
    EXPECT_FALSE(Find<ui::TextBox>(*payment, "FXCredito")->Visible());
    tk::Click(*Find<ui::CommandButton>(*payment, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_TRUE(plan->Enabled()) << "the payment window closed";
    EXPECT_EQ(row(first, "pago"), "100.00");
    EXPECT_NE(row(first, "trf_id"), "Null");

    // The second with 50 more than it owes: the credit is shown, and OK opens the credit dialog.
    payment = open(second);
    ASSERT_TRUE(payment);
    script.AnswerInputBox("150", "Indique o valor a cobrar (em Euros):");
    tk::Click(*Find<ui::CommandButton>(*payment, "Command3"));
    tk::ProcessEvents(50);
    auto* credito = Find<ui::TextBox>(*payment, "FXCredito");
    EXPECT_TRUE(credito->Visible());
    EXPECT_EQ(credito->Text(), "€ 50,00");
    EXPECT_EQ(Find<ui::TextBox>(*payment, "FXPago")->Text(), "€ 100,00");
    EXPECT_TRUE(tk::SaveScreenshot(*payment, Artifact("pagamento_confirmar")));
    std::string offered;
    script.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
        offered = Find<ui::TextBox>(f, "FXValor")->Text();
        ui::Unload(f);
    });
    tk::Click(*Find<ui::CommandButton>(*payment, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(offered, "€ 50,00");
    EXPECT_EQ(row(second, "pago"), "150.00");

    // The first payment cancelled: the row unpaid again, its movement and its transfer reversed.
    payment = open(first);
    ASSERT_TRUE(payment);
    EXPECT_TRUE(Find<ui::CommandButton>(*payment, "Command4")->Visible());
    script.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular a cobrança deste recibo?");
    tk::Click(*Find<ui::CommandButton>(*payment, "Command4"));
    tk::ProcessEvents(50);
    EXPECT_TRUE(plan->Enabled()) << "the payment window closed";
    EXPECT_EQ(row(first, "pago"), "0.00");
    EXPECT_EQ(row(first, "data_pag"), "Null");
    std::vector<std::string> expected = before;
    for (const char* leg : {"7 0 100", "7 100 0", "7 0 150", "7 150 0", "9 100 0", "9 0 100"})
        expected.push_back(leg);
    EXPECT_EQ(legs(), expected) << "client leg first, the brokerage's second";
    EXPECT_EQ(transfers(), (std::vector<std::string>{"100 entra", "100 sai", "150 entra"}));

    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, ARefundPaidFromTheCashBoxSeenInThePostingsAndUndone)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string refund =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0121'");
    const auto column = [&](const std::string& name) {
        return demo.Scalar("SELECT ISNULL(CONVERT(VARCHAR(30), " + name +
                           "), 'Null') FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + refund);
    };
    const auto legs = [&] {
        return demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE tipo_id IN (28, 32) AND "
                           "related_id = " + refund);
    };
    // The front desk's cash box in the accounting catalog: "valor sai" for what left it, "valor entra".
    const auto transfers = [&] {
        return AccountingRows(demo, "SELECT valor, CASE WHEN destino_id = 13 THEN 'entra' ELSE 'sai' END AS sentido, "
                                    "doc_no FROM tbContas_Bancarias_Transferencias WHERE origem_id = 13 OR "
                                    "destino_id = 13 ORDER BY trf_id");
    };

    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'"));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto* refunds = Find<ui::ListView>(*policy, "ListView3");
    tk::ClickTab(*Find<ui::TabStrip>(*policy, "TabStrip2"), 2);
    ASSERT_TRUE(refunds->ListItems().Exists("#" + refund));
    const auto openPlan = [&] {
        tk::ClickItem(*refunds, refunds->ListItems()("#" + refund));
        tk::Click(*Find<ui::Label>(*policy, "Label6"));
        return Active("frmPlanoPag");
    };

    // Paid by cheque from the administrator's cash box.
    ui::Form* plan = openPlan();
    ASSERT_TRUE(plan);
    auto* done = Find<ui::CheckBox>(*plan, "FXEPag_Efectuado");
    auto* modes = Find<ui::ComboBox>(*plan, "FXEModo_Pagamento");
    for (int i = 0; i < modes->ListCount(); ++i)
        if (modes->List(i) == "Cheque") tk::ChooseItem(*modes, i);
    auto* document = Find<ui::TextBox>(*plan, "FXEDocumento");
    tk::FocusTo(*document);
    tk::Type(*document, "CH 4411");
    EXPECT_EQ(Find<ui::ComboBox>(*plan, "FXCaixa_ID")->Text(), "Caixa do Balcão");
    tk::Click(*done);
    tk::ProcessEvents(50);
    EXPECT_EQ(done->Value(), ui::vbChecked);
    EXPECT_FALSE(document->Enabled());
    EXPECT_EQ(column("pp_valor"), "1.00");
    EXPECT_EQ(column("pp_num"), "CH 4411");
    EXPECT_EQ(legs(), "2");
    EXPECT_EQ(transfers(), (std::vector<std::string>{"36 sai CH 4411"}));
    EXPECT_TRUE(tk::SaveScreenshot(*plan, Artifact("cobranca_pagamento_efectuado")));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);

    // The refund's postings list the payment's ledger lines.
    ASSERT_TRUE(policy->Enabled());
    script.ChoosePopup("mnEstornos", "mnPOCEstornos");
    tk::ClickItem(*refunds, refunds->ListItems()("#" + refund), ui::vbRightButton);
    ui::Form* viewer = Active("frmPOCMovimentos");
    ASSERT_TRUE(viewer);
    auto* lines = dynamic_cast<ui::ListView*>(viewer->FindControl("ListView1"));
    ASSERT_TRUE(lines);
    int payment = 0;
    for (int i = 1; i <= lines->ListItems().Count(); ++i)
        payment += lines->ListItems()(i).SubItems(2) == "Pagamento de estorno ao cliente";
    EXPECT_EQ(payment, 2) << "the payment's two ledger lines";
    tk::CloseWindow(*viewer);
    tk::ProcessEvents(50);

    // Undone in the collection window opened again: stored as paid, cleared by the user.
    plan = openPlan();
    ASSERT_TRUE(plan);
    done = Find<ui::CheckBox>(*plan, "FXEPag_Efectuado");
    EXPECT_EQ(done->Value(), ui::vbChecked);
    EXPECT_EQ(Find<ui::TextBox>(*plan, "FXEDocumento")->Text(), "CH 4411");
    tk::Click(*done);
    tk::ProcessEvents(50);
    EXPECT_EQ(done->Value(), ui::vbUnchecked);
    EXPECT_EQ(column("pp_valor"), "0.00");
    EXPECT_EQ(column("pp_num"), "Null");
    EXPECT_EQ(legs(), "4");
    EXPECT_EQ(transfers(), (std::vector<std::string>{"36 sai CH 4411", "36 entra (Anulação)"}));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, PartOfAPaidInstalmentToTheClientsCreditThenAnotherReceiptPaidFromIt)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const auto id = [&](const std::string& numero) {
        return demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'");
    };
    const std::string premium = id("CB-2026-0001"), other = id("CB-2026-0004");
    const std::string paid = demo.Scalar("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                         "WHERE pago = 100 AND recibo_id = " + premium);
    const std::string unpaid =
        demo.Scalar("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + other);
    const std::string client = demo.Scalar("SELECT contacto_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                           premium);
    const auto balance = [&] {
        return demo.Scalar("SELECT CONVERT(VARCHAR(30), ISNULL(SUM(credito) - SUM(debito), 0)) FROM "
                           "tbClientes_Creditos_Caixa WHERE contacto_id = " + client);
    };
    const auto pago = [&](const std::string& row) {
        return demo.Scalar("SELECT CONVERT(VARCHAR(30), pago) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                           "p_pagamento_id = " + row);
    };
    const std::string before = balance();
    // The popup's entry is scripted before the dialog it opens.
    const auto popup = [&](ui::Form& plan, const std::string& row) {
        auto* rows = Find<ui::ListView>(plan, "ListView1");
        ASSERT_TRUE(rows->ListItems().Exists("#" + row));
        tk::ClickItem(*rows, rows->ListItems()("#" + row), ui::vbRightButton);
    };

    // 30 of the first instalment's 100 to the client's credit, for a reason.
    PremiumPlan opened = OpenPremiumPlan(demo, script, premium);
    ASSERT_TRUE(opened.policy && opened.plan);
    bool shot = false;
    script.ChoosePopup("mnMenu", "mnEnviar");
    script.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
        auto* amount = Find<ui::TextBox>(f, "FXValor");
        EXPECT_EQ(amount->Tag(), "100") << "the instalment's payment proposed";
        tk::ChooseItem(*Find<ui::ComboBox>(f, "FXOrigem_ID"), 0);
        tk::FocusTo(*amount);
        amount->SetText("");
        tk::Type(*amount, "30");
        tk::FocusTo(*Find<ui::ComboBox>(f, "FXOrigem_ID"));
        shot = tk::SaveScreenshot(f, Artifact("credito"));
        tk::Click(*Find<ui::CommandButton>(f, "Command2"));
    });
    popup(*opened.plan, paid);
    EXPECT_TRUE(shot);
    EXPECT_EQ(pago(paid), "70.00");
    tk::CloseWindow(*opened.plan);
    tk::ProcessEvents(50);
    tk::CloseWindow(*opened.policy);
    tk::ProcessEvents(50);

    // Another receipt's instalment paid from that credit: the whole credit is offered.
    opened = OpenPremiumPlan(demo, script, other);
    ASSERT_TRUE(opened.policy && opened.plan);
    shot = false;
    script.ChoosePopup("mnMenu", "mnReceber");
    script.OnModal("frmPlanoPag_Debitos", [&](ui::Form& f) {
        EXPECT_EQ(Find<ui::TextBox>(f, "FXValor")->Tag(), "30");
        shot = tk::SaveScreenshot(f, Artifact("debito"));
        tk::Click(*Find<ui::CommandButton>(f, "Command2"));
    });
    popup(*opened.plan, unpaid);
    EXPECT_TRUE(shot);
    EXPECT_EQ(pago(unpaid), "30.00");
    EXPECT_EQ(balance(), before);
    tk::CloseWindow(*opened.plan);
    tk::ProcessEvents(50);
    tk::CloseWindow(*opened.policy);
    tk::ProcessEvents(50);
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, APremiumSwitchedToTheInsurerAndMarkedPaid)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0004'");
    const auto column = [&](const std::string& name) {
        return demo.Scalar("SELECT ISNULL(CONVERT(VARCHAR(30), " + name +
                           "), 'Null') FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + premium);
    };
    const PremiumPlan opened = OpenPremiumPlan(demo, script, premium);
    ui::Form *policy = opened.policy, *plan = opened.plan;
    ASSERT_TRUE(policy && plan);
    auto* insurer = Find<ui::OptionButton>(*plan, "Option1");
    auto* done = Find<ui::CheckBox>(*plan, "FXP_Directo_Efectuado");
    auto* date = Find<ui::MaskEdBox>(*plan, "FXData_Pag");
    const std::string today = core::Format(core::Variant(core::Now()), "dd-mm-yyyy");

    // Through the insurer: the unpaid plan goes, the movement is posted, the brokerage fields lock.
    tk::Click(*insurer);
    tk::ProcessEvents(50);
    EXPECT_TRUE(insurer->Value());
    EXPECT_EQ(column("p_directo"), "1");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + premium),
              "0");
    EXPECT_EQ(Find<ui::ListView>(*plan, "ListView1")->ListItems().Count(), 0);
    EXPECT_TRUE(Find<ui::TextBox>(*plan, "FXNum")->Locked());
    EXPECT_TRUE(done->Enabled());

    // "Pagamento efectuado:": today's date, the number box open, pre-settled at once.
    tk::Click(*done);
    tk::ProcessEvents(50);
    EXPECT_EQ(date->Text(), today);
    EXPECT_TRUE(Find<ui::TextBox>(*plan, "FXRecibo_No")->Enabled());
    EXPECT_EQ(Find<ui::Label>(*plan, "FXdata_pre_liquidacao_Label")->Caption(), "Pré-liquidação registada a " + today);
    EXPECT_EQ(column("p_directo_efectuado"), "1");
    EXPECT_NE(column("data_pre_liquidacao"), "Null");
    tk::FocusTo(*Find<ui::TextBox>(*plan, "FXRecibo_No"));
    tk::Type(*Find<ui::TextBox>(*plan, "FXRecibo_No"), "LP-2026-4410");
    EXPECT_TRUE(tk::SaveScreenshot(*plan, Artifact("cobranca_seguradora")));
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    ASSERT_TRUE(policy->Enabled());

    // Opened again: the stored state.
    auto* premiums = Find<ui::ListView>(*policy, "ListView1");
    ASSERT_TRUE(premiums->ListItems().Exists("#" + premium));
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium));
    tk::Click(*Find<ui::Label>(*policy, "Label98"));
    plan = Active("frmPlanoPag");
    ASSERT_TRUE(plan);
    EXPECT_TRUE(Find<ui::OptionButton>(*plan, "Option1")->Value());
    EXPECT_EQ(Find<ui::CheckBox>(*plan, "FXP_Directo_Efectuado")->Value(), ui::vbChecked);
    EXPECT_EQ(Find<ui::MaskEdBox>(*plan, "FXData_Pag")->Text(), today);
    EXPECT_EQ(Find<ui::TextBox>(*plan, "FXRecibo_No")->Text(), "LP-2026-4410");
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_EQ(column("p_directo_num"), "LP-2026-4410");

    // The movement in the postings viewer of the premium list's menu.
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium));
    script.ChoosePopup("mnRecibos", "mnPOCPremios");
    tk::ClickItem(*premiums, premiums->ListItems()("#" + premium), ui::vbRightButton);
    ui::Form* viewer = Active("frmPOCMovimentos");
    ASSERT_TRUE(viewer);
    EXPECT_GE(Find<ui::ListView>(*viewer, "ListView1")->ListItems().Count(), 2) << "the movement's ledger lines";
    tk::CloseWindow(*viewer);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// What the client's account holds on a receipt, from the given movement types: debits less credits.
std::string ClientNet(DemoDesktop& demo, const std::string& recibo, const std::string& types)
{
    return demo.Scalar("SELECT ISNULL(SUM(c.debito), 0) - ISNULL(SUM(c.credito), 0) FROM tbContactos_ContasCorrentes c "
                       "INNER JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = c.related_id AND r.contacto_id = "
                       "c.contacto_id WHERE c.related_id = " + recibo + " AND c.tipo_id IN (" + types + ")");
}

TEST(DemoCollection, EveryPremiumCollectedByTheBrokerageHasInstalmentsAddingUpToItsTotal)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    const std::string premiums = "FROM tbClientes_Rarireze_Recibos r WHERE r.tipo_id IN (1, 2, 4, 9) AND r.p_directo = 0";
    ASSERT_NE(demo.Scalar("SELECT COUNT(*) " + premiums), "0");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) " + premiums +
                          " AND (NOT EXISTS (SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos p WHERE p.recibo_id = "
                          "r.recibo_id) OR ISNULL(r.premio_total, 0) <> (SELECT ISNULL(SUM(p.valor), 0) FROM "
                          "tbClientes_Rarireze_Recibos_Pagamentos p WHERE p.recibo_id = r.recibo_id))"),
              "0");
    // CC-2026/0002, unpaid, offers its whole total to pay.
    const std::string cc = demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CC-2026/0002'");
    EXPECT_EQ(demo.Scalar("SELECT ISNULL(SUM(valor), 0) - ISNULL(SUM(pago), 0) FROM "
                          "tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + cc),
              "180");
}

TEST(DemoCollection, NoReceiptIsLeftWithoutItsRouteOrPaidAmountAndAPaidClaimUndoneIsOwedOnce)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE p_directo IS NULL"), "0");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago IS NULL"), "0");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE pp_valor IS NULL AND tipo_id IN "
                          "(3, 5, 7, 8)"),
              "0");
    // Every refund and indemnity the demo shows as paid to the client is owed nothing any more.
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos r WHERE r.tipo_id IN (3, 5) AND "
                          "r.p_directo = 0 AND r.pp_valor <> 0 AND (SELECT ISNULL(SUM(c.credito - c.debito), 0) FROM "
                          "tbContactos_ContasCorrentes c WHERE c.related_id = r.recibo_id AND c.contacto_id = "
                          "r.contacto_id) <> 0"),
              "0");

    const std::string claim =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'I-2026-0122'");
    const std::string owed = "24, 29, 33"; // the indemnity, its payment and the payment's undo
    EXPECT_EQ(ClientNet(demo, claim, owed), "0") << "paid: nothing owed";
    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'"));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto* claims = Find<ui::ListView>(*policy, "ListView5");
    tk::ClickTab(*Find<ui::TabStrip>(*policy, "TabStrip2"), 3);
    ASSERT_TRUE(claims->ListItems().Exists("#" + claim));
    tk::ClickItem(*claims, claims->ListItems()("#" + claim));
    tk::Click(*Find<ui::Label>(*policy, "Label1"));
    ui::Form* plan = Active("frmPlanoPag");
    ASSERT_TRUE(plan);
    auto* done = Find<ui::CheckBox>(*plan, "FXEPag_Efectuado");
    ASSERT_EQ(done->Value(), ui::vbChecked);
    // Undone: the client is owed the indemnity once, not twice.
    tk::Click(*done);
    tk::ProcessEvents(50);
    EXPECT_EQ(done->Value(), ui::vbUnchecked);
    EXPECT_EQ(ClientNet(demo, claim, owed), "-480");
    // Paid again from the front desk's cash box: nothing owed.
    auto* caixas = Find<ui::ComboBox>(*plan, "FXCaixa_ID");
    if (caixas->ListIndex() < 0) tk::ChooseItem(*caixas, 0);
    tk::Click(*done);
    tk::ProcessEvents(50);
    EXPECT_EQ(done->Value(), ui::vbChecked);
    EXPECT_EQ(ClientNet(demo, claim, owed), "0");
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, WhatEveryReceiptSaysWasPaidIsWhatTheClientsAccountShowsPaid)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    // Per receipt collected by the brokerage, what its rows say was paid (the instalments of premiums and
    // reimbursements, the payout mark of refunds and indemnities) against what the client's payment
    // legs and their undoing leave paid (7 and 9, 76 and 77; 28 and 32, 29 and 33).
    const std::string instalments = "r.tipo_id IN (1, 2, 4, 9)";
    const std::string check =
        "SELECT x.recibo_no, x.rows_paid, x.account_paid FROM (SELECT r.recibo_no, CASE WHEN " + instalments +
        " THEN (SELECT ISNULL(SUM(p.pago), 0) FROM tbClientes_Rarireze_Recibos_Pagamentos p WHERE p.recibo_id = "
        "r.recibo_id) WHEN r.pp_valor <> 0 THEN r.premio_total ELSE 0 END AS rows_paid, (SELECT ISNULL(SUM(CASE "
        "WHEN " +
        instalments +
        " THEN c.credito - c.debito ELSE c.debito - c.credito END), 0) FROM "
        "tbContactos_ContasCorrentes c WHERE c.related_id = r.recibo_id AND c.contacto_id = ISNULL(r.contacto_id, "
        "a.contacto_id) AND c.tipo_id IN (7, 9, 76, 77, 28, 32, 29, 33)) AS account_paid FROM "
        "tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze a ON a.apolice_id = r.apolice_id WHERE "
        "r.p_directo = 0 AND r.tipo_id IN (1, 2, 3, 4, 5, 7, 8, 9)) x WHERE x.rows_paid <> x.account_paid ORDER BY "
        "x.recibo_no";
    EXPECT_EQ(CatalogRows(demo, check), std::vector<std::string>{});
    ASSERT_NE(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago <> 0"), "0");

    // "Anular Cobrança" on 2024000001's paid instalment: the client owes the receipt once.
    const std::string recibo =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000001'");
    const std::string row = demo.Scalar("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                        "WHERE pago <> 0 AND recibo_id = " +
                                        recibo);
    const auto owed = [&] {
        return demo.Scalar("SELECT SUM(c.debito) - SUM(c.credito) FROM tbContactos_ContasCorrentes c INNER JOIN "
                           "tbClientes_Rarireze_Recibos r ON r.recibo_id = c.related_id INNER JOIN tbClientes_Rarireze "
                           "a ON a.apolice_id = r.apolice_id WHERE c.related_id = " +
                           recibo + " AND c.contacto_id = ISNULL(r.contacto_id, a.contacto_id)");
    };
    EXPECT_EQ(owed(), "0") << "paid";
    script.AnswerInputBox(row);
    script.AnswerMsgBox(ui::vbYes, "Pretende mesmo anular a cobrança deste recibo?");
    bool clicked = false;
    Soon soon;
    soon.Until(50, [&] {
        ui::Form* opened = ui::Screen.ActiveForm();
        if (!opened || opened->Name() != "frmDetalhes") return false;
        clicked = true;
        tk::Click(*Find<ui::CommandButton>(*opened, "Command4"));
        return true;
    });
    demo.Window().CommandMenu("mnAbrirPagamento")->Click();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(demo.Scalar("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + row),
              "0");
    EXPECT_EQ(owed(), "189,48");
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoCollection, APremiumStoredWithoutARouteStandsOnTheClientsAccountOnce)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CC-2026/0002'");
    // Posted by the demo as collected by the brokerage, and stored so.
    EXPECT_EQ(demo.Scalar("SELECT p_directo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + premium), "0");
    EXPECT_EQ(ClientNet(demo, premium, "1, 17"), "180");
    script.AnswerInputBox(
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'"));
    demo.Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto* premiums = Find<ui::ListView>(*policy, "ListView1");
    ASSERT_TRUE(premiums->ListItems().Exists("#" + premium));
    const auto openPlan = [&] {
        tk::ClickItem(*premiums, premiums->ListItems()("#" + premium));
        tk::Click(*Find<ui::Label>(*policy, "Label98"));
        return Active("frmPlanoPag");
    };
    // Opened and closed, then moved to the insurer, then back to the brokerage in another opening.
    ui::Form* plan = openPlan();
    ASSERT_TRUE(plan);
    EXPECT_TRUE(Find<ui::OptionButton>(*plan, "Option2")->Value());
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_EQ(ClientNet(demo, premium, "1, 17"), "180");
    plan = openPlan();
    ASSERT_TRUE(plan);
    tk::Click(*Find<ui::OptionButton>(*plan, "Option1"));
    tk::ProcessEvents(50);
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_EQ(ClientNet(demo, premium, "1, 17"), "0");
    plan = openPlan();
    ASSERT_TRUE(plan);
    tk::Click(*Find<ui::OptionButton>(*plan, "Option2"));
    tk::ProcessEvents(50);
    tk::CloseWindow(*plan);
    tk::ProcessEvents(50);
    EXPECT_EQ(ClientNet(demo, premium, "1, 17"), "180") << "one movement 1 stands";
    EXPECT_EQ(demo.Scalar("SELECT p_directo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + premium), "0");
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    demo.ExpectBalancedBooks();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

std::string ShellWord(const std::string& s) { return "'" + s + "'"; }

// The demo's accounting catalog put back from a copy made before the payment's key (the version the
// demo had before it), its rows as the demo's.
void PutBackAnEarlierAccountingCatalog(const std::string& password)
{
    std::vector<dbschema::Migration> earlier;
    for (const auto& m : dbschema::AccountingMigrations())
        if (m.version <= 40) earlier.push_back(m);
    dbschema::FixtureWrites fixture;
    const std::string folder = db::ServerFolder(DemoDataSource), copy = "TivaneCopia";
    dbschema::CreateCatalog(DemoDataSource, copy, DemoUser, password, earlier);
    {
        db::Connection cn;
        cn.Open(dbschema::ConnectionStringFor(DemoDataSource, copy, DemoUser, password));
        ApplyDemoData(cn, AccountingDemoFiles());
    }
    const std::string current = db::FindCatalogFile(folder, DemoAccountingCatalog), kept = db::FindCatalogFile(folder, copy);
    ASSERT_FALSE(current.empty());
    for (const char* end : {"", "-wal", "-shm"}) {
        std::filesystem::remove(current + end);
        if (std::filesystem::exists(kept + end)) std::filesystem::rename(kept + end, current + end);
    }
}

// What a newcomer reads in the README to bring the demo up to date, run word for word: the demo's
// start, and, on the demo's server as on any local one, `migrate` of each catalog given the
// administrator's password. Before it, the desktop's first policy command and a payment name the
// demo's way (not the upgrade command, which would fail there); after each, the demo pays again.
TEST(DemoCollection, TheReadmesUpgradeCommandsBringAnEarlierDemoUpToDateAndItPays)
{
    if (dbschema::TestEngine() == dbschema::Engine::Postgres) GTEST_SKIP() << "the demo's own server is embedded";
    std::vector<std::string> demoStart;
    std::vector<std::vector<std::string>> migrate;
    for (const auto& words : ReadmeUpgradeCommands()) {
        if (words[0] == "lumeno") demoStart = words;
        if (words.size() == 4 && words[1] == "migrate" && words[2] == "<server>") migrate.push_back(words);
    }
    ASSERT_EQ(demoStart, (std::vector<std::string>{"lumeno", "--demo"}));
    ASSERT_EQ(migrate.size(), 2u);
    EXPECT_EQ(migrate[0][3], DemoCatalog) << "the shared catalog first";
    EXPECT_EQ(migrate[1][3], DemoAccountingCatalog);

    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    const std::string password = modEncriptSerial::DencriptSerial(ConnectionSettings::Read()->password, HostTexts);
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0001'");
    const std::string unpaid = "SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago = 0 "
                               "AND recibo_id = " + premium;
    const auto restart = [&](const std::vector<std::string>& args) {
        demo.desktop->Session().ShutDown();
        demo.desktop.reset();
        demo.desktop = Desktop::Start(args, demo.exitCode);
        if (!demo.desktop) return false;
        ui::Menu& search = *demo.desktop->Window().CommandMenu("mnPesquisar");
        return tk::ProcessEventsUntil([&] { return search.Enabled(); }, 60000);
    };
    // An instalment of the premium paid in full through its collection window; what the user was told.
    // Outdated, the first connection and the payment are each answered a message.
    const auto pay = [&](tk::PromptScript& script, const std::string& row, bool outdated) {
        const PremiumPlan opened =
            OpenPremiumPlan(demo, script, premium, outdated ? "até que seja actualizada" : std::string());
        if (!opened.policy || !opened.plan) return std::string("no collection window");
        ui::Form* payment = ViewAndPay(*opened.plan, script, row);
        if (!payment) return std::string("no payment window");
        // The plan lets go of its payment window once that closes, so a window held by its owner is
        // looked at only while the owner still holds it.
        struct Opened
        {
            ui::Form* form;
            std::weak_ptr<core::Object> held;
            bool owned;
        };
        std::vector<Opened> windows;
        for (ui::Form* f : {payment, opened.plan, opened.policy})
            windows.push_back({f, f->weak_from_this(), !f->weak_from_this().expired()});
        script.AnswerInputBox("100", "Indique o valor a cobrar (em Euros):");
        tk::Click(*Find<ui::CommandButton>(*payment, "Command3"));
        tk::ProcessEvents(50);
        if (outdated) script.AnswerMsgBox(ui::vbOK, "nada foi gravado");
        tk::Click(*Find<ui::CommandButton>(*payment, "Command1"));
        tk::ProcessEvents(50);
        for (const Opened& w : windows) {
            const std::shared_ptr<core::Object> alive = w.held.lock();
            if ((alive || !w.owned) && w.form->IsLoaded()) tk::CloseWindow(*w.form);
        }
        tk::ProcessEvents(50);
        std::string told;
        for (const auto& p : script.Shown())
            if (p.kind == "MsgBox") told += p.text + "\n";
        return told;
    };
    const auto paid = [&](const std::string& row) {
        return demo.Scalar("SELECT CONVERT(VARCHAR(30), pago) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                           "p_pagamento_id = " + row);
    };

    // Met outdated by a desktop started without the demo's option: its first policy command says what
    // the upgrade holds back, the payment that nothing was written; both name the demo's start.
    PutBackAnEarlierAccountingCatalog(password);
    ASSERT_TRUE(restart({}));
    std::string row = demo.Scalar(unpaid);
    {
        tk::PromptScript script;
        const std::string told = pay(script, row, true);
        std::vector<std::string> messages;
        for (const auto& p : script.Shown())
            if (p.kind == "MsgBox") messages.push_back(p.text);
        ASSERT_EQ(messages.size(), 2u) << told;
        const std::string first = messages[0], refused = messages[1];
        EXPECT_EQ(first.find("nada foi gravado"), std::string::npos) << first;
        for (const std::string& text : {first, refused}) {
            EXPECT_NE(text.find("lumeno --demo"), std::string::npos) << text;
            EXPECT_EQ(text.find("lumeno-server"), std::string::npos) << text;
        }
        EXPECT_EQ(paid(row), "0.00");
    }

    // The demo's start as the README writes it: both catalogs brought up to date, and it pays.
    ASSERT_TRUE(restart(std::vector<std::string>(demoStart.begin() + 1, demoStart.end())));
    {
        tk::PromptScript script;
        const std::string told = pay(script, row, false);
        EXPECT_EQ(paid(row), "100.00") << told;
    }

    // The local server's commands as the README writes them, on the demo's server with its
    // administrator's password on standard input.
    PutBackAnEarlierAccountingCatalog(password);
    for (std::vector<std::string> words : migrate) {
        words[0] = LUMENO_SERVER_BINARY;
        words[2] = DemoDataSource;
        std::string command = "printf '%s\\n' " + ShellWord(password) + " |";
        for (const std::string& w : words) command += " " + ShellWord(w);
        const std::string output = demo.home.Path() + "/migrate.txt";
        const int status = std::system((command + " >" + ShellWord(output) + " 2>&1").c_str());
        const std::string said((std::istreambuf_iterator<char>(std::ifstream(output).rdbuf())),
                               std::istreambuf_iterator<char>());
        ASSERT_EQ(status, 0) << command << "\n" << said;
    }
    ASSERT_TRUE(restart({}));
    row = demo.Scalar(unpaid);
    {
        tk::PromptScript script;
        const std::string told = pay(script, row, false);
        EXPECT_EQ(paid(row), "100.00") << told;
    }
    for (const auto& r : reports.Reports()) ADD_FAILURE() << r.procedure << ": " << r.text;
    demo.desktop->Session().ShutDown();
}

} // namespace
