// From the demo desktop, a new term of a client is started as the client's card starts one; the user
// types a refund on it and closes the window. Giving the term up leaves nothing of it; keeping both
// leaves both; the books balance.
#include "host/Desktop.h"
#include "host/DesktopCommands.h"
#include "host/HostSession.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/CallByName.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

const char* const GivenUp =
    "A apólice nova não será gravada; os recibos que nela introduziu também não serão gravados.";
const char* const PolicyQuestion = "Foram feitas alterações a esta apólice.";
const char* const RefundQuestion = "Foram feitas alterações ao recibo de estorno.";

class DemoPendingEdits : public ::testing::Test
{
protected:
    DemoDesktop demo;
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    ui::Form* window = nullptr;
    // The policy window lives on until the test has looked at it closed.
    std::shared_ptr<core::Object> held;
    std::string client, newTerm;

    void SetUp() override
    {
        ASSERT_TRUE(demo.desktop);
        client = demo.Scalar("SELECT contacto_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873'");
    }
    template <class T> T* Find(const char* name)
    {
        auto* c = dynamic_cast<T*>(window->FindControl(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // The new term in its window, as the client's card asks the component for one.
    void StartNewTerm()
    {
        const DesktopCommand* command = nullptr;
        for (const DesktopCommand& c : DesktopCommands())
            if (c.name == "mnNovaApolice") command = &c;
        ASSERT_TRUE(command);
        std::string message;
        core::Variant object = demo.desktop->Session().Instance(*command, message);
        ASSERT_TRUE(object.IsObject()) << message;
        core::Variant contacto = std::stol(client), caller = demo.desktop->Session().CallbackObject();
        com::CallByName(object, "NovoFastRegisto", com::vbMethod, contacto, caller);
        tk::ProcessEvents(50);
        window = ui::Screen.ActiveForm();
        ASSERT_TRUE(window && window->Name() == "frmApolice" && window->Visible());
        held = window->weak_from_this().lock();
        newTerm = demo.Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE contacto_id = " + client);
    }
    // The header's lists (the first entry, paid at the broker's) and the term's dates, as the user
    // chooses them.
    void CompleteHeader()
    {
        for (const char* name : {"FXSeguradora_ID", "FXRamo_id", "FXForma_Pagamento_id", "FXLocal_Pagamento_id"}) {
            auto* combo = Find<ui::ComboBox>(name);
            ASSERT_TRUE(combo);
            tk::FocusTo(*combo);
            ASSERT_GT(combo->ListCount(), 0) << name;
            // Paid at the broker's, so the refund posts its legs.
            int index = 0;
            for (int i = 0; i < combo->ListCount(); ++i)
                if (std::string(name) == "FXLocal_Pagamento_id" && combo->List(i) == "Mediador") index = i;
            tk::ChooseItem(*combo, index);
            tk::ProcessEvents(10);
        }
        for (const auto& [name, date] : {std::pair{"FXData_Inicio", "01012026"}, std::pair{"FXData_Termo", "31122026"}}) {
            auto* box = Find<ui::MaskEdBox>(name);
            ASSERT_TRUE(box);
            tk::FocusTo(*box);
            tk::PressKey(*box, ui::vbKeyHome);
            tk::Type(*box, date);
        }
        tk::FocusTo(*Find<ui::TextBox>("FXapolice_no"));
        tk::Type(*Find<ui::TextBox>("FXapolice_no"), "AU-2026-NOVA");
    }
    void TypeRefund()
    {
        auto* tabs = Find<ui::TabStrip>("TabStrip2");
        ASSERT_TRUE(tabs);
        tk::ClickTab(*tabs, tabs->Tabs()("tabEstornos").Index());
        tk::ProcessEvents(20);
        tk::ClickButton(*Find<ui::Toolbar>("Toolbar1"), "btNovo");
        tk::ProcessEvents(20);
        for (const auto& [name, text] : {std::pair{"EsRecibo_No", "E-2026-NOVO"}, std::pair{"EsPremio_Comercial", "10"},
                                         std::pair{"EsPremio_Total", "12"}}) {
            auto* box = Find<ui::TextBox>(name);
            ASSERT_TRUE(box);
            tk::FocusTo(*box);
            box->SetText("");
            tk::Type(*box, text);
        }
        for (const auto& [name, date] : {std::pair{"EsData_Inicio", "01022026"}, std::pair{"EsData_Fim", "31032026"}}) {
            auto* box = Find<ui::MaskEdBox>(name);
            ASSERT_TRUE(box);
            tk::FocusTo(*box);
            tk::PressKey(*box, ui::vbKeyHome);
            tk::Type(*box, date);
        }
        tk::FocusTo(*Find<ui::TextBox>("EsRecibo_No"));
    }
    std::string Rows()
    {
        const std::string receipts =
            "(SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + newTerm + ")";
        return "term=" + demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_id = " + newTerm) +
               " refunds=" + demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " +
                                         newTerm + " AND recibo_no = 'E-2026-NOVO'") +
               " movements=" + demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE related_id IN " +
                                           receipts) +
               " postings=" + demo.Scalar("SELECT COUNT(*) FROM tbPOC_Lancamentos_Details WHERE related_id IN " +
                                          receipts);
    }
    bool Close()
    {
        tk::CloseWindow(*window);
        tk::ProcessEvents(30);
        return !window->Visible();
    }
};

TEST_F(DemoPendingEdits, AUserGivesUpANewTermWithItsRefundOrKeepsBoth)
{
    // Given up: Cancel at the message keeps everything; OK leaves nothing of the term.
    StartNewTerm();
    TypeRefund();
    CompleteHeader();
    script.AnswerMsgBox(ui::vbNo, PolicyQuestion);
    script.AnswerMsgBox(ui::vbCancel, GivenUp);
    EXPECT_FALSE(Close());
    EXPECT_EQ(Find<ui::TextBox>("EsRecibo_No")->Text(), "E-2026-NOVO");
    EXPECT_EQ(Rows(), "term=1 refunds=0 movements=0 postings=0");
    script.AnswerMsgBox(ui::vbNo, PolicyQuestion);
    script.AnswerMsgBox(ui::vbOK, GivenUp);
    EXPECT_TRUE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Rows(), "term=0 refunds=0 movements=0 postings=0");

    // Kept: Yes to the policy and to the refund; both are there on reopening.
    StartNewTerm();
    TypeRefund();
    CompleteHeader();
    script.AnswerMsgBox(ui::vbYes, PolicyQuestion);
    script.AnswerMsgBox(ui::vbYes, RefundQuestion);
    EXPECT_TRUE(Close());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Rows(), "term=1 refunds=1 movements=2 postings=2");
    script.AnswerInputBox(newTerm);
    demo.desktop->Window().CommandMenu("mnAbrirApolice")->Click();
    tk::ProcessEvents(50);
    window = ui::Screen.ActiveForm();
    ASSERT_TRUE(window && window->Name() == "frmApolice");
    held = window->weak_from_this().lock();
    EXPECT_EQ(Find<ui::TextBox>("FXapolice_no")->Text(), "AU-2026-NOVA");
    auto* tabs = Find<ui::TabStrip>("TabStrip2");
    tk::ClickTab(*tabs, tabs->Tabs()("tabEstornos").Index());
    tk::ProcessEvents(20);
    EXPECT_EQ(Find<ui::ListView>("ListView3")->ListItems().Count(), 1);
    EXPECT_TRUE(Close());

    demo.ExpectBalancedBooks();
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
