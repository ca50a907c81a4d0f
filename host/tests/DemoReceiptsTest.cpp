// From the demo desktop, a user changes the total of a stored premium receipt, saves it, and finds
// the list updated and the receipt's reversing and new postings.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;

namespace {

// Premium receipt: the total of a paid receipt lowered, the excess offered as a credit.
void PremiumReceipt(Desktop& desktop)
{
    Desktop* d = &desktop;
    frmLumeno& form = d->Window();
    db::Connection cn;
    cn.Open(d->Session().Settings()->ConnectionString());
    const auto scalar = [&](const std::string& sql) {
        db::Recordset rs(cn, sql);
        return rs.EOF() ? std::string("(none)") : core::CStr(rs.Fields()[0].Value());
    };
    const std::string term = scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                    "'AU-2024-0001873' ORDER BY data_inicio DESC");
    const std::string id = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'");
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    script.AnswerInputBox(term);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");

    auto* list = dynamic_cast<ui::ListView*>(window->FindControl("ListView1"));
    auto* total = dynamic_cast<ui::TextBox*>(window->FindControl("RcPremio_Total"));
    auto* numero = dynamic_cast<ui::TextBox*>(window->FindControl("RcRecibo_No"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    ASSERT_TRUE(list && total && numero && toolbar);
    ASSERT_TRUE(list->ListItems().Exists("#" + id));
    ui::testkit::ClickItem(*list, list->ListItems()("#" + id));
    EXPECT_EQ(numero->Text(), "2025000003");
    EXPECT_EQ(total->Text(), "€ 195,60");

    ui::testkit::FocusTo(*total);
    total->SetText("");
    ui::testkit::Type(*total, "180");
    ui::testkit::FocusTo(*numero);
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 16) << "the edit is pending";
    // The total is now below the commercial premium: the user confirms.
    script.AnswerMsgBox(ui::vbYes, "O prémio total é inferior ao premio comercial.");
    // The receipt was paid in full: its instalment keeps what was paid, and the excess is offered as
    // the client's credit.
    script.AnswerMsgBox(ui::vbOK, "pagamentos superiores à redução do valor do recibo");
    std::string credito;
    script.OnModal("frmPlanoPag_Creditos", [&](ui::Form& f) {
        if (auto* valor = dynamic_cast<ui::TextBox*>(f.FindControl("FXValor"))) credito = valor->Text();
        ui::Unload(f);
    });
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1) << "nothing pending after the save";
    EXPECT_EQ(credito, "€ 15,60");

    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id), "180");
    // Reversal of the stored 195.60 and the new 180.00, client and insurer, one ledger entry.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE tipo_id = 2 AND related_id = " + id), "4");
    EXPECT_EQ(scalar("SELECT SUM(credito) FROM tbContactos_ContasCorrentes WHERE tipo_id = 2 AND related_id = " + id),
              "375,6");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vwPOC_Lancamentos_Details WHERE tipo_id = 2 AND related_id = " + id), "4");
    EXPECT_EQ(scalar("SELECT SUM(debito) - SUM(credito) FROM vwPOC_Lancamentos_Details WHERE tipo_id = 2 AND "
                     "related_id = " +
                     id),
              "0");
    // The rebuilt list shows the receipt again, selected, with its new total in the pane.
    ASSERT_TRUE(list->ListItems().Exists("#" + id));
    ASSERT_TRUE(list->SelectedItem());
    EXPECT_EQ(list->SelectedItem()->Key(), "#" + id);
    EXPECT_EQ(total->Text(), "€ 180,00");
    ui::testkit::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_recibo_alterado.png");

    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// Refund and indemnity of the showcase contract.
