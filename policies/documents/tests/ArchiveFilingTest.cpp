#include "policies/documents/logic/ArchiveFiling.h"

#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST_F(Filing_, TheRootMustExist)
{
    Filing f = Request(Source("scan.pdf", "scan"));
    f.root = home.Path() + "/Nenhum";
    const Filed filed = File(policies::Data.SqlServer(), f);
    EXPECT_EQ(filed.outcome, Filed::FolderFailed);
    EXPECT_EQ(filed.description, "No such file or directory");
    EXPECT_FALSE(fs::exists(f.root));
    EXPECT_EQ(Count(), "0");
}

} // namespace
