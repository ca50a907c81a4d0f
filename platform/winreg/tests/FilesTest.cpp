#include "platform/winreg/Files.h"
#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/FileLock.h"

#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

fs::perms Perms(const std::string& path) { return fs::symlink_status(path).permissions() & fs::perms::mask; }

} // namespace

TEST(WriteFileAtomically, ReplacesTheFileKeepingItsPermissions)
{
    winreg::TempHome home;
    const std::string path = home.Path() + "/definicoes.db";
    Write(path, "antigo\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(winreg::WriteFileAtomically(path, "novo\r\n", {home.Path() + "/definicoes.tmp", 0600}));
    EXPECT_EQ(Text(path), "novo\r\n");
    EXPECT_EQ(Perms(path), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(home.Path() + "/definicoes.tmp"));

    const std::string fresh = home.Path() + "/novo.db";
    EXPECT_TRUE(winreg::WriteFileAtomically(fresh, "x"));
    EXPECT_EQ(Text(fresh), "x");
    EXPECT_EQ(Perms(fresh), fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(home.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    EXPECT_FALSE(winreg::WriteFileAtomically(home.Path() + "/falta/x.db", "x"));
}

TEST(WriteFileAtomically, NeverWritesThroughASymbolicLink)
{
    winreg::TempHome home;
    const std::string victim = home.Path() + "/alheio.txt";
    Write(victim, "intocado");
    // A link under the temporary name, and one in the file's own place.
    fs::create_symlink(victim, home.Path() + "/definicoes.tmp");
    fs::create_symlink(victim, home.Path() + "/definicoes.db");
    EXPECT_TRUE(
        winreg::WriteFileAtomically(home.Path() + "/definicoes.db", "novo", {home.Path() + "/definicoes.tmp", 0666}));
    EXPECT_EQ(Text(victim), "intocado");
    EXPECT_FALSE(fs::is_symlink(home.Path() + "/definicoes.db"));
    EXPECT_EQ(Text(home.Path() + "/definicoes.db"), "novo");
}

TEST(FileLock, OneHolderAtATime)
{
    winreg::TempHome home;
    const std::string lockPath = home.Path() + "/teste.lock";
    std::atomic<bool> held{false}, overlapped{false};
    std::atomic<int> inside{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                winreg::FileLock lock(lockPath);
                ASSERT_TRUE(lock.Locked());
                if (held.exchange(true)) overlapped = true;
                std::this_thread::sleep_for(2ms);
                held = false;
                ++inside;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(inside, 20);
    EXPECT_FALSE(overlapped);
}

TEST(FileLock, RefusesALinkAndAMissingFolder)
{
    winreg::TempHome home;
    Write(home.Path() + "/alheio", "");
    fs::create_symlink(home.Path() + "/alheio", home.Path() + "/ligado.lock");
    EXPECT_FALSE(winreg::FileLock(home.Path() + "/ligado.lock").Locked());
    EXPECT_FALSE(winreg::FileLock(home.Path() + "/falta/x.lock").Locked());
}

TEST(Files, TestsReadsAndProbes)
{
    winreg::TempHome home;
    const std::string file = home.Path() + "/a.txt";
    Write(file, "\r\nsegunda");
    std::string text = "x";
    EXPECT_TRUE(winreg::ReadWholeFile(file, text));
    EXPECT_EQ(text, "\r\nsegunda");
    EXPECT_FALSE(winreg::FirstLineHasText(file));
    EXPECT_FALSE(winreg::ReadWholeFile(home.Path(), text)) << "a folder is no file";
    EXPECT_FALSE(winreg::IsRegularFile(home.Path()));
    EXPECT_TRUE(winreg::PathExists(home.Path()));

    EXPECT_TRUE(winreg::CreateFileIfMissing(file));
    EXPECT_EQ(Text(file), "\r\nsegunda") << "an existing file is not truncated";
    EXPECT_TRUE(winreg::CreateFolder(home.Path() + "/pasta"));
    EXPECT_TRUE(winreg::CreateFolder(home.Path() + "/pasta"));
    EXPECT_FALSE(winreg::CreateFolder(home.Path() + "/falta/pasta"));

    EXPECT_TRUE(winreg::WriteAndRemove(home.Path() + "/pasta/sonda.txt", "TESTE\r\n"));
    EXPECT_FALSE(fs::exists(home.Path() + "/pasta/sonda.txt"));
    fs::create_symlink(file, home.Path() + "/pasta/ligada.txt");
    EXPECT_FALSE(winreg::WriteAndRemove(home.Path() + "/pasta/ligada.txt", "TESTE\r\n"));
    EXPECT_FALSE(winreg::CreateFileIfMissing(home.Path() + "/pasta/ligada.txt"));
    EXPECT_EQ(Text(file), "\r\nsegunda");
}

TEST(Files, ErrorsAreToldInPortuguese)
{
    const struct
    {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "O ficheiro ou a pasta não existe."},
        {EEXIST, "Já existe um ficheiro ou uma pasta com esse nome."},
        {EACCES, "Não tem permissão para aceder ao ficheiro ou à pasta."},
        {EROFS, "Não tem permissão para aceder ao ficheiro ou à pasta."},
        {ENOSPC, "O disco está cheio."},
        {EIO, "Não foi possível aceder ao ficheiro ou à pasta."},
    };
    for (const auto& c : cases) EXPECT_EQ(winreg::FileErrorText(c.error), c.text) << c.error;
    EXPECT_EQ(winreg::SystemErrorText(ENOENT), "No such file or directory");
}

TEST(Files, NamesAndStoredPaths)
{
    for (const char* name : {"cond.pdf", "Condições.pdf", ".oculto", "..x"})
        EXPECT_TRUE(winreg::IsPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/hostname"})
        EXPECT_FALSE(winreg::IsPlainFileName(name)) << name;
    EXPECT_EQ(winreg::LocalPath("/srv/Arquivo\\1234\\"), "/srv/Arquivo/1234/");
    EXPECT_EQ(winreg::LocalPath("/srv/Arquivo/1234/"), "/srv/Arquivo/1234/");
}

TEST(Files, OpeningForReadingNeverWaitsOnAFifo)
{
    winreg::TempHome home;
    const std::string file = home.Path() + "/a.txt", fifo = home.Path() + "/fila";
    Write(file, "scan");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int error = -1;
    std::FILE* in = winreg::OpenRegularFile(file, error);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(error, 0);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 4u) << "the file reads as usual";
    std::fclose(in);
    const struct
    {
        std::string path;
        int error;
    } refused[] = {{fifo, EINVAL}, {home.Path(), EINVAL}, {home.Path() + "/falta", ENOENT}};
    for (const auto& c : refused) {
        EXPECT_EQ(winreg::OpenRegularFile(c.path, error), nullptr) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}
