// The amendment e-mail window, headless: the recipient list by the amendment's state, the type-ahead,
// the attachments, the archive copy and the report.
#include "policies/amendments/frmActas.h"
#include "policies/amendments/frmActas_Email.h"

#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/MailState.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/CallByName.h"
#include "platform/com/standins/SmtpStandIns.h"
#include "platform/com/standins/StandIns.h"
#include "platform/net/testing/LocalSmtpServer.h"
#include "platform/ui/Timer.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/testing/FailingFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

using core::Variant;
using policies::Data;
using policies::frmActas;
using policies::frmActas_Email;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

std::string S(long v) { return std::to_string(v); }

class ActaEmail : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    tk::PromptScript prompts;
    com::standins::testkit::ErrorCapture capture;
    // The component's own home: its server folder must stay where a reopened connection looks for it.
    struct
    {
        const policies::testing::ConnectedComponent& c;
        std::string Path() const { return c.database.Home(); }
    } home{component};
    std::shared_ptr<frmActas> main;
    std::shared_ptr<frmActas_Email> mail;
    long term = 0;

    void SetUp() override
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "Maria Santos"}, {101, "Atlântida Seguros"}, {102, "Lusa Seguros"}, {12, "Rui Costa"},
                 {40, "Bruno Alves"}, {50, "Rita Gouveia"}, {51, "Sérgio Lopes"}, {52, "Marta Pires"}})
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (" + S(id) + ", '" + name + "')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (12)");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (40)");
        Email(12, "rui@corretora.pt", 1);
        Email(40, "bruno@corretora.pt", 1);
        Email(40, "alves@corretora.pt", 0);
        term = Term(101, 12);
        ::setenv("LUMENO_DESKTOP", (home.Path() + "/Desktop").c_str(), 1);
    }
    void TearDown() override
    {
        if (mail && mail->IsLoaded()) ui::Unload(*mail);
        if (main && main->IsLoaded()) ui::Unload(*main);
        tk::ProcessEvents(0);
        ::unsetenv("LUMENO_DESKTOP");
    }
    void Email(long contact, const std::string& address, int preferred)
    {
        component.Execute("INSERT INTO tbContactos_Emails (contacto_id, email, email_default) VALUES (" + S(contact) +
                          ", '" + address + "', " + S(preferred) + ")");
    }
    long Term(long insurer, long executive)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                                         "executivo_id) VALUES (1, " + S(insurer) + ", 'AU-57', " + S(executive) + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
        component.GrantContract(id);
        return id;
    }
    long Acta(long state, long forTerm = -1)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Actas (contacto_id, apolice_id, estado_id, tipo, "
                                "acta_no) VALUES (1, " + (forTerm < 0 ? S(term) : forTerm == 0 ? "NULL" : S(forTerm)) +
                                ", " + S(state) + ", 'Alteração de capital', 'ACT-1')");
    }
    // The e-mail window on the amendment, opened from its amendment window or alone.
    frmActas_Email& Open(long acta, bool withMain = true)
    {
        if (withMain) {
            main = std::make_shared<frmActas>();
            main->Acta_ID = acta;
            main->Contacto_ID = 1;
            main->Apolice_ID = term;
            main->Username = component.user;
            main->Show();
            tk::ProcessEvents(10);
        }
        mail = std::make_shared<frmActas_Email>();
        mail->Main = main;
        mail->Acta_ID = acta;
        mail->Show(ui::vbModeless, main.get());
        tk::ProcessEvents(10);
        return *mail;
    }
    std::vector<std::string> Entries(const frmActas_Email& m) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < m.FXDestinatario.ListCount(); ++i) out.push_back(m.FXDestinatario.List(i));
        return out;
    }
};

