// The notice of a cancelled or reinstated term, headless, against a local SMTP server: who receives
// it, what it says, and how each failure ends with the term still changed.
#include "policies/lifecycle/frmApoliceAnular.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/net/testing/LocalHttpServer.h"
#include "platform/net/testing/LocalSmtpServer.h"
#include "platform/winreg/testing/FailingFiles.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/winreg/LumenoHome.h"
#include "policies/host/Data.h"
#include "policies/host/MailState.h"
#include "policies/documents/logic/modTemplates.h"
#include "common/modRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

std::string S(long v) { return std::to_string(v); }

constexpr const char* Password = "segredo-do-aviso";

class Aviso : public policies::testing::PolicyWindowFixture<>
{
protected:
    std::unique_ptr<net::testing::LocalSmtpServer> server;
    std::shared_ptr<frmApoliceAnular> dialog;
    std::string desktop;

    void SetUp() override
    {
        com::standins::RegisterStandIns();
        MailState.Reset();
        desktop = winreg::LumenoHome() + "/Ambiente de trabalho";
        ::setenv("LUMENO_DESKTOP", desktop.c_str(), 1);
        Contacts({{1, "Maria Santos"}, {101, "Atlântida Seguros"}, {201, "Ana Ferreira"}, {202, "Bruno Dias"},
                  {203, "Carla Mendes"}},
                 {101});
        component.Execute("UPDATE tbContactos SET chave = 'Ana F.' WHERE contacto_id = 201");
        Email(201, "ana@corretora.pt", 1);
        Email(201, "ana.pessoal@exemplo.pt", 0);
        Email(202, "bruno@corretora.pt", 1);
        Email(203, "carla@corretora.pt", 1);
        component.Execute("UPDATE tbUsers SET contacto_id = 203 WHERE descrit = '" + component.user + "'");
        component.Execute("INSERT INTO tbTemplates (filename, code, predef) VALUES ('Anulacao.htm', '<html><head><meta charset=\"windows-1252\"></head><body>"
                          "<p>FX_apolice_no_FX | <<apolice_seguradora>> | ##apolice_tomador## | <apolice_risco></p>\r\n"
                          "<p>FX_apolice_executivo_FX | FX_apolice_data_anulacao_FX | FX_apolice_anulacao_motivo_FX</p>"
                          "<img src=\"FX_logotipo_FX\">[FX_apolice_http_FX]</body></html>', 1)");
        component.Execute("INSERT INTO tbTemplates (filename, code, predef) VALUES ('Revalidacao.htm', '<p>Revalidada "
                          "FX_apolice_no_FX</p>', 1)");
        frmApoliceAnular::Aviso() = nullptr;
    }
    void TearDown() override
    {
        if (dialog && dialog->IsLoaded()) ui::Unload(*dialog);
        PolicyWindowFixture::TearDown();
        MailState.Reset();
        ::unsetenv("LUMENO_DESKTOP");
    }
    void Email(long contact, const std::string& address, int preferred)
    {
        component.Execute("INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (" + S(contact) +
                          ", '" + address + "', " + S(preferred) + ")");
    }
    // The mail settings at the server, without a stated TLS mode (the local server offers none): a
    // password always, a user only with a login.
    void Serve(net::testing::SmtpServerBehaviour behaviour = {}, bool login = false)
    {
        if (login) {
            behaviour.user = "aviso";
            behaviour.password = Password;
        }
        server = std::make_unique<net::testing::LocalSmtpServer>(behaviour);
        component.Execute("DELETE FROM tbConfig WHERE module_id = 451");
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"FXServidor", "127.0.0.1"}, {"FXTCPPort", S(server->Port())},
              {"FXEmissor", "Mediação Velmor"}, {"FXEmissorEmail", "apolices@corretora.pt"},
              {"FXUsername", login ? "aviso" : ""}, {"FXPassword", Password}})
            component.Execute("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (451, '" + name + "', '" +
                              value + "')");
    }
    long CancellableTerm(long executivo = 201, long comercial = 202, long conditions = 0)
    {
        return Term(", apolice_no, tipo_id, nvigor, executivo_id, comercial_id, cond_doc_id",
                    ", 'AU-91', 2, 0, " + S(executivo) + ", " + S(comercial) + ", " + S(conditions));
    }
    // The HTML part of a received mail, wherever the inline pictures put it, in UTF-8.
    static std::string Html(const net::testing::ReceivedMail& mail)
    {
        // The body travels in the template's code page.
        return core::Cp1252ToUtf8(net::testing::HtmlPartBody(mail.data));
    }
    // The policy window closed and a fresh one ready, for the next term of a table of cases.
    void NextWindow()
    {
        window->AbortExit = true;
        ui::Unload(*window);
        window = std::make_shared<frmApolice>();
    }
    frmApoliceAnular& Open(long term)
    {
        Show(term);
        window->mnAnular_Click();
        tk::ProcessEvents(20);
        auto* d = dynamic_cast<frmApoliceAnular*>(ui::Screen.ActiveForm());
        EXPECT_TRUE(d) << "the cancellation dialog is in front";
        dialog = std::static_pointer_cast<frmApoliceAnular>(d->shared_from_this());
        return *d;
    }
    // Cancels the term with this reason, confirming the question.
    void Cancel(frmApoliceAnular& d, const std::string& reason)
    {
        d.FXMotivo.SetText(reason);
        prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
        tk::Click(d.Command1);
    }
    std::string State(long term)
    {
        return core::CStr(component.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(term)));
    }
    std::string SmtpLog()
    {
        std::ifstream in(winreg::LumenoHome() + "/logs/Smtp.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool OutputLeft() const { return fs::exists(desktop + "/Reports/Anulacao.htm"); }
};

TEST_F(Aviso, TheManagersAndTheUserReceiveTheTermsDataWithTheTypedReasonEscaped)
{
    Serve();
    frmApoliceAnular& d = Open(CancellableTerm());
    Cancel(d, "<b>Venda</b> & fim");
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_TRUE(server->WaitForMessages(1, std::chrono::seconds(10)));
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(State(dialog->Apolice_ID), "3");
    const net::testing::ReceivedMail mail = server->Messages()[0];
    EXPECT_EQ(mail.mailFrom, "apolices@corretora.pt");
    EXPECT_EQ(mail.recipients,
              (std::vector<std::string>{"ana@corretora.pt", "bruno@corretora.pt", "carla@corretora.pt"}));
    EXPECT_EQ(mail.authUser, "") << "no login without TLS";
    const net::testing::MimePart message = net::testing::ParseMime(mail.data);
    EXPECT_EQ(net::testing::DecodeHeader(message.Header("subject")),
              "Atenção! Anulação da Apólice nº AU-91 de Maria Santos");
    EXPECT_NE(net::testing::DecodeHeader(message.Header("to")).find("Ana F."), std::string::npos);
    EXPECT_NE(net::testing::DecodeHeader(message.Header("cc")).find("Bruno Dias"), std::string::npos);
    EXPECT_NE(net::testing::DecodeHeader(message.Header("cc")).find("Carla Mendes"), std::string::npos);
    const std::string html = Html(mail);
    EXPECT_NE(html.find("AU-91 | Atlântida Seguros | Maria Santos"), std::string::npos) << html;
    EXPECT_NE(html.find("Ana F. | "), std::string::npos) << html;
    EXPECT_NE(html.find("&lt;b&gt;Venda&lt;/b&gt; &amp; fim"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("[]"), std::string::npos) << "no document, no link";
    EXPECT_FALSE(OutputLeft());
    EXPECT_EQ(SmtpLog().find(Password), std::string::npos);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Aviso, AFailedSendSaysWhyAndTheTermStaysCancelled)
{
    const struct
    {
        const char* what;
        std::function<void(net::testing::SmtpServerBehaviour&)> fault;
    } cases[] = {
        {"a refused recipient", [](auto& b) { b.refuseRecipients = {"ana@corretora.pt"}; }},
        {"a failed DATA", [](auto& b) { b.failData = true; }},
        {"a dropped connection", [](auto& b) { b.dropAt = "MAIL"; }},
    };
    for (const auto& c : cases) {
        net::testing::SmtpServerBehaviour behaviour;
        c.fault(behaviour);
        Serve(behaviour);
        frmApoliceAnular& d = Open(CancellableTerm());
        d.FXMotivo.SetText("Venda");
        prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
        prompts.AnswerMsgBox(ui::vbOK, "Não foi possível enviar o email aos gestores do contrato.\r\n\r\nDescrição: ");
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(prompts.Shown().back().buttons & ui::vbCritical, ui::vbCritical) << c.what;
        const std::string& text = prompts.Shown().back().text;
        EXPECT_GT(text.size(), text.find("Descrição: ") + std::string("Descrição: ").size()) << "the error's text";
        EXPECT_EQ(prompts.Shown().back().text.find(Password), std::string::npos) << c.what;
        EXPECT_FALSE(d.IsLoaded()) << c.what;
        EXPECT_EQ(State(dialog->Apolice_ID), "3") << c.what;
        EXPECT_FALSE(OutputLeft()) << c.what;
        NextWindow();
    }
    EXPECT_EQ(SmtpLog().find(Password), std::string::npos);
    for (const auto& r : capture.Reports()) EXPECT_EQ(r.text.find(Password), std::string::npos);
}

TEST_F(Aviso, ALoginWithNoStatedTlsModeIsNeverSentInClear)
{
    Serve({}, true);
    frmApoliceAnular& d = Open(CancellableTerm());
    d.FXMotivo.SetText("Venda");
    prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível enviar o email aos gestores do contrato.\r\n\r\nDescrição: ");
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    const std::string& text = prompts.Shown().back().text;
    EXPECT_NE(text.find("O servidor de email não oferece ligação segura (STARTTLS): o utilizador e a palavra-passe "
                        "não foram enviados."),
              std::string::npos)
        << text;
    const std::vector<std::string> commands = server->Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "AUTH"), 0);
    EXPECT_TRUE(server->Messages().empty());
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(State(dialog->Apolice_ID), "3");
}

