#include "common/ArchivedDocuments.h"

#include "common/modRegistry.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/WholeFile.h"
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

// The archive's folder set through a link (the folder moved elsewhere and linked back): a save over
// one of its documents is refused, named by the folder's real path or through the link.
TEST(ArchiveGuard, AnArchiveSetThroughALinkKeepsItsDocuments)
{
    winreg::TempHome home;
    const std::string h = home.Path(), real = h + "/dados/Arquivo", link = h + "/Arquivo";
    fs::create_directories(real + "/7");
    fs::create_directory_symlink(real, link);
    const std::string archived = real + "/7/proposta.pdf";
    for (const std::string& setting : {link, link + "/"}) {
        ASSERT_TRUE(modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno",
                                                    "ArquivoDocumental", setting));
        for (const std::string& path : {archived, link + "/7/proposta.pdf"}) {
            SCOPED_TRACE("setting " + setting + ", saved as " + path);
            std::ofstream(archived) << "digitalizada";
            std::string reason;
            EXPECT_TRUE(winreg::IsGuardRefusal(winreg::WriteWholeFile(path, "outra"), &reason));
            EXPECT_EQ(reason, common::ArchivedDocumentText);
            std::string kept;
            EXPECT_TRUE(winreg::ReadWholeFile(archived, kept));
            EXPECT_EQ(kept, "digitalizada");
        }
    }
    EXPECT_EQ(winreg::WriteWholeFile(link + "/7/nova.pdf", "nova"), 0);
}

} // namespace