TEST_F(ActaEmail, TheInsurersListOrdersItsOwnAndItsLinkedContactsAddresses)
{
    Email(101, "b@atlantida.pt", 1);
    Email(101, "a@atlantida.pt", 1);
    Email(101, "sinistros@atlantida.pt", 0);
    {
        // No amendment window: the insurer's addresses, A before B, A chosen.
        frmActas_Email& m = Open(Acta(3), false);
        EXPECT_EQ(Entries(m), (std::vector<std::string>{"a@atlantida.pt", "b@atlantida.pt", "sinistros@atlantida.pt"}));
        EXPECT_EQ(m.FXDestinatario.Text(), "a@atlantida.pt");
        EXPECT_EQ(m.FXDestinatario.ListIndex(), 0);
        EXPECT_EQ(m.FXActa_ID.Caption(), "Acta nº:       " + m.FXActa_ID.Tag());
        EXPECT_EQ(m.FXCliente.Caption(), "Maria Santos");
        EXPECT_EQ(m.FXApolice.Caption(), "Apólice Nº AU-57");
        EXPECT_EQ(m.FXSeguradora.Caption(), "Seguradora: Atlântida Seguros");
        EXPECT_EQ(m.FXSeguradora.Tag(), "101");
        EXPECT_EQ(m.SeguradoraId(), 101);
        EXPECT_EQ(m.ApoliceMainId(), term);
        ui::Unload(m);
    }
    // A linked contact marked to write to comes first; one without an address gives nothing.
    Email(50, "rita@atlantida.pt", 0);
    component.Execute("INSERT INTO tbContactos_Links (contacto_id, contacto_link_id, predef) VALUES (101, 50, 1)");
    component.Execute("INSERT INTO tbContactos_Links (contacto_id, contacto_link_id, predef) VALUES (101, 51, NULL)");
    Email(52, "marta@atlantida.pt", 1);
    component.Execute("INSERT INTO tbContactos_Links (contacto_id, contacto_link_id, predef) VALUES (101, 52, 0)");
    frmActas_Email& m = Open(Acta(1));
    EXPECT_EQ(Entries(m), (std::vector<std::string>{"rita@atlantida.pt", "a@atlantida.pt", "b@atlantida.pt",
                                                    "marta@atlantida.pt", "sinistros@atlantida.pt"}));
    EXPECT_EQ(m.FXDestinatario.Text(), "rita@atlantida.pt");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaEmail, AClosedAmendmentGoesToTheColleaguesWithTheExecutiveChosen)
{
    const struct
    {
        const char* what;
        long executive;
        const char* address; // the executive's own, or nullptr
        std::string text;
        int index;
    } cases[] = {
        {"a listed executive", 40, nullptr, "bruno@corretora.pt", 1},
        {"an executive not listed", 50, "rita@atlantida.pt", "rita@atlantida.pt", -1},
        {"an executive without an address", 51, nullptr, "", -1},
        {"no executive", 0, nullptr, "alves@corretora.pt", 0},
    };
    Email(50, "rita@atlantida.pt", 1);
    for (const auto& c : cases) {
        component.Execute("UPDATE tbClientes_Rarireze SET executivo_id = " + S(c.executive) + " WHERE apolice_id = " +
                          S(term));
        frmActas_Email& m = Open(Acta(3));
        EXPECT_EQ(Entries(m), (std::vector<std::string>{"alves@corretora.pt", "bruno@corretora.pt", "rui@corretora.pt"}))
            << c.what;
        EXPECT_EQ(m.FXDestinatario.Text(), c.text) << c.what;
        EXPECT_EQ(m.FXDestinatario.ListIndex(), c.index) << c.what;
        ui::Unload(m);
        ui::Unload(*main);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaEmail, NoListWithoutAnAmendmentATermOrAnInsurer)
{
    Email(101, "a@atlantida.pt", 1);
    {
        frmActas_Email& m = Open(9999, false);
        EXPECT_EQ(m.FXActa_ID.Caption(), "Acta nº:");
        EXPECT_EQ(m.FXCliente.Caption(), "(Nome do Cliente)");
        EXPECT_EQ(m.FXSeguradora.Caption(), "(Nome da Companhia)");
        EXPECT_EQ(m.FXDestinatario.ListCount(), 0);
        EXPECT_EQ(m.ApoliceId(), 0);
        ui::Unload(m);
    }
    {
        frmActas_Email& m = Open(Acta(1, 0), false);
        EXPECT_EQ(m.FXDestinatario.ListCount(), 0);
        ui::Unload(m);
    }
    {
        const long bare = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no) VALUES (1, 'X-1')");
        frmActas_Email& m = Open(Acta(1, bare), false);
        EXPECT_EQ(m.FXDestinatario.ListCount(), 0);
        EXPECT_EQ(m.FXSeguradora.Caption(), "");
        ui::Unload(m);
    }
    {
        // An insurer without addresses: an empty list and box.
        term = Term(102, 12);
        frmActas_Email& m = Open(Acta(1), false);
        EXPECT_EQ(m.FXDestinatario.ListCount(), 0);
        EXPECT_EQ(m.FXDestinatario.Text(), "");
    }
}

TEST_F(ActaEmail, TypingCompletesFromTheListOnlyInAnEditableBox)
{
    Email(101, "actas@atlantida.pt", 1);
    Email(101, "apoio@atlantida.pt", 0);
    frmActas_Email& m = Open(Acta(1), false);
    m.FXDestinatario.SetText("");
    tk::FocusTo(m.FXDestinatario);
    tk::Type(m.FXDestinatario, "ap");
    EXPECT_EQ(m.FXDestinatario.Text(), "apoio@atlantida.pt");
    m.FXDestinatario.SetText("");
    tk::Type(m.FXDestinatario, "!");
    EXPECT_EQ(m.FXDestinatario.Text(), "!") << "codes up to 33 reach the box";
    m.FXDestinatario.SetText("");
    m.FXDestinatario.SetLocked(true);
    tk::Type(m.FXDestinatario, "ap");
    EXPECT_EQ(m.FXDestinatario.Text(), "") << "a locked box takes nothing";
}