TEST_F(Aviso, OnlyTheLogoTravelsWithTheMailOfTheOtherFilesTheTemplateNames)
{
    Serve();
    // The logo beside the shadow settings file, and files of the folders the pictures come from.
    const std::string shared = modRegistry::ShadowFolder();
    fs::create_directories(shared);
    std::ofstream(shared + "/logo.jpg", std::ios::binary) << "JPEG do logotipo";
    const std::string beside = shared + "/Carta.dot", settingsFile = modRegistry::ShadowFolder() + "/RegShadow.db";
    std::ofstream(beside, std::ios::binary) << "modelo do Word";
    if (!fs::exists(settingsFile)) std::ofstream(settingsFile, std::ios::binary) << "definições";
    const std::string blank = modTemplates::ComponentFolder() + "/limpo.png";
    ASSERT_TRUE(fs::exists(blank)) << "the component's picture beside the test";
    std::vector<std::string> others{beside, settingsFile, blank};
    std::string code = "<p>FX_apolice_no_FX</p><img src=\"FX_logotipo_FX\">";
    for (const std::string& other : others) code += "<img src=\"" + other + "\"><img src=\"file://" + other + "\">";
    component.Execute("UPDATE tbTemplates SET code = '" + code + "' WHERE filename = 'Anulacao.htm'");

    frmApoliceAnular& d = Open(CancellableTerm());
    Cancel(d, "Venda");
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_TRUE(server->WaitForMessages(1, std::chrono::seconds(10)));
    const net::testing::ReceivedMail mail = server->Messages()[0];
    std::vector<std::string> inline_;
    std::function<void(const net::testing::MimePart&)> walk = [&](const net::testing::MimePart& part) {
        if (!part.Header("content-id").empty()) inline_.push_back(part.body);
        for (const auto& p : part.parts) walk(p);
    };
    walk(net::testing::ParseMime(mail.data));
    EXPECT_EQ(inline_, std::vector<std::string>{"JPEG do logotipo"});
    const std::string html = Html(mail);
    EXPECT_NE(html.find("AU-91</p><img src=\"cid:"), std::string::npos) << html;
    for (const std::string& other : others) {
        EXPECT_NE(html.find("<img src=\"" + other + "\">"), std::string::npos) << other << "\n" << html;
        EXPECT_NE(html.find("<img src=\"file://" + other + "\">"), std::string::npos) << other << "\n" << html;
    }
}

