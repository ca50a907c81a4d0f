#include "policies/classes/Pagamentos.h"

#include "FakeHost.h"

#include "common/modEncriptSerial.h"
#include "common/modParentsForm.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/payments/frmDetalhes.h"

#include <gtest/gtest.h>

using namespace policies;
using com::CallByName;
using com::vbMethod;
using core::Variant;

namespace {

// Payment 1 of a receipt of a term of contract `term` (client 12), payment 2 of a receipt whose
// term is gone.
class PaymentRequests : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    policies::testing::ComponentClasses classes;
    com::standins::CallCapture capture;
    ui::testkit::PromptScript prompts;
    policies::testing::HostWindow hostWindow;
    std::shared_ptr<policies::testing::FakeHost> host = std::make_shared<policies::testing::FakeHost>(hostWindow);
    Variant caller{host};
    Variant pagamentos;
    Variant list;
    long term = 0;

    void SetUp() override
    {
        modParentsForm::State().Reset();
        term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id) VALUES (12, 3)");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        const long recibo = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, "
                                             "premio_total) VALUES (" +
                                             std::to_string(term) + ", 1, 100)");
        component.Execute("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')");
        component.Execute("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Cheque')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, "
                          "modo_pag_id, doc_no) VALUES (" +
                          std::to_string(recibo) + ", 100, 40, '2024-03-15', 2, 'CH-77')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor) VALUES (999, 5)");
        component.GrantContract(term);
        hostWindow.Show();
        pagamentos = Variant(com::CreateObject("Rarireze_Lumn.Pagamentos"));
        list = policies::testing::HostList(component.database.Connection(),
                                           "SELECT p_pagamento_id, valor FROM tbClientes_Rarireze_Recibos_Pagamentos");
    }
    std::shared_ptr<frmDetalhes> Window() { return pagamentos.ObjectAs<Pagamentos>()->PaymentWindow(); }
};

TEST_F(PaymentRequests, ObjectOpenShowsThePaymentAndWaitsUntilItIsClosed)
{
    const auto window = Window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->IsLoaded()) << "not loaded before a request";
    std::vector<std::string> seen;
    std::shared_ptr<frmMainChilds> parent;
    hostWindow.After(30, [&] {
        parent = window->frmParent;
        seen = {window->Visible() ? "visible" : "hidden",
                core::CStr(window->P_Pagamento_ID),
                core::CStr(window->Contacto_ID),
                window->Username,
                window->FXPrestacao.Text(),
                window->FXPago.Text(),
                window->FXModo_Pagamento.Text(),
                window->FXDoc_No.Text(),
                window->frmParent && window->frmParent->Owner() == &hostWindow ? "owned" : "not owned"};
        ui::testkit::CloseWindow(*window);
    });
    Variant key = 1L;
    CallByName(pagamentos, "ObjectOpen", vbMethod, list, key, "", "", caller, 4L, 5L, 6L);
    EXPECT_EQ(seen, (std::vector<std::string>{"visible", "1", "12", "ana", "€ 100,00", "€ 40,00", "Cheque", "CH-77",
                                              "owned"}));
    EXPECT_FALSE(window->IsLoaded()) << "unloaded when the request returns";
    ASSERT_TRUE(parent);
    EXPECT_FALSE(parent->IsLoaded()) << "the owner window handed back";
    EXPECT_EQ(host->calls, std::vector<std::string>{"RemoteActivate 1 4 5 6 -"});
    EXPECT_TRUE(HostState.Threads.Live().empty()) << "no ticket for this class";

    // Registo: no list position, so no callback; the same window object is loaded again.
    hostWindow.After(30, [&] { ui::testkit::CloseWindow(*window); });
    CallByName(pagamentos, "Registo", vbMethod, list, key, "", "", caller);
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(host->calls.size(), 1u);
    EXPECT_TRUE(capture.CallsTo("Report").empty());
}

TEST_F(PaymentRequests, AHostWithoutAWindowGetsThePaymentWithoutOwner)
{
    Variant key = 1L;
    hostWindow.After(30, [&] { ui::testkit::CloseWindow(*Window()); });
    CallByName(pagamentos, "Registo", vbMethod, list, key, "", "", caller);
    ui::testkit::ProcessEvents(5); // the owner window handed back is gone now

    // The next request comes without a caller: the payment is owned by nothing, not by a released owner.
    const ui::Form* owner = reinterpret_cast<const ui::Form*>(1);
    bool shown = false;
    hostWindow.After(30, [&] {
        shown = Window()->Visible();
        owner = Window()->Owner();
        ui::testkit::CloseWindow(*Window());
    });
    CallByName(pagamentos, "Registo", vbMethod, list, key, "", "");
    EXPECT_TRUE(shown);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(capture.CallsTo("Report").empty());
}

TEST_F(PaymentRequests, NothingShownWithoutThePaymentOrTheRight)
{
    Variant absent = 3L;
    CallByName(pagamentos, "Registo", vbMethod, list, absent, "", "", caller);
    EXPECT_TRUE(prompts.Shown().empty()) << "not in the host's list";

    // The term of payment 2 is gone: the right is judged on contract 0.
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para abrir este registo");
    Variant orphan = 2L;
    CallByName(pagamentos, "ObjectOpen", vbMethod, list, orphan, "", "", caller, 1L, 0L, 0L);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].title, "Sistema de Segurança");

    Variant injected = "1 OR 1=1";
    CallByName(pagamentos, "Registo", vbMethod, list, injected, "", "", caller);
    const auto reports = capture.CallsTo("Report");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args[2], "Pagamentos");
    EXPECT_EQ(reports[0].args[3], "Registo");
    EXPECT_FALSE(Window()->IsLoaded());
    EXPECT_TRUE(host->calls.empty());
}

} // namespace
