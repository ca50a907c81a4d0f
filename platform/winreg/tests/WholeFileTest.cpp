// The writer of the user's files: a file is there whole or not at all, a name taken stays taken
// when asked, and what a killed writer leaves is only its own and goes at a later write.
#include "platform/winreg/WholeFile.h"

#include "platform/winreg/Files.h"
#include "platform/winreg/testing/FailingFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using winreg::WriteMode;
using winreg::WriteWholeFile;
using winreg::testkit::Bytes;
using winreg::testkit::Entries;

namespace {

struct Scratch
{
    Scratch() : folder((fs::temp_directory_path() / ("whole_file_" + std::to_string(getpid()))).string())
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Scratch()
    {
        winreg::detail::AllowUnnamedTemporaries(true);
        fs::remove_all(folder);
    }
    std::string folder;
};

// Larger than one of the writer's blocks, so that a cut can fall between them.
std::string Letter() { return "Exmos Senhores,\r\n" + std::string(40000, 'x') + "\r\nCumprimentos."; }

void Age(const std::string& path, int minutes)
{
    const timespec when[2] = {{std::time(nullptr) - minutes * 60, 0}, {std::time(nullptr) - minutes * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

// Cut off at any point, or refused at its close, a write leaves the folder as it found it: no file,
// or the old one unchanged, and no temporary file; with room the file holds every byte. Both where
// the filesystem makes unnamed temporary files and where it cannot.
TEST(WholeFile, AFileIsThereWholeOrNotAtAll)
{
    Scratch scratch;
    const std::string file = scratch.folder + "/carta.doc", letter = Letter();
    for (const bool unnamed : {true, false}) {
        winreg::detail::AllowUnnamedTemporaries(unnamed);
        for (const bool existing : {false, true})
            for (const WriteMode mode : {WriteMode::Replace, WriteMode::NeverReplace}) {
                if (existing && mode == WriteMode::NeverReplace) continue;
                SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (existing ? ", over a file" : ", new") +
                             (mode == WriteMode::Replace ? ", replacing" : ", never replacing"));
                for (const auto& failure : winreg::testkit::FailingWrites(letter.size())) {
                    SCOPED_TRACE(failure.what);
                    fs::remove_all(scratch.folder);
                    fs::create_directories(scratch.folder);
                    if (existing) std::ofstream(file) << "antiga";
                    {
                        winreg::testkit::FailingOutputs outputs(failure);
                        EXPECT_EQ(WriteWholeFile(file, letter, mode), ENOSPC);
                    }
                    EXPECT_EQ(Entries(scratch.folder),
                              existing ? std::vector<std::string>{"carta.doc"} : std::vector<std::string>{});
                    if (existing) {
                        EXPECT_EQ(Bytes(file), "antiga");
                    }
                }
                EXPECT_EQ(WriteWholeFile(file, letter, mode), 0);
                EXPECT_EQ(Bytes(file), letter);
                EXPECT_EQ(Entries(scratch.folder), std::vector<std::string>{"carta.doc"});
            }
    }
}

// Never replacing: a name taken keeps its file and the write says so (EEXIST), leaving nothing.
TEST(WholeFile, NeverReplacingKeepsATakenName)
{
    Scratch scratch;
    const std::string file = scratch.folder + "/carta.doc";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        winreg::detail::AllowUnnamedTemporaries(unnamed);
        std::ofstream(file) << "antiga";
        EXPECT_EQ(WriteWholeFile(file, Letter(), WriteMode::NeverReplace), EEXIST);
        EXPECT_EQ(Bytes(file), "antiga");
        EXPECT_EQ(Entries(scratch.folder), std::vector<std::string>{"carta.doc"});
        fs::remove(file);
    }
}

// A guard keeps writes off the files it names: a write that would replace one, or one that finds
// such a file come under its name while it writes, is refused with the guard's code and reason,
// leaves the file as it was and nothing beside it. A write that never replaces is not asked about;
// other names, and every name once the guard is gone, are written as before.
TEST(WholeFile, AGuardedFileIsNeverReplaced)
{
    Scratch scratch;
    const std::string file = scratch.folder + "/arquivado.doc", other = scratch.folder + "/carta.doc";
    const std::string reason = "O ficheiro está guardado.";
    int asked = 0, refuseFrom = 1; // the guard's answer turns at that question
    int code = 0;
    {
        const winreg::ReplaceGuard guard([&](const std::string& path) { return path == file && ++asked >= refuseFrom; },
                                         reason);
        code = guard.Error();
        EXPECT_TRUE(winreg::IsGuardRefusal(code));
        for (const bool unnamed : {true, false})
            for (const int from : {1, 2}) {
                SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") +
                             (from == 1 ? ", refused at once" : ", come while it was written"));
                winreg::detail::AllowUnnamedTemporaries(unnamed);
                asked = 0;
                refuseFrom = from;
                std::ofstream(file) << "arquivada";
                EXPECT_EQ(WriteWholeFile(file, Letter()), code);
                asked = 0;
                std::FILE* source = std::fopen(other.c_str(), "w+");
                ASSERT_NE(source, nullptr);
                std::fputs("carta", source);
                std::rewind(source);
                EXPECT_EQ(winreg::CopyWholeFile(source, file), code);
                std::fclose(source);
                EXPECT_EQ(Bytes(file), "arquivada");
                EXPECT_EQ(Entries(scratch.folder), (std::vector<std::string>{"arquivado.doc", "carta.doc"}));
                fs::remove(other);
            }
        asked = 0;
        refuseFrom = 1;
        EXPECT_EQ(WriteWholeFile(file, "nova", WriteMode::NeverReplace), EEXIST);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(WriteWholeFile(other, "carta"), 0);
        EXPECT_EQ(Bytes(other), "carta");
        std::string told;
        EXPECT_TRUE(winreg::IsGuardRefusal(code, &told));
        EXPECT_EQ(told, reason);
        EXPECT_EQ(winreg::FileErrorText(code), reason);
        EXPECT_EQ(winreg::WriteFailedText("A gravação do ficheiro", file, code),
                  "A gravação do ficheiro falhou: nada foi escrito em\r\n" + file + "\r\n\r\n" + reason);
    }
    EXPECT_EQ(WriteWholeFile(file, "nova"), 0);
    EXPECT_EQ(Bytes(file), "nova");
    for (const int error : {0, ENOSPC, EEXIST})
        EXPECT_FALSE(winreg::IsGuardRefusal(error)) << error;
}

// A folder that takes no file, and one that is not there: an error and nothing made.
TEST(WholeFile, AFolderThatTakesNoFileIsAnErrorAndLeavesNothing)
{
    Scratch scratch;
    std::ofstream(scratch.folder + "/nao-e-pasta") << "x";
    for (const std::string& folder : {std::string("/proc"), scratch.folder + "/nao-e-pasta", scratch.folder + "/nenhuma"})
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(folder + (unnamed ? ", unnamed" : ", named"));
            winreg::detail::AllowUnnamedTemporaries(unnamed);
            EXPECT_NE(WriteWholeFile(folder + "/carta.doc", Letter()), 0);
            EXPECT_EQ(Entries(scratch.folder), std::vector<std::string>{"nao-e-pasta"});
        }
}