TEST_F(Aviso, MissingSettingsOrTemplateUnloadWithTheirMessage)
{
    Serve();
    component.Execute("UPDATE tbConfig SET valor = ' ' WHERE module_id = 451 AND variavel = 'FXEmissor'");
    {
        // Complete when the dialog loaded, blank when the notice reads them.
        const long term = CancellableTerm();
        Show(term);
        component.Execute("UPDATE tbConfig SET valor = 'Mediação' WHERE module_id = 451 AND variavel = 'FXEmissor'");
        frmApoliceAnular& d = Open(term);
        component.Execute("UPDATE tbConfig SET valor = ' ' WHERE module_id = 451 AND variavel = 'FXEmissor'");
        d.FXMotivo.SetText("Venda");
        prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
        prompts.AnswerMsgBox(ui::vbOK, "Não estão definidas na base de dados as definições de acesso ao servidor SMTP. "
                                       "Contacto a assistencia.");
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(State(term), "3");
    }
    component.Execute("UPDATE tbConfig SET valor = 'Mediação' WHERE module_id = 451 AND variavel = 'FXEmissor'");
    component.Execute("DELETE FROM tbTemplates WHERE filename = 'Revalidacao.htm'");
    {
        // The term cancelled above is reinstated: its template is missing.
        frmApoliceAnular& d = Open(dialog->Apolice_ID);
        ASSERT_TRUE(d.Cancelled());
        prompts.AnswerMsgBox(ui::vbYes, "Pretende revalidar esta apólice?");
        prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel localizar o template de envio para anulação de rarireze.");
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(State(dialog->Apolice_ID), "2");
    }
    EXPECT_TRUE(server->Messages().empty());
}

