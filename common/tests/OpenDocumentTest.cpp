#include "common/OpenDocument.h"

#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The opener answers as xdg-open does: a .doc has no program (3), a .pdf's program fails (4),
// anything else opens; each target it receives is written to the record.
class OpenDocumentTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    std::string record = home.Path() + "/abertos.txt";
    std::string folder = home.Path() + "/Impressões";

    void SetUp() override
    {
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record
                              << "'\ncase \"$1\" in *.doc) exit 3;; *.pdf) exit 4;; esac\nexit 0\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        for (const char* name : {"Acta.doc", "lista.pdf", "carta.htm"})
            std::ofstream(folder + "/" + name) << "x";
    }
    void TearDown() override { ::unsetenv("LUMENO_SHELL_OPEN"); }
};

TEST_F(OpenDocumentTest, AFileNoProgramCanOpenIsToldWithItsPathAndItsFolderOffered)
{
    const struct {
        std::string file;
        std::string reason; // "" when it opens
    } cases[] = {
        {"carta.htm", ""},
        {"Acta.doc", "Não há neste computador nenhum programa registado para abrir ficheiros deste tipo."},
        {"lista.pdf", "O programa associado a este tipo de ficheiro não o conseguiu abrir."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove(record);
        ui::testkit::PromptScript script;
        const std::string path = folder + "/" + c.file;
        std::string shownPath, reason;
        bool folderOffered = false;
        if (!c.reason.empty())
            script.OnModal("frmAbrirFicheiro", [&](ui::Form& form) {
                auto& window = dynamic_cast<common::frmAbrirFicheiro&>(form);
                shownPath = window.FXCaminho.Text();
                reason = window.lbMotivo.Caption();
                folderOffered = window.cmdAbrirPasta.Visible();
                EXPECT_EQ(window.Caption(), "Impressões");
                if (c.file == "Acta.doc") {
                    window.Show();
                    EXPECT_TRUE(ui::testkit::SaveScreenshot(window, std::string(LUMENO_ARTIFACTS_DIR) +
                                                                       "/abrir-ficheiro-sem-programa.png"));
                }
                ui::testkit::Click(window.cmdAbrirPasta);
            });
        common::OpenDocument(path, "Impressões");
        // The opener ends on its own time; its failure is told from the message loop.
        ui::testkit::ProcessEventsUntil([&] { return script.Pending() == 0 && !Read(record).empty(); }, 5000);
        ui::testkit::ProcessEvents(300);
        if (c.reason.empty()) {
            EXPECT_TRUE(script.Shown().empty());
            EXPECT_EQ(Read(record), path + "\n");
            continue;
        }
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(shownPath, path);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_TRUE(folderOffered);
        // "Abrir pasta" hands the folder to the opener.
        ui::testkit::ProcessEventsUntil([&] { return Read(record) == path + "\n" + folder + "\n"; }, 5000);
        EXPECT_EQ(Read(record), path + "\n" + folder + "\n");
    }
}

TEST_F(OpenDocumentTest, AnOpenerThatIsNotInstalledIsToldAtOnce)
{
    ::setenv("LUMENO_SHELL_OPEN", (home.Path() + "/nao-instalado").c_str(), 1);
    ui::testkit::PromptScript script;
    std::string reason;
    script.OnModal("frmAbrirFicheiro", [&](ui::Form& form) {
        reason = dynamic_cast<common::frmAbrirFicheiro&>(form).lbMotivo.Caption();
        ui::Unload(form);
    });
    // The archive's callers learn that nothing started, and a missing file is still theirs to tell.
    EXPECT_EQ(common::OpenDocument("open", "carta.htm", folder, "Arquivo"), 0);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(reason.find("nao-instalado"), std::string::npos) << reason;
    EXPECT_NE(reason.find("não está instalado"), std::string::npos) << reason;
    EXPECT_EQ(common::OpenDocument("open", "falta.htm", folder, "Arquivo"), 2);
}

} // namespace