// A writer killed while it writes, where the filesystem makes no unnamed temporary file, leaves
// one file under a name only the writer makes. A later write into the folder leaves it while a
// writer could still be at it and removes it once it is old; a user's file of a like name stays.
TEST(WholeFile, WhatAKilledWriterLeftIsItsOwnAndALaterWriteRemovesItOnceOld)
{
    Scratch scratch;
    const std::string letter = Letter();
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        fs::remove_all(scratch.folder);
        fs::create_directories(scratch.folder);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            winreg::detail::AllowUnnamedTemporaries(unnamed);
            int error = 0;
            auto out = winreg::OpenDiskOutput(scratch.folder + "/print-0001.pdf", WriteMode::Replace, error);
            if (out) out->Write(letter.data(), letter.size() / 2);
            ::_exit(out ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::vector<std::string> left = Entries(scratch.folder);
        if (unnamed) {
            EXPECT_EQ(left, std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        const std::string temporary = left.front();
        EXPECT_TRUE(winreg::IsWriterTemporary(temporary)) << temporary;

        const std::vector<std::string> alike = {"print-0001.pdf.AbC123", ".lumeno-gravacao-notas.txt",
                                                temporary.substr(0, temporary.size() - 1)};
        for (const std::string& name : alike) {
            std::ofstream(scratch.folder + "/" + name) << "do utilizador";
            Age(scratch.folder + "/" + name, 60);
        }
        EXPECT_EQ(WriteWholeFile(scratch.folder + "/print-0002.pdf", letter), 0);
        EXPECT_TRUE(fs::exists(scratch.folder + "/" + temporary)) << "removed while a writer could be at it";
        Age(scratch.folder + "/" + temporary, winreg::StaleTemporaryMinutes + 1);
        EXPECT_EQ(WriteWholeFile(scratch.folder + "/print-0003.pdf", letter), 0);
        left = Entries(scratch.folder);
        std::vector<std::string> expected = alike;
        expected.insert(expected.end(), {"print-0002.pdf", "print-0003.pdf"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
    }
}