TEST_F(Aviso, AFailedNoticeLeavesTheDialogOpenAndTheNextPressOnlySendsIt)
{
    Serve();
    frmApoliceAnular& d = Open(CancellableTerm());
    // The addresses cannot be read: the notice fails after the term was cancelled.
    component.Execute("DROP TABLE tbContactos_Emails");
    Cancel(d, "Venda");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_TRUE(d.Command1.Enabled());
    EXPECT_TRUE(d.Command2.Enabled());
    EXPECT_FALSE(d.FXMotivo.Locked());
    EXPECT_EQ(State(dialog->Apolice_ID), "3");
    EXPECT_FALSE(capture.Reports().empty());
    component.Execute("CREATE TABLE tbContactos_Emails (email_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, contacto_id "
                      "int NULL, email varchar(255) NULL, email_default int NULL)");
    Email(201, "ana@corretora.pt", 1);
    // Again: no question to reinstate, only the notice.
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_TRUE(server->WaitForMessages(1, std::chrono::seconds(10)));
    EXPECT_EQ(server->Messages()[0].recipients, std::vector<std::string>{"ana@corretora.pt"});
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(State(dialog->Apolice_ID), "3");
}

// A notice whose mail body the disk does not take whole, or a desktop where no file can be made:
// no body is left and none is sent, the user is told why, and the term stays cancelled with the
// dialog open.
TEST_F(Aviso, ANoticeTheDiskDoesNotTakeWholeIsNotSentAndSaysWhy)
{
    Serve();
    const std::string body = desktop + "/Reports/Anulacao.htm";
    std::size_t whole = 0;
    {
        winreg::testkit::CountingOutputs counted;
        Cancel(Open(CancellableTerm()), "Venda");
        ASSERT_TRUE(server->WaitForMessages(1, std::chrono::seconds(10)));
        whole = counted.Taken(body);
        ASSERT_GT(whole, 0u);
        NextWindow();
    }
    struct Case
    {
        std::string what;
        std::optional<winreg::testkit::FailingWrite> failure;
        std::string desktop;
        const char* reason;
    };
    std::vector<Case> cases;
    for (const auto& failure : winreg::testkit::FailingWrites(whole))
        cases.push_back({failure.what, failure, desktop, "O disco está cheio."});
    // A desktop that exists but where no folder can be made (the tests run as root, whom a
    // read-only folder does not stop).
    cases.push_back({"a desktop that takes no folder", std::nullopt, "/proc", "O ficheiro ou a pasta não existe."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(desktop + "/Reports");
        ::setenv("LUMENO_DESKTOP", c.desktop.c_str(), 1);
        const std::size_t reported = capture.Reports().size();
        frmApoliceAnular& d = Open(CancellableTerm());
        std::optional<winreg::testkit::FailingOutputs> outputs;
        if (c.failure) outputs.emplace(*c.failure);
        d.FXMotivo.SetText("Venda");
        prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
        prompts.AnswerMsgBox(ui::vbOK, "A gravação do ficheiro falhou: nada foi escrito em\r\n" + c.desktop +
                                           "/Reports/Anulacao.htm\r\n\r\n" + c.reason);
        tk::Click(d.Command1);
        outputs.reset();
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_TRUE(d.Command1.Enabled());
        EXPECT_EQ(State(dialog->Apolice_ID), "3");
        EXPECT_EQ(winreg::testkit::Entries(desktop + "/Reports"), std::vector<std::string>{});
        ASSERT_EQ(capture.Reports().size(), reported + 1);
        EXPECT_EQ(capture.Reports().back().procedure, "Command1_Click");
        ui::Unload(d);
        NextWindow();
    }
    ::setenv("LUMENO_DESKTOP", desktop.c_str(), 1);
    EXPECT_EQ(server->Messages().size(), 1u) << "only the first notice was sent";
}

TEST_F(Aviso, TheLinkToTheParticularConditionsOnlyWhenItsAddressAnswers)
{
    Serve();
    net::testing::LocalHttpServer web({{"/arq/Arquivo/1/cond.pdf", net::testing::Page(200, "%PDF")}});
    const long document = component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, path, "
                                           "filename) VALUES (1, 1, 1, '/srv/Arquivo/1/', 'cond.pdf')");
    const long missing = component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, path, "
                                          "filename) VALUES (1, 1, 1, '/srv/Arquivo/1/', 'outro.pdf')");
    const std::string picture = modTemplates::ComponentFolder() + "/pdf.jpg";
    ASSERT_TRUE(fs::exists(picture)) << "the component's picture beside the test";
    // The picture travels inline: its path stays in the text, its source becomes the part's id.
    const std::string link = "[<a href=\"" + web.Url("/arq/Arquivo/1/cond.pdf") + "\"><img id=\"_x0000_i1026\" src=\"cid:";
    const std::string linkEnd = "\" alt=\"Descrição: " + picture + "\"></a>]";
    const struct
    {
        const char* what;
        std::string base;
        long document;
        bool linked;
    } cases[] = {
        {"an address that answers", web.Url("/arq"), document, true},
        {"an address that does not answer", web.Url("/arq"), missing, false},
        {"a server that is not there", "http://127.0.0.1:" + S(net::testing::ClosedPort()) + "/arq", document, false},
        {"no web base", "", document, false},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbArquivo_Documental_Defs");
        if (!c.base.empty())
            component.Execute("INSERT INTO tbArquivo_Documental_Defs (http) VALUES ('" + c.base + "')");
        frmApoliceAnular& d = Open(CancellableTerm(201, 202, c.document));
        Cancel(d, "Venda");
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        ASSERT_TRUE(server->WaitForMessages(++sent, std::chrono::seconds(10))) << c.what;
        const std::string html = Html(server->Messages().back());
        if (c.linked) {
            const std::size_t at = html.find(link);
            ASSERT_NE(at, std::string::npos) << c.what << "\n" << html;
            EXPECT_NE(html.find(linkEnd, at), std::string::npos) << c.what << "\n" << html;
        } else {
            EXPECT_NE(html.find("[]"), std::string::npos) << c.what << "\n" << html;
        }
        NextWindow();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// The shared connection lost once the notice has read a given statement: its probes fail and no
// link reopens, until the test lets it come back.
std::string lostAfter;
bool lost = false;

class ProbeFailing : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (lost && text.find("@@TRANCOUNT") != std::string_view::npos)
            throw db::DbError(50000, "Ligação perdida (teste)", 50000, std::string(text));
        const long n = ForwardingSession::Execute(text, parameters, onRows, forUpdate);
        if (!lostAfter.empty() && text.find(lostAfter) != std::string_view::npos) lost = true;
        return n;
    }
};