TEST_F(ActaEmail, AttachmentsAreListedOnceWithTheirExtensionsPicture)
{
    Email(101, "actas@atlantida.pt", 1);
    frmActas_Email& m = Open(Acta(1), false);
    EXPECT_FALSE(m.Toolbar1.Buttons()(1).Enabled());
    EXPECT_EQ(m.ListView2.BackColor(), ui::vbButtonFace);
    tk::Click(m.FXIncluirAnexos);
    EXPECT_TRUE(m.Toolbar1.Buttons()(1).Enabled());
    EXPECT_TRUE(m.Toolbar1.Buttons()(2).Enabled());
    EXPECT_EQ(m.ListView2.BackColor(), ui::vbWindowBackground);
    const std::string a = home.Path() + "/a", b = home.Path() + "/b";
    fs::create_directories(a);
    fs::create_directories(b);
    const struct
    {
        std::string path;
        int image; // 0: no row
    } cases[] = {
        {a + "/RELATORIO.PDF", 10}, {a + "/notas.txt", 8}, {a + "/contas.xlsx", 9}, {a + "/LEIAME", 10},
        {a + "/carta.pdf", 6},      {b + "/carta.pdf", 6}, {a + "/gone.doc", 0},
    };
    for (const auto& c : cases) {
        if (c.image) std::ofstream(c.path) << "x";
        prompts.AnswerOpenFile(c.path);
        m.Toolbar1.ButtonClick(m.Toolbar1.Buttons()(1));
        ASSERT_EQ(m.ListView2.ListItems().Exists("#" + c.path), c.image != 0) << c.path;
        if (!c.image) continue;
        const ui::ListItem& row = m.ListView2.ListItems()("#" + c.path);
        EXPECT_EQ(row.SmallIcon(), c.image) << c.path;
        EXPECT_EQ(row.Text(), fs::path(c.path).filename().string());
        EXPECT_EQ(row.SubItems(1), fs::path(c.path).parent_path().string());
    }
    EXPECT_EQ(m.ListView2.ListItems().Count(), 6);
    EXPECT_EQ(prompts.FileDialogs().back().title, "Anexar ficheiro");
    prompts.AnswerOpenFile(a + "/notas.txt").AnswerMsgBox(ui::vbOK, "Este ficheiro já foi adicionado.");
    m.Toolbar1.ButtonClick(m.Toolbar1.Buttons()(1));
    EXPECT_EQ(prompts.Shown().back().title, "Anexar ficheiro");
    EXPECT_EQ(m.ListView2.ListItems().Count(), 6);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(m, std::string(LUMENO_ARTIFACTS_DIR) + "/frmActas_Email.png"));
    // Removing the selected row; unticking keeps the rest.
    m.ListView2.SetSelectedItem(&m.ListView2.ListItems()("#" + a + "/notas.txt"));
    m.Toolbar1.ButtonClick(m.Toolbar1.Buttons()(2));
    EXPECT_FALSE(m.ListView2.ListItems().Exists("#" + a + "/notas.txt"));
    tk::Click(m.FXIncluirAnexos);
    EXPECT_FALSE(m.Toolbar1.Buttons()(2).Enabled());
    EXPECT_EQ(m.ListView2.ListItems().Count(), 5);
    int cancel = 0;
    m.ListView2.BeforeLabelEdit(cancel);
    EXPECT_EQ(cancel, 1) << "label edits are refused";
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaEmail, ImportarFicheiroCopiesUnderAFreeNameAndRecordsIt)
{
    const std::string root = home.Path() + "/Arquivo";
    fs::create_directories(root + "/1");
    std::ofstream(root + "/1/carta.pdf") << "old";
    std::ofstream(root + "/1/carta_1.pdf") << "old";
    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", root);
    const std::string source = home.Path() + "/carta.pdf";
    std::ofstream(source) << "%PDF";
    frmActas_Email& m = Open(Acta(1), false);
    EXPECT_EQ(m.ImportarFicheiro(source, 1, term, "Acta nº:       7"), root + "/1/carta_2.pdf");
    EXPECT_TRUE(fs::exists(source)) << "the source stays";
    EXPECT_EQ(core::CStr(component.Scalar("SELECT filename + '|' + path + '|' + CONVERT(varchar(10), related_id) + '|' "
                                          "+ created_by + '|' + descrit FROM tbArquivo_Documental")),
              "carta_2.pdf|" + root + "/1/|" + S(term) + "|" + component.user + "|Acta nº:       7");
    // An apostrophe in the name; a blank description gives null.
    const std::string odd = home.Path() + "/d'Ávila.txt";
    std::ofstream(odd) << "x";
    EXPECT_EQ(m.ImportarFicheiro(odd, 1, term, ""), root + "/1/d'Ávila.txt");
    EXPECT_EQ(core::CStr(component.Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE descrit IS NULL AND "
                                          "filename = 'd''Ávila.txt'")),
              "1");
    EXPECT_EQ(m.ImportarFicheiro("", 1, term, "x"), "");
    EXPECT_EQ(prompts.Shown().size(), 0u);
    // No archive root.
    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", "");
    prompts.AnswerMsgBox(ui::vbOK, "Não pode anexar o ficheiro porque não foi possível determinar o directório de "
                                   "armazenamento.");
    EXPECT_EQ(m.ImportarFicheiro(source, 1, term, "x"), "");
    EXPECT_EQ(prompts.Shown().back().title, "Arquivo Documental");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(ActaEmail, ARefusedRecordLeavesNoCopyInTheArchive)
{
    const std::string root = home.Path() + "/Arquivo";
    fs::create_directories(root);
    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", root);
    const std::string source = home.Path() + "/carta.pdf";
    std::ofstream(source) << "%PDF";
    frmActas_Email& m = Open(Acta(1), false);
    std::string refused = "INSERT INTO tbArquivo_Documental";
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [&](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
                               }};
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    EXPECT_EQ(m.ImportarFicheiro(source, 1, term, "x"), "");
    EXPECT_FALSE(fs::exists(root + "/1/carta.pdf"));
    EXPECT_TRUE(fs::exists(source));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "ImportarFicheiro");
    refused.clear();
}

