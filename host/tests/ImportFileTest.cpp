// The file of insurer receipts the desktop imports: header, quoting and the Portuguese writing of
// dates, amounts and Booleans, read against a record's field kinds.
#include "host/ImportFile.h"

#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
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
        {"quoted fields with ; and doubled quotes, a line break inside quotes",
         "Recibo_No;Motivo;Tipo\n\"O'NEIL;1\";\"Redução do \"\"capital\"\"\";5\n\"A\nB\";x;1\n",
         "",
         {"Recibo_No=" + Debug(Variant("O'NEIL;1")) + ", Motivo=" + Debug(Variant("Redução do \"capital\"")) +
              ", Tipo=" + Debug(Variant(5)),
          "Recibo_No=" + Debug(Variant("A\nB")) + ", Motivo=" + Debug(Variant("x")) + ", Tipo=" + Debug(Variant(1))}},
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
    ASSERT_EQ(file.lines.size(), 2u);
    EXPECT_EQ(file.lines[0].line, 2);
    EXPECT_EQ(file.lines[1].line, 5);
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

} // namespace