class AvisoLigacao : public Aviso
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   if (lost) throw db::DbError(3709, "O servidor não responde (teste).");
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<ProbeFailing>(engine.Open(settings)));
                               }};

    void SetUp() override
    {
        lostAfter.clear();
        lost = false;
        Aviso::SetUp();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
    void TearDown() override
    {
        lostAfter.clear();
        lost = false;
        Aviso::TearDown();
    }
};

TEST_F(AvisoLigacao, AFailedProbeLeavesTheDialogOpenAndTheNextPressOnlySendsTheNotice)
{
    Serve();
    // The last read before each probe of the notice that is made to fail.
    const char* const cases[] = {
        "SELECT TOP 1 chave, nome_union FROM tbContactos WHERE contacto_id = 201", // before the executive's address
        "SELECT TOP 1 contacto_id FROM tbUsers WHERE descrit",                     // before the user's name
        "contacto_id = 203 ORDER BY email_default",                                // before the mail settings
    };
    std::size_t sent = 0;
    for (const char* c : cases) {
        frmApoliceAnular& d = Open(CancellableTerm());
        lostAfter = c;
        Cancel(d, "Venda");
        EXPECT_TRUE(lost) << c;
        lostAfter.clear();
        lost = false;
        EXPECT_EQ(prompts.Pending(), 0u) << c;
        EXPECT_TRUE(d.IsLoaded()) << c;
        EXPECT_TRUE(d.Command1.Enabled()) << c;
        EXPECT_TRUE(d.Command2.Enabled()) << c;
        EXPECT_TRUE(d.FXData.Enabled()) << c;
        EXPECT_FALSE(d.FXMotivo.Locked()) << c;
        EXPECT_EQ(d.MousePointer(), ui::vbDefault) << c;
        EXPECT_EQ(server->Messages().size(), sent) << c << ": nothing sent";
        EXPECT_FALSE(OutputLeft()) << c;
        EXPECT_EQ(State(dialog->Apolice_ID), "3") << c;
        // The link back: the button sends the notice, without asking to reinstate the term.
        const std::size_t shown = prompts.Shown().size();
        tk::Click(d.Command1);
        EXPECT_EQ(prompts.Shown().size(), shown) << c << ": no question";
        ASSERT_TRUE(server->WaitForMessages(++sent, std::chrono::seconds(10))) << c;
        EXPECT_EQ(server->Messages().back().recipients,
                  (std::vector<std::string>{"ana@corretora.pt", "bruno@corretora.pt", "carla@corretora.pt"}))
            << c;
        EXPECT_FALSE(d.IsLoaded()) << c;
        EXPECT_EQ(State(dialog->Apolice_ID), "3") << c;
        NextWindow();
    }
}

} // namespace

