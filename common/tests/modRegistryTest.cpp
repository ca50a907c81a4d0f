#include "common/modRegistry.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/App.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace modRegistry;
using core::Variant;
namespace fs = std::filesystem;

namespace {

const std::string Lumeno = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno";

class ModRegistryTest : public ::testing::Test
{
protected:
    winreg::TempHome home;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts; // any message box not expected fails the test


    static void SetBytes(winreg::HKEY root, const std::string& path, const std::string& name, winreg::DWORD type,
                         const std::vector<std::uint8_t>& bytes)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(root, path, &key), winreg::ERROR_SUCCESS);
        ASSERT_EQ(winreg::RegSetValueEx(key, name, 0, type, bytes.data(), winreg::DWORD(bytes.size())),
                  winreg::ERROR_SUCCESS);
        winreg::RegCloseKey(key);
    }
    // A REG_SZ as the settings writers store it, with its NUL.
    static void SetString(const std::string& path, const std::string& name, const std::string& text)
    {
        SetBytes(winreg::HKEY_LOCAL_MACHINE, path, name, winreg::REG_SZ, winreg::StringData(text));
    }
    static void CreateKey(const std::string& path)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, path, &key), winreg::ERROR_SUCCESS);
        winreg::RegCloseKey(key);
    }
    // The raw stored bytes of a value, "" when missing.
    static std::string RawValue(const std::string& path, const std::string& name)
    {
        winreg::HKEY key = 0;
        if (winreg::RegOpenKeyEx(winreg::HKEY_LOCAL_MACHINE, path, 0, winreg::KEY_READ, &key) != 0) return "";
        std::vector<std::uint8_t> data;
        winreg::DWORD type = 0;
        std::string text;
        if (winreg::RegQueryValueEx(key, name, &type, data) == 0) text.assign(data.begin(), data.end());
        winreg::RegCloseKey(key);
        return text;
    }

    static void WriteShadowFile(const std::string& text)
    {
        fs::create_directories(ShadowFolder());
        std::ofstream(ShadowPath(), std::ios::binary) << text;
    }
    static std::string ShadowText()
    {
        std::ifstream in(ShadowPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ModRegistryTest, ShadowPathIsInTheCommonApplicationDataFolder)
{
    EXPECT_EQ(ShadowPath(), home.Path() + "/ProgramData/Velmor Software/RegShadow.db");
}

TEST_F(ModRegistryTest, KeyPathsSplitIntoRootAndPath)
{
    const struct
    {
        std::string in;
        std::uint32_t root;
        std::string rest;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband", winreg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband"},
        {"HKEY_CURRENT_USER", winreg::HKEY_CURRENT_USER, ""},
        {"HKEY_DYN_DATA\\X", winreg::HKEY_DYN_DATA, "X"},
        {"HKEY_CLASSES_ROOT\\\\X", winreg::HKEY_CLASSES_ROOT, "\\X"}, // used as given
        {"HKEY_LOCALMACHINE\\SOFTWARE", 0, "SOFTWARE"},
        {"HKEY_Local_Machine\\SOFTWARE", 0, "SOFTWARE"},
        {"hkey_local_machine\\software", 0, "hkey_local_machine\\software"}, // bad format: unchanged
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\", 0, "HKEY_LOCAL_MACHINE\\SOFTWARE\\"},
        {"x", 0, "x"},
    };
    for (const auto& c : cases) {
        std::string path = c.in;
        if (path.rfind("HKEY_", 0) != 0 || path.back() == '\\') prompts.AnswerMsgBox(ui::vbOK, "Formato Incorrecto:");
        EXPECT_EQ(FormatarChave(path), c.root) << c.in;
        EXPECT_EQ(path, c.rest) << c.in;
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    ASSERT_EQ(prompts.Shown().size(), 3u);
    EXPECT_EQ(prompts.Shown()[0].text, "Formato Incorrecto:\n\nhkey_local_machine\\software");
    EXPECT_EQ(prompts.Shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(prompts.Shown()[0].title, ui::App.Title()) << "the component's own title";
    EXPECT_EQ(ObterHandleChavePrincipal("HKEY_PERFORMANCE_DATA"), 0x80000004u);
    EXPECT_EQ(ObterHandleChavePrincipal("HKLM"), 0u) << "only the long names";
}

TEST_F(ModRegistryTest, ShadowLinesMatchIgnoringCaseUpToTheEqualsSign)
{
    WriteShadowFile(Lumeno + ":dtUser=abc\r\n" + Lumeno + ":LeftMargin=900\r\n" + Lumeno + ":dtVazio=\r\n" +
                    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Açores:Descrição=Ação Social\r\n" + Lumeno +
                    ":Ligação=a=b:c\n"); // a line ended by LF alone, as after an edit by hand
    SetString("SOFTWARE\\Zerband\\Lumeno", "dtVazio", "do registo");
    SetString("SOFTWARE\\Zerband\\Lumeno", "Left", "15");

    const struct
    {
        std::string key, name;
        Variant expected;
    } cases[] = {
        {"hkey_local_machine\\software\\zerband\\lumeno", "DTUSER", "abc"},
        {Lumeno, "Left", "15"},            // LeftMargin is another setting
        {Lumeno, "dtVazio", "do registo"}, // an empty value counts as absent
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\AÇORES", "DESCRIÇÃO", "Ação Social"},
        {Lumeno, "ligação", "a=b:c"},
        {Lumeno, "dtUserX", core::Null},
    };
    for (const auto& c : cases) {
        Variant v = ObterValorString(c.key, c.name);
        EXPECT_TRUE(v.SameAs(c.expected)) << c.key << ":" << c.name << " -> " << v.ToDebugString();
    }
    EXPECT_EQ(ReadShadow(Lumeno, "Left"), "");
}

TEST_F(ModRegistryTest, FirstLineWinsAndARewriteDropsLaterDuplicates)
{
    const std::string first = Lumeno + ":Templates=/um\r\n";
    const std::string second = Lumeno + ":TEMPLATES=/dois\r\n";
    const std::string other = "HKEY_CURRENT_USER\\X:Templates=/fica\r\n";
    WriteShadowFile(other + first + second);
    EXPECT_EQ(ObterValorString(Lumeno, "Templates").StringRef(), "/um");

    EXPECT_TRUE(WriteShadow(Lumeno, "TEMPLATES", "/dois"));
    EXPECT_EQ(ShadowText(), other + first + second) << "the second line already holds it: untouched";
    EXPECT_EQ(ObterValorString(Lumeno, "Templates").StringRef(), "/um");

    EXPECT_TRUE(WriteShadow(Lumeno, "Templates", "/três"));
    EXPECT_EQ(ShadowText(), other + Lumeno + ":Templates=/três\r\n");
    EXPECT_FALSE(fs::exists(ShadowFolder() + "/RegShadow.tmp"));

    EXPECT_TRUE(WriteShadow(Lumeno, "Archive", "/arq"));
    EXPECT_EQ(ShadowText(), other + Lumeno + ":Templates=/três\r\n" + Lumeno + ":Archive=/arq\r\n") << "appended";
}

TEST_F(ModRegistryTest, AFileBeginningWithAnEmptyLineIsIgnoredByReadersButWritten)
{
    SetString("SOFTWARE\\Zerband\\Lumeno", "dtUser", "registo");
    WriteShadowFile("\r\n" + Lumeno + ":dtUser=ficheiro\r\n");
    EXPECT_EQ(ObterValorString(Lumeno, "dtUser").StringRef(), "registo");
    EXPECT_EQ(ReadShadow(Lumeno, "dtUser"), "");

    EXPECT_TRUE(DefinirValorString(Lumeno, "dtUser", "novo"));
    EXPECT_EQ(ShadowText(), "\r\n" + Lumeno + ":dtUser=novo\r\n");
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "dtUser"), std::string("registo\0", 8));
}

