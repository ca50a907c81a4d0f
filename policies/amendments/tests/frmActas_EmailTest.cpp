// The amendment e-mail window, headless: the recipient list by the amendment's state, the type-ahead,
// the attachments, the archive copy and the report.
#include "policies/amendments/frmActas.h"
#include "policies/amendments/frmActas_Email.h"

#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    dbschema::BackendWrap wrap{"SQLOLEDB", [&](db::Backend& engine, const db::ConnectionSettings& settings) {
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

} // namespace
