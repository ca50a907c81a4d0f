#include "platform/winreg/ShellFolders.h"

#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/testing/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace winreg;

namespace {

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { had_ ? ::setenv(name_, saved_.c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(LumenoHome, EnvironmentChoosesTheFolder)
{
    ScopedEnv home("HOME", "/home/maria");
    {
        ScopedEnv lumeno("LUMENO_HOME", "/srv/lumeno/");
        EXPECT_EQ(LumenoHome(), "/srv/lumeno");
    }
    ScopedEnv lumeno("LUMENO_HOME", nullptr);
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/dados");
        EXPECT_EQ(LumenoHome(), "/dados/lumeno");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(LumenoHome(), "/home/maria/.local/share/lumeno");
}

TEST(ShellFolders, MachineFoldersLiveUnderLumenoHome)
{
    TempHome home;
    const std::string h = home.Path();
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {GetSpecialFolderPath(CSIDL_COMMON_APPDATA), h + "/ProgramData"},
        {GetSpecialFolderPath(CSIDL_DESKTOP), h + "/Desktop"},
        {GetWindowsFolder(), h + "/Windows"},
        {GetSystemFolder(), h + "/Windows/System32"},
        {GetSpecialFolderPath(0x0005), ""}, // a folder this machine does not name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.path, c.expected);
        if (!c.expected.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(c.path)) << c.path;
        }
    }
}

TEST(ShellFolders, TempFolderEndsWithSeparator)
{
    {
        ScopedEnv tmp("TMPDIR", "/var/tmp/");
        EXPECT_EQ(GetTempFolder(), "/var/tmp/");
    }
    ScopedEnv tmp("TMPDIR", nullptr);
    EXPECT_EQ(GetTempFolder(), "/tmp/");
}

TEST(ShellFolders, DesktopFollowsTheUserDirsFile)
{
    TempHome home;
    ScopedEnv desktop("LUMENO_DESKTOP", nullptr);
    ScopedEnv user("HOME", home.Path().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    std::filesystem::create_directories(home.Path() + "/.config");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP), home.Path() + "/Desktop");
    {
        std::ofstream out(home.Path() + "/.config/user-dirs.dirs");
        out << "# comentário\nXDG_DESKTOP_DIR=\"$HOME/Área de Trabalho\"\n";
    }
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP), home.Path() + "/Área de Trabalho");
}

} // namespace