TEST_F(ModRegistryTest, DefaultsAreStoredOnlyInAnExistingFile)
{
    CreateKey("SOFTWARE\\Zerband\\Lumeno");
    Variant v = ObterValorString(Lumeno, "Templates", "/modelos");
    EXPECT_EQ(v.StringRef(), "/modelos");
    EXPECT_FALSE(fs::exists(ShadowFolder())) << "readers never create the file";
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "Templates"), "") << "nor write the registry";
    EXPECT_TRUE(ObterValorString(Lumeno, "Templates").IsNull());

    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    EXPECT_EQ(ObterValorString(Lumeno, "Templates", "/modelos").StringRef(), "/modelos");
    EXPECT_TRUE(ObterValorDWORD(Lumeno, "Largura", 1200).SameAs(Variant(1200))) << "the default as given";
    EXPECT_EQ(ShadowText(),
              Lumeno + ":Outro=1\r\n" + Lumeno + ":Templates=/modelos\r\n" + Lumeno + ":Largura=1200\r\n");
    EXPECT_EQ(ObterValorString(Lumeno, "Templates").StringRef(), "/modelos");
    EXPECT_TRUE(ObterValorDWORD(Lumeno, "Largura").SameAs(Variant("1200"))) << "from the file: text";
}

TEST_F(ModRegistryTest, RedirectionsAreFollowedAndTheirTargetGetsTheDefault)
{
    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    SetString("SOFTWARE\\Zerband\\Lumeno", "DataServer", "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\X");
    SetString("SOFTWARE\\Zerband\\Lumeno", "Catalog", "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\Y");
    SetString("SOFTWARE\\Y", "Catalog", "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\Z");
    SetString("SOFTWARE\\Z", "Catalog", "Lumeno");
    CreateKey("SOFTWARE\\X");

    EXPECT_EQ(ObterValorString(Lumeno, "Catalog").StringRef(), "Lumeno") << "two hops";
    EXPECT_EQ(ObterValorString(Lumeno, "DataServer", "servidor").StringRef(), "servidor");
    EXPECT_EQ(ReadShadow("HKEY_LOCAL_MACHINE\\SOFTWARE\\X", "DataServer"), "servidor");
    EXPECT_EQ(ReadShadow(Lumeno, "DataServer"), "") << "the default goes under the target";

    // A redirection found in the file is the setting's value.
    WriteShadow(Lumeno, "Espelho", "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\Z");
    EXPECT_EQ(ObterValorString(Lumeno, "Espelho").StringRef(), "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\Z");
}

