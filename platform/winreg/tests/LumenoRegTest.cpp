#include "platform/db/PasswordHash.h"
#include "platform/winreg/Registry.h"

#include "platform/winreg/testing/TempHome.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

using namespace winreg;

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result RunTool(const TempHome& home, std::vector<std::string> args, const std::string& input = {})
{
    const std::string outPath = home.Path() + "/out.txt";
    args.insert(args.begin(), LUMENO_REG_TOOL);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string inPath = home.Path() + "/in.txt";
    std::ofstream(inPath) << input;
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outPath);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    return r;
}

TEST(LumenoReg, HashPrintsASaltedHashOfThePasswordRead)
{
    TempHome home;
    const Result first = RunTool(home, {"hash"}, "Outra senha\n");
    ASSERT_EQ(first.status, 0);
    ASSERT_FALSE(first.out.empty());
    EXPECT_EQ(first.out.back(), '\n');
    const std::string hash = first.out.substr(0, first.out.size() - 1);
    EXPECT_TRUE(db::VerifyPasswordHash(hash, "Outra senha")) << hash;
    EXPECT_FALSE(db::VerifyPasswordHash(hash, "Outra senha\n"));
    EXPECT_NE(RunTool(home, {"hash"}, "Outra senha\n").out, first.out) << "salted";
    EXPECT_NE(RunTool(home, {"hash"}, "").status, 0) << "no password";
}

TEST(LumenoReg, AddQueryAndDeleteValues)
{
    TempHome home;
    const std::string key = "HKLM\\SOFTWARE\\Zerband\\Lumeno";
    EXPECT_EQ(RunTool(home, {"add", key, "/v", "dtUser", "/d", "sa"}).status, 0);
    EXPECT_EQ(RunTool(home, {"add", key, "/v", "Left", "/t", "REG_DWORD", "/d", "1024"}).status, 0);

    // What the tool wrote is what the program reads.
    HKEY k = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    EXPECT_EQ(RegQueryValueEx(k, "dtUser", &type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{'s', 'a', 0}));
    EXPECT_EQ(RegQueryValueEx(k, "Left", &type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0x04, 0x00, 0x00}));
    RegCloseKey(k);

    Result q = RunTool(home, {"query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "/v", "left"});
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.out, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno\n    left    REG_DWORD    0x400\n");
    q = RunTool(home, {"query", "HKLM\\SOFTWARE\\Zerband"});
    EXPECT_EQ(q.out, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno\n");

    EXPECT_EQ(RunTool(home, {"delete", key, "/v", "dtUser"}).status, 0);
    EXPECT_EQ(RunTool(home, {"query", key, "/v", "dtUser"}).status, 1);
    EXPECT_EQ(RunTool(home, {"delete", "HKLM\\SOFTWARE\\Zerband"}).status, 1) << "has a subkey";
    EXPECT_EQ(RunTool(home, {"delete", key}).status, 0);
    EXPECT_EQ(RunTool(home, {"query", key}).status, 1);
    EXPECT_EQ(RunTool(home, {"add", "HKEY_NADA\\X"}).status, 1);
    EXPECT_EQ(RunTool(home, {"add", key, "/v", "n", "/t", "REG_DWORD", "/d", "abc"}).status, 1);
    EXPECT_EQ(RunTool(home, {"mostrar"}).status, 2);
}

} // namespace
