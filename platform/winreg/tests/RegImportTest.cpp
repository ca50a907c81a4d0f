#include "platform/winreg/RegImport.h"

#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace winreg;

namespace {

const std::string Entry = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\Recibos";

// The file as a version 5 export is written: UTF-16 with its byte-order mark, CR LF lines. The
// text is given in Latin-1, one code unit per byte.
std::string Utf16(const std::string& latin1)
{
    std::string out = "\xFF\xFE";
    for (char c : latin1) {
        if (c == '\n') out += std::string("\r\0", 2);
        out += c;
        out += '\0';
    }
    return out;
}

bool Read(const std::string& path, const std::string& name, DWORD& type, std::vector<std::uint8_t>& data)
{
    HKEY key = 0;
    const auto slash = path.find('\\');
    if (RegOpenKeyEx(RootFromName(path.substr(0, slash)), path.substr(slash + 1), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool ok = RegQueryValueEx(key, name, &type, data) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) { return std::vector<std::uint8_t>(b.begin(), b.end()); }

TEST(RegImport, EveryValueKindOfBothVersions)
{
    TempHome home;
    const std::string v5 = "Windows Registry Editor Version 5.00\n\n[" + Entry +
                           "]\n"
                           "\"Status\"=\"1\"\n"
                           "\"DefaultWhere\"=\"(a = \\\"x\\\\y\\\")\"\n"
                           "@=\"padr\xE3o\"\n"
                           "\"Use Defaults\"=dword:00000001\n"
                           "\"Bin\"=hex:01,ff,\\\n  10\n"
                           "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n"
                           "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
                           "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n"
                           "[" + Entry + "\\FIELDS\\nome]\n\"width\"=dword:00000bb8\n";
    std::string message;
    ASSERT_TRUE(ImportRegText(Utf16(v5), Entry, &message)) << message;
    const struct {
        std::string key, name;
        DWORD type;
        std::vector<std::uint8_t> data;
    } cases[] = {
        {Entry, "Status", REG_SZ, StringData("1")},
        {Entry, "DefaultWhere", REG_SZ, StringData("(a = \"x\\y\")")},
        {Entry, "", REG_SZ, StringData("padrão")},
        {Entry, "Use Defaults", REG_DWORD, Bytes({1, 0, 0, 0})},
        {Entry, "Bin", REG_BINARY, Bytes({1, 0xff, 0x10})},
        {Entry, "Expand", REG_EXPAND_SZ, Bytes({'%', 'A', '%', 0})},
        {Entry, "Multi", REG_MULTI_SZ, Bytes({'a', 0, 'b', 0, 0})},
        {Entry, "Q", REG_QWORD, Bytes({1, 0, 0, 0, 0, 0, 0, 0})},
        {Entry + "\\FIELDS\\nome", "width", REG_DWORD, Bytes({0xb8, 0x0b, 0, 0})},
    };
    for (const auto& c : cases) {
        DWORD type = 0;
        std::vector<std::uint8_t> data;
        ASSERT_TRUE(Read(c.key, c.name, type, data)) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }

    // A version 4 file in UTF-8: a value deleted, a key deleted with its subkeys, one rewritten; the
    // entry's own key in other letters is the same key.
    const std::string v4 = "REGEDIT4\r\n\r\n[hkey_local_machine\\software\\zerband\\shared\\qry\\RECIBOS]\r\n"
                           "\"Status\"=\"0\"\r\n\"Bin\"=-\r\n\r\n[-" + Entry + "\\FIELDS]\r\n";
    ASSERT_TRUE(ImportRegText(v4, Entry, &message)) << message;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(Read(Entry, "Status", type, data));
    EXPECT_EQ(data, StringData("0"));
    EXPECT_FALSE(Read(Entry, "Bin", type, data));
    EXPECT_FALSE(Read(Entry + "\\FIELDS\\nome", "width", type, data));
}

TEST(RegImport, AFileNamingAnotherKeyIsRefusedWhole)
{
    TempHome home;
    const std::string file = "REGEDIT4\n[" + Entry + "]\n\"Status\"=\"1\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno]\n"
                             "\"dtUser\"=\"mau\"\n";
    std::string message;
    EXPECT_FALSE(ImportRegText(file, Entry, &message));
    EXPECT_NE(message.find("Lumeno"), std::string::npos);
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(Read(Entry, "Status", type, data)) << "nothing written";
    // A sibling whose name begins like the entry's is another key.
    EXPECT_FALSE(KeyWithin(Entry + "Antigos", Entry));
    EXPECT_TRUE(KeyWithin("HKLM\\Software\\Zerband\\Shared\\QRY\\Recibos\\Conditions", Entry));
}

TEST(RegImport, TextsThatAreNoExportAreRefused)
{
    const char* bad[] = {"", "[HKEY_LOCAL_MACHINE\\X]\n", "REGEDIT4\n\"a\"=\"b\"\n", "REGEDIT4\n[NOROOT\\X]\n",
                         "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=dword:123456789\n",
                         "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=hex:1g\n",
                         "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"a=\"b\"\n"};
    for (const char* text : bad) {
        std::vector<RegOperation> ops;
        EXPECT_FALSE(ParseRegFile(text, ops)) << text;
    }
}

TEST(RegImport, AFileThatFailsAtAnyOperationLeavesTheHiveUnchangedByteForByte)
{
    TempHome home;
    ASSERT_TRUE(ImportRegText("REGEDIT4\n[" + Entry + "]\n\"Status\"=\"0\"\n[" + Entry + "\\FIELDS\\Antigo]\n\"a\"=\"1\"\n",
                              ""));
    const auto hive = [] {
        std::ifstream in(HivePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string before = hive();
    ASSERT_FALSE(before.empty());
    // Each file writes, deletes and creates first, then fails on an operation the hive refuses.
    const std::string start = "REGEDIT4\n[" + Entry + "]\n\"Status\"=\"1\"\n\"Novo\"=dword:00000007\n[-" + Entry +
                              "\\FIELDS\\Antigo]\n[" + Entry + "\\TABLES\\Nova]\n";
    for (const std::string& failing : {std::string("[" + Entry + "\\\\Vazio]\n\"x\"=\"1\"\n"),
                                       std::string("[-HKEY_LOCAL_MACHINE]\n")}) {
        std::string message;
        EXPECT_FALSE(ImportRegText(start + failing, "", &message)) << failing;
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(hive(), before) << failing;
    }
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(Read(Entry, "Status", type, data));
    EXPECT_EQ(data, std::vector<std::uint8_t>({'0', 0}));
    EXPECT_TRUE(Read(Entry + "\\FIELDS\\Antigo", "a", type, data));

    // The same file without its failing end is written whole, in one write of the hive.
    EXPECT_TRUE(ImportRegText(start, ""));
    ASSERT_TRUE(Read(Entry, "Novo", type, data));
    EXPECT_EQ(data, Bytes({7, 0, 0, 0}));
    EXPECT_FALSE(Read(Entry + "\\FIELDS\\Antigo", "a", type, data));
    HKEY nova = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, Entry.substr(19) + "\\TABLES\\Nova", 0, KEY_READ, &nova), ERROR_SUCCESS);
    RegCloseKey(nova);
}

TEST(RegImport, ValuesOfOneNameDifferingInCaseAreOneValueThatKeepsItsFirstSpelling)
{
    TempHome home;
    ASSERT_TRUE(ImportRegText("REGEDIT4\n[" + Entry + "]\n\"Ordem\"=\"1\"\n\"Outro\"=\"x\"\n\"ORDEM\"=\"2\"\n"
                              "\"outro\"=-\n\"Fim\"=\"z\"\n",
                              ""));
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, Entry.substr(19), 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<std::string> names;
    std::string name;
    DWORD kind = 0;
    std::vector<std::uint8_t> bytes;
    for (DWORD i = 0; RegEnumValue(key, i, name, &kind, bytes) == ERROR_SUCCESS; ++i) names.push_back(name);
    RegCloseKey(key);
    EXPECT_EQ(names, (std::vector<std::string>{"Ordem", "Fim"}));
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(Read(Entry, "ordem", type, data));
    EXPECT_EQ(data, std::vector<std::uint8_t>({'2', 0}));
}

} // namespace