TEST_F(ModRegistryTest, RedirectionsStopAfterSixteenHops)
{
    // A chain of exactly 16 redirections still arrives; a cycle is taken as not found.
    for (int i = 0; i < 16; ++i)
        SetString("SOFTWARE\\R" + std::to_string(i), "V",
                  "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\R" + std::to_string(i + 1));
    SetString("SOFTWARE\\R16", "V", "fim");
    EXPECT_EQ(ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\R0", "V").StringRef(), "fim");
    SetString("SOFTWARE\\R16", "V", "SREF=HKEY_LOCAL_MACHINE\\SOFTWARE\\R0");
    EXPECT_TRUE(ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\R0", "V").IsNull());
    EXPECT_EQ(ObterValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\R3", "V", "d").StringRef(), "d");
}

TEST_F(ModRegistryTest, ReadOnRegeditSkipsTheFileButStillStoresTheDefault)
{
    CreateKey("SOFTWARE\\Zerband\\Lumeno");
    WriteShadowFile(Lumeno + ":Templates=/ficheiro\r\n");
    EXPECT_EQ(ObterValorString(Lumeno, "Templates", "/defeito", true).StringRef(), "/defeito");
    EXPECT_EQ(ShadowText(), Lumeno + ":Templates=/defeito\r\n");
    SetString("SOFTWARE\\Zerband\\Lumeno", "Templates", "/registo");
    EXPECT_EQ(ObterValorString(Lumeno, "Templates", "/defeito", true).StringRef(), "/registo");
}

TEST_F(ModRegistryTest, BadKeyPathsGiveEmptyAndNoDefault)
{
    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    SetString("", "NaRaiz", "valor");
    for (std::string key :
         {"hkey_local_machine\\software", "HKEY_LOCAL_MACHINE\\SOFTWARE\\", "HKEY_LOCALMACHINE\\SOFTWARE"}) {
        const bool badFormat = key.back() == '\\' || key[0] == 'h';
        const std::size_t shownBefore = prompts.Shown().size();
        // One message for each operation that splits the key path.
        for (int i = 0; i < 7 && badFormat; ++i)
            prompts.AnswerMsgBox(ui::vbOK, "Formato Incorrecto:\n\n" + key);
        EXPECT_TRUE(ObterValorString(key, "X", "d").IsEmpty()) << key;
        EXPECT_TRUE(ObterValorDWORD(key, "X", 5).IsEmpty()) << key;
        EXPECT_TRUE(ValorString(key, "X").IsEmpty()) << key;
        EXPECT_TRUE(ValorDWORD(key, "X").IsEmpty()) << key;
        EXPECT_FALSE(DefinirValorString(key, "X", "v", true)) << key;
        EXPECT_FALSE(EliminarChave(key)) << key;
        EXPECT_EQ(Enumerar_Chaves(key, "SOFTWARE"), nullptr) << key;
        EXPECT_EQ(prompts.Shown().size() - shownBefore, badFormat ? 7u : 0u) << key;
    }
    EXPECT_EQ(ShadowText().find(":X=d"), std::string::npos);
    EXPECT_EQ(ObterValorString("HKEY_LOCAL_MACHINE", "NaRaiz").StringRef(), "valor");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ModRegistryTest, RegistryStringsLoseTheirLastCharacterAndLeadingBlanks)
{
    const std::string key = "SOFTWARE\\Zerband\\Lumeno";
    auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "SemNul", winreg::REG_SZ, bytes("abcd"));
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Espacos", winreg::REG_SZ, bytes(std::string("  ab  \0", 7)));
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Vazio", winreg::REG_SZ, bytes(std::string("\0", 1)));
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Acento", winreg::REG_SZ, bytes("Conceição"));
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Limite", winreg::REG_SZ, winreg::StringData(std::string(3499, 'x')));
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Longo", winreg::REG_SZ, winreg::StringData(std::string(3500, 'x')));

    const struct
    {
        const char* name;
        Variant expected;
    } cases[] = {
        {"SemNul", "abc"},
        {"Espacos", "ab  "},
        {"Vazio", ""},
        {"Acento", "Conceiçã"},
        {"Limite", std::string(3499, 'x')},
        {"Longo", core::Null},
        {"Nenhum", core::Null},
    };
    for (const auto& c : cases) {
        Variant v = ValorString(Lumeno, c.name);
        EXPECT_TRUE(v.SameAs(c.expected)) << c.name << " -> " << v.ToDebugString().substr(0, 40);
    }
    EXPECT_TRUE(ValorString(Lumeno + "\\Falta", "SemNul").IsNull());
}

TEST_F(ModRegistryTest, DwordsReadFourBytesAtMost)
{
    const std::string key = "SOFTWARE\\Zerband\\Lumeno";
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Largura", winreg::REG_DWORD, {0x00, 0x04, 0x00, 0x00});
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Negativo", winreg::REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF});
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Curto", winreg::REG_BINARY, {0x05, 0x01});
    SetBytes(winreg::HKEY_LOCAL_MACHINE, key, "Longo", winreg::REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
    const struct
    {
        const char* name;
        Variant expected;
    } cases[] = {
        {"Largura", 1024}, {"Negativo", -1}, {"Curto", 0x105}, {"Longo", core::Null}, {"Nenhum", core::Null},
    };
    for (const auto& c : cases) {
        Variant v = ObterValorDWORD(Lumeno, c.name);
        EXPECT_TRUE(v.SameAs(c.expected)) << c.name << " -> " << v.ToDebugString();
    }
    EXPECT_TRUE(ObterValorDWORD(Lumeno, "Nenhum", 7).SameAs(Variant(7)));
}

TEST_F(ModRegistryTest, WritersUseTheFileAndCreateIt)
{
    CreateKey("SOFTWARE\\Zerband\\Lumeno");
    EXPECT_TRUE(DefinirValorDWORD(Lumeno, "Largura", 1024).SameAs(Variant(true)));
    EXPECT_TRUE(DefinirValorDWORD(Lumeno, "Topo", -15).SameAs(Variant(true)));
    EXPECT_TRUE(DefinirValorString(Lumeno, "Templates", "C:\\Modelos=1:2"));
    EXPECT_EQ(ShadowText(),
              Lumeno + ":Largura=1024\r\n" + Lumeno + ":Topo=-15\r\n" + Lumeno + ":Templates=C:\\Modelos=1:2\r\n");
    EXPECT_TRUE(ObterValorDWORD(Lumeno, "Largura").SameAs(Variant("1024")));
    EXPECT_EQ(ObterValorString(Lumeno, "Templates").StringRef(), "C:\\Modelos=1:2");
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "Largura"), "") << "the registry stays untouched";
    EXPECT_FALSE(fs::exists(ShadowFolder() + "/TempXPTOVelmor.txt"));
}

TEST_F(ModRegistryTest, WritersFallBackOnTheRegistryWhenTheFileCannotBeUsed)
{
    // The shadow folder's name taken by a plain file: nothing can be created there.
    fs::create_directories(fs::path(ShadowFolder()).parent_path());
    std::ofstream(ShadowFolder()) << "x";
    CreateKey("SOFTWARE\\Zerband\\Lumeno");

    EXPECT_FALSE(EnsureShadowStore());
    EXPECT_TRUE(DefinirValorString(Lumeno, "Templates", "/modelos"));
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "Templates"), std::string("/modelos\0", 9));
    EXPECT_TRUE(DefinirValorDWORD(Lumeno, "Largura", -2).IsEmpty());
    EXPECT_TRUE(ObterValorDWORD(Lumeno, "Largura").SameAs(Variant(-2)));
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "Largura"), std::string("\xFE\xFF\xFF\xFF", 4));

    EXPECT_FALSE(DefinirValorString(Lumeno + "\\Falta", "Templates", "/x")) << "keys are never created";
    EXPECT_TRUE(DefinirValorDWORD(Lumeno + "\\Falta", "Largura", 1).IsEmpty());
}