TEST_F(ActaEmail, TheReportMergesTheAmendmentAndIsPreviewed)
{
    component.Execute("INSERT INTO tbTemplates (filename, code) VALUES ('Acta.htm', '<h1>acta_no status_descrit</h1>"
                      "\r\n<p>apolice_no|risco_descrit|cliente_descrit|data_efeito|tipo_descrit|obs_descrit|"
                      "user_descrit|apolice_no</p>')");
    const long acta = Acta(1);
    component.Execute("UPDATE tbClientes_Rarireze_Actas SET email_intro = 2 WHERE acta_id = " + S(acta));
    frmActas_Email& m = Open(acta);
    main->FXData_Envio.SetValue(Variant(core::FromCivil({2024, 3, 5, 14, 30, 7})));
    main->FXTipo.SetText("Alteração de capital");
    main->FXObs.SetText("a\r\nb <b>apolice_no</b>");
    const std::string path = m.DoReport();
    EXPECT_EQ(path, home.Path() + "/Desktop/Reports/Acta_" + S(acta) + ".htm");
    std::ifstream in(path, std::ios::binary);
    const std::string text = core::Cp1252ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(text, "<h1>" + S(acta) + " (3&ordf; via)</h1><p>AU-57||Maria Santos|05-03-2024 14:30|Altera&ccedil;&atilde;o "
                    "de capital|a<BR>b &lt;b&gt;apolice_no&lt;/b&gt;|Rui Costa|AU-57</p>");
    // The preview opens the same file.
    const std::string opened = home.Path() + "/opened.txt", opener = home.Path() + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    tk::Click(m.Command1);
    std::string line;
    tk::ProcessEventsUntil([&] { return std::getline(std::ifstream(opened) >> std::ws, line).good(); }, 3000);
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_EQ(line, path);
    // No template: nothing written.
    component.Execute("DELETE FROM tbTemplates");
    fs::remove(path);
    EXPECT_EQ(m.DoReport(), "");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaEmail, WithoutTheAmendmentWindowOrItsTermTheReportLeavesThoseValuesEmpty)
{
    component.Execute("INSERT INTO tbTemplates (filename, code) VALUES ('Acta.htm', '[acta_no][status_descrit]"
                      "[apolice_no][risco_descrit][cliente_descrit][data_efeito][tipo_descrit][obs_descrit]"
                      "[user_descrit]')");
    const struct
    {
        const char* what;
        long acta;
        std::string file, text;
    } cases[] = {
        {"no amendment window", Acta(1), "", "[AU-57][][Maria Santos][][][][Rui Costa]"},
        {"no term", Acta(1, 0), "", "[][][(Nome do Cliente)][][][][]"},
        {"no amendment row", 9999, "Acta_.htm", "[][][][][(Nome do Cliente)][][][][]"},
    };
    for (const auto& c : cases) {
        frmActas_Email& m = Open(c.acta, false);
        const std::string file = c.file.empty() ? "Acta_" + S(c.acta) + ".htm" : c.file;
        const std::string path = m.DoReport();
        EXPECT_EQ(path, home.Path() + "/Desktop/Reports/" + file) << c.what;
        std::ifstream in(path, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        const std::string id = c.file.empty() ? "[" + S(c.acta) + "][]" : "";
        EXPECT_EQ(text, id + c.text) << c.what;
        ui::Unload(m);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// The send, against a local SMTP server: the archive in the component's home, the report's template,
// the insurer's address as the recipient, the executive Rui (12) and the user Bruno (40).
constexpr const char* Password = "segredo-das-actas";

class ActaSend : public ActaEmail
{
protected:
    std::unique_ptr<net::testing::LocalSmtpServer> server;
    std::string root;
    // What the tests' wrapped connections refuse; they live as long as the connection.
    dbschema::Refusals refusals;
    std::string refused;

    void SetUp() override
    {
        ActaEmail::SetUp();
        com::standins::RegisterStandIns();
        policies::MailState.Reset();
        root = home.Path() + "/Arquivo";
        fs::create_directories(root);
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", root);
        component.Execute("INSERT INTO tbTemplates (filename, code) VALUES ('Acta.htm', '<p>Acta acta_no "
                          "status_descrit da apólice apolice_no</p>')");
        component.Execute("UPDATE tbContactos SET chave = 'Rui C.' WHERE contacto_id = 12");
        component.Execute("UPDATE tbUsers SET contacto_id = 40 WHERE descrit = '" + component.user + "'");
        Email(101, "actas@atlantida.pt", 1);
    }
    void TearDown() override
    {
        ActaEmail::TearDown();
        policies::MailState.Reset();
    }
    void Serve(net::testing::SmtpServerBehaviour behaviour = {}, bool login = true)
    {
        if (login) {
            behaviour.user = "actas";
            behaviour.password = Password;
        }
        server = std::make_unique<net::testing::LocalSmtpServer>(behaviour);
        component.Execute("DELETE FROM tbConfig WHERE module_id = 451");
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"FXServidor", "127.0.0.1"}, {"FXTCPPort", S(server->Port())},
              {"FXEmissor", "Mediação Velmor"}, {"FXEmissorEmail", "actas@corretora.pt"},
              {"FXUsername", login ? "actas" : ""},
              {"FXPassword", Password}, {"FXTLS", "0"}})
            component.Execute("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (451, '" + name + "', '" +
                              value + "')");
    }
    std::string Counters(long acta)
    {
        return core::CStr(component.Scalar("SELECT ISNULL(CONVERT(varchar(5), email_intro), 'null') + '|' + "
                                           "ISNULL(CONVERT(varchar(5), email_closed), 'null') FROM "
                                           "tbClientes_Rarireze_Actas WHERE acta_id = " + S(acta)));
    }
    std::vector<std::string> Filed()
    {
        std::vector<std::string> out;
        db::Recordset rs(Data.SqlServer(), "SELECT filename, descrit FROM tbArquivo_Documental ORDER BY doc_id");
        for (; !rs.EOF(); rs.MoveNext())
            out.push_back(core::CStr(rs["filename"].Value()) + " = " + core::CStr(rs["descrit"].Value()));
        return out;
    }
    // Lists the files (created, unless missing) as attachments.
    void Attach(frmActas_Email& m, const std::vector<std::string>& paths)
    {
        if (m.FXIncluirAnexos.Value() != ui::vbChecked) tk::Click(m.FXIncluirAnexos);
        for (const std::string& path : paths) {
            fs::create_directories(fs::path(path).parent_path());
            std::ofstream(path) << "conteudo de " << fs::path(path).filename().string();
            prompts.AnswerOpenFile(path);
            m.Toolbar1.ButtonClick(m.Toolbar1.Buttons()(1));
        }
    }
    // The window stands as it did before the send.
    static void ExpectUnlocked(const frmActas_Email& m, const std::string& what)
    {
        EXPECT_TRUE(m.IsLoaded()) << what;
        EXPECT_TRUE(m.Command3.Enabled() && m.Command2.Enabled() && m.Command1.Enabled()) << what;
        EXPECT_TRUE(m.FXDestinatario.Enabled()) << what;
        EXPECT_FALSE(m.FXDestinatario.Locked()) << what;
        EXPECT_TRUE(m.FXAnexar.Enabled() && m.FXCC.Enabled()) << what;
        EXPECT_TRUE(m.Toolbar1.Visible()) << what;
        EXPECT_EQ(m.MousePointer(), ui::vbDefault) << what;
        EXPECT_FALSE(m.IsSending()) << what;
    }
    std::string SmtpLog()
    {
        std::ifstream in(winreg::LumenoHome() + "/logs/Smtp.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::string> AttachedNames(const net::testing::ReceivedMail& mail)
    {
        std::vector<std::string> names;
        const std::function<void(const net::testing::MimePart&)> find = [&](const net::testing::MimePart& p) {
            const std::string d = p.Header("content-disposition");
            if (d.find("attachment") != std::string::npos) {
                const std::size_t at = d.find("filename=\"");
                names.push_back(d.substr(at + 10, d.find('"', at + 10) - at - 10));
            }
            for (const auto& part : p.parts) find(part);
        };
        find(net::testing::ParseMime(mail.data));
        return names;
    }
    static std::string Html(const net::testing::ReceivedMail& mail)
    {
        // The body travels in the template's code page.
        return core::Cp1252ToUtf8(net::testing::HtmlPartBody(mail.data));
    }
};

TEST_F(ActaSend, RefusalsComeInOrderAndLeaveEverythingAsItWas)
{
    Serve();
    const std::string settings = "Não estão definidas na base de dados as definições de acesso ao servidor SMTP. "
                                 "Contacto a assistencia.";
    const struct
    {
        const char* what;
        std::function<void()> before; // before the window opens
        std::function<void(frmActas_Email&)> typed;
        std::string message;
        int answer;
        std::function<void()> after;
    } cases[] = {
        {"no recipient, and no policy number too", [this] {
             component.Execute("UPDATE tbClientes_Rarireze SET apolice_no = NULL");
         }, [](frmActas_Email& m) { m.FXDestinatario.SetText(""); }, "Tem de indicar um destinatário para esta acta.",
         ui::vbOK, [this] { component.Execute("UPDATE tbClientes_Rarireze SET apolice_no = 'AU-57'"); }},
        {"no policy number, and no archive too", [this] {
             component.Execute("UPDATE tbClientes_Rarireze SET apolice_no = NULL");
             fs::rename(root, root + ".fora");
         }, nullptr, "Não foi possivel determinar a apolice deste cliente.", ui::vbOK, [this] {
             component.Execute("UPDATE tbClientes_Rarireze SET apolice_no = 'AU-57'");
             fs::rename(root + ".fora", root);
         }},
        {"the archive folder missing, and No", [this] {
             fs::rename(root, root + ".fora");
             component.Execute("UPDATE tbConfig SET valor = '' WHERE variavel = 'FXServidor'");
         }, nullptr, "Não foi possivel aceder à pasta de armazenamento do Arquivo Documental.\n\r\n\rPode efectuar o "
                     "envio da Acta, mas não será possivel arquivar uma cópia dos ficheiros no Arquivo Documental."
                     "\n\r\n\rPretende continua mesmo assim?", ui::vbNo, [this] {
             fs::rename(root + ".fora", root);
             component.Execute("UPDATE tbConfig SET valor = '127.0.0.1' WHERE variavel = 'FXServidor'");
         }},
        {"a required setting empty, and no template too", [this] {
             component.Execute("UPDATE tbConfig SET valor = '' WHERE variavel = 'FXEmissorEmail'");
             component.Execute("UPDATE tbTemplates SET filename = 'Outro.htm'");
         }, nullptr, settings, ui::vbOK, [this] {
             component.Execute("UPDATE tbConfig SET valor = 'actas@corretora.pt' WHERE variavel = 'FXEmissorEmail'");
             component.Execute("UPDATE tbTemplates SET filename = 'Acta.htm'");
         }},
        {"a required setting missing", [this] {
             component.Execute("DELETE FROM tbConfig WHERE variavel = 'FXTCPPort'");
         }, nullptr, settings, ui::vbOK, [this] {
             component.Execute("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (451, 'FXTCPPort', '" +
                                 S(server->Port()) + "')");
         }},
        {"no report", [this] { component.Execute("UPDATE tbTemplates SET filename = 'Outro.htm'"); },
         nullptr, "Não foi possivel gerar a mensagem da ACTA em HTML a partir do template.", ui::vbOK,
         [this] { component.Execute("UPDATE tbTemplates SET filename = 'Acta.htm'"); }},
    };
    for (const auto& c : cases) {
        c.before();
        const long acta = Acta(1);
        frmActas_Email& m = Open(acta);
        if (c.typed) c.typed(m);
        const std::size_t shown = prompts.Shown().size();
        prompts.AnswerMsgBox(c.answer, c.message);
        tk::Click(m.Command3);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        ASSERT_EQ(prompts.Shown().size(), shown + 1) << c.what << ": one message";
        EXPECT_EQ(prompts.Shown().back().text, c.message) << c.what;
        if (c.answer == ui::vbNo) {
            EXPECT_EQ(prompts.Shown().back().title, "Arquivar Documentos");
        }
        ExpectUnlocked(m, c.what);
        EXPECT_TRUE(main->Visible()) << c.what;
        EXPECT_EQ(Counters(acta), "null|null") << c.what;
        c.after();
        ui::Unload(m);
        ui::Unload(*main);
    }
    // "&Cancelar" closes the window and sends nothing.
    frmActas_Email& m = Open(Acta(1));
    tk::Click(m.Command2);
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_TRUE(server->Commands().empty()) << "nothing reached the server";
    EXPECT_TRUE(Filed().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaSend, AFailedProbeBeforeTheSendLeavesTheWindowOpen)
{
    Serve();
    // A refused probe finds no server to reconnect to.
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [&](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   if (refusals.refuseProbeFrom > 0 && refusals.probes >= refusals.refuseProbeFrom)
                                       throw db::DbError(3709, "O servidor não responde (teste).");
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusalsSession>(engine.Open(settings), refusals));
                               }};
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    // The executive's contract, his name and address; the user's contact, name and address; the
    // settings; the counter.
    for (int probe = 1; probe <= 8; ++probe) {
        const long acta = Acta(1);
        frmActas_Email& m = Open(acta);
        tk::Click(m.FXCC_User);
        refusals.refuseProbeFrom = refusals.probes + probe;
        tk::Click(m.Command3);
        refusals.refuseProbeFrom = 0;
        EXPECT_EQ(prompts.Pending(), 0u) << probe;
        ExpectUnlocked(m, "probe " + S(probe));
        EXPECT_TRUE(main->Visible()) << probe;
        ui::Unload(m);
        ui::Unload(*main);
    }
    EXPECT_TRUE(server->Commands().empty()) << "nothing reached the server";
}

TEST_F(ActaSend, TheFirstOpeningMailCarriesCopiesReportAndFilesAndIsFiled)
{
    Serve();
    const long acta = Acta(1);
    frmActas_Email& m = Open(acta);
    tk::Click(m.FXCC_User);
    const std::string a = home.Path() + "/anexos";
    Attach(m, {a + "/Proposta.pdf", a + "/apagado.txt", a + "/Mapa de salarios.xlsx"});
    ASSERT_EQ(m.ListView2.ListItems().Count(), 3);
    fs::remove(a + "/apagado.txt");
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel anexar ao email o seguinte ficheiro porque já não existe no "
                                   "caminho indicado:\n\r\n\rapagado.txt");
    prompts.AnswerMsgBox(ui::vbOK, "Todos os documentos foram importados para o Arquivo Documental.");
    prompts.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
    tk::Click(m.Command3);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_TRUE(main->Visible()) << "the amendment window is back";
    ASSERT_TRUE(server->WaitForMessages(1, std::chrono::seconds(10)));
    const net::testing::ReceivedMail mail = server->Messages()[0];
    EXPECT_EQ(mail.mailFrom, "actas@corretora.pt");
    EXPECT_EQ(mail.recipients,
              (std::vector<std::string>{"actas@atlantida.pt", "rui@corretora.pt", "bruno@corretora.pt"}));
    EXPECT_EQ(mail.authUser, "actas");
    const net::testing::MimePart message = net::testing::ParseMime(mail.data);
    const std::string caption = "Acta nº:       " + S(acta);
    EXPECT_EQ(net::testing::DecodeHeader(message.Header("subject")), caption + " (Apólice Nº AU-57)");
    EXPECT_NE(net::testing::DecodeHeader(message.Header("to")).find("actas@atlantida.pt"), std::string::npos);
    const std::string cc = net::testing::DecodeHeader(message.Header("cc"));
    EXPECT_NE(cc.find("Rui C."), std::string::npos) << cc;
    EXPECT_NE(cc.find("Bruno Alves"), std::string::npos) << cc;
    EXPECT_NE(Html(mail).find("<p>Acta " + S(acta) + "  da apólice AU-57</p>"), std::string::npos) << Html(mail);
    EXPECT_EQ(AttachedNames(mail), (std::vector<std::string>{"Proposta.pdf", "Mapa de salarios.xlsx"}));
    // Counted and filed: the report, then the attachments by their rows.
    EXPECT_EQ(Counters(acta), "1|null");
    EXPECT_EQ(Filed(), (std::vector<std::string>{"Acta_" + S(acta) + ".htm = " + caption,
                                                 "Proposta.pdf = " + caption + " (Anexo 1)",
                                                 "Mapa de salarios.xlsx = " + caption + " (Anexo 3)"}));
    EXPECT_TRUE(fs::exists(root + "/1/Proposta.pdf"));
    EXPECT_TRUE(fs::exists(a + "/Proposta.pdf")) << "a copy is filed";
    // The last send's objects stay held.
    EXPECT_EQ(core::CStr(com::CallByName(policies::MailState.MailAttachment, "File", com::vbGet)),
              a + "/Mapa de salarios.xlsx");
    EXPECT_EQ(core::CStr(com::CallByName(policies::MailState.MailRecipient, "Address", com::vbGet)),
              "bruno@corretora.pt");
    EXPECT_EQ(SmtpLog().find(Password), std::string::npos);
    EXPECT_TRUE(capture.Reports().empty());

    // The same amendment again: its second copy, nothing filed.
    ui::Unload(*main);
    frmActas_Email& again = Open(acta);
    prompts.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
    tk::Click(again.Command3);
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_TRUE(server->WaitForMessages(2, std::chrono::seconds(10)));
    EXPECT_EQ(net::testing::DecodeHeader(net::testing::ParseMime(server->Messages()[1].data).Header("subject")),
              "2ª VIA => " + caption + " (Apólice Nº AU-57)");
    EXPECT_EQ(server->Messages()[1].recipients, (std::vector<std::string>{"actas@atlantida.pt", "rui@corretora.pt"}));
    EXPECT_EQ(Counters(acta), "2|null");
    EXPECT_EQ(Filed().size(), 3u);
}

