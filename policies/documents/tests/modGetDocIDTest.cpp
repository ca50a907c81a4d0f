#include "policies/documents/logic/modGetDocID.h"

#include "db/testing/StatementLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/net/testing/LocalHttpServer.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <string>

using com::standins::testkit::ErrorCapture;
using com::standins::testkit::ErrorReport;
using net::testing::LocalHttpServer;
using net::testing::Page;
using namespace policies::modGetDocID;

namespace {

TEST(GetHTTPFolder, TheFolderJustAboveTheContactsFolder)
{
    ErrorCapture capture;
    const struct {
        const char* path;
        const char* id;
        const char* folder;
        bool reported;
    } cases[] = {
        {"D:\\Arquivo\\1234\\", "1234", "Arquivo", false},
        {"/srv/Arquivo/1234/", "1234", "Arquivo", false},
        {"D:\\Arq1234\\1234\\", "1234", "Ar", false},  // the first occurrence decides, its separator skipped
        {"Arquivo\\1234\\", "1234", "Arquivo", false}, // no separator before the folder
        {"\\1234\\", "1234", "", false},
        {"1234\\", "1234", "Internal", true},
        {"D:\\Arquivo\\99\\", "1234", "Internal", false},
        {"D:\\ArqX1234\\", "1234", "Arq", false}, // no separator before the id: the name loses a character
        {"/srv/Arquivo\\1234/", "1234", "Arquivo", false},
        {"D:\\ARQUIVO\\abc\\", "ABC", "ARQUIVO", false}, // the id is found without regard to case
        {"/srv/Digitalizações/1234/", "1234", "Digitalizações", false}, // letters of two bytes
        {"D:\\Séries\\Çé1234\\", "1234", "Ç", false},
    };
    for (const auto& c : cases) {
        const std::size_t before = capture.Reports().size();
        EXPECT_EQ(GetHTTPFolder(c.path, c.id), c.folder) << c.path;
        const auto reports = capture.Reports();
        ASSERT_EQ(reports.size(), before + (c.reported ? 1 : 0)) << c.path;
        if (c.reported) {
            const ErrorReport& r = reports.back();
            EXPECT_EQ(r.application, "Ombrix Software");
            EXPECT_EQ(r.project, "GetDocID");
            EXPECT_EQ(r.object, "GetDocID");
            EXPECT_EQ(r.procedure, "GetHTTPFolder");
        }
    }
}

struct Archive : ::testing::Test {
    policies::testing::ConnectedComponent component;
    ui::testkit::ScriptedPrompts prompts; // no message may show
    ErrorCapture capture;

    long Term(const std::string& column = "", long docId = 0)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no" +
                                (column.empty() ? std::string() : ", " + column) + ") VALUES (1234, 'AP-1'" +
                                (column.empty() ? std::string() : ", " + std::to_string(docId)) + ")");
    }
    long Document(const std::string& path, const std::string& filename, const std::string& contacto = "1234")
    {
        return component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, path, filename) "
                                "VALUES (1, 1, " + contacto + ", " + path + ", " + filename + ")");
    }
    void Defs(const std::string& http) { component.Execute("INSERT INTO tbArquivo_Documental_Defs (http) VALUES (" + http + ")"); }
    void Setting(const std::string& valor)
    {
        component.Execute("INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXHTTPServer', " + valor + ", 11)");
    }
};