TEST_F(ModRegistryTest, RegistryOnlyWritesTheRegistryEvenWithAUsableFile)
{
    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    CreateKey("SOFTWARE\\Zerband\\Lumeno");
    EXPECT_TRUE(DefinirValorString(Lumeno, "dtUser", "maria", true));
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "dtUser"), std::string("maria\0", 6));
    EXPECT_EQ(ShadowText(), Lumeno + ":Outro=1\r\n");
    EXPECT_EQ(ObterValorString(Lumeno, "dtUser").StringRef(), "maria");
    EXPECT_FALSE(DefinirValorString(Lumeno + "\\Falta", "dtUser", "maria", true));
}

TEST_F(ModRegistryTest, NamesThatCouldAddressAnotherSettingAreRefusedAndNothingIsWritten)
{
    const std::string file = Lumeno + ":dtDataSource=Servidor\r\n" + Lumeno + ":Outro=1\r\n";
    CreateKey("SOFTWARE\\Zerband\\Lumeno");
    const struct {
        std::string key, name, data;
    } cases[] = {
        {Lumeno, "dtDataSource=Rogue", "x"},
        {Lumeno, "Zerband\\Lumeno:dtDataSource", "x"},
        {Lumeno + ":dtDataSource=", "Rogue", "x"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband", "Lumeno:dtDataSource", "x"},
        {Lumeno, "Nota\r\n" + Lumeno + ":dtPassword", "x"},
        {Lumeno + "\n", "Nota", "x"},
    };
    for (const auto& c : cases) {
        WriteShadowFile(file);
        SCOPED_TRACE(c.key + " | " + c.name + " | " + c.data);
        const std::size_t before = capture.Reports().size();
        EXPECT_TRUE(ObterValorString(c.key, c.name, Variant(c.data)).IsEmpty());
        EXPECT_TRUE(ObterValorDWORD(c.key, c.name, Variant(c.data)).IsEmpty());
        EXPECT_FALSE(DefinirValorString(c.key, c.name, c.data));
        EXPECT_FALSE(DefinirValorString(c.key, c.name, c.data, true));
        EXPECT_TRUE(DefinirValorDWORD(c.key, c.name, 7).IsEmpty());
        EXPECT_FALSE(WriteShadow(c.key, c.name, c.data));
        EXPECT_EQ(ReadShadow(c.key, c.name), "");
        const auto reports = capture.Reports();
        ASSERT_EQ(reports.size(), before + 5);
        for (std::size_t i = before; i < reports.size(); ++i)
            EXPECT_EQ(reports[i].text.rfind("Error Number = 5 | ", 0), 0u) << reports[i].text;
        EXPECT_EQ(ShadowText(), file);
        EXPECT_EQ(ObterValorString(Lumeno, "dtDataSource").StringRef(), "Servidor");
    }
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "dtDataSource=Rogue"), "");

    // A value with a line break is refused by the writers, the registry included; a reader's default
    // that holds one is returned and stored nowhere.
    const std::string planted = "x\r\n" + Lumeno + ":dtPassword=intruso";
    EXPECT_FALSE(DefinirValorString(Lumeno, "Nota", planted));
    EXPECT_FALSE(DefinirValorString(Lumeno, "Nota", planted, true));
    EXPECT_FALSE(WriteShadow(Lumeno, "Nota", planted));
    EXPECT_EQ(ObterValorString(Lumeno, "Nota", Variant(planted)).StringRef(), planted);
    EXPECT_EQ(ShadowText(), file);
    EXPECT_EQ(RawValue("SOFTWARE\\Zerband\\Lumeno", "Nota"), "");
    EXPECT_TRUE(ObterValorString(Lumeno, "dtPassword").IsNull());

    // A value may hold ":" and "=", and a key "=", as before.
    EXPECT_TRUE(DefinirValorString(Lumeno + "\\a=b", "Nota", "x:y=z"));
    EXPECT_EQ(ObterValorString(Lumeno + "\\a=b", "Nota").StringRef(), "x:y=z");
}