void RefundAndClaim(Desktop& desktop)
{
    Desktop* d = &desktop;
    frmLumeno& form = d->Window();
    // Each question on a connection of its own, as another workstation would ask it.
    const auto scalar = [&](const std::string& sql) {
        db::Connection cn;
        cn.Open(d->Session().Settings()->ConnectionString());
        db::Recordset rs(cn, sql);
        return rs.EOF() ? std::string("(none)") : core::CStr(rs.Fields()[0].Value());
    };
    const std::string term = scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    const std::string refund = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0033'");
    const std::string claim = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'I-2026-0053'");
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    script.AnswerInputBox(term);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    auto* tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    ASSERT_TRUE(tabs && toolbar);
    const auto control = [&](const char* name) { return window->FindControl(name); };
    const auto legs = [&](const std::string& tipo, const std::string& id, const char* column) {
        return scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE tipo_id = " + tipo + " AND related_id = " +
                      id) +
               " " +
               scalar(std::string("SELECT SUM(") + column +
                      ") FROM tbContactos_ContasCorrentes WHERE tipo_id = " + tipo + " AND related_id = " + id) +
               " " +
               scalar("SELECT COUNT(*) FROM vwPOC_Lancamentos_Details WHERE tipo_id = " + tipo + " AND related_id = " +
                      id);
    };
    const auto edit = [&](int tab, const char* listName, const std::string& id, const char* boxName,
                          const char* value, const char* leaveTo) {
        ui::testkit::ClickTab(*tabs, tab);
        auto* list = dynamic_cast<ui::ListView*>(control(listName));
        auto* box = dynamic_cast<ui::TextBox*>(control(boxName));
        ASSERT_TRUE(list && box);
        ASSERT_TRUE(list->ListItems().Exists("#" + id)) << listName;
        ui::testkit::ClickItem(*list, list->ListItems()("#" + id));
        ui::testkit::FocusTo(*box);
        box->SetText("");
        ui::testkit::Type(*box, value);
        ui::testkit::FocusTo(*control(leaveTo));
        EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 16) << boxName << ": the edit is pending";
        ui::testkit::ClickButton(*toolbar, "btGravar");
        ui::testkit::ProcessEvents(50);
        EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1) << boxName << ": nothing pending after the save";
        ASSERT_TRUE(list->SelectedItem());
        EXPECT_EQ(list->SelectedItem()->Key(), "#" + id) << listName;
    };

    edit(2, "ListView3", refund, "EsPremio_Total", "10", "EsRecibo_No");

    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + refund), "10");
    // The insurer is credited back the 12.40 it was debited, and the client credited the new 10.00.
    EXPECT_EQ(legs("20", refund, "credito"), "4 22,4 4");
    EXPECT_EQ(dynamic_cast<ui::TextBox*>(control("EsPremio_Total"))->Text(), "€ 10,00");

    edit(3, "ListView5", claim, "SnValor", "300", "SnRecibo_No");
    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + claim), "300");
    EXPECT_EQ(legs("25", claim, "debito"), "4 610 4");
    EXPECT_EQ(dynamic_cast<ui::TextBox*>(control("SnValor"))->Text(), "€ 300,00");
    ui::testkit::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_indemnizacao_alterada.png");

    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// A refund on a term whose product pays commission on the simple premium: the commissions follow
