// The page of a printed list: widths, rows byte for byte, markers, totals, placeholders and the
// encoding of listed texts.
#include "search/engine/PrintPage.h"
#include "search/engine/modProcessos.h"

#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace modPrint;

namespace {

const std::string Face = "Verdana, Geneva, sans-serif";
const std::string Margin = "<td width='2%'></td>";

core::DateTime Clock() { return core::DateTime(core::DateSerial(2026, 3, 7).Serial() + core::TimeSerial(14, 5, 9).Serial()); }

PageValues Values()
{
    PageValues v;
    v.Title = "Recibos";
    v.Count = 1234;
    v.Username = "ana";
    v.Guid = "{GUID}";
    v.ServerDate = [] { return Clock(); };
    return v;
}

struct List
{
    std::vector<PageColumn> columns{{"Nome", 1000, 0}, {"Valor", 2000, 1}, {"Data", 1000, 2}};
    std::vector<PageItem> items;
    std::string total1, total2, total3;

    PageList Page() const
    {
        PageList list;
        list.Columns = columns;
        list.ItemCount = long(items.size());
        list.Item = [this](long i, PageItem& item) { item = items[std::size_t(i - 1)]; };
        list.Total1 = total1;
        list.Total2 = total2;
        list.Total3 = total3;
        return list;
    }
};

std::vector<std::string> Write(const std::vector<std::string>& lines, const List& list,
                               const PageValues& values = Values(), const PageProgress& progress = {})
{
    std::vector<std::string> out;
    WritePage(lines, list.Page(), values, [&](const std::string& line) { out.push_back(line); }, progress);
    return out;
}

std::string DataCell(const std::string& align, int pct, const std::string& text, bool first = false)
{
    return "<td align='" + align + "' width='" + std::to_string(pct) + "%'><font face='" + Face + "' " +
           (first ? "" : "color='#333' ") + "size='-2'>" + text + "</td>";
}

std::string TotalRow(const std::string& caption, const std::string& value)
{
    const std::string font = "<font face='" + Face + "' color='#333' size='-1'><strong>";
    return "<tr height='20'><td width='88%' align='right'>" + font + caption +
           "</strong></font></td><td width='10%' align='right'>" + font + value + "</strong></font></td>" + Margin +
           "</tr>";
}

} // namespace

TEST(PrintPage, WidthPercentagesRoundAsThePlatformDoes)
{
    const struct
    {
        std::vector<double> widths;
        std::vector<long> pct;
    } cases[] = {
        {{1000, 2000, 1000}, {24, 48, 24}},
        {{1440, 2880, 960, 0}, {26, 52, 17, 0}},
        {{0, 0, 0}, {32, 32, 32}}, // all zero: equal shares instead of a division by zero
        {{0, 0}, {48, 48}},
    };
    for (const auto& c : cases) {
        std::vector<PageColumn> columns;
        for (double w : c.widths) columns.push_back({"c", w, 0});
        EXPECT_EQ(WidthPercentages(columns), c.pct) << c.widths.size();
    }
}

TEST(PrintPage, HeaderDataAndClosingRowsByteForByte)
{
    List list;
    list.items = {{"A", {"1", "x"}}, {"B", {"2", "y"}}, {"C", {"3", "z"}}};
    const auto out = Write({"FXDados"}, list);
    ASSERT_EQ(out.size(), 5u);
    const std::string titleFont = "<font face='" + Face + "' color='#FFFFFF' size='-1'>";
    EXPECT_EQ(out[0], "<tr height='25' bgColor='#5e82ab'>" + Margin + "<td align='left' width='24%'>" + titleFont +
                          "Nome</td><td align='right' width='48%'>" + titleFont +
                          "Valor</td><td align='center' width='24%'>" + titleFont + "Data</td>" + Margin + "</tr>");
    const std::string colored = "<tr height='20' bgColor='#E9EEF3'>", white = "<tr height='20' bgColor='#FFFFFF'>";
    EXPECT_EQ(out[1], colored + Margin + DataCell("left", 24, "A", true) + DataCell("right", 48, "1") +
                          DataCell("center", 24, "x") + Margin + "</tr>");
    EXPECT_EQ(out[2], white + Margin + DataCell("left", 24, "B", true) + DataCell("right", 48, "2") +
                          DataCell("center", 24, "y") + Margin + "</tr>");
    EXPECT_EQ(out[3].substr(0, colored.size()), colored);
    EXPECT_EQ(out[4], "<tr height='10' bgColor='#FFFFFF'>" + Margin +
                          "<td align='left' width='24%'></td><td align='right' width='48%'></td>"
                          "<td align='center' width='24%'></td>" +
                          Margin + "</tr>");
}