TEST_F(ModRegistryTest, WritersWithoutAFileOrFolderFail)
{
    EXPECT_FALSE(WriteShadow(Lumeno, "X", "1")) << "only EnsureShadowStore creates the file";
    EXPECT_TRUE(EnsureShadowStore());
    EXPECT_TRUE(fs::exists(ShadowPath()));
    EXPECT_EQ(fs::file_size(ShadowPath()), 0u);
    EXPECT_TRUE(WriteShadow(Lumeno, "X", "1"));
    EXPECT_TRUE(EnsureShadowStore()) << "an existing file is kept";
    EXPECT_EQ(ShadowText(), Lumeno + ":X=1\r\n");
    EXPECT_TRUE(IsFolderWritable(ShadowFolder()));
    EXPECT_FALSE(IsFolderWritable(ShadowFolder() + "/nao-existe"));
}

TEST_F(ModRegistryTest, ConcurrentWritersLoseNoSetting)
{
    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    constexpr int Writers = 6, Settings = 20;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back([w] {
            for (int s = 0; s < Settings; ++s)
                WriteShadow(Lumeno, "W" + std::to_string(w) + "S" + std::to_string(s), std::to_string(s));
        });
    for (auto& t : threads)
        t.join();
    for (int w = 0; w < Writers; ++w)
        for (int s = 0; s < Settings; ++s)
            EXPECT_EQ(ReadShadow(Lumeno, "W" + std::to_string(w) + "S" + std::to_string(s)), std::to_string(s));
    EXPECT_EQ(ReadShadow(Lumeno, "Outro"), "1");
}