TEST_F(ActaSend, TheCounterGoesByTheKindOfMailAndOkThenAsksNothing)
{
    Serve();
    const struct
    {
        const char* what;
        long state;
        const char* intro; // before
        bool anexar;
        std::string counters;
        std::size_t filed;
        std::string subject; // before the caption
    } cases[] = {
        {"open, first mail, the report filed", 1, "NULL", true, "1|null", 1, ""},
        {"open, first mail, not to be filed", 1, "0", false, "1|null", 0, ""},
        {"pending, sent once", 2, "1", true, "2|null", 0, "2ª VIA => "},
        {"resolved, never sent", 3, "NULL", true, "null|1", 0, "RESOLVIDA => "},
        {"resolved after its opening mail", 3, "1", true, "1|1", 0, "RESOLVIDA => "},
        {"cancelled after its opening mail", 4, "2", true, "2|1", 0, "ANULADA => "},
    };
    std::size_t sent = 0, filed = 0;
    for (const auto& c : cases) {
        const long acta = Acta(c.state);
        component.Execute(std::string("UPDATE tbClientes_Rarireze_Actas SET email_intro = ") + c.intro +
                          ", data = CONVERT(DATETIME,'2025-02-10 00:00:00',102), data_envio = "
                          "CONVERT(DATETIME,'2025-03-01 00:00:00',102) WHERE acta_id = " + S(acta));
        frmActas_Email& m = Open(acta);
        // A closed amendment goes to the colleagues: the executive's address is chosen.
        m.FXDestinatario.SetText("actas@atlantida.pt");
        if (!c.anexar) tk::Click(m.FXAnexar);
        prompts.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
        tk::Click(m.Command3);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        ASSERT_TRUE(server->WaitForMessages(++sent, std::chrono::seconds(10))) << c.what;
        EXPECT_EQ(net::testing::DecodeHeader(net::testing::ParseMime(server->Messages().back().data).Header("subject")),
                  c.subject + "Acta nº:       " + S(acta) + " (Apólice Nº AU-57)")
            << c.what;
        EXPECT_EQ(Counters(acta), c.counters) << c.what;
        EXPECT_EQ(Filed().size(), filed += c.filed) << c.what;
        // The amendment window's OK finds the mail recorded and closes without a question.
        const std::size_t shown = prompts.Shown().size();
        tk::Click(main->Command1);
        EXPECT_EQ(prompts.Shown().size(), shown) << c.what;
        EXPECT_FALSE(main->IsLoaded()) << c.what;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ActaSend, TheTlsSettingSetsBothSwitchesOrNeither)
{
    const struct
    {
        const char* what;
        const char* fxtls; // nullptr: no row
        bool login;
        bool tls, startTls;
    } cases[] = {
        {"0", "0", true, false, false},
        {"1", "1", true, true, true},
        {"no row", nullptr, false, false, false},
        // A login is never sent without TLS unless the setting says plain.
        {"no row, with a login", nullptr, true, false, true},
    };
    for (const auto& c : cases) {
        Serve({}, c.login);
        component.Execute("DELETE FROM tbConfig WHERE variavel = 'FXTLS'");
        if (c.fxtls)
            component.Execute(std::string("INSERT INTO tbConfig (module_id, variavel, valor) VALUES (451, 'FXTLS', '") +
                              c.fxtls + "')");
        frmActas_Email& m = Open(Acta(1));
        // The local server speaks no TLS: a client that requires it, or a login that waits for it, fails.
        const bool fails = c.tls || (c.startTls && c.login);
        prompts.AnswerMsgBox(ui::vbOK, fails ? "O email não foi enviado com sucesso." : "O email foi enviado com sucesso.");
        tk::Click(m.Command3);
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(core::CBool(com::CallByName(policies::MailState.MailClient, "Tls", com::vbGet)), c.tls) << c.what;
        EXPECT_EQ(core::CBool(com::CallByName(policies::MailState.MailClient, "StartTls", com::vbGet)), c.startTls)
            << c.what;
        ui::Unload(*main);
    }
}

TEST_F(ActaSend, AFailedSendSaysWhyWritesNothingAndCloses)
{
    net::testing::SmtpServerBehaviour refusing;
    refusing.refuseRecipients = {"actas@atlantida.pt"};
    Serve(refusing);
    const long acta = Acta(1);
    frmActas_Email& m = Open(acta);
    Attach(m, {home.Path() + "/anexos/Proposta.pdf"});
    prompts.AnswerMsgBox(ui::vbOK, "O email não foi enviado com sucesso.\n\r\n\rDescrição: ");
    tk::Click(m.Command3);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().buttons & ui::vbCritical, ui::vbCritical);
    const std::string& text = prompts.Shown().back().text;
    EXPECT_NE(text.find("550"), std::string::npos) << "the server's text: " << text;
    EXPECT_EQ(text.find(Password), std::string::npos);
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(Counters(acta), "null|null");
    EXPECT_TRUE(Filed().empty());
    EXPECT_EQ(SmtpLog().find(Password), std::string::npos);
    EXPECT_TRUE(capture.Reports().empty());
}

