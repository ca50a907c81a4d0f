// From the demo desktop, a user cancels a demo policy, finds it cancelled with its date and reason on
// reopening, and reinstates it; then suspends another and reactivates it.
#include "host/tests/DemoDesktop.h"
#include "host/tests/MailSink.h"
#include "platform/core/Strings.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

class DemoCancelSuspend : public DemoPolicyTest {};

TEST_F(DemoCancelSuspend, AUserCancelsAndReinstatesOnePolicyAndSuspendsAndReactivatesAnother)
{
    ASSERT_TRUE(demo.desktop);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string artifacts = LUMENO_ARTIFACTS_DIR;
    const std::string id = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004100'");
    // The demo's mail settings, at the mail sink on a port of its own.
    MailSink sink;
    ASSERT_NE(sink.Port(), 0);
    demo.Execute("UPDATE tbConfig SET valor = '" + std::to_string(sink.Port()) +
                 "' WHERE module_id = 451 AND variavel = 'FXTCPPort'");

    ui::Form* window = Open(id);
    ASSERT_TRUE(window);
    ui::Form* anular = Command(*window, "mnAnular", "frmApoliceAnular");
    ASSERT_TRUE(anular);
    auto& data = Control<ui::MaskEdBox>(*anular, "FXData");
    tk::FocusTo(data);
    data.SetText("");
    tk::Type(data, "31122025");
    tk::FocusTo(Control<ui::TextBox>(*anular, "FXMotivo"));
    tk::Type(Control<ui::TextBox>(*anular, "FXMotivo"), "Venda do veiculo");
    script.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
    tk::Click(Control<ui::CommandButton>(*anular, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + id), "3");
    // The notice ("Avisar…" is ticked), as the sink prints it: the commercial and the user's copy,
    // the reason in its text.
    {
        const std::string printed = sink.ReadUntil("=== Fim da mensagem ===");
        const std::size_t end = printed.find("=== Fim da mensagem ===");
        ASSERT_NE(end, std::string::npos) << printed;
        const std::string first = printed.substr(0, end);
        EXPECT_NE(first.find("Para: carteira.porto@velmor.pt\nPara: carlos.mendes@velmor.pt\nAssunto: "
                             "Atenção! Anulação da Apólice nº AU-2025-0004100 de "),
                  std::string::npos)
            << first;
        // The body is quoted-printable: its soft line breaks may fall inside the reason.
        const std::string body = core::Replace(core::Replace(first, "=\r\n", ""), "=\n", "");
        EXPECT_NE(body.find("Venda do veiculo"), std::string::npos) << first;
    }
    EXPECT_FALSE(anular->IsLoaded());
    Close(*window);

    window = Open(id);
    ASSERT_TRUE(window);
    EXPECT_EQ(Control<ui::MaskEdBox>(*window, "FXAnulacao_Data").Text(), "31-12-2025");
    EXPECT_EQ(Control<ui::ComboBox>(*window, "FXAnulacao_Motivo").Text(), "Venda do veiculo");
    EXPECT_NE(Control<ui::Label>(*window, "Label_Anulado").Caption(), "");
    anular = Command(*window, "mnAnular", "frmApoliceAnular");
    ASSERT_TRUE(anular);
    EXPECT_EQ(anular->Caption(), "Revalidar Apólice");
    script.AnswerMsgBox(ui::vbYes, "Pretende revalidar esta apólice?");
    tk::Click(Control<ui::CommandButton>(*anular, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + id), "2");
    EXPECT_NE(sink.ReadUntil("=== Fim da mensagem ===", 2).find("Assunto: Revalidação da Apólice nº AU-2025-0004100 de "),
              std::string::npos);
    Close(*window);

    // Another policy suspended, then reactivated.
    const std::string other = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0003050'");
    window = Open(other);
    ASSERT_TRUE(window);
    ui::Form* suspensa = Command(*window, "mnSuspender", "frmRarirezEuspensa");
    ASSERT_TRUE(suspensa);
    tk::FocusTo(Control<ui::TextBox>(*suspensa, "FXMotivo"));
    tk::Type(Control<ui::TextBox>(*suspensa, "FXMotivo"), "Viatura na oficina");
    tk::ProcessEvents(20);
    EXPECT_TRUE(tk::SaveScreenshot(*suspensa, artifacts + "/frmRarirezEuspensa.png"));
    tk::Click(Control<ui::CommandButton>(*suspensa, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + other), "6");
    ui::Form* reactivar = Command(*window, "mnSuspender", "frmRarirezEuspensa");
    ASSERT_TRUE(reactivar);
    EXPECT_EQ(reactivar->Caption(), "Reactivação da Apólice");
    tk::Click(Control<ui::CommandButton>(*reactivar, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + other), "1");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Suspensoes WHERE data_fim IS NOT NULL AND "
                          "apolice_id = " + other),
              "1");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

TEST_F(DemoCancelSuspend, MarkupInTheCompanysNameIsMailedAsTextAndTakesNoLocalFileAlong)
{
    ASSERT_TRUE(demo.desktop);
    const std::string id = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004100'");
    MailSink sink;
    ASSERT_NE(sink.Port(), 0);
    demo.Execute("UPDATE tbConfig SET valor = '" + std::to_string(sink.Port()) +
                 "' WHERE module_id = 451 AND variavel = 'FXTCPPort'");
    // The company's name as a hostile user typed it: a local picture and another field's placeholder.
    demo.Execute("UPDATE tbContactos SET nome_union = 'Velmor<img src=\"/etc/hostname\"> Lda FX_owner_morada_FX' "
                 "WHERE contacto_id = (SELECT TOP 1 contacto_id FROM tbEmpresas ORDER BY empresa_id)");

    ui::Form* window = Open(id);
    ASSERT_TRUE(window);
    ui::Form* anular = Command(*window, "mnAnular", "frmApoliceAnular");
    ASSERT_TRUE(anular);
    tk::FocusTo(Control<ui::TextBox>(*anular, "FXMotivo"));
    tk::Type(Control<ui::TextBox>(*anular, "FXMotivo"), "Venda");
    script.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
    tk::Click(Control<ui::CommandButton>(*anular, "Command1"));
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    const std::string printed = sink.ReadUntil("=== Fim da mensagem ===");
    const std::size_t end = printed.find("=== Fim da mensagem ===");
    ASSERT_NE(end, std::string::npos) << printed;
    const std::string mail = printed.substr(0, end);
    // The body is quoted-printable: its soft line breaks and its "=" undone.
    const std::string body = core::Replace(core::Replace(core::Replace(mail, "=\r\n", ""), "=\n", ""), "=3D", "=");
    EXPECT_NE(body.find("Velmor&lt;img src=&quot;/etc/hostname&quot;&gt; Lda F&#88;_owner_morada_F&#88;"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("<img src=\"/etc/hostname\""), std::string::npos) << body;
    EXPECT_EQ(mail.find("hostname\"\r\n"), std::string::npos) << "no part named after the file";
    EXPECT_EQ(mail.find("filename=\"hostname"), std::string::npos) << mail;
    Close(*window);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

} // namespace
