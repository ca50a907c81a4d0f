// The file of insurer receipts the desktop imports: header, quoting and the Portuguese writing of
// dates, amounts and Booleans, read against a record's field kinds.
#include "host/ImportFile.h"

#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Utf8.h"
#include "platform/winreg/testing/TempHome.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

using core::Variant;
using namespace host;

namespace {

// A few fields of the record, one of each kind.
std::optional<core::VbVarType> Fields(const std::string& name)
{
    static const std::map<std::string, core::VbVarType> kinds = {
        {"TIPO", core::vbLong},
        {"RECIBO_NO", core::vbString},
        {"MOTIVO", core::vbString},
        {"PREMIO_TOTAL", core::vbCurrency},
        {"COMISSAO_M_PERC", core::vbDouble},
        {"DATA_EMISSAO", core::vbDate},
        {"P_DIRECTO", core::vbLong},
        {"AVISO_COBRANCA", core::vbBoolean},
    };
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    const auto found = kinds.find(upper);
    if (found == kinds.end()) return std::nullopt;
    return found->second;
}

// The line's values as "Name=debug text" joined by ", ".
std::string Values(const ImportFileLine& line)
{
    std::string out;
    for (const auto& [name, value] : line.values)
        out += (out.empty() ? "" : ", ") + name + "=" + value.ToDebugString();
    return out;
}

std::string Debug(const Variant& v) { return v.ToDebugString(); }

TEST(ImportFile, SmallFiles)
{
    const std::string date = Debug(Variant(core::DateSerial(2026, 11, 20)));
    const std::string dateTime =
        Debug(Variant(core::DateTime(core::DateSerial(2026, 11, 5).Serial() + core::TimeSerial(10, 30, 0).Serial())));
    const std::string amount = Debug(Variant(core::Currency::FromRaw(12345600)));
    const struct
    {
        const char* what;
        std::string text;
        std::string error;              // the file's refusal
        std::vector<std::string> lines; // each line: its values, or "!" and its error
    } cases[] = {
        {"header in other letter case, a blank line passed over",
         "tipo;RECIBO_no;Premio_Total\r\n1;2026007001;103,40\r\n\r\n3;E-1;25,8\r\n",
         "",
         {"tipo=" + Debug(Variant(1)) + ", RECIBO_no=" + Debug(Variant("2026007001")) +
              ", Premio_Total=" + Debug(Variant(core::Currency::FromRaw(1034000))),
          "tipo=" + Debug(Variant(3)) + ", RECIBO_no=" + Debug(Variant("E-1")) +
              ", Premio_Total=" + Debug(Variant(core::Currency::FromRaw(258000)))}},
        {"an unknown field refuses the file with its column and line",
         "Tipo;Recibo_No;Premio_Liquido\n1;A;2\n",
         "O campo «Premio_Liquido» (coluna 3, linha 1) não é um campo do recibo.",
         {}},
        {"a field named twice refuses the file",
         "Tipo;TIPO\n1;1\n",
         "O campo «TIPO» (coluna 2, linha 1) já foi indicado noutra coluna.",
         {}},
        {"quoted fields with ; and doubled quotes; a line break ends a quoted field's line, refused",
         "Recibo_No;Motivo;Tipo\n\"O'NEIL;1\";\"Redução do \"\"capital\"\"\";5\n\"A\nB\";x;1\n",
         "",
         {"Recibo_No=" + Debug(Variant("O'NEIL;1")) + ", Motivo=" + Debug(Variant("Redução do \"capital\"")) +
              ", Tipo=" + Debug(Variant(5)),
          "!As aspas abertas na linha 3 (campo 1) não foram fechadas.",
          "Recibo_No=" + Debug(Variant("B\"")) + ", Motivo=" + Debug(Variant("x")) + ", Tipo=" + Debug(Variant(1))}},
        {"grouped amount, a percentage with its comma, a negative long, Booleans",
         "Premio_Total;Comissao_m_Perc;P_Directo;Aviso_Cobranca\n1.234,56;12,5;-1;Sim\n-0,5;8;0;Não\n12;;;1\n",
         "",
         {"Premio_Total=" + amount + ", Comissao_m_Perc=" + Debug(Variant(12.5)) + ", P_Directo=" + Debug(Variant(-1)) +
              ", Aviso_Cobranca=" + Debug(Variant(true)),
          "Premio_Total=" + Debug(Variant(core::Currency::FromRaw(-5000))) + ", Comissao_m_Perc=" +
              Debug(Variant(8.0)) + ", P_Directo=" + Debug(Variant(0)) + ", Aviso_Cobranca=" + Debug(Variant(false)),
          "Premio_Total=" + Debug(Variant(core::Currency::FromRaw(120000))) +
              ", Aviso_Cobranca=" + Debug(Variant(true))}},
        {"an empty field is left out; a date with a time; fewer fields than the header",
         "Data_Emissao;Recibo_No;Tipo\n20-11-2026;;1\n05-11-2026 10:30\n",
         "",
         {"Data_Emissao=" + date + ", Tipo=" + Debug(Variant(1)), "Data_Emissao=" + dateTime}},
        {"values a line can't hold make that line's error, the next lines are read",
         "Tipo;Premio_Total;Data_Emissao\n1;1.23,4;\n1;;31-02-2026\nx\n1;2;3;4\n2;5\n",
         "",
         {"!Coluna 2 (Premio_Total): «1.23,4» não é um valor (por exemplo 1.234,56).",
          "!Coluna 3 (Data_Emissao): «31-02-2026» não é uma data dd-mm-aaaa (com hh:mm opcional).",
          "!Coluna 1 (Tipo): «x» não é um número inteiro.", "!A linha tem 4 campos e o cabeçalho 3.",
          "Tipo=" + Debug(Variant(2)) + ", Premio_Total=" + Debug(Variant(core::Currency(5)))}},
        {"an empty file", "\xEF\xBB\xBF", "O ficheiro está vazio: falta a linha com os nomes dos campos.", {}},
    };
    for (const auto& c : cases) {
        const ImportFile file = ParseImportFile(c.text, Fields);
        EXPECT_EQ(file.error, c.error) << c.what;
        ASSERT_EQ(file.lines.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].starts_with("!"))
                EXPECT_EQ("!" + file.lines[i].error, c.lines[i]) << c.what << " line " << i;
            else
                EXPECT_EQ(Values(file.lines[i]), c.lines[i]) << c.what << " line " << i << ": " << file.lines[i].error;
        }
    }
}

