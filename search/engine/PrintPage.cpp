#include "search/engine/PrintPage.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/HtmlEntities.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace modPrint {

const std::array<const char*, StyleCount>& StyleNames()
{
    static const std::array<const char*, StyleCount> names{
        "FXFontType",         "FXFontSizeCabecalho", "FXFontSizeTitulos",    "FXFontSizeDados",       "FXFontColorTitulos",
        "FXFontColorDados",   "FXTableBackgound",    "FXLineBackgoundWhite", "FXLineBackgoundColored",
    };
    return names;
}

const std::array<const char*, StyleCount>& StyleDefaults()
{
    static const std::array<const char*, StyleCount> defaults{
        "Verdana, Geneva, sans-serif", "+2", "-1", "-2", "#FFFFFF", "#333", "#5e82ab", "#FFFFFF", "#E9EEF3",
    };
    return defaults;
}

Styles DefaultStyles()
{
    Styles styles;
    for (std::size_t i = 0; i < StyleCount; ++i) styles[i] = StyleDefaults()[i];
    return styles;
}

namespace {

void ReplaceAll(std::string& s, const std::string& find, const std::string& with)
{
    for (std::size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + with.size()))
        s.replace(at, find.size(), with);
}

// The marker names are ASCII: a lower-case copy finds them in any letter case.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Date(core::DateTime date, const char* mask) { return core::Format(core::Variant(date), mask); }

const std::string Margin = "<td width='2%'></td>";

} // namespace

std::string HtmlEncode(const std::string& text)
{
    static const std::pair<const char*, const char*> markup[] = {
        // The markup characters first, so that the letter references are not encoded again and a
        // listed value can never put markup or script into the page.
        {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&#39;"},
    };
    static const std::pair<const char*, const char*> breaks[] = {{"\r", "<br>"}, {"\n", "<br>"}};
    // Most cell texts need nothing: they go out as they are.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c != '\r' && c != '\n';
        }))
        return text;
    std::string out = text;
    for (const auto& [find, with] : markup) ReplaceAll(out, find, with);
    core::EncodeLetterReferences(out);
    for (const auto& [find, with] : breaks) ReplaceAll(out, find, with);
    return out;
}

std::string AlignName(int alignment)
{
    switch (alignment) {
    case 0: return "left";
    case 1: return "right";
    case 2: return "center";
    default: return "";
    }
}

