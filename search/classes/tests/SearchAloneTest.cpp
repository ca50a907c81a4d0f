// A program that loads the search component and nothing of the policies component: the archive's
// documents are as safe from its saves as from the desktop's.
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Variant.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/WholeFile.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SearchAlone, ASaveOverADocumentOfTheArchiveIsRefused)
{
    winreg::TempHome home;
    com::standins::RegisterStandIns();
    std::string message;
    ASSERT_TRUE(com::RegisterServer(ZB_SEARCH_COMPONENT, &message)) << message;
    const core::Variant search(com::CreateObject("ZB_Search.General"));
    ASSERT_FALSE(search.IsNothing());

    // The archive's folder, as the settings name it.
    const std::string root = home.Path() + "/Arquivo", archived = root + "/7/proposta.pdf";
    std::filesystem::create_directories(root + "/7");
    std::ofstream(archived) << "digitalizada";
    winreg::HKEY key = 0;
    ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", &key),
              winreg::ERROR_SUCCESS);
    const auto data = winreg::StringData(root);
    EXPECT_EQ(
        winreg::RegSetValueEx(key, "ArquivoDocumental", 0, winreg::REG_SZ, data.data(), winreg::DWORD(data.size())),
        winreg::ERROR_SUCCESS);
    winreg::RegCloseKey(key);

    const int refused = winreg::WriteWholeFile(archived, "outra");
    EXPECT_TRUE(winreg::IsGuardRefusal(refused)) << refused;
    EXPECT_EQ(winreg::FileErrorText(refused),
              "O ficheiro é um documento do arquivo documental e não pode ser substituído: escolha outro nome.");
    std::string kept;
    EXPECT_TRUE(winreg::ReadWholeFile(archived, kept));
    EXPECT_EQ(kept, "digitalizada");
    EXPECT_EQ(winreg::WriteWholeFile(root + "/7/nova.pdf", "nova"), 0);
}

} // namespace
