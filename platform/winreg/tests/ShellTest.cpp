#include "platform/winreg/Shell.h"

#include "platform/winreg/testing/TempHome.h"

#include <cerrno>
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

// Points the shell's opener at a script that writes what it received (printf's format and
// arguments) into the record file.
void RecordingOpener(const TempHome& home, const std::string& record, const std::string& printfArgs)
{
    const std::string opener = home.Path() + "/opener.sh";
    {
        std::ofstream out(opener);
        out << "#!/bin/sh\nprintf " << printfArgs << " > '" << record << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
}

TEST(ShellOpen, PassesTheTargetAsOneArgumentWithoutAShell)
{
    TempHome home;
    const std::string record = home.Path() + "/opened.txt";
    RecordingOpener(home, record, "'%s|%s\\n' \"$#\" \"$1\"");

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

TEST(ShellExecute, OpensAnArchivedFileFromItsFolderOrSaysItIsMissing)
{
    TempHome home;
    const std::string record = home.Path() + "/opened.txt";
    RecordingOpener(home, record, "'%s\\n' \"$1\"");
    const std::string folder = home.Path() + "/Arquivo/1234";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/carta 1.pdf") << "pdf";

    const struct {
        std::string verb, file, folder;
        long answer;
        std::string opened; // "" when nothing may start
    } cases[] = {
        {"open", "falta.pdf", folder, SE_ERR_FNF, ""},
        {"open", "carta 1.pdf", folder, 42, folder + "/carta 1.pdf"},
        {"open", "carta 1.pdf", folder + "/", 42, folder + "/carta 1.pdf"},
        {"Open", folder + "/carta 1.pdf", "/outra/pasta", 42, folder + "/carta 1.pdf"},
        {"open", "http://h/arq/Arquivo/1234/carta%201.pdf", folder, 42, "http://h/arq/Arquivo/1234/carta%201.pdf"},
        {"print", "carta 1.pdf", folder, 0, ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(record);
        const long answer = ShellExecute(c.verb, c.file, c.folder);
        if (c.answer > 32)
            EXPECT_GT(answer, 32) << c.file;
        else
            EXPECT_EQ(answer, c.answer) << c.file;
        if (!c.opened.empty()) {
            EXPECT_EQ(WaitForFile(record), c.opened + "\n") << c.file;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(std::filesystem::exists(record)) << c.file; // nothing started
        }
    }

    ::setenv("LUMENO_SHELL_OPEN", (home.Path() + "/nao-existe").c_str(), 1);
    EXPECT_EQ(ShellExecute("open", "carta 1.pdf", folder), 0);
    ::unsetenv("LUMENO_SHELL_OPEN");
}

TEST(ShellStart, TellsHowTheOpenerEndedOrWhyItDidNotStart)
{
    TempHome home;
    const std::string opener = home.Path() + "/opener.sh";
    // Answers as xdg-open does: 3 when no program opens the file, 0 once the program took it.
    std::ofstream(opener) << "#!/bin/sh\ncase \"$1\" in *.doc) exit 3;; esac\nsleep 0.2\nexit 0\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    const struct {
        std::string target;
        int exitCode;
    } cases[] = {{"/tmp/Acta.doc", 3}, {"/tmp/lista.pdf", 0}};
    for (const auto& c : cases) {
        auto job = ShellStart(c.target);
        ASSERT_TRUE(job->Started()) << c.target;
        int code = -2;
        for (int i = 0; i < 500 && !job->Ended(code); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(code, c.exitCode) << c.target;
        EXPECT_TRUE(job->Ended(code)) << "stays ended";
    }
    ::setenv("LUMENO_SHELL_OPEN", (home.Path() + "/nao-existe").c_str(), 1);
    auto missing = ShellStart("/tmp/x.doc");
    EXPECT_FALSE(missing->Started());
    EXPECT_EQ(missing->StartError(), ENOENT);
    ::unsetenv("LUMENO_SHELL_OPEN");
}

} // namespace