std::string ApplyPlaceholders(std::string& Line, const PageValues& v)
{
    if (Line.find("FX") == std::string::npos) return Line;
    // One pass over the line: a value, once in, is never searched for names again, so a title
    // that reads "Recibos FXCount" prints as it is written.
    const bool bottomAnyCase = Line.find("FXBottomTitle") != std::string::npos;
    const bool period = v.Data_Inicio.Serial() != 0 && v.Data_Fim.Serial() != 0;
    std::optional<std::string> dateTime, date;
    // The bottom title is the one name also found in any letter case.
    const std::string lower = bottomAnyCase ? Lower(Line) : std::string();
    const auto next = [&](std::size_t from) {
        return std::min(Line.find("FX", from),
                        bottomAnyCase ? lower.find("fxbottomtitle", from) : std::string::npos);
    };
    std::string out;
    std::size_t from = 0;
    try {
        for (std::size_t at = next(0); at != std::string::npos; at = next(at)) {
            const std::string_view rest = std::string_view(Line).substr(at);
            std::size_t length = 0;
            std::string value;
            const auto is = [&](std::string_view name) {
                if (!rest.starts_with(name)) return false;
                length = name.size();
                return true;
            };
            if (is("FXTitle")) {
                value = HtmlEncode(v.Title);
            } else if (is("FXSubtitle")) {
                value = HtmlEncode(v.Subtitle);
            } else if (is("FXDateTime")) {
                if (!dateTime) dateTime = HtmlEncode(Date(v.ServerDate(), "dd-mm-yyyy Hh:Nn:Ss"));
                value = *dateTime;
            } else if (is("FXDate")) {
                if (!date) date = HtmlEncode(Date(v.ServerDate(), "dd-mm-yyyy"));
                value = *date;
            } else if (bottomAnyCase && rest.size() >= 13 && Lower(std::string(rest.substr(0, 13))) == "fxbottomtitle") {
                length = 13;
                value = HtmlEncode(v.BottomTitle);
            } else if (is("FXCount")) {
                value = HtmlEncode(core::Format(core::Variant(v.Count), "#,##0"));
            } else if (is("FXPeriodo")) {
                value = period ? HtmlEncode(Date(v.Data_Inicio, "dd-mm-yyyy") + " a " + Date(v.Data_Fim, "dd-mm-yyyy"))
                               : std::string(" ");
            } else if (is("FXData_Inicio")) {
                value = HtmlEncode(Date(v.Data_Inicio, "dd-mm-yyyy"));
            } else if (is("FXData_Fim")) {
                value = HtmlEncode(Date(v.Data_Fim, "dd-mm-yyyy"));
            } else if (is("FXUsername")) {
                value = HtmlEncode(v.Username);
            } else if (is("FXGUID")) {
                value = v.Guid;
            } else {
                for (std::size_t i = 0; i < StyleCount && !length; ++i)
                    if (is(StyleNames()[i])) value = HtmlEncode(v.Style[i]);
            }
            if (!length) {
                ++at;
                continue;
            }
            out.append(Line, from, at - from);
            out += value;
            at += length;
            from = at;
        }
    } catch (...) {
        // The line keeps the replacements made so far.
    }
    out.append(Line, from, std::string::npos);
    Line = out;
    return Line;
}

std::vector<long> WidthPercentages(const std::vector<PageColumn>& columns)
{
    double sum = 0;
    for (const PageColumn& c : columns) sum = core::Round(sum + c.Width);
    const double total = core::Round(sum * 1.04);
    std::vector<long> pct;
    for (const PageColumn& c : columns) {
        // Columns without width share the page equally instead of dividing by zero.
        if (total == 0)
            pct.push_back(long(core::Round(96.0 / double(columns.size()))));
        else
            pct.push_back(long(core::Round(c.Width / total * 100)));
    }
    return pct;
}

namespace {

class PageWriter
{
public:
    PageWriter(const PageList& list, const PageValues& values, const std::function<void(const std::string&)>& write,
               const PageProgress& progress)
        : list_(list), values_(values), write_(write), progress_(progress)
    {
    }

    void Line(std::string line) { write_(ApplyPlaceholders(line, values_)); }

    // Placeholders are filled in the markup only: a listed text is printed as written.
    std::string Markup(std::string markup) const { return ApplyPlaceholders(markup, values_); }