// the premium and the collection rate, the rates follow a typed collection amount, and what the
// pane showed is what is stored. A settled refund shows locked; the receipts' rates as percentages.
void RefundCommissions(Desktop& desktop)
{
    Desktop* d = &desktop;
    frmLumeno& form = d->Window();
    const auto scalar = [&](const std::string& sql) {
        db::Connection cn;
        cn.Open(d->Session().Settings()->ConnectionString());
        db::Recordset rs(cn, sql);
        return rs.EOF() ? std::string("(none)") : core::CStr(rs.Fields()[0].Value());
    };
    const std::string refund = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0201'");
    const std::string term = scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + refund);
    ASSERT_EQ(scalar("SELECT p.base_id FROM tbClientes_Rarireze t JOIN tbSeguradoras_Produtos p ON p.produto_id = "
                     "t.produto_id WHERE t.apolice_id = " + term),
              "1");
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    script.AnswerInputBox(term);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    auto* tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    auto* toolbar = dynamic_cast<ui::Toolbar*>(window->FindControl("Toolbar1"));
    auto* list = dynamic_cast<ui::ListView*>(window->FindControl("ListView3"));
    ASSERT_TRUE(tabs && toolbar && list);
    const auto box = [&](const char* name) { return dynamic_cast<ui::TextBox*>(window->FindControl(name)); };
    const auto type = [&](const char* name, const char* value) {
        ui::testkit::FocusTo(*box(name));
        box(name)->SetText("");
        ui::testkit::Type(*box(name), value);
        ui::testkit::FocusTo(*box("EsRecibo_No"));
    };
    ui::testkit::ClickTab(*tabs, 2);
    ASSERT_TRUE(list->ListItems().Exists("#" + refund));
    ui::testkit::ClickItem(*list, list->ListItems()("#" + refund));
    EXPECT_EQ(box("EsComissao_m_Perc")->Text(), "08,00 %");
    EXPECT_EQ(box("EsComissao_c_Perc")->Text(), "02,00 %");
    EXPECT_FALSE(box("EsPremio_Simples")->Locked());

    type("EsPremio_Simples", "200");
    EXPECT_EQ(box("EsComissao_c")->Text(), "€ 4,00");
    EXPECT_EQ(box("EsComissao_m")->Text(), "€ 16,00");
    type("EsComissao_c_Perc", "3");
    EXPECT_EQ(box("EsComissao_c")->Text(), "€ 6,00");
    EXPECT_EQ(box("EsComissao")->Text(), "€ 22,00");
    type("EsComissao_c", "5");
    EXPECT_EQ(box("EsComissao_c_Perc")->Text(), "02,50 %");
    EXPECT_EQ(box("EsComissao")->Text(), "€ 21,00");
    ui::testkit::ClickButton(*toolbar, "btGravar");
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(toolbar->Buttons()("btGravar").Image(), 1) << "nothing pending after the save";
    EXPECT_EQ(scalar("SELECT comissao_c FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + refund), "5");
    EXPECT_EQ(scalar("SELECT comissao_c_perc FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + refund), "0,025");
    ASSERT_TRUE(list->ListItems().Exists("#" + refund));
    ui::testkit::ClickItem(*list, list->ListItems()("#" + refund));
    EXPECT_EQ(box("EsComissao_c")->Text(), "€ 5,00");
    EXPECT_EQ(box("EsComissao_c_Perc")->Text(), "02,50 %");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);

    // The showcase contract: its premium receipts' rates, and a settled refund locked.
    const std::string showcase = scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    const std::string premium = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2026000401'");
    const std::string settled = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0032'");
    script.AnswerInputBox(showcase);
    form.CommandMenu("mnAbrirApolice")->Click();
    ui::testkit::ProcessEvents(50);
    window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    auto* premiums = dynamic_cast<ui::ListView*>(window->FindControl("ListView1"));
    list = dynamic_cast<ui::ListView*>(window->FindControl("ListView3"));
    tabs = dynamic_cast<ui::TabStrip*>(window->FindControl("TabStrip2"));
    ASSERT_TRUE(premiums && list && tabs && premiums->ListItems().Exists("#" + premium));
    ui::testkit::ClickItem(*premiums, premiums->ListItems()("#" + premium));
    EXPECT_EQ(box("RcComissao_m_Perc")->Text(), "08,00 %");
    EXPECT_EQ(box("RcComissao_c_Perc")->Text(), "02,00 %");
    ui::testkit::ClickTab(*tabs, 2);
    ASSERT_TRUE(list->ListItems().Exists("#" + settled));
    ui::testkit::ClickItem(*list, list->ListItems()("#" + settled));
    for (const char* name : {"EsPremio_Simples", "EsPremio_Total", "EsComissao_c", "EsComissao_c_Perc", "EsComissao"}) {
        EXPECT_TRUE(box(name)->Locked()) << name;
        EXPECT_EQ(box(name)->BackColor(), ui::vbButtonFace) << name;
    }
    ui::testkit::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_estorno_liquidado.png");
    ui::testkit::CloseWindow(*window);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// One desktop for the whole story: the component keeps the connection its first desktop made.
TEST(DemoReceipts, AUserChangesStoredReceiptsRefundsAndClaimReceiptsAndSeesThemRepostedAndListed)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    PremiumReceipt(*demo.desktop);
    RefundAndClaim(*demo.desktop);
    RefundCommissions(*demo.desktop);
    demo.ExpectBalancedBooks();
}

} // namespace
