#include "policies/documents/logic/ArchiveFiling.h"

#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/winreg/testing/FailingFiles.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace policies::ArchiveFiling;

namespace {

TEST(ArchiveFiling, FreeNamesAsOneTable)
{
    const struct
    {
        std::vector<std::string> taken;
        std::string name;
        NamingRule rule;
        std::string stored;
    } cases[] = {
        {{}, "scan.pdf", NamingRule::DotAlways, "scan.pdf"},
        {{"scan.pdf", "scan_1.pdf"}, "scan.pdf", NamingRule::DotAlways, "scan_2.pdf"},
        {{"SCAN.PDF"}, "scan.pdf", NamingRule::DotAlways, "scan_1.pdf"},
        {{"contrato.final.pdf"}, "contrato.final.pdf", NamingRule::DotAlways, "contrato.final_1.pdf"},
        {{"LEIAME"}, "LEIAME", NamingRule::DotAlways, "LEIAME_1."},
        {{"LEIAME", "leiame_1"}, "LEIAME", NamingRule::NoFinalDot, "LEIAME_2"},
    };
    for (const auto& c : cases) EXPECT_EQ(FreeName(c.taken, c.name, c.rule), c.stored) << c.name;
}

struct FreshHome
{
    winreg::TempHome home;
};

class Filing_ : public FreshHome, public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    std::string root = home.Path() + "/Arquivo";

    void SetUp() override { fs::create_directories(root); }
    std::string Source(const std::string& name, const std::string& content)
    {
        fs::create_directories(home.Path() + "/in");
        const std::string path = home.Path() + "/in/" + name;
        std::ofstream(path) << content;
        return path;
    }
    Filing Request(const std::string& source)
    {
        Filing f;
        f.root = root;
        f.contactoId = 7;
        f.source = source;
        f.createdBy = "ana";
        f.descrit = "Teste";
        return f;
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Count() { return core::CStr(component.Scalar("SELECT COUNT(*) FROM tbArquivo_Documental")); }
};

TEST_F(Filing_, CopyModeKeepsTheSourceAndAHiddenEntryTakesItsName)
{
    fs::create_directories(root + "/7");
    std::ofstream(root + "/7/.Carta.PDF") << "hidden";
    Filing f = Request(Source(".carta.pdf", "carta"));
    f.mode = FilingMode::Copy;
    f.rule = NamingRule::NoFinalDot;
    const Filed filed = File(policies::Data.SqlServer(), f);
    ASSERT_EQ(filed.outcome, Filed::Done);
    EXPECT_EQ(filed.storedName, ".carta_1.pdf");
    EXPECT_EQ(filed.folder, root + "/7/");
    EXPECT_TRUE(fs::exists(f.source));
    EXPECT_EQ(Read(root + "/7/.carta_1.pdf"), "carta");
    EXPECT_TRUE(component.Scalar("SELECT tipo_id FROM tbArquivo_Documental").IsNull());
}

TEST_F(Filing_, TwoImportsOfOneNameAtOnceKeepBothFilesWhole)
{
    const std::string first(4 << 20, 'a'), second(4 << 20, 'b');
    fs::create_directories(home.Path() + "/in/a");
    fs::create_directories(home.Path() + "/in/b");
    const Filing a = Request(Source("a/scan.pdf", first)), b = Request(Source("b/scan.pdf", second));
    Filed filed[2];
    const auto run = [&](const Filing& f, Filed& out) {
        db::Connection cn;
        cn.Open(component.database.ConnectionString());
        out = File(cn, f);
    };
    std::thread one(run, std::cref(a), std::ref(filed[0])), two(run, std::cref(b), std::ref(filed[1]));
    one.join();
    two.join();
    ASSERT_EQ(filed[0].outcome, Filed::Done);
    ASSERT_EQ(filed[1].outcome, Filed::Done);
    EXPECT_NE(filed[0].storedName, filed[1].storedName);
    EXPECT_EQ(Read(root + "/7/" + filed[0].storedName), first);
    EXPECT_EQ(Read(root + "/7/" + filed[1].storedName), second);
    EXPECT_EQ(Count(), "2");
}

// A copy the disk does not take whole, at any point: nothing stays in the contact's folder, nothing
// is recorded, the source stays, and the failure is the copy's, told in Portuguese.
TEST_F(Filing_, ACopyTheDiskDoesNotTakeWholeLeavesNothingAndFailsAsTheCopy)
{
    const std::string scan(100000, 's');
    for (const auto& failure : winreg::testkit::FailingWrites(scan.size())) {
        SCOPED_TRACE(failure.what);
        fs::remove_all(root + "/7");
        Filing f = Request(Source("scan.pdf", scan));
        f.mode = FilingMode::Copy;
        winreg::testkit::FailingOutputs outputs(failure);
        const Filed filed = File(policies::Data.SqlServer(), f);
        EXPECT_EQ(filed.outcome, Filed::CopyFailed);
        EXPECT_EQ(filed.description, "O disco está cheio.");
        EXPECT_EQ(winreg::testkit::Entries(root + "/7"), std::vector<std::string>{});
        EXPECT_EQ(Count(), "0");
        EXPECT_EQ(Read(f.source), scan);
    }
}

TEST_F(Filing_, ASourceThatCannotBeRemovedKeepsRowAndLinkAndIsReported)
{
    Filing f = Request(Source("scan.pdf", "scan"));
    long linked = 0, committed = 0;
    f.link = [&](db::Connection&, long id) { linked = id; };
    // Once committed, the source turns into a folder that holds a file: it cannot go.
    f.committed = [&](long id) {
        committed = id;
        fs::remove(f.source);
        fs::create_directories(f.source);
        std::ofstream(f.source + "/x") << "x";
    };
    long number = 0;
    try {
        File(policies::Data.SqlServer(), f);
    } catch (const core::RuntimeError& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, 70);
    EXPECT_GT(linked, 0);
    EXPECT_EQ(committed, linked);
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Read(root + "/7/scan.pdf"), "scan");
}

