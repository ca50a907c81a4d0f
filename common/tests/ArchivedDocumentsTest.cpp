#include "common/ArchivedDocuments.h"

#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using common::ReplacesArchivedFile;

namespace {

// A write replaces an archived document when its name, folders' links and ".." resolved, is an entry
// of a contact folder of the root; a new name there, a file elsewhere, a link that only points at
// one, and the root's other folders do not.
TEST(ReplacesArchivedFile, OnlyAnEntryOfAContactFolder)
{
    winreg::TempHome home;
    const std::string h = home.Path(), root = h + "/Arquivo";
    fs::create_directories(root + "/12/notas");
    fs::create_directories(root + "/modelos");
    fs::create_directories(h + "/cartas");
    for (const std::string& file : {root + "/12/cond.pdf", root + "/12/notas/n.txt", root + "/modelos/carta.doc",
                                    root + "/leiame.txt", h + "/cartas/cond.pdf"})
        std::ofstream(file) << "x";
    fs::create_directory_symlink(root + "/12", h + "/cartas/cliente");
    fs::create_directory_symlink(root, h + "/atalho");
    fs::create_symlink(root + "/12/cond.pdf", h + "/cartas/ligado.pdf");
    fs::create_symlink(h + "/cartas/cond.pdf", root + "/12/ligado.pdf");
    const struct
    {
        std::string path;
        bool replaces;
    } cases[] = {
        {root + "/12/cond.pdf", true},
        {root + "/12/../12/cond.pdf", true},
        {h + "/cartas/../Arquivo/12/cond.pdf", true},
        {h + "/cartas/cliente/cond.pdf", true}, // a linked contact folder
        {h + "/atalho/12/cond.pdf", true},      // a linked root
        {root + "/12/ligado.pdf", true},        // a link the archive holds is its entry
        {root + "/12/nova.pdf", false},         // a new name
        {root + "/12/COND.PDF", false},         // another file beside it, not a replacement
        {root + "/12/notas/n.txt", false},      // below a contact folder
        {root + "/modelos/carta.doc", false},   // not a contact's folder
        {root + "/leiame.txt", false},          // the root itself
        {root + "/12", false},
        {root + "/12/", false},
        {h + "/cartas/cond.pdf", false},
        {h + "/cartas/ligado.pdf", false}, // the write replaces the link, not the document
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplacesArchivedFile(root, c.path), c.replaces) << c.path;
    EXPECT_TRUE(ReplacesArchivedFile(root + "/", root + "/12/cond.pdf"));
    EXPECT_FALSE(ReplacesArchivedFile("", root + "/12/cond.pdf"));
}

} // namespace