TEST(PrintPage, RowsFollowTheColumnsTheListHas)
{
    List list;
    list.columns = {{"A", 1440, 0}, {"B", 2880, 1}, {"C", 960, 3}, {"D", 0, 0}};
    list.items = {{"curto", {"1"}}, {"longo", {"1", "2", "3", "4", "5"}}};
    const auto out = Write({"FXDados"}, list);
    ASSERT_EQ(out.size(), 4u);
    // The zero-width column keeps its header cell; align 3 has no name.
    EXPECT_NE(out[0].find("<td align='left' width='0%'><font face='" + Face + "' color='#FFFFFF' size='-1'>D</td>"),
              std::string::npos);
    EXPECT_NE(out[0].find("<td align='' width='17%'>"), std::string::npos);
    EXPECT_EQ(out[1], "<tr height='20' bgColor='#E9EEF3'>" + Margin + DataCell("left", 26, "curto", true) +
                          DataCell("right", 52, "1") + Margin + "</tr>");
    EXPECT_EQ(out[2], "<tr height='20' bgColor='#FFFFFF'>" + Margin + DataCell("left", 26, "longo", true) +
                          DataCell("right", 52, "1") + DataCell("", 17, "2") + DataCell("left", 0, "3") + Margin +
                          "</tr>");
}

TEST(PrintPage, TheDadosMarkerWhereverItStands)
{
    List list;
    list.items = {{"A", {"1", "x"}}};
    const struct
    {
        std::vector<std::string> lines;
        std::vector<std::string> before, after; // the lines around each table (3 rows)
        int tables;
    } cases[] = {
        {{"FXDados"}, {}, {}, 1},
        {{"<table>FXDados</table>"}, {"<table>"}, {"</table>"}, 1},
        {{"    FXDados"}, {"    "}, {""}, 1},
        {{"  fxdados"}, {"  "}, {""}, 1}, // found in any letter case, never left exact
        {{"FXDados", "FXDados"}, {}, {}, 2},
    };
    for (const auto& c : cases) {
        const auto out = Write(c.lines, list);
        std::vector<std::string> expected;
        for (int t = 0; t < c.tables; ++t) {
            expected.insert(expected.end(), c.before.begin(), c.before.end());
            const auto table = Write({"FXDados"}, list);
            expected.insert(expected.end(), table.begin(), table.end());
            expected.insert(expected.end(), c.after.begin(), c.after.end());
        }
        EXPECT_EQ(out, expected) << c.lines[0];
    }
}

TEST(PrintPage, TotalsSplitAtTheirFirstSeparator)
{
    const std::string count = TotalRow("Nº Registos:", "1.234");
    const struct
    {
        std::string t1, t2, t3;
        std::string rows;
    } cases[] = {
        {"", "", "", count},
        {"", "Prémio:  € 1.000,00", "", count + TotalRow("Pr&eacute;mio:", "&euro; 1.000,00")},
        {"A:  1", "B:  2:  3", "Sem separador",
         count + TotalRow("A:", "1") + TotalRow("B:", "2:  3") + TotalRow("Sem separador", "")},
    };
    for (const auto& c : cases) {
        List list;
        list.total1 = c.t1;
        list.total2 = c.t2;
        list.total3 = c.t3;
        EXPECT_EQ(Write({"<table>FXTotais</table>"}, list), std::vector<std::string>{"<table>" + c.rows + "</table>"})
            << c.t1 << c.t2 << c.t3;
    }
    List list;
    EXPECT_EQ(Write({"fxtotais FXTitle"}, list), std::vector<std::string>{"fxtotais Recibos"});
}