// A report the disk does not take whole, or a desktop where no file can be made: no report is
// left, the preview says why its file failed and opens nothing, and the send gives its own message
// that the mail could not be made and sends nothing.
TEST_F(ActaSend, AReportTheDiskDoesNotTakeWholeIsNeitherLeftNorSent)
{
    Serve();
    const long acta = Acta(1);
    const std::string desktop = home.Path() + "/Desktop", reports = desktop + "/Reports";
    const std::string report = reports + "/Acta_" + S(acta) + ".htm";
    std::size_t whole = 0;
    {
        frmActas_Email& m = Open(acta);
        ASSERT_EQ(m.DoReport(), report);
        whole = fs::file_size(report);
        ui::Unload(m);
        ui::Unload(*main);
    }
    const std::string opened = home.Path() + "/opened.txt", opener = home.Path() + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);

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
    for (const Case& c : cases)
        for (const bool send : {false, true}) {
            SCOPED_TRACE(c.what + (send ? ", sent" : ", previewed"));
            fs::remove_all(reports);
            ::setenv("LUMENO_DESKTOP", c.desktop.c_str(), 1);
            const std::string path = c.desktop + "/Reports/Acta_" + S(acta) + ".htm";
            const std::size_t reported = capture.Reports().size();
            frmActas_Email& m = Open(acta);
            std::optional<winreg::testkit::FailingOutputs> outputs;
            if (c.failure) outputs.emplace(*c.failure);
            if (send) {
                prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel gerar a mensagem da ACTA em HTML a partir do template.");
                tk::Click(m.Command3);
                ExpectUnlocked(m, c.what);
            } else {
                prompts.AnswerMsgBox(ui::vbOK, "A gravação do ficheiro falhou: nada foi escrito em\r\n" + path +
                                                   "\r\n\r\n" + c.reason);
                tk::Click(m.Command1);
            }
            outputs.reset();
            EXPECT_EQ(prompts.Pending(), 0u);
            EXPECT_EQ(winreg::testkit::Entries(reports), std::vector<std::string>{});
            EXPECT_FALSE(fs::exists(opened)) << "nothing opened";
            EXPECT_TRUE(server->Commands().empty()) << "nothing sent";
            EXPECT_EQ(Counters(acta), "null|null");
            ASSERT_EQ(capture.Reports().size(), reported + 1);
            EXPECT_EQ(capture.Reports().back().procedure, "DoReport");
            ui::Unload(m);
            ui::Unload(*main);
        }
    ::setenv("LUMENO_DESKTOP", desktop.c_str(), 1);
    ::unsetenv("LUMENO_SHELL_OPEN");
}

