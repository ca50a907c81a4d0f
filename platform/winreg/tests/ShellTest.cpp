#include "platform/winreg/Shell.h"

#include "platform/winreg/testing/TempHome.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace winreg;

namespace {

std::string WaitForFile(const std::string& path)
{
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(ShellOpen, PassesTheTargetAsOneArgumentWithoutAShell)
{
    TempHome home;
    const std::string opener = home.Path() + "/opener.sh";
    const std::string record = home.Path() + "/opened.txt";
    {
        std::ofstream out(opener);
        out << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);

    const struct {
        std::string target;
        std::string received;
    } cases[] = {
        {"/tmp/Acta 1.htm", "1|/tmp/Acta 1.htm\n"},
        {"a; touch x $(id)", "1|a; touch x $(id)\n"},
        {"--help", "1|./--help\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(record);
        EXPECT_TRUE(ShellOpen(c.target)) << c.target;
        EXPECT_EQ(WaitForFile(record), c.received);
    }
    EXPECT_FALSE(ShellOpen(""));
    ::setenv("LUMENO_SHELL_OPEN", (home.Path() + "/nao-existe").c_str(), 1);
    EXPECT_FALSE(ShellOpen("/tmp/x"));
    ::unsetenv("LUMENO_SHELL_OPEN");
}

} // namespace