namespace {

TEST_F(Aviso, WhileTheSendIsAwaitedTheDialogStaysBusyAndCannotBeClosed)
{
    net::testing::SmtpServerBehaviour stalled;
    stalled.stallAt = "DATA";
    Serve(stalled);
    frmApoliceAnular& d = Open(CancellableTerm());
    d.FXMotivo.SetText("Venda");
    bool seen = false, shot = false, closed = true;
    // Once the send is under way: the picture, a close refused, then the server gone.
    ui::IdleTask watch([&] {
        if (!d.Sending() || server->Commands().empty() || server->Commands().back() != "DATA") return true;
        seen = true;
        EXPECT_FALSE(d.Command1.Enabled());
        EXPECT_FALSE(d.Command2.Enabled());
        EXPECT_TRUE(d.FXMotivo.Locked());
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        shot = tk::SaveScreenshot(d, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApoliceAnular_enviando.png");
        closed = ui::Unload(d);
        server.reset();
        return false;
    });
    watch.Start();
    prompts.AnswerMsgBox(ui::vbYes, "Deseja processar a anulação desta apólice?");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível enviar o email aos gestores do contrato.");
    tk::Click(d.Command1);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shot);
    EXPECT_FALSE(closed) << "closing is refused while sending";
    EXPECT_FALSE(d.IsLoaded()) << "the failed send ends the dialog";
    EXPECT_EQ(State(dialog->Apolice_ID), "3");
}

} // namespace