    void Table()
    {
        const auto& columns = list_.Columns;
        const std::vector<long> pct = WidthPercentages(columns);
        std::vector<std::string> cell(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            cell[c] = "<td align='" + AlignName(columns[c].Alignment) + "' width='" + std::to_string(pct[c]) + "%'>";

        std::string header = Markup("<tr height='25' bgColor='FXTableBackgound'>" + Margin);
        const std::string headerFont =
            Markup("<font face='FXFontType' color='FXFontColorTitulos' size='FXFontSizeTitulos'>");
        for (std::size_t c = 0; c < columns.size(); ++c)
            header += Markup(cell[c]) + headerFont + HtmlEncode(columns[c].Text) + "</td>";
        write_(header + Markup(Margin + "</tr>"));

        const long items = list_.ItemCount;
        if (items > 99 && progress_.Start) progress_.Start(items);
        const std::string colored = Markup("<tr height='20' bgColor='FXLineBackgoundColored'>" + Margin);
        const std::string white = Markup("<tr height='20' bgColor='FXLineBackgoundWhite'>" + Margin);
        const std::string firstFont = Markup("<font face='FXFontType' size='FXFontSizeDados'>");
        const std::string subFont = Markup("<font face='FXFontType' color='FXFontColorDados' size='FXFontSizeDados'>");
        const std::string rowEnd = Markup(Margin + "</tr>");
        std::vector<std::string> firstCell, subCell;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            firstCell.push_back(Markup(cell[c]) + firstFont);
            subCell.push_back(Markup(cell[c]) + subFont);
        }
        PageItem item;
        for (long i = 1; i <= items; ++i) {
            item.Text.clear();
            item.SubItems.clear();
            list_.Item(i, item);
            std::string row = i % 2 == 1 ? colored : white;
            row += firstCell.empty() ? Markup("<td align='' width='0%'>") + firstFont : firstCell[0];
            row += HtmlEncode(item.Text) + "</td>";
            // Sub-items only while the list has a column for them.
            for (std::size_t j = 1; j <= item.SubItems.size() && j < columns.size(); ++j)
                row += subCell[j] + HtmlEncode(item.SubItems[j - 1]) + "</td>";
            row += rowEnd;
            if (items > 99 && progress_.Step) progress_.Step();
            write_(row);
        }

        std::string closing = Markup("<tr height='10' bgColor='FXLineBackgoundWhite'>" + Margin);
        for (std::size_t c = 0; c < columns.size(); ++c) closing += Markup(cell[c] + "</td>");
        write_(closing + rowEnd);
    }

    std::string TotalRow(const std::string& caption, const std::string& value, bool valueIsMarkup) const
    {
        const std::string font =
            "<font face='FXFontType' color='FXFontColorDados' size='FXFontSizeTitulos'><strong>";
        return Markup("<tr height='20'><td width='88%' align='right'>" + font) + HtmlEncode(caption) +
               Markup("</strong></font></td><td width='10%' align='right'>" + font) +
               (valueIsMarkup ? Markup(value) : HtmlEncode(value)) + Markup("</strong></font></td>" + Margin + "</tr>");
    }

    std::string Totals() const
    {
        std::string rows = TotalRow("Nº Registos:", "FXCount", true);
        for (const std::string* total : {&list_.Total1, &list_.Total2, &list_.Total3}) {
            if (total->empty()) continue;
            // A text without the separator shows whole as the caption.
            const std::size_t at = total->find(":  ");
            if (at == std::string::npos)
                rows += TotalRow(*total, "", false);
            else
                rows += TotalRow(total->substr(0, at + 1), total->substr(at + 3), false);
        }
        return rows;
    }

private:
    const PageList& list_;
    const PageValues& values_;
    const std::function<void(const std::string&)>& write_;
    const PageProgress& progress_;
};

} // namespace

void WritePage(const std::vector<std::string>& templateLines, const PageList& list, const PageValues& values,
               const std::function<void(const std::string&)>& writeLine, const PageProgress& progress)
{
    PageWriter page(list, values, writeLine, progress);
    for (const std::string& line : templateLines) {
        const std::string lower = Lower(line);
        const std::size_t dados = lower.find("fxdados");
        if (dados != std::string::npos) {
            const bool alone = line == "FXDados";
            if (!alone) page.Line(line.substr(0, dados));
            page.Table();
            if (!alone) page.Line(line.substr(dados + 7));
        } else if (lower.find("fxtotais") != std::string::npos) {
            // Only the marker in exact case takes the rows; the text around it is the template's.
            std::string out;
            std::size_t from = 0;
            for (std::size_t at = line.find("FXTotais"); at != std::string::npos; at = line.find("FXTotais", from)) {
                out += page.Markup(line.substr(from, at - from)) + page.Totals();
                from = at + 8;
            }
            writeLine(out + page.Markup(line.substr(from)));
        } else {
            page.Line(line);
        }
    }
}

} // namespace modPrint