TEST_F(ActaSend, WhileWaitingTheWindowIsLockedCannotCloseAndAStalledServerTimesOut)
{
    // The server answers nothing after DATA: the client's own limit, short here, ends the wait.
    com::ScopedClass client{com::standins::SmtpClient::ProgId,
                            [] {
                                auto c = std::make_shared<com::standins::SmtpClient>();
                                c->SetTimeout(2);
                                return c;
                            },
                            com::standins::SmtpClient::ClassId};
    net::testing::SmtpServerBehaviour stalled;
    stalled.stallAt = "DATA";
    Serve(stalled);
    const long acta = Acta(1);
    frmActas_Email& m = Open(acta);
    Attach(m, {home.Path() + "/anexos/Proposta.pdf"});
    bool seen = false, shot = false, closed = true, mainShown = true;
    ui::IdleTask watch([&] {
        if (!m.IsSending()) return true;
        seen = true;
        EXPECT_FALSE(m.Command1.Enabled() || m.Command2.Enabled() || m.Command3.Enabled());
        EXPECT_FALSE(m.ListView2.Enabled());
        EXPECT_EQ(m.ListView2.BackColor(), ui::vbButtonFace);
        EXPECT_TRUE(m.FXDestinatario.Locked());
        EXPECT_FALSE(m.FXDestinatario.Enabled());
        EXPECT_FALSE(m.FXCC.Enabled() || m.FXCC_User.Enabled() || m.FXIncluirAnexos.Enabled() || m.FXAnexar.Enabled());
        EXPECT_FALSE(m.Toolbar1.Visible());
        EXPECT_EQ(m.MousePointer(), ui::vbHourglass);
        mainShown = main->Visible();
        fs::create_directories(LUMENO_ARTIFACTS_DIR);
        shot = tk::SaveScreenshot(m, std::string(LUMENO_ARTIFACTS_DIR) + "/frmActas_Email_enviando.png");
        closed = ui::Unload(m);
        return false;
    });
    watch.Start();
    prompts.AnswerMsgBox(ui::vbOK, "O email não foi enviado com sucesso.\n\r\n\rDescrição: O servidor de email «");
    tk::Click(m.Command3);
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_NE(prompts.Shown().back().text.find("não respondeu a tempo"), std::string::npos) << prompts.Shown().back().text;
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shot);
    EXPECT_FALSE(closed) << "closing is refused while sending";
    EXPECT_FALSE(mainShown) << "the amendment window is hidden during the send";
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(m.IsLoaded()) << "the failed send ends the window";
    EXPECT_EQ(Counters(acta), "null|null");
    EXPECT_TRUE(Filed().empty());
}