TEST(PrintPage, PlaceholdersFillTheTemplateNeverTheListedTexts)
{
    PageValues v = Values();
    int dates = 0;
    v.ServerDate = [&] {
        ++dates;
        return Clock();
    };
    v.Subtitle = "<Sub>";
    v.BottomTitle = "Fim & rodapé";
    const struct
    {
        std::string line, out;
    } cases[] = {
        {"FXDateTime | FXDate", "07-03-2026 14:05:09 | 07-03-2026"},
        {"FXTitle/FXSubtitle", "Recibos/&lt;Sub&gt;"},
        {"[FXPeriodo] FXData_Inicio FXData_Fim", "[ ] 30-12-1899 30-12-1899"},
        {"FXCount FXUsername FXGUID", "1.234 ana {GUID}"},
        {"FXBottomTitle fxbottomtitle FXBOTTOMTITLE", "Fim &amp; rodap&eacute; Fim &amp; rodap&eacute; Fim &amp; rodap&eacute;"},
        {"fxbottomtitle", "fxbottomtitle"}, // only a line holding the name in exact case
        {"FXFontType FXTableBackgound", Face + " #5e82ab"},
        {"FXFXTitleTitle FFXCount", "FXRecibosTitle F1.234"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(ApplyPlaceholders(line, v), c.out) << c.line;
        EXPECT_EQ(line, c.out);
    }
    EXPECT_EQ(dates, 2); // asked once for each date placeholder of its line

    v.Data_Inicio = core::DateSerial(2026, 1, 1);
    std::string line = "FXPeriodo";
    EXPECT_EQ(ApplyPlaceholders(line, v), " "); // both dates or none
    v.Data_Fim = core::DateSerial(2026, 1, 31);
    line = "FXPeriodo";
    EXPECT_EQ(ApplyPlaceholders(line, v), "01-01-2026 a 31-01-2026");

    // What data, settings and the user put in is encoded, and never searched for names again.
    PageValues filled = Values();
    filled.Title = "Recibos FXCount";
    filled.Subtitle = "FXUsername's <i>";
    filled.BottomTitle = "FXGUID";
    filled.Username = "ana FXDate";
    filled.Style[0] = "Arial' onload='x";
    filled.Style[6] = "#fff><script>FXTitle";
    const struct
    {
        std::string line, out;
    } filledCases[] = {
        {"FXTitle|FXSubtitle|FXBottomTitle|FXUsername", "Recibos FXCount|FXUsername&#39;s &lt;i&gt;|FXGUID|ana FXDate"},
        {"<font face='FXFontType'>", "<font face='Arial&#39; onload=&#39;x'>"},
        {"bgColor=\"FXTableBackgound\"", "bgColor=\"#fff&gt;&lt;script&gt;FXTitle\""},
    };
    for (const auto& c : filledCases) {
        std::string line = c.line;
        EXPECT_EQ(ApplyPlaceholders(line, filled), c.out) << c.line;
    }

    List list;
    list.items = {{"FXTitle & FXCount", {"<b>x</b>", "FXFontType"}}};
    list.total1 = "FXTitle:  FXCount";
    const auto out = Write({"FXDados", "FXTotais"}, list, v);
    EXPECT_NE(out[1].find(">FXTitle &amp; FXCount</td>"), std::string::npos) << out[1];
    EXPECT_NE(out[1].find(">&lt;b&gt;x&lt;/b&gt;</td>"), std::string::npos);
    EXPECT_NE(out[1].find(">FXFontType</td>"), std::string::npos);
    EXPECT_NE(out[3].find("<strong>FXTitle:</strong>"), std::string::npos) << out[3];
    EXPECT_NE(out[3].find("<strong>FXCount</strong>"), std::string::npos);
    EXPECT_NE(out[3].find("<strong>1.234</strong>"), std::string::npos);
}

TEST(PrintPage, HtmlEncodeAndAlignName)
{
    const struct
    {
        std::string in, out;
    } cases[] = {
        {"ÀÁÂÃÈÉÊÌÍÎÒÓÔÕÙÚÛ", "&Agrave;&Aacute;&Acirc;&Atilde;&Egrave;&Eacute;&Ecirc;&Igrave;&Iacute;&Icirc;&Ograve;"
                              "&Oacute;&Ocirc;&Otilde;&Ugrave;&Uacute;&Ucirc;"},
        {"àáâãèéêìíîòóôõùúû", "&agrave;&aacute;&acirc;&atilde;&egrave;&eacute;&ecirc;&igrave;&iacute;&icirc;&ograve;"
                              "&oacute;&ocirc;&otilde;&ugrave;&uacute;&ucirc;"},
        {"€ Ç ç", "&euro; &Ccedil; &ccedil;"},
        {"a\r\nb", "a<br><br>b"},
        {"Ã©", "&eacute;"},
        {"Nº 1ª ő", "Nº 1ª ő"},
        {"a & b < c > \"d\" &eacute;", "a &amp; b &lt; c &gt; &quot;d&quot; &amp;eacute;"},
        {"O'Neil", "O&#39;Neil"},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlEncode(c.in), c.out) << c.in;
    const std::pair<int, std::string> aligns[] = {{0, "left"}, {1, "right"}, {2, "center"}, {3, ""}, {-1, ""}};
    for (const auto& [a, name] : aligns) EXPECT_EQ(AlignName(a), name) << a;
}

TEST(PrintPage, ProgressOnlyForMoreThan99Rows)
{
    for (const int rows : {99, 100}) {
        List list;
        list.items.assign(std::size_t(rows), PageItem{"r", {"1", "2"}});
        std::vector<long> started;
        int steps = 0;
        Write({"FXDados"}, list, Values(), {[&](long n) { started.push_back(n); }, [&] { ++steps; }});
        EXPECT_EQ(started, rows > 99 ? std::vector<long>{100} : std::vector<long>{}) << rows;
        EXPECT_EQ(steps, rows > 99 ? 100 : 0) << rows;
    }
}

TEST(modProcessos, NewGuidStringIsNewAndInItsForm)
{
    const std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string guid = modProcessos::NewGuidString();
        EXPECT_EQ(guid.size(), 38u);
        EXPECT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 20u);
}