TEST(ImportFile, LinesKeepTheirNumberInTheFile)
{
    const ImportFile file = ParseImportFile("Tipo;Motivo\n1;\"duas\nlinhas\"\n\n3;x\n", Fields);
    ASSERT_EQ(file.lines.size(), 3u);
    EXPECT_EQ(file.lines[0].line, 2);
    EXPECT_EQ(file.lines[1].line, 3);
    EXPECT_EQ(file.lines[2].line, 5);
}

TEST(ImportFile, AFileThatCantBeOpenedIsRefused)
{
    winreg::TempHome home;
    const std::string path = home.Path() + "/recibos.csv";
    EXPECT_EQ(ReadImportFile(path, Fields).error, "Não foi possível abrir o ficheiro «" + path + "».");
    std::ofstream(path) << "Tipo\n9\n";
    const ImportFile file = ReadImportFile(path, Fields);
    EXPECT_EQ(file.error, "");
    ASSERT_EQ(file.lines.size(), 1u);
    EXPECT_EQ(Values(file.lines[0]), "Tipo=" + Debug(Variant(9)));
}

// Bytes written to the file after it was opened and checked are checked as they are read: reading
// stops at the first one the file's encoding doesn't allow, naming its line.
TEST(ImportFile, BytesAddedAfterTheFileWasCheckedAreCheckedToo)
{
    winreg::TempHome home;
    const struct
    {
        const char* what;
        std::string text, added, error;
        std::vector<int> lines; // the lines read
    } cases[] = {
        {"UTF-8, then a byte that starts no character", "Tipo;Motivo\n1;Fracção\n", "2;a\n3;\xC3(\n4;b\n",
         "O ficheiro mudou enquanto era lido: a linha 4 tem caracteres nulos ou que não estão em UTF-8, o que não "
         "havia quando foi aberto.",
         {2, 3}},
        {"Windows-1252, then a NUL byte", "Tipo;Motivo\n1;Frac\xE7\xE3o\n", std::string("2;a\n3;\0\n4;b\n", 11),
         "O ficheiro mudou enquanto era lido: a linha 4 tem caracteres nulos ou que não estão em Windows-1252, o que "
         "não havia quando foi aberto.",
         {2, 3}},
        {"UTF-8, a bad byte on the first line added", "Tipo;Motivo\n1;a\n", "2;\xFF\n3;b\n",
         "O ficheiro mudou enquanto era lido: a linha 3 tem caracteres nulos ou que não estão em UTF-8, o que não "
         "havia quando foi aberto.",
         {2}},
    };
    for (const auto& c : cases) {
        const std::string path = home.Path() + "/cresce.csv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ImportFileReader reader(Fields);
        ASSERT_TRUE(reader.Open(path)) << c.what << ": " << reader.Error();
        std::ofstream(path, std::ios::binary | std::ios::app) << c.added;
        std::vector<int> lines;
        for (ImportFileLine line; reader.Next(line);)
            lines.push_back(line.line);
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(reader.Error(), c.error) << c.what;
    }
}

