#include "policies/documents/modGetDocID.h"

#include "common/modRegistry.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "db/testing/StatementLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/net/testing/LocalHttpServer.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using com::standins::testkit::ErrorCapture;
using core::Variant;
using net::testing::LocalHttpServer;
using net::testing::Page;
using policies::Data;
using policies::modGetDocID::GetDocID;
using policies::modGetDocID::ReplaceDocID;

namespace {

// Statements holding this fragment are refused, as a server refusing them would.
std::string refused;

const char* const Key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";

// Records the calling window's pointer at each message.
class PointerPrompts : public ui::testkit::PromptScript
{
public:
    ui::Form* watched = nullptr;
    std::vector<int> pointers;
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        pointers.push_back(watched ? watched->MousePointer() : -1);
        return PromptScript::MsgBox(prompt, buttons, title);
    }
};

struct FreshHome
{
    winreg::TempHome home;
};

class Scans : public FreshHome, public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    ErrorCapture capture;
    PointerPrompts prompts;
    std::string archive = home.Path() + "/Arquivo";
    std::string openedLog = home.Path() + "/opened.txt";
    std::string regKey = "Lumeno";
    std::unique_ptr<dbschema::BackendWrap> refusing;
    // A policy window as far as the scans see it: its name, the premium and refund panes, a button.
    ui::Form window{"frmApolice", "Apólice", ui::Rect{0, 0, 9000, 6000}};
    ui::Frame frame2{window, "Frame2", ui::Rect{0, 0, 4000, 2000}, "Detalhes do Prémio:"};
    ui::Label rcSerie{frame2, "rcSerie", ui::Rect{100, 100, 1000, 200}, "Nº de Série:"};
    ui::ListView listView1{window, "ListView1", ui::Rect{0, 2100, 4000, 1500}};
    ui::Frame frame3{window, "Frame3", ui::Rect{4100, 0, 4000, 2000}, "Detalhes do Estorno:"};
    ui::Label esSerie{frame3, "EsSerie", ui::Rect{100, 100, 1000, 200}, "Nº de Série:"};
    ui::ListView listView3{window, "ListView3", ui::Rect{4100, 2100, 4000, 1500}};
    ui::Toolbar bar{window, "Toolbar11", ui::Rect{0, 3700, 285, 375}};

    void SetUp() override
    {
        refused.clear();
        prompts.watched = &window;
        bar.Buttons().Add(-1, "btDocumento").SetImage(1);
        for (ui::ListView* list : {&listView1, &listView3})
            for (int i = 0; i <= 37; ++i) list->ColumnHeaders().Add();
        fs::create_directories(archive);
        fs::create_directories(home.Path() + "/in");
        modRegistry::DefinirValorString(Key, "ArquivoDocumental", archive);
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedLog << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
        // The owners that only other programs fill, with a document column of the test's choice.
        component.Execute("CREATE TABLE tbDocumentos_Fornec (id int IDENTITY(1,1) PRIMARY KEY, documento_main_id int, "
                          "armazem_id int, doc_id int NULL)");
        component.Execute("CREATE TABLE tbCustos (custo_id int IDENTITY(1,1) PRIMARY KEY, doc_id int NULL)");
        for (const char* t : {"tbClientes_Sinistros", "tbContactos", "tbContactos_Singulares", "tbContactos_Institucionais"})
            component.Execute(std::string("ALTER TABLE ") + t + " ADD doc_id int NULL");
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (1, 'Ana Silva')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
    }
    void TearDown() override { ::unsetenv("LUMENO_SHELL_OPEN"); }

    static std::string S(long v) { return std::to_string(v); }
    std::string Scalar(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        return v.IsNull() ? "NULL" : v.IsEmpty() ? "" : core::CStr(v);
    }
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(
                    std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
    // A term of contract main (a new contract when 0), with the user's rights on it.
    long Term(long main = 0, const std::string& rights = "1111", const std::string& number = "AU-1")
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no) VALUES (1, '" +
                                         number + "')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " + S(main ? main : id) +
                          " WHERE apolice_id = " + S(id));
        if (!main && !rights.empty()) component.GrantContract(id, rights);
        return id;
    }
    // An archive row of contact 1, with its file in the folder unless file is false.
    long Document(const std::string& name, bool file = true, const std::string& folder = "")
    {
        const std::string path = folder.empty() ? archive + "/1/" : folder;
        if (file) {
            fs::create_directories(path);
            std::ofstream(fs::path(path) / name) << "scan";
        }
        return component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, filename, path) "
                                "VALUES (1, 1, 1, '" + name + "', '" + path + "')");
    }
    // The user's file to import.
    std::string Source(const std::string& name, const std::string& content = "scan")
    {
        const std::string path = home.Path() + "/in/" + name;
        std::ofstream(path) << content;
        return path;
    }
    void SetBar(const std::string& tag, int image)
    {
        bar.SetTag(tag);
        bar.Buttons()(1).SetImage(image);
    }
    // The targets the shell was asked to open, waiting for count of them.
    std::vector<std::string> Opened(size_t count)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i) {
            lines.clear();
            std::ifstream in(openedLog);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
    // Yes to the import question, then the file chosen.
    void AcceptImport(const std::string& file)
    {
        prompts.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
        prompts.AnswerOpenFile(file);
    }
    long Call(long tid, long master, const std::string& field, const std::string& name, const std::string& number = "",
              long armazem = 0, ui::Form* form = nullptr, long replace = 0)
    {
        return GetDocID(tid, master, 1, field, name, bar, number, form ? form : &window, replace, regKey, armazem);
    }
};