TEST_F(Filing_, RefusalsAreToldInPortugueseAndFileNothing)
{
    const std::string outside = home.Path() + "/fora";
    fs::create_directories(outside);
    const std::string fifo = home.Path() + "/in/fila";
    fs::create_directories(home.Path() + "/in");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct
    {
        const char* name;
        std::function<void(Filing&)> arrange;
        Filed::Outcome outcome;
        std::string description, detail;
    } cases[] = {
        {"no root", [&](Filing& f) { f.root = home.Path() + "/Nenhum"; }, Filed::FolderFailed,
         "O ficheiro ou a pasta não existe.", "No such file or directory"},
        {"a file where the contact folder goes",
         [&](Filing&) { std::ofstream(root + "/7") << "x"; }, Filed::FolderFailed,
         "Já existe um ficheiro ou uma pasta com esse nome.", "File exists"},
        {"a contact folder linked out of the archive",
         [&](Filing&) { fs::create_directory_symlink(outside, root + "/7"); }, Filed::FolderFailed,
         "A pasta de armazenamento está fora do arquivo documental.", "Permission denied"},
        {"no source", [&](Filing& f) { f.source = home.Path() + "/in/nada.pdf"; }, Filed::CopyFailed,
         "O ficheiro ou a pasta não existe.", "No such file or directory"},
        {"a FIFO chosen as the scan", [&](Filing& f) { f.source = fifo; }, Filed::CopyFailed,
         "Não foi possível aceder ao ficheiro ou à pasta.", "Invalid argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(root + "/7", ec);
        Filing f = Request(Source("scan.pdf", "scan"));
        c.arrange(f);
        // Run aside: a FIFO opened for reading would wait for a writer for ever.
        auto filing = std::async(std::launch::async, [&] {
            db::Connection cn;
            cn.Open(component.database.ConnectionString());
            return File(cn, f);
        });
        if (filing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the filing waits on the source";
            std::ofstream(fifo).close(); // a writer lets it go on
        }
        const Filed filed = filing.get();
        EXPECT_EQ(filed.outcome, c.outcome);
        EXPECT_EQ(filed.description, c.description);
        EXPECT_TRUE(filed.detail.starts_with(c.detail)) << filed.detail;
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_EQ(Count(), "0");
    }
}

TEST(StoredFile, OnlyANameInsideItsFolder)
{
    winreg::TempHome home;
    const std::string folder = home.Path() + "/Arquivo/1";
    fs::create_directories(folder);
    fs::create_directories(home.Path() + "/fora");
    std::ofstream(home.Path() + "/fora/segredo.txt") << "x";
    fs::create_symlink(home.Path() + "/fora/segredo.txt", folder + "/ligado.pdf");
    const std::string windows = home.Path() + "\\Arquivo\\1\\";
    const struct
    {
        std::string path, filename, file;
    } cases[] = {
        {folder + "/", "cond.pdf", folder + "/cond.pdf"},
        {folder, "cond.pdf", folder + "/cond.pdf"},
        {windows, "cond.pdf", home.Path() + "/Arquivo/1/cond.pdf"}, // either separator
        {home.Path() + "/Digitalizações\\1\\", "Condições.pdf", home.Path() + "/Digitalizações/1/Condições.pdf"},
        {folder + "/", "../../fora/segredo.txt", ""},
        {folder + "/", "..\\fora.pdf", ""},
        {folder + "/", "/etc/hostname", ""},
        {folder + "/", "..", ""},
        {folder + "/", "", ""},
        {folder + "/", "ligado.pdf", ""}, // a link out of the folder
        {"", "cond.pdf", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredFile(c.path, c.filename), c.file) << c.path << " | " << c.filename;
}

} // namespace