TEST_F(ActaSend, AFailureAfterTheSendKeepsWhatWasWritten)
{
    Serve();
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [&](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
                               }};
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    {
        // The counter refused: reported, nothing filed, the window open for another try.
        const long acta = Acta(1);
        frmActas_Email& m = Open(acta);
        refused = "UPDATE tbClientes_Rarireze_Actas SET email";
        tk::Click(m.Command3);
        refused.clear();
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_TRUE(server->WaitForMessages(1, std::chrono::seconds(10)));
        ASSERT_EQ(capture.Reports().size(), 1u);
        EXPECT_EQ(capture.Reports()[0].procedure, "Command3_Click");
        EXPECT_EQ(capture.Reports()[0].text.find(Password), std::string::npos);
        ExpectUnlocked(m, "the counter refused");
        EXPECT_TRUE(main->Visible());
        EXPECT_EQ(Counters(acta), "null|null");
        EXPECT_TRUE(Filed().empty());
        ui::Unload(m);
        ui::Unload(*main);
    }
    {
        // The filing refused: the counter stays written, and no word that everything was filed.
        const long acta = Acta(1);
        frmActas_Email& m = Open(acta);
        Attach(m, {home.Path() + "/anexos/Proposta.pdf"});
        refused = "INSERT INTO tbArquivo_Documental";
        prompts.AnswerMsgBox(ui::vbOK, "O email foi enviado com sucesso.");
        tk::Click(m.Command3);
        refused.clear();
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(Counters(acta), "1|null");
        EXPECT_TRUE(Filed().empty());
        EXPECT_EQ(capture.Reports().size(), 3u) << "the report and the attachment";
        EXPECT_FALSE(m.IsLoaded());
    }
}

} // namespace