TEST_F(Scans, OpeningADocumentAsOneTable)
{
    const long main = Term();
    const long there = Document("cond.pdf");
    const long ld = Document("antigo.pdf", false);
    std::ofstream(archive + "/1/antigo.pdf.ld") << "scan";
    const long gone = Document("perdido.pdf", false);
    // A folder stored in Windows form by a peer sharing the catalog.
    std::ofstream(archive + "/1/peer.pdf") << "scan";
    std::string windows = archive + "/1/";
    std::replace(windows.begin(), windows.end(), '/', '\\');
    const long peer = Document("peer.pdf", false, windows);
    const long accented = Document("Condições Gerais.pdf", true, home.Path() + "/Digitalizações/1/");
    // Only the web path needs the row's contact.
    const long noContact = component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, "
                                            "filename, path) VALUES (1, 1, NULL, 'cond.pdf', '" + archive + "/1/')");
    // Names that would lead out of the contact's folder are no file of it.
    std::ofstream(home.Path() + "/segredo.txt") << "x";
    const long escaping = Document("../../segredo.txt", false);
    fs::create_symlink(home.Path() + "/segredo.txt", archive + "/1/ligado.pdf");
    const long linked = Document("ligado.pdf", false);
    const std::string noFile =
        "Não foi possivel abrir o ficheiro em nenhuma das localizações possiveis.\n\r\n\rContacte o Administrador";
    const struct
    {
        const char* name;
        std::string tag;
        long column;
        std::string opened; // "" none
        std::string message;
    } cases[] = {
        {"the tag decides", S(there), ld, archive + "/1/cond.pdf", ""},
        {"a blank tag lets the column decide", " ", there, archive + "/1/cond.pdf", ""},
        {"only the .ld file", S(ld), 0, archive + "/1/antigo.pdf.ld", ""},
        {"no file at all", S(gone), 0, "", noFile},
        {"a folder stored with backslashes", S(peer), 0, archive + "/1/peer.pdf", ""},
        {"an accented root", S(accented), 0, home.Path() + "/Digitalizações/1/Condições Gerais.pdf", ""},
        {"a row without contact", S(noContact), 0, archive + "/1/cond.pdf", ""},
        {"a name leading up", S(escaping), 0, "", noFile},
        {"a link leading out", S(linked), 0, "", noFile},
    };
    size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        component.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = " + (c.column ? S(c.column) : "null"));
        SetBar(c.tag, 2);
        const size_t shown = prompts.Shown().size();
        if (!c.message.empty()) prompts.AnswerMsgBox(ui::vbOK, c.message);
        dbschema::StatementLog log;
        EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), core::CLng(Variant(core::Trim(c.tag).empty() ? S(c.column) : c.tag)));
        if (!core::Trim(c.tag).empty()) { EXPECT_TRUE(log.Matching("SELECT cond_doc_id").empty()); }
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_EQ(prompts.Shown().size(), shown + (c.message.empty() ? 0 : 1));
        if (!c.message.empty()) {
            EXPECT_NE(prompts.Shown().back().title, "Arquivo Documental") << "the default title";
            EXPECT_EQ(prompts.Shown().back().buttons & 0xF0, ui::vbInformation);
        }
        if (!c.opened.empty()) ++opened;
        const auto lines = Opened(opened);
        ASSERT_EQ(lines.size(), opened);
        if (!c.opened.empty()) { EXPECT_EQ(lines.back(), c.opened); }
        EXPECT_EQ(window.MousePointer(), ui::vbDefault);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Scans, AnAccentedRootIsFoundOnTheWebMirrorAndANullContactIsAnErrorThere)
{
    const std::string address = "/arq/Digitaliza%C3%A7%C3%B5es/1/cond.pdf";
    LocalHttpServer server(std::map<std::string, std::string>{{address, Page(200, "%PDF")}});
    component.Execute("INSERT INTO tbArquivo_Documental_Defs (http) VALUES ('" + server.Url("/arq") + "')");
    const long main = Term();
    const long accented = Document("cond.pdf", false, home.Path() + "/Digitalizações/1/");
    SetBar(S(accented), 2);
    EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), accented);
    const auto lines = Opened(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.back(), server.Url(address));
    EXPECT_TRUE(capture.Reports().empty());

    const long noContact = component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, "
                                            "filename, path) VALUES (1, 1, NULL, 'cond.pdf', '" + archive + "/1/')");
    SetBar(S(noContact), 2);
    EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports().back().text, "Error Number = 94 | Description = Invalid use of Null");
    EXPECT_EQ(Opened(1).size(), 1u);
}