TEST_F(ModRegistryTest, ALinkPlantedBesideTheFileIsNeverWrittenThrough)
{
    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    const std::string victim = home.Path() + "/alheio.txt";
    std::ofstream(victim, std::ios::binary) << "intocado";
    fs::create_symlink(victim, ShadowFolder() + "/RegShadow.tmp");
    EXPECT_TRUE(WriteShadow(Lumeno, "X", "1"));
    EXPECT_EQ(ShadowText(), Lumeno + ":Outro=1\r\n" + Lumeno + ":X=1\r\n");

    fs::remove(ShadowFolder() + "/RegShadow.lock");
    fs::create_symlink(victim, ShadowFolder() + "/RegShadow.lock");
    EXPECT_FALSE(WriteShadow(Lumeno, "Y", "2")) << "a lock file that is a link is not used";
    fs::create_symlink(victim, ShadowFolder() + "/TempXPTOVelmor.txt");
    EXPECT_FALSE(IsFolderWritable(ShadowFolder()));
    std::ifstream in(victim, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "intocado");
    EXPECT_EQ(ShadowText(), Lumeno + ":Outro=1\r\n" + Lumeno + ":X=1\r\n");
}

TEST_F(ModRegistryTest, KeysAreDeletedOnlyWithoutSubkeysAndListedInOrder)
{
    CreateKey("SOFTWARE\\Zerband\\Shared\\QRY\\Pesquisa2");
    CreateKey("SOFTWARE\\Zerband\\Shared\\QRY\\apolices");
    CreateKey("SOFTWARE\\Zerband\\Shared\\QRY\\Recibos\\Colunas");
    WriteShadowFile("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Pesquisa2:Ordem=1\r\n");

    auto names = Enumerar_Chaves("HKEY_LOCAL_MACHINE\\ignorado", "SOFTWARE\\Zerband\\Shared\\QRY");
    ASSERT_NE(names, nullptr);
    std::vector<std::string> listed;
    for (const auto& entry : *names)
        listed.push_back(entry.value.StringRef());
    EXPECT_EQ(listed, (std::vector<std::string>{"apolices", "Pesquisa2", "Recibos"}));

    EXPECT_FALSE(EliminarChave("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Recibos"));
    EXPECT_TRUE(EliminarChave("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Pesquisa2"));
    EXPECT_FALSE(EliminarChave("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Pesquisa2"));
    EXPECT_EQ(ReadShadow("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Pesquisa2", "Ordem"), "1")
        << "the file keeps its lines";

    auto none = Enumerar_Chaves("HKEY_LOCAL_MACHINE", "SOFTWARE\\Nada");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0);
}

