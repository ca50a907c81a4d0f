// From the demo desktop: a user types an existing number into a premium receipt and is warned,
// opens a settled refund's settlement from its state caption, and changes a claim receipt's amount
// and claim process, saves, and finds them on opening the policy again.
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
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

#include <filesystem>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

TEST(DemoReceiptFields, DuplicateWarningSettlementAndClaimFieldsFromTheDesktop)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    const auto scalar = [&](const std::string& sql) { return demo.Scalar(sql); };
    const std::string term = scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    com::standins::testkit::ErrorCapture reports;
    com::standins::CallCapture calls;
    tk::PromptScript script;
    ui::Form* window = nullptr;
    const auto open = [&] {
        script.AnswerInputBox(term);
        form.CommandMenu("mnAbrirApolice")->Click();
        tk::ProcessEvents(50);
        window = ui::Screen.ActiveForm();
        ASSERT_TRUE(window && window->Name() == "frmApolice");
        window->SetWindowState(ui::vbNormal);
        window->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(20);
    };
    const auto control = [&](const char* name) { return window->FindControl(name); };
    const auto row = [&](const char* list, const std::string& numero) -> ui::ListItem& {
        auto* l = dynamic_cast<ui::ListView*>(control(list));
        const std::string id = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero + "'");
        return l->ListItems()("#" + id);
    };
    open();
    auto* tabs = dynamic_cast<ui::TabStrip*>(control("TabStrip2"));
    ASSERT_TRUE(tabs);

    // A premium receipt given another premium receipt's number: warned as the box is left.
    tk::ClickItem(*dynamic_cast<ui::ListView*>(control("ListView1")), row("ListView1", "2026000402"));
    auto* numero = dynamic_cast<ui::TextBox*>(control("RcRecibo_No"));
    tk::FocusTo(*numero);
    numero->SetSelStart(0);
    numero->SetSelLength(static_cast<long>(numero->Text().size()));
    tk::Type(*numero, "2026000403");
    script.AnswerMsgBox(ui::vbOK, "Atenção: o número deste recibo já existe na base de dados.");
    tk::FocusTo(*control("RcGuia_No"));
    EXPECT_EQ(script.Pending(), 0u);

    // The refund settled in two settlements opens the first in the viewer; the typed number is
    // given up on the way.
    script.AnswerMsgBox(ui::vbNo, "Foram feitas alterações ao recibo de prémio");
    tk::ClickTab(*tabs, 2);
    tk::ProcessEvents(20);
    tk::ClickItem(*dynamic_cast<ui::ListView*>(control("ListView3")), row("ListView3", "E-2026-0032"));
    auto* link = dynamic_cast<ui::Label*>(control("EsPContas"));
    ASSERT_TRUE(link && link->Visible());
    EXPECT_EQ(link->Caption().find(" e Liquidado"), link->Caption().size() - 12) << link->Caption();
    tk::Click(*link);
    ASSERT_EQ(calls.CallsTo("AbrirPrestacaoContas").size(), 1u);
    EXPECT_EQ(calls.CallsTo("AbrirPrestacaoContas")[0].args[1],
              scalar("SELECT MIN(p_contas_id) FROM tbSeguradoras_P_Contas_Details WHERE recibo_id = " +
                     scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0032'")));

    // A claim receipt's amount and process changed and saved.
    tk::ClickTab(*tabs, 3);
    tk::ProcessEvents(20);
    auto* sinistros = dynamic_cast<ui::ListView*>(control("ListView5"));
    tk::ClickItem(*sinistros, row("ListView5", "I-2026-0053"));
    auto* valor = dynamic_cast<ui::TextBox*>(control("SnValor"));
    auto* processo = dynamic_cast<ui::ComboBox*>(control("SnProcessoNo"));
    ASSERT_TRUE(valor && processo);
    ASSERT_NE(processo->ListIndex(), -1);
    int unnumbered = -1;
    for (int i = 0; i < processo->ListCount(); ++i)
        if (processo->List(i) == "(não especificado)") unnumbered = i;
    ASSERT_NE(unnumbered, -1);
    tk::FocusTo(*valor);
    tk::Type(*valor, "912.4");
    tk::FocusTo(*processo);
    tk::ChooseItem(*processo, unnumbered);
    const std::filesystem::path artifacts = LUMENO_ARTIFACTS_DIR;
    std::filesystem::create_directories(artifacts);
    tk::FocusTo(*control("SnGuia_No"));
    EXPECT_TRUE(tk::SaveScreenshot(*window, (artifacts / "claim_pane.png").string()));
    tk::ClickButton(*dynamic_cast<ui::Toolbar*>(control("Toolbar1")), "btGravar");
    tk::ProcessEvents(50);
    const std::string claim = scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'I-2026-0053'");
    EXPECT_EQ(scalar("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + claim), "912,4");
    EXPECT_EQ(scalar("SELECT COALESCE(processo_no, 'sem número') FROM tbClientes_Sinistros WHERE sinistro_id = (SELECT "
                     "sinistro_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + claim + ")"),
              "sem número");

    // Opened again: the claim shows what was saved.
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);
    open();
    tk::ClickTab(*dynamic_cast<ui::TabStrip*>(control("TabStrip2")), 3);
    tk::ProcessEvents(20);
    tk::ClickItem(*dynamic_cast<ui::ListView*>(control("ListView5")), row("ListView5", "I-2026-0053"));
    EXPECT_EQ(dynamic_cast<ui::TextBox*>(control("SnValor"))->Text(), "€ 912,40");
    auto* chosen = dynamic_cast<ui::ComboBox*>(control("SnProcessoNo"));
    ASSERT_NE(chosen->ListIndex(), -1);
    EXPECT_EQ(chosen->List(chosen->ListIndex()), "(não especificado)");
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