TEST_F(Scans, TheWebMirrorOpensTheAddressOrGivesWayToTheFolder)
{
    LocalHttpServer server({{"/arq/Arquivo/1/cond.pdf", Page(200, "%PDF")},
                            {"/arq/Arquivo/1/marcado.pdf", Page(200, "<title>404 - File not found</title>")}});
    component.Execute("INSERT INTO tbArquivo_Documental_Defs (http) VALUES ('" + server.Url("/arq") + "')");
    const long main = Term();
    const long answering = Document("cond.pdf", false); // no file: the folder is not tested
    const long marked = Document("marcado.pdf");
    const long plain404 = Document("outro.pdf");
    const long off = Document("desligado.pdf");
    const struct
    {
        long doc;
        std::string opened;
        bool mirrorOff;
    } cases[] = {
        {answering, server.Url("/arq/Arquivo/1/cond.pdf"), false},
        {marked, archive + "/1/marcado.pdf", false},
        {plain404, archive + "/1/outro.pdf", false},
        {off, archive + "/1/desligado.pdf", true},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        if (c.mirrorOff)
            component.Execute("INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXHTTPServer', '', 11)");
        const int requests = server.Requests();
        SetBar(S(c.doc), 2);
        EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), c.doc);
        const auto lines = Opened(++n);
        ASSERT_EQ(lines.size(), n);
        EXPECT_EQ(lines.back(), c.opened);
        EXPECT_EQ(server.Requests() - requests, c.mirrorOff ? 0 : 1);
    }
    EXPECT_EQ(prompts.Shown().size(), 0u);
}