TEST_F(ModRegistryTest, ADefaultThatIsNoTextIsReportedAndReturned)
{
    WriteShadowFile(Lumeno + ":Outro=1\r\n");
    auto object = std::make_shared<core::Collection>();
    Variant v = ObterValorString(Lumeno, "Objecto", Variant(object));
    EXPECT_TRUE(v.IsObject());
    auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].application, "Velmor Tivane Software");
    EXPECT_EQ(reports[0].project, "ZB Software Modules");
    EXPECT_EQ(reports[0].object, "modRegistry");
    EXPECT_EQ(reports[0].procedure, "ObterValorString");
    EXPECT_EQ(reports[0].text.rfind("Error Number = 13 | Description = ", 0), 0u) << reports[0].text;
    EXPECT_EQ(ShadowText(), Lumeno + ":Outro=1\r\n");
}

TEST_F(ModRegistryTest, TheShadowStoreIsItsOwnersAloneWhateverTheUmask)
{
    const mode_t saved = ::umask(0);
    CreateKey("SOFTWARE\\Zerband\\Lumeno");
    const bool stored = DefinirValorString(Lumeno, "dtUser", "maria");
    ::umask(saved);
    ASSERT_TRUE(stored);
    const auto mode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0777u;
    };
    EXPECT_EQ(mode(ShadowFolder()), 0700u);
    EXPECT_EQ(mode(ShadowPath()), 0600u);
    EXPECT_EQ(mode(ShadowFolder() + "/RegShadow.lock"), 0600u);
    EXPECT_EQ(mode(winreg::HivePath()), 0600u);
    EXPECT_EQ(mode(home.Path() + "/ProgramData"), 0700u);
}

} // namespace
