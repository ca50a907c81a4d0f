// Every file the program writes goes through the writer of the user's files, or is named with its
// reason in the list beside the check; and the check turns red on a write added anywhere else.
#include "platform/winreg/testing/FileWriteCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace winreg::testkit;

namespace {

std::string Listed(const FileWriteFindings& f)
{
    std::string text;
    for (const FileWrite& w : f.unnamed)
        text += "\n  " + w.file + ":" + std::to_string(w.line) + " " + w.kind + ": " + w.text;
    for (const FileWriteExemption& e : f.unused)
        text += "\n  exemption at line " + std::to_string(e.line) + " names no write: " + e.file + " | " + e.kind;
    return text;
}

} // namespace

TEST(FileWriteCheck, EveryFileTheProductWritesGoesThroughTheWriterOrIsNamedWithItsReason)
{
    const auto findings = CheckFileWrites(LUMENO_SOURCE_DIR, ReadFileWriteExemptions(LUMENO_FILE_WRITE_EXEMPTIONS));
    EXPECT_TRUE(findings.unnamed.empty() && findings.unused.empty())
        << "Write through winreg::WriteWholeFile, or name the write in " << LUMENO_FILE_WRITE_EXEMPTIONS
        << " with its reason:" << Listed(findings);
}

// The product's sources copied with one line added to a window's source: a write is red, whatever
// its kind; a read, a painter's save and words in comments or texts are not.
TEST(FileWriteCheck, AWriteAddedOutsideTheWriterTurnsTheCheckRed)
{
    const std::string tree = (fs::temp_directory_path() / ("file_write_check_" + std::to_string(getpid()))).string();
    fs::remove_all(tree);
    for (const std::string& file : ProductSources(LUMENO_SOURCE_DIR)) {
        fs::create_directories((fs::path(tree) / file).parent_path());
        fs::copy_file(fs::path(LUMENO_SOURCE_DIR) / file, fs::path(tree) / file);
    }
    const auto exemptions = ReadFileWriteExemptions(LUMENO_FILE_WRITE_EXEMPTIONS);
    const std::string window = "policies/documents/frmImpressoes.cpp";
    const std::string original = tree + "/" + window + ".original";
    fs::copy_file(tree + "/" + window, original);
    ASSERT_EQ(Listed(CheckFileWrites(tree, exemptions)), "");

    const struct
    {
        std::string added;
        const char* kind; // "" for none
    } cases[] = {
        {"static void C(const char* a, const char* b) { std::filesystem::copy_file(a, b); }", "copy_file"},
        {"static void O(const char* a) { std::ofstream out(a); }", "ofstream"},
        {"static void F(const char* a) { std::fclose(std::fopen(a, \"wb\")); }", "fopen"},
        {"static int P(const char* a) { return ::open(a, O_WRONLY | O_CREAT, 0600); }", "open"},
        {"static void S(QSaveFile& f) { f.commit(); }", "QSaveFile"},
        {"static void Q(const QString& a) { QFile f(a); f.open(QIODevice::WriteOnly); }", "QFile"},
        {"static void I(const QImage& i, const QString& a) { i.save(a); }", "save"},
        {"static void R(const char* a, const char* b) { std::rename(a, b); }", "rename"},
        {"static void N(const char* a) { std::fclose(std::fopen(a, \"rb\")); }", ""},
        {"static void T(QPainter& p) { p.save(); p.restore(); }", ""},
        {"// std::ofstream out(a); rename(a, b); copy_file(a, b);", ""},
        {"static const char* W = \"std::ofstream out; rename(a, b)\";", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        fs::copy_file(original, tree + "/" + window, fs::copy_options::overwrite_existing);
        std::ofstream(tree + "/" + window, std::ios::app) << "\n" << c.added << "\n";
        const auto findings = CheckFileWrites(tree, exemptions);
        if (!*c.kind) {
            EXPECT_EQ(Listed(findings), "");
            continue;
        }
        ASSERT_EQ(findings.unnamed.size(), 1u) << Listed(findings);
        EXPECT_EQ(findings.unnamed[0].file, window);
        EXPECT_EQ(findings.unnamed[0].kind, c.kind);
        EXPECT_TRUE(findings.unused.empty()) << Listed(findings);
    }
    fs::remove_all(tree);
}
