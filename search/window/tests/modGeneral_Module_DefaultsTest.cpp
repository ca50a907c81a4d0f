// The re-import of a registry-bound search's stored defaults.
#include "search/window/modGeneral_Module_Defaults.h"

#include "common/modRegistry.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"
#include "search/window/modGeneral_Module_Window.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class ReporValoresIniciais : public ::testing::Test
{
protected:
    winreg::TempHome home;
    com::standins::testkit::ErrorCapture capture;
    const std::string entry = "TESTE_" + std::to_string(getpid());
    const std::string K = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\" + entry;
    const std::string file = search::modGeneral_Module::ComponentFolder() + "/Registry/" + entry + ".reg";

    ReporValoresIniciais()
    {
        for (const char* sub : {"\\DEFAULTS\\List", "\\DEFAULTS\\Conditions", "\\Conditions\\Activos", "\\FIELDS\\nome",
                                "\\TABLES\\Recibos\\antiga"})
            Create(K + sub);
        Set(K, "Status", "1");
    }
    ~ReporValoresIniciais() override { std::filesystem::remove(file); }

    static void Create(const std::string& path)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, path.substr(19), &key), winreg::ERROR_SUCCESS);
        winreg::RegCloseKey(key);
    }
    static void Set(const std::string& path, const std::string& name, const std::string& text)
    {
        winreg::HKEY key = 0;
        winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, path.substr(19), &key);
        const auto data = winreg::StringData(text);
        winreg::RegSetValueEx(key, name, 0, winreg::REG_SZ, data.data(), static_cast<winreg::DWORD>(data.size()));
        winreg::RegCloseKey(key);
    }
    static bool Exists(const std::string& path)
    {
        winreg::HKEY key = 0;
        const bool found = winreg::RegOpenKeyEx(winreg::HKEY_LOCAL_MACHINE, path.substr(19), 0, winreg::KEY_READ,
                                                &key) == winreg::ERROR_SUCCESS;
        if (found) winreg::RegCloseKey(key);
        return found;
    }
    std::string Status() { return core::CStr(modRegistry::ObterValorString(K, "Status", core::Variant(), false)); }
    void Write(const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(ReporValoresIniciais, WithoutTheFileTheKeysAreDeletedAndStatusKept)
{
    EXPECT_FALSE(search::modGeneral_Module::ReporValoresIniciais(entry));
    for (const char* gone : {"\\DEFAULTS", "\\Conditions\\Activos", "\\FIELDS"})
        EXPECT_FALSE(Exists(K + gone)) << gone;
    EXPECT_TRUE(Exists(K + "\\Conditions")) << "the Conditions key itself stays";
    EXPECT_TRUE(Exists(K + "\\TABLES\\Recibos")) << "a key with subkeys is passed over";
    EXPECT_EQ(Status(), "1");
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].object, "modGeneral_Module");
    EXPECT_EQ(reports[0].procedure, "ReporValoresIniciais");
}

TEST_F(ReporValoresIniciais, TheEntrysFileIsImportedAndStatusBecomesZero)
{
    // The entry's own key in other letters is the same key.
    std::string lower = K;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Write("REGEDIT4\n\n[" + lower + "\\FIELDS\\nome]\n\"width\"=dword:00000bb8\n");
    EXPECT_TRUE(search::modGeneral_Module::ReporValoresIniciais(entry));
    EXPECT_TRUE(Exists(K + "\\FIELDS\\nome"));
    EXPECT_EQ(Status(), "0");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReporValoresIniciais, AFileWritingOutsideTheEntryIsRefused)
{
    Write("REGEDIT4\n\n[" + K + "\\FIELDS\\nome]\n\"width\"=dword:00000bb8\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\"
          "Lumeno]\n\"dtUser\"=\"outro\"\n");
    EXPECT_FALSE(search::modGeneral_Module::ReporValoresIniciais(entry));
    EXPECT_FALSE(Exists(K + "\\FIELDS\\nome")) << "nothing written";
    EXPECT_EQ(Status(), "1");
}

TEST_F(ReporValoresIniciais, AnEntryNameThatCouldReachAnotherKeyOrFolderIsRefusedBeforeAnythingIsDeleted)
{
    // A file the name would reach beside the component's folder.
    const std::string outside = search::modGeneral_Module::ComponentFolder() + "/fora.reg";
    std::ofstream(outside, std::ios::binary) << "REGEDIT4\n\n[" + K + "\\FIELDS\\intruso]\n";
    for (const std::string& name : {std::string("../fora"), std::string(".."), std::string("x/../../fora"),
                                    entry + "\\DEFAULTS", std::string("a/b"), std::string("")}) {
        const std::size_t before = capture.Reports().size();
        EXPECT_FALSE(search::modGeneral_Module::ReporValoresIniciais(name)) << name;
        const auto reports = capture.Reports();
        ASSERT_EQ(reports.size(), before + 1) << name;
        EXPECT_NE(reports.back().text.find("Nome de pesquisa inválido"), std::string::npos) << reports.back().text;
    }
    std::filesystem::remove(outside);
    EXPECT_TRUE(Exists(K + "\\DEFAULTS\\List")) << "nothing deleted";
    EXPECT_FALSE(Exists(K + "\\FIELDS\\intruso"));
    EXPECT_EQ(Status(), "1");
}

} // namespace