TEST_F(Scans, ADanglingLinkIsClearedWhereItHoldsThatIdAndTheImportOffered)
{
    // Three terms of one contract whose documents differ, one of them dangling.
    const long main = Term();
    const long second = Term(main), third = Term(main);
    const long kept = Document("cond.pdf");
    const long missing = kept + 100;
    component.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = " + S(kept));
    component.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = " + S(missing) + " WHERE apolice_id = " + S(second));
    component.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = null WHERE apolice_id = " + S(third));
    SetBar(S(missing), 2);
    for (int click = 0; click < 2; ++click) {
        prompts.AnswerMsgBox(ui::vbNo, "Esta apólice não tem nenhuma digitalização associada.\r\n\r\nPretende importar");
        EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), 0);
        EXPECT_EQ(prompts.Shown().back().title, "Arquivo Documental");
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbQuestion | ui::vbYesNo);
        EXPECT_EQ(bar.Tag(), S(missing)) << "the button keeps naming it, so the next click asks again";
        EXPECT_EQ(bar.Buttons()(1).Image(), 2);
    }
    EXPECT_EQ(Scalar("SELECT cond_doc_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(main)), S(kept));
    EXPECT_EQ(Scalar("SELECT cond_doc_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(second)), "NULL");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Scans, ImportingLinksEachKindsRecordAndWritesTheRow)
{
    const long main = Term(0, "1111", "SA-7");
    const long second = Term(main);
    const long other = Term(0, "1111", "OUT");
    const long receipt = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no) VALUES (" +
                                          S(second) + ", '2024/0031')");
    const long acta = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id) VALUES (" + S(second) + ")");
    component.Execute("INSERT INTO tbDocumentos_Fornec (documento_main_id, armazem_id) VALUES (50, 1)");
    component.Execute("INSERT INTO tbDocumentos_Fornec (documento_main_id, armazem_id) VALUES (50, 2)");
    const long custo = component.Insert("INSERT INTO tbCustos (doc_id) VALUES (null)");
    component.Execute("INSERT INTO tbContactos_Singulares (contacto_id, nome) VALUES (1, 'Ana')");
    component.Execute("INSERT INTO tbContactos_Institucionais (contacto_id) VALUES (1)");
    const long claim = component.Insert("INSERT INTO tbClientes_Sinistros (doc_id) VALUES (null)");
    component.Execute("INSERT INTO tbClientes_Sinistros_Permitions (sinistro_id, user_code, group_code) VALUES (" +
                      S(claim) + ", '$00071111', '')");
    const long car = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Automovel (descrit) VALUES ('Carro')");
    const long moto = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Moto (descrit) VALUES ('Mota')");
    const long boat = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Barco (descrit) VALUES ('Barco')");
    const long house = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Imovel (descrit) VALUES ('Casa')");
    const long person = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Pessoa (descrit) VALUES ('Rui')");
    const long payroll = 77;
    for (const char* sheet : {"(77, 2025, 1, 0)", "(77, 2025, 2, null)", "(77, 2025, 3, 5)"})
        component.Execute(std::string("INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, ano, mes, "
                                      "doc_folha_ferias_id) VALUES ") + sheet);
    const struct
    {
        long tid, master;
        const char* field;
        const char* name;
        std::string number;
        long armazem;
        std::string tipo, related; // of the archive row
        std::string linked;        // the rows that must hold the new id
        std::string count;         // how many of the owner's rows hold it
    } cases[] = {
        {1, main, "cond_doc_id", "Condições Particulares", "SA-7", 0, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze WHERE cond_doc_id = ", "2"},
        {2, receipt, "doc_id", "Recibo de Prémio", "2024/0031", 0, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos WHERE doc_id = ", "1"},
        {3, acta, "doc_id", "Acta de Alteração", "", 0, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Actas WHERE doc_id = ", "1"},
        {4, 50, "doc_id", "Factura", "", 2, "NULL", "NULL",
         "SELECT COUNT(*) FROM tbDocumentos_Fornec WHERE armazem_id = 2 AND doc_id = ", "1"},
        {5, custo, "doc_id", "Custo", "", 0, "NULL", "NULL", "SELECT COUNT(*) FROM tbCustos WHERE doc_id = ", "1"},
        {6, 1, "doc_id", "Contacto", "", 0, "NULL", "NULL", "SELECT COUNT(*) FROM tbContactos WHERE doc_id = ", "1"},
        {7, 1, "doc_id", "Singular", "", 0, "NULL", "NULL",
         "SELECT COUNT(*) FROM tbContactos_Singulares WHERE doc_id = ", "1"},
        {8, 1, "doc_id", "Instituição", "", 0, "NULL", "NULL",
         "SELECT COUNT(*) FROM tbContactos_Institucionais WHERE doc_id = ", "1"},
        {9, claim, "doc_id", "Participação", "", 0, "2", S(claim),
         "SELECT COUNT(*) FROM tbClientes_Sinistros WHERE doc_id = ", "1"},
        {10, car, "doc_dua_id", "Registo Automóvel", "", main, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Automovel WHERE doc_dua_id = ", "1"},
        {11, moto, "doc_reg_id", "Registo de Propriedade", "", main, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Moto WHERE doc_reg_id = ", "1"},
        {12, boat, "registo_doc_id", "Livrete da Embarcação", "", main, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Barco WHERE registo_doc_id = ", "1"},
        {13, house, "cert_doc_id", "Certidão Predial", "", main, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Imovel WHERE cert_doc_id = ", "1"},
        {14, person, "doc_bi_id", "Documento de Identificação", "", main, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Pessoa WHERE doc_bi_id = ", "1"},
        {15, payroll, "doc_folha_ferias_id", "Folha de Férias", "", main, "1", S(main),
         "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE doc_folha_ferias_id = ", "2"},
    };
    size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tid);
        SetBar("", 1);
        AcceptImport(Source("scan.pdf"));
        const long id = Call(c.tid, c.master, c.field, c.name, c.number, c.armazem);
        ASSERT_GT(id, 0);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(bar.Tag(), S(id));
        EXPECT_EQ(bar.Buttons()(1).Image(), 2);
        EXPECT_EQ(Scalar(c.linked + S(id)), c.count);
        const std::string row = "FROM tbArquivo_Documental WHERE doc_id = " + S(id);
        EXPECT_EQ(Scalar("SELECT contacto_id " + row), "1");
        EXPECT_EQ(Scalar("SELECT tipo_id " + row), c.tipo);
        EXPECT_EQ(Scalar("SELECT related_id " + row), c.related);
        EXPECT_EQ(Scalar("SELECT path " + row), archive + "/1/");
        EXPECT_EQ(Scalar("SELECT created_by " + row), Data.strCurrentUser);
        EXPECT_EQ(Scalar("SELECT descrit " + row), c.number.empty() ? std::string(c.name) : c.name + (" nº " + c.number));
        const std::string stored = Scalar("SELECT filename " + row);
        EXPECT_TRUE(fs::exists(archive + "/1/" + stored));
        EXPECT_FALSE(fs::exists(home.Path() + "/in/scan.pdf")) << "the file moved";
        const auto lines = Opened(++opened);
        ASSERT_EQ(lines.size(), opened);
        EXPECT_EQ(lines.back(), archive + "/1/" + stored);
    }
    EXPECT_EQ(Scalar("SELECT doc_folha_ferias_id FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE mes = 3"), "5");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbDocumentos_Fornec WHERE doc_id IS NOT NULL"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE cond_doc_id IS NOT NULL AND apolice_id = " +
                     S(other)), "0");
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(window.MousePointer(), ui::vbDefault);
}

TEST_F(Scans, AnImportedReceiptRefreshesOnlyThePaneThatShowsIt)
{
    const long main = Term();
    const long receipt = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no) VALUES (" +
                                          S(main) + ", '31')");
    ui::Form otherWindow{"frmApoliceRecibo", "", ui::Rect{0, 0, 3000, 3000}};
    const struct
    {
        const char* name;
        std::string premiumTag, refundTag;
        bool premiumVisible;
        bool other;
        bool premiumRow, refundRow; // which list's selected row takes the id
    } cases[] = {
        {"the premium pane shows it", S(receipt), "", true, false, true, false},
        {"the refund pane shows it", "", S(receipt), true, false, false, true},
        {"a hidden pane", S(receipt), "", false, false, false, false},
        {"another receipt shown", S(receipt + 1), S(receipt + 2), true, false, false, false},
        {"another window", S(receipt), "", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (ui::ListView* list : {&listView1, &listView3}) {
            list->ListItems().Clear();
            list->ListItems().Add(-1, "#999999", "outro").SetSubItems(37, "");
            ui::ListItem& row = list->ListItems().Add(-1, "#" + S(receipt), "31");
            row.SetSubItems(37, "");
            list->SetSelectedItem(&row);
        }
        rcSerie.SetTag(c.premiumTag);
        esSerie.SetTag(c.refundTag);
        frame2.SetVisible(c.premiumVisible);
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET doc_id = null");
        SetBar("", 1);
        AcceptImport(Source("r.pdf"));
        const long id = Call(2, receipt, "doc_id", "Recibo de Prémio", "31", 0, c.other ? &otherWindow : nullptr);
        ASSERT_GT(id, 0);
        EXPECT_EQ(listView1.SelectedItem()->SubItems(37), c.premiumRow ? S(id) : "");
        EXPECT_EQ(listView3.SelectedItem()->SubItems(37), c.refundRow ? S(id) : "");
        EXPECT_EQ(listView1.ListItems()(1).SubItems(37), "") << "only the selected row";
    }
}

TEST_F(Scans, MessagesAndEndsAsOneTable)
{
    const long main = Term();
    const long noRight = Term(0, "1000");
    const long receiptNoRight = component.Insert(
        "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no) VALUES (" + S(noRight) + ", '9')");
    const long acta = component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id) VALUES (" + S(noRight) + ")");
    const long claim = component.Insert("INSERT INTO tbClientes_Sinistros (doc_id) VALUES (null)");
    const long attached = Document("cond.pdf");
    std::ofstream(home.Path() + "/1") << "a file where the contact folder goes";
    const std::string refusal = "não tem nenhuma digitalização associada.\n\r\n\rPor favor, solicite esta informação "
                                "directamente ao seu corretor.";
    const std::string question = "não tem nenhuma digitalização associada.\r\n\r\nPretende importar uma imagem para este "
                                 "registo?\r\n\r\nNota: O ficheiro será movido para o Arquivo Documental.";
    struct Case
    {
        const char* name;
        long tid, master, contact, replace;
        std::string tag, root;
        std::vector<std::pair<int, std::string>> answers; // message boxes in order; the dialog after a Yes
        std::string dialog;                               // the file chosen ("" cancels); unset: no dialog
        bool dialogShown;
        std::string title; // of the last message
    };
    const std::string source = home.Path() + "/in/meu.pdf";
    const std::vector<Case> cases = {
        {"no contact", 1, main, 0, 0, "", archive,
         {{ui::vbOK, "Não é possivel continuar porque não foi definido o parametro CONTACTO_ID"}}, "", false, ""},
        {"contract refused", 1, noRight, 1, 0, "", archive, {{ui::vbOK, "Esta apólice " + refusal}}, "", false, ""},
        {"replace refused too", 1, noRight, 1, 1, S(attached), archive, {{ui::vbOK, "Esta apólice " + refusal}}, "",
         false, ""},
        {"receipt refused", 2, receiptNoRight, 1, 0, "", archive, {{ui::vbOK, "Este recibo " + refusal}}, "", false, ""},
        {"amendment refused", 3, acta, 1, 0, "", archive, {{ui::vbOK, "Este registo " + refusal}}, "", false, ""},
        {"claim refused", 9, claim, 1, 0, "", archive, {{ui::vbOK, "Este registo " + refusal}}, "", false, ""},
        {"unsaved receipt", 2, 0, 1, 0, "", archive, {{ui::vbOK, "Este recibo " + refusal}}, "", false, ""},
        {"deleted receipt", 2, 9999, 1, 0, "", archive, {{ui::vbOK, "Este recibo " + refusal}}, "", false, ""},
        {"question declined", 1, main, 1, 0, "", archive, {{ui::vbNo, "Esta apólice " + question}}, "", false,
         "Arquivo Documental"},
        {"dialog cancelled", 1, main, 1, 0, "", archive, {{ui::vbYes, "Esta apólice " + question}}, "", true,
         "Arquivo Documental"},
        {"no archive root", 1, main, 1, 0, "", "",
         {{ui::vbYes, question},
          {ui::vbOK, "Não pode importar ficheiros porque não foi possível determinar o directório de armazenamento."}},
         source, true, "Arquivo Documental"},
        {"contact folder blocked", 1, main, 1, 0, "", home.Path(),
         {{ui::vbYes, question},
          {ui::vbOK, "Ocorreu um erro na abertura da pasta de armazenamento.\n\r\n\rJá existe um ficheiro ou uma "
                     "pasta com esse nome."}},
         source, true, "Importar Ficheiro"},
        {"file not there", 1, main, 1, 0, "", archive,
         {{ui::vbYes, question},
          {ui::vbOK, "Ocorreu um erro na importação do ficheiro.\n\r\n\rO ficheiro ou a pasta não existe."}},
         home.Path() + "/in/escrito.pdf", true, "Importar Ficheiro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source("meu.pdf");
        modRegistry::DefinirValorString(Key, "ArquivoDocumental", c.root);
        SetBar(c.tag, c.tag.empty() ? 1 : 2);
        regKey.clear();
        const size_t shown = prompts.Shown().size();
        for (const auto& [answer, text] : c.answers) {
            prompts.AnswerMsgBox(answer, text);
            if (answer == ui::vbYes) prompts.AnswerOpenFile(c.dialog);
        }
        dbschema::StatementLog log;
        // The question comes under the hourglass.
        EXPECT_EQ(GetDocID(c.tid, c.master, c.contact, c.tid == 1 ? "cond_doc_id" : "doc_id", "Documento", bar, "",
                           &window, c.replace, regKey, 0),
                  0);
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_EQ(prompts.Shown().size(), shown + c.answers.size() + (c.dialogShown ? 1 : 0));
        // Asked under the hourglass; what follows the dialog under the default pointer.
        const std::vector<int> pointers(prompts.pointers.end() - long(c.answers.size()), prompts.pointers.end());
        EXPECT_EQ(pointers[0], c.contact ? ui::vbHourglass : ui::vbDefault);
        if (pointers.size() > 1) { EXPECT_EQ(pointers[1], ui::vbDefault); }
        const auto& last = prompts.Shown().back();
        if (last.kind == "MsgBox") {
            if (c.title.empty()) {
                EXPECT_NE(last.title, "Arquivo Documental") << "the default title";
            } else {
                EXPECT_EQ(last.title, c.title);
            }
        }
        EXPECT_EQ(window.MousePointer(), ui::vbDefault);
        EXPECT_EQ(regKey, c.contact ? "Lumeno" : "") << "set in the caller's variable";
        if (c.contact == 0) { EXPECT_TRUE(log.Statements().empty()); }
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "1");
        EXPECT_TRUE(fs::exists(source)) << "the user's file stays";
        EXPECT_EQ(bar.Tag(), c.tag);
    }
    EXPECT_FALSE(fs::exists(archive + "/1/meu.pdf"));
    EXPECT_EQ(Opened(0).size(), 0u);
    // The system's own words go to the error log only.
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "File exists: " + home.Path() + "/1");
    EXPECT_EQ(reports[1].text, "No such file or directory: " + home.Path() + "/in/escrito.pdf");
    for (const auto& r : reports) EXPECT_EQ(r.procedure, "GetDocID");
}

TEST_F(Scans, TheDialogsFilterFollowsTheNumber)
{
    const long main = Term();
    const struct
    {
        std::string number, filter;
    } cases[] = {
        {"", "Todos os Ficheiros|*.*"},
        {"   ", "Todos os Ficheiros|*.*"},
        {"1234", "Ficheiros que contém *1234|*1234*.*|*.*|*.*"},
        {"12345678", "Ficheiros que contém *5678*|*5678*.*|*.*|*.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        prompts.AnswerMsgBox(ui::vbYes, "Pretende importar");
        prompts.AnswerOpenFile("");
        EXPECT_EQ(Call(1, main, "cond_doc_id", "Proposta", c.number), 0);
        ASSERT_FALSE(prompts.FileDialogs().empty());
        EXPECT_EQ(prompts.FileDialogs().back().title, "Importar Digitalização de Proposta");
        EXPECT_EQ(prompts.FileDialogs().back().filter, c.filter);
        EXPECT_EQ(prompts.FileDialogs().back().initDir, "");
    }
}

TEST_F(Scans, ReplaceModeLinksANewDocumentInPlaceOfTheOld)
{
    LocalHttpServer server({});
    component.Execute("INSERT INTO tbArquivo_Documental_Defs (http) VALUES ('" + server.Url("/arq") + "')");
    const long main = Term();
    const long old = Document("cond.pdf");
    component.Execute("UPDATE tbClientes_Rarireze SET cond_doc_id = " + S(old));
    SetBar(S(old), 2);
    prompts.AnswerOpenFile(Source("cond.pdf", "novo"));
    regKey.clear();
    const long id = ReplaceDocID(1, main, 1, "cond_doc_id", "Condições Particulares", bar, "AU-1", &window, regKey, 0);
    EXPECT_EQ(regKey, "Lumeno");
    ASSERT_GT(id, old);
    ASSERT_EQ(prompts.Shown().size(), 1u) << "the dialog alone";
    EXPECT_EQ(Scalar("SELECT cond_doc_id FROM tbClientes_Rarireze WHERE apolice_id = " + S(main)), S(id));
    EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + S(id)), "cond_1.pdf");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE doc_id = " + S(old)), "1");
    EXPECT_TRUE(fs::exists(archive + "/1/cond.pdf"));
    EXPECT_EQ(bar.Tag(), S(id));
    const auto lines = Opened(1);
    ASSERT_EQ(lines.size(), 1u) << "the old document is not opened first";
    EXPECT_EQ(lines[0], archive + "/1/cond_1.pdf");
    EXPECT_EQ(server.Requests(), 0) << "the new document comes from its folder";
}

TEST_F(Scans, AFailureBeforeTheCommitLeavesNothingBehind)
{
    UseRefusingBackend();
    const long main = Term();
    for (const char* fragment : {"INSERT INTO tbArquivo_Documental", "@@Identity", "UPDATE tbClientes_Rarireze SET"}) {
        SCOPED_TRACE(fragment);
        const std::string source = Source("scan.pdf");
        AcceptImport(source);
        refused = fragment;
        const size_t reports = capture.Reports().size();
        SetBar("", 1);
        EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), 0);
        refused.clear();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE cond_doc_id IS NOT NULL"), "0");
        EXPECT_TRUE(fs::is_empty(archive + "/1"));
        EXPECT_TRUE(fs::exists(source));
        EXPECT_EQ(bar.Tag(), "");
        ASSERT_EQ(capture.Reports().size(), reports + 1);
        EXPECT_EQ(capture.Reports().back().procedure, "GetDocID");
        EXPECT_EQ(window.MousePointer(), ui::vbDefault);
    }
    EXPECT_EQ(Opened(0).size(), 0u);
}

TEST_F(Scans, WhatTheArchiveMustSurvive)
{
    const long main = Term();
    // An archive root holding an apostrophe.
    const std::string odd = home.Path() + "/Arquivo d'Ana";
    fs::create_directories(odd);
    modRegistry::DefinirValorString(Key, "ArquivoDocumental", odd);
    AcceptImport(Source("O'Neil.pdf"));
    const long id = Call(1, main, "cond_doc_id", "Condições Particulares");
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar("SELECT path FROM tbArquivo_Documental WHERE doc_id = " + S(id)), odd + "/1/");
    EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + S(id)), "O'Neil.pdf");
    // A file chosen inside the archive root is another record's document: copied, not moved.
    const long other = Term();
    SetBar("", 1);
    AcceptImport(odd + "/1/O'Neil.pdf");
    const long copy = Call(1, other, "cond_doc_id", "Condições Particulares");
    ASSERT_GT(copy, id);
    EXPECT_TRUE(fs::exists(odd + "/1/O'Neil.pdf"));
    EXPECT_TRUE(fs::exists(odd + "/1/O'Neil_1.pdf"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Scans, ATagThatIsNoNumberIsReported)
{
    const long main = Term();
    SetBar("abc", 2);
    EXPECT_EQ(Call(1, main, "cond_doc_id", "Condições Particulares"), 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    const auto r = capture.Reports()[0];
    EXPECT_EQ(r.application, "Ombrix Software");
    EXPECT_EQ(r.project, "GetDocID");
    EXPECT_EQ(r.object, "GetDocID");
    EXPECT_EQ(r.procedure, "GetDocID");
    EXPECT_EQ(r.text.rfind("Error Number = 13 | Description = ", 0), 0u) << r.text;
    EXPECT_EQ(window.MousePointer(), ui::vbDefault);
    // A kind outside the fifteen runs nothing.
    dbschema::StatementLog log;
    EXPECT_EQ(Call(16, main, "cond_doc_id", "X"), 0);
    EXPECT_TRUE(log.Statements().empty());
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports()[1].text.rfind("Error Number = 5 ", 0), 0u);
}

} // namespace
