#include "common/FileExist.h"

#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(FileExist, TrueOnlyWhenTheFirstLineHoldsSomething)
{
    winreg::TempHome home;
    const struct
    {
        const char* name;
        const char* content; // nullptr: not created
        bool expected;
    } cases[] = {
        {"cheio", "a=1\r\n", true},
        {"sem-fim", "x", true},
        {"branco", " \r\n", true},
        {"vazio", "", false},
        {"linha-vazia", "\r\nHKEY_LOCAL_MACHINE:X=1\r\n", false},
        {"lf", "\nX=1\n", false},
        {"falta", nullptr, false},
    };
    for (const auto& c : cases) {
        std::string path = home.Path() + "/" + c.name;
        if (c.content) std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(common::FileExist(path), c.expected) << c.name;
    }
    std::filesystem::create_directories(home.Path() + "/pasta");
    EXPECT_FALSE(common::FileExist(home.Path() + "/pasta"));
    EXPECT_FALSE(common::FileExist(""));
}

} // namespace