// Files an insurer should not have sent, and the encodings insurers use: the file refused as a
// whole only when its text can't be read; a bad line refused with its line named, the next ones read.
TEST(ImportFile, HostileFilesAndOtherEncodings)
{
    const std::string fraccao = "Frac\xC3\xA7\xC3\xA3o";
    const auto utf16 = [](const std::string& text, bool littleEndian) {
        std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (char32_t cp : core::utf8::Decode(text)) {
            const auto unit = [&](char32_t u) {
                const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
                out += littleEndian ? lo : hi;
                out += littleEndian ? hi : lo;
            };
            if (cp < 0x10000) {
                unit(cp);
            } else {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
        }
        return out;
    };
    std::string manyLines;
    for (int i = 0; i < 2000; ++i)
        manyLines += "1;L" + std::to_string(i) + "\n";
    const std::string longField(MaxFieldCharacters + 1, 'x');
    const struct
    {
        const char* what;
        std::string text;
        std::string error;
        std::vector<std::string> lines; // "<line> <values>" or "<line> !<error>"; empty: not checked
        std::size_t count;
    } cases[] = {
        {"a quote left open to the end of the file: its line refused, the lines after it read",
         "Tipo;Motivo\n1;\"sem fecho\n3;depois\r\n5;fim\n",
         "",
         {"2 !As aspas abertas na linha 2 (campo 2) não foram fechadas.",
          "3 Tipo=" + Debug(Variant(3)) + ", Motivo=" + Debug(Variant("depois")),
          "4 Tipo=" + Debug(Variant(5)) + ", Motivo=" + Debug(Variant("fim"))},
         3},
        {"a quote left open over more lines than a field may hold: the lines after it read",
         "Tipo;Motivo\n1;\"aberto\n" + manyLines,
         "",
         {"2 !As aspas abertas na linha 2 (campo 2) não foram fechadas.",
          "3 Tipo=" + Debug(Variant(1)) + ", Motivo=" + Debug(Variant("L0"))},
         2001},
        {"a quote closed only on a later line: each line read as the line it is",
         "Tipo;Motivo\n1;\"a\nb\"\n2;c\n", "",
         {"2 !As aspas abertas na linha 2 (campo 2) não foram fechadas.",
          "3 !Coluna 1 (Tipo): «b\"» não é um número inteiro.",
          "4 Tipo=" + Debug(Variant(2)) + ", Motivo=" + Debug(Variant("c"))},
         3},
        {"a quote left open, then lines with quoted fields: none of them swallowed",
         "Tipo;Motivo\n1;\"sem fecho\n2;\"a;b\"\r\n3;\"c\"\"d\"\n4;e\n", "",
         {"2 !As aspas abertas na linha 2 (campo 2) não foram fechadas.",
          "3 Tipo=" + Debug(Variant(2)) + ", Motivo=" + Debug(Variant("a;b")),
          "4 Tipo=" + Debug(Variant(3)) + ", Motivo=" + Debug(Variant("c\"d")),
          "5 Tipo=" + Debug(Variant(4)) + ", Motivo=" + Debug(Variant("e"))},
         4},
        {"a field too long", "Tipo;Motivo\n1;" + longField + ";x\n2;y\n", "",
         {"2 !O campo 2 da linha 2 tem mais de 4.000 caracteres.",
          "3 Tipo=" + Debug(Variant(2)) + ", Motivo=" + Debug(Variant("y"))},
         2},
        {"a quoted field too long on its line", "Tipo;Motivo\n1;\"" + longField + "\"\n2;y\n", "",
         {"2 !O campo 2 da linha 2 tem mais de 4.000 caracteres.",
          "3 Tipo=" + Debug(Variant(2)) + ", Motivo=" + Debug(Variant("y"))},
         2},
        {"more fields than the header, however many", "Tipo;Motivo\n1;a" + std::string(100000, ';') + "\n2;b\n", "",
         {"2 !A linha tem 100002 campos e o cabeçalho 2.", "3 Tipo=" + Debug(Variant(2)) + ", Motivo=" + Debug(Variant("b"))},
         2},
        {"Windows-1252", "Tipo;Motivo\n1;Frac\xE7\xE3o \x80\n", "",
         {"2 Tipo=" + Debug(Variant(1)) + ", Motivo=" + Debug(Variant(fraccao + " \xE2\x82\xAC"))}, 1},
        {"UTF-16, little end first", utf16("Tipo;Motivo\r\n1;" + fraccao + " \xF0\x9F\x93\x84\r\n", true), "",
         {"2 Tipo=" + Debug(Variant(1)) + ", Motivo=" + Debug(Variant(fraccao + " \xF0\x9F\x93\x84"))}, 1},
        {"UTF-16, big end first", utf16("Tipo;Motivo\n1;" + fraccao + "\n", false), "",
         {"2 Tipo=" + Debug(Variant(1)) + ", Motivo=" + Debug(Variant(fraccao))}, 1},
        {"UTF-16 without its mark", std::string("T\0i\0p\0o\0\n\0", 10),
         "O ficheiro tem caracteres nulos (linha 1): não é texto em UTF-8 nem em Windows-1252, e um ficheiro em "
         "UTF-16 tem de começar pela marca da ordem dos bytes.",
         {}, 0},
        {"bytes Windows-1252 leaves undefined", "Tipo;Motivo\n1;a\xE7\n2;\x81\n",
         "O ficheiro não está em UTF-8 (linha 2) e tem bytes que o Windows-1252 não define (linha 3): guarde-o em "
         "UTF-8 ou em Windows-1252.",
         {}, 0},
        {"marked as UTF-8 but not", "\xEF\xBB\xBFTipo;Motivo\n1;a\xE7\n",
         "O ficheiro começa pela marca do UTF-8 mas não está em UTF-8 (linha 2).", {}, 0},
        {"a header field too long", "Tipo;" + longField + "\n1;a\n",
         "O cabeçalho não se pode ler: O campo 2 da linha 1 tem mais de 4.000 caracteres.", {}, 0},
    };
    for (const auto& c : cases) {
        const ImportFile file = ParseImportFile(c.text, Fields);
        EXPECT_EQ(file.error, c.error) << c.what;
        EXPECT_EQ(file.lines.size(), c.count) << c.what;
        for (std::size_t i = 0; i < c.lines.size() && i < file.lines.size(); ++i) {
            const ImportFileLine& l = file.lines[i];
            EXPECT_EQ(std::to_string(l.line) + " " + (l.error.empty() ? Values(l) : "!" + l.error), c.lines[i])
                << c.what;
        }
    }
}

// The file is read in pieces: a quote, a line break or a character cut by a piece's end reads as
// if it were whole, and the reader tells how far it is.
TEST(ImportFile, ALargeFileIsReadInPieces)
{
    winreg::TempHome home;
    const std::string path = home.Path() + "/grande.csv";
    const std::string motivo = "\"a \"\"b\"\"; Fracção\"";
    {
        std::ofstream out(path, std::ios::binary);
        out << "Tipo;Motivo\r\n";
        for (int i = 0; i < 20000; ++i)
            out << i << ";" << motivo << "\r\n";
    }
    ImportFileReader reader(Fields);
    ASSERT_TRUE(reader.Open(path)) << reader.Error();
    EXPECT_GT(reader.Size(), 20000u * 25);
    int count = 0;
    for (ImportFileLine line; reader.Next(line); ++count) {
        ASSERT_EQ(line.error, "") << line.line;
        ASSERT_EQ(line.line, count + 2);
        ASSERT_EQ(Values(line), "Tipo=" + Debug(Variant(count)) + ", Motivo=" +
                                    Debug(Variant("a \"b\"; Frac\xC3\xA7\xC3\xA3o")))
            << line.line;
    }
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(reader.Error(), "");
    EXPECT_EQ(reader.Position(), reader.Size());
}

} // namespace