TEST_F(Archive, EachKindLooksUpItsColumnAndWritesTheDocumentBack)
{
    LocalHttpServer server({{"/arq/Arquivo/1234/cond.pdf", Page(200, "%PDF")}});
    Defs("'" + server.Url("/arq") + "'");
    const long doc = Document("'D:\\Arquivo\\1234\\'", "'cond.pdf'");
    const char* columns[] = {"cond_doc_id", "pro_doc_id", "gerais_doc_id", "declara_doc_id"};
    for (long kind = 1; kind <= 4; ++kind) {
        const long term = Term(columns[kind - 1], doc);
        long docId = 0;
        EXPECT_EQ(GetHTTPFilePath(term, kind, docId), server.Url("/arq/Arquivo/1234/cond.pdf")) << kind;
        EXPECT_EQ(docId, doc) << kind;
        // Another kind of the same term finds nothing there.
        long other = 0;
        EXPECT_EQ(GetHTTPFilePath(term, kind % 4 + 1, other), "") << kind;
        EXPECT_EQ(other, 0) << kind;
    }
    EXPECT_NE(server.LastRequest().find("User-Agent: Ombrix Software\r\n"), std::string::npos);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Archive, AGivenDocumentSkipsTheTermAndIsFetchedOnce)
{
    LocalHttpServer server({{"/arq/Arquivo/1234/carta.pdf", Page(200, "%PDF")}});
    Defs("'" + server.Url("/arq") + "'");
    const long doc = Document("'/srv/Arquivo/1234/'", "'carta.pdf'");
    dbschema::StatementLog log;
    policies::Data.SqlServer().Close();
    policies::Data.SqlServer().Open(component.database.ConnectionString());
    long docId = doc;
    EXPECT_EQ(GetHTTPFilePath(99, 1, docId), server.Url("/arq/Arquivo/1234/carta.pdf"));
    EXPECT_EQ(docId, doc);
    EXPECT_TRUE(log.Matching("tbClientes_Rarireze").empty());
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(Archive, WhatGivesNoAddressGivesItWithoutAMessage)
{
    LocalHttpServer server({
        {"/arq/Arquivo/1234/ok.pdf", Page(200, "%PDF")},
        {"/arq/Arquivo/1234/marcado.pdf", Page(200, "<title>404 - File or directory not found.</title>")},
        // any other path answers 400; a plain 404 page:
        {"/arq/Arquivo/1234/falta.pdf", Page(404, "Not Found")},
    });
    const std::string base = "'" + server.Url("/arq") + "'";
    const struct {
        const char* name;
        std::string defs, setting; // "" leaves the row out
        std::string path, filename, contacto;
        bool withTermDocument;
    } cases[] = {
        {"term without the document", base, "", "'D:\\Arquivo\\1234\\'", "'ok.pdf'", "1234", false},
        {"no base address", "", "", "'D:\\Arquivo\\1234\\'", "'ok.pdf'", "1234", true},
        {"Defs row with a null address", "null", "", "'D:\\Arquivo\\1234\\'", "'ok.pdf'", "1234", true},
        {"an empty setting over the Defs", base, "''", "'D:\\Arquivo\\1234\\'", "'ok.pdf'", "1234", true},
        {"null path", base, "", "null", "'ok.pdf'", "1234", true},
        {"null file name", base, "", "'D:\\Arquivo\\1234\\'", "null", "1234", true},
        {"null contact", base, "", "'D:\\Arquivo\\1234\\'", "'ok.pdf'", "null", true},
        {"a marker in the page", base, "", "'D:\\Arquivo\\1234\\'", "'marcado.pdf'", "1234", true},
        {"a plain 404", base, "", "'D:\\Arquivo\\1234\\'", "'falta.pdf'", "1234", true},
    };
    for (const auto& c : cases) {
        component.Execute("DELETE FROM tbArquivo_Documental_Defs");
        component.Execute("DELETE FROM tbConfig WHERE variavel = 'FXHTTPServer'");
        if (!c.defs.empty()) Defs(c.defs);
        if (!c.setting.empty()) Setting(c.setting);
        const long doc = Document(c.path, c.filename, c.contacto);
        const long term = c.withTermDocument ? Term("cond_doc_id", doc) : Term();
        long docId = 0;
        EXPECT_EQ(GetHTTPFilePath(term, 1, docId), "") << c.name;
        EXPECT_EQ(docId, c.withTermDocument ? doc : 0) << c.name;
    }
    // A missing archive row.
    component.Execute("DELETE FROM tbConfig WHERE variavel = 'FXHTTPServer'");
    long missing = 987654;
    EXPECT_EQ(GetHTTPFilePath(1, 1, missing), "");
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(Archive, AKindOutsideTheFourIsReportedAndRunsNoStatement)
{
    dbschema::StatementLog log;
    policies::Data.SqlServer().Close();
    policies::Data.SqlServer().Open(component.database.ConnectionString());
    const std::size_t before = log.Statements().size();
    long docId = 0;
    EXPECT_EQ(GetHTTPFilePath(1, 5, docId), "");
    EXPECT_EQ(log.Statements().size(), before);
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].application, "Ombrix Software");
    EXPECT_EQ(reports[0].project, "Rarireze_Lumn");
    EXPECT_EQ(reports[0].object, "GetDocID");
    EXPECT_EQ(reports[0].procedure, "GetHTTPFilePath");
}

TEST_F(Archive, AddressesEncodeTheirSegmentsAndTakeTheBaseAsConfigured)
{
    const struct {
        std::string base, filename, address;
    } cases[] = {
        {"http://h/arq", "carta 1#2.pdf", "http://h/arq/Arquivo/1234/carta%201%232.pdf"},
        {"http://h/arq", "Condições.pdf", "http://h/arq/Arquivo/1234/Condi%C3%A7%C3%B5es.pdf"},
        {"http://h/arq", "a?b%c.pdf", "http://h/arq/Arquivo/1234/a%3Fb%25c.pdf"},
        {"http://h/arq/", "x.pdf", "http://h/arq//Arquivo/1234/x.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MirrorAddress(c.base, "D:\\Arquivo\\1234\\", "1234", c.filename), c.address) << c.filename;

    EXPECT_EQ(MirrorBase(), "");
    Defs("' http://defs/arq '");
    EXPECT_EQ(MirrorBase(), "http://defs/arq");
    Setting("' http://x '");
    EXPECT_EQ(MirrorBase(), "http://x");
    component.Execute("UPDATE tbConfig SET valor = null WHERE variavel = 'FXHTTPServer'");
    EXPECT_EQ(MirrorBase(), "http://defs/arq"); // a null setting leaves the Defs address
}

} // namespace
