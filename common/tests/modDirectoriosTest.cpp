#include "common/modDirectorios.h"

#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

using namespace modDirectorios;

namespace {

TEST(modDirectorios, OnlyTheTemporaryFolderEndsWithASeparator)
{
    winreg::TempHome home;
    EXPECT_EQ(GetTempFolder().back(), '/');
    for (const std::string& folder : {GetWindowsFolder(), GetSystemFolder(), GetSpecialFolderPath(CSIDL_DESKTOP),
                                      GetSpecialFolderPath(CSIDL_COMMON_APPDATA)}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_NE(folder.back(), '/') << folder;
    }
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_COMMON_APPDATA), home.Path() + "/ProgramData");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP), home.Path() + "/Desktop");
    EXPECT_EQ(GetSpecialFolderPath(0x7FFF), "") << "a folder the machine has no path for";
}

} // namespace
