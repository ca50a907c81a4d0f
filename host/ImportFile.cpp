#include "host/ImportFile.h"

#include "platform/com/CallByName.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace host {

RecordFields FieldsOf(const core::Variant& record)
{
    return [record](const std::string& name) -> std::optional<core::VbVarType> {
        try {
            return com::CallByName(record, name, com::vbGet).VarType();
        } catch (const core::RuntimeError&) {
            return std::nullopt;
        }
    };
}

namespace {

struct Row
{
    int line = 0;
    std::vector<std::string> fields;
};

// The rows of the text: ";" between fields, a line break between rows, double quotes around a
// field that holds either (a quote inside doubled). Rows with nothing but one empty field are left out.
std::vector<Row> SplitRows(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Row> rows;
    Row row{1, {}};
    std::string field;
    int line = 1;
    bool quoted = false;
    const auto endRow = [&](int next) {
        row.fields.push_back(std::move(field));
        field.clear();
        if (!(row.fields.size() == 1 && row.fields[0].empty())) rows.push_back(std::move(row));
        row = Row{next, {}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ';') {
            row.fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRow(++line);
        } else {
            field += c;
        }
    }
    endRow(line);
    return rows;
}

bool AllDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "1.234,56", "-12,5", "1234": the sign, the whole part's digits and the decimals' digits.
bool SplitNumber(std::string_view s, bool& negative, std::string& whole, std::string& decimals)
{
    negative = s.starts_with('-');
    if (negative) s.remove_prefix(1);
    const auto comma = s.find(',');
    std::string_view wholeText = s.substr(0, comma);
    decimals = comma == std::string_view::npos ? std::string() : std::string(s.substr(comma + 1));
    if (comma != std::string_view::npos && !AllDigits(decimals)) return false;
    whole.clear();
    if (wholeText.find('.') == std::string_view::npos) {
        whole = wholeText;
        return AllDigits(whole);
    }
    // Grouped: one to three digits, then groups of three.
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const auto dot = wholeText.find('.', start);
        const std::string_view group = wholeText.substr(start, dot - start);
        if (!AllDigits(group) || (first ? group.size() > 3 : group.size() != 3)) return false;
        whole += group;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

std::optional<core::Variant> ReadLong(const std::string& s)
{
    const bool negative = s.starts_with('-');
    if (!AllDigits(std::string_view(s).substr(negative ? 1 : 0))) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return core::Variant(static_cast<std::int32_t>(value));
}

std::optional<core::Variant> ReadAmount(const std::string& s)
{
    bool negative = false;
    std::string whole, decimals;
    if (!SplitNumber(s, negative, whole, decimals) || decimals.size() > 4 || whole.size() > 14) return std::nullopt;
    std::int64_t raw = 0;
    for (char c : whole)
        raw = raw * 10 + (c - '0');
    decimals.resize(4, '0');
    for (char c : decimals)
        raw = raw * 10 + (c - '0');
    return core::Variant(core::Currency::FromRaw(negative ? -raw : raw));
}

std::optional<core::Variant> ReadDouble(const std::string& s)
{
    bool negative = false;
    std::string whole, decimals;
    if (!SplitNumber(s, negative, whole, decimals)) return std::nullopt;
    const std::string plain = whole + (decimals.empty() ? "" : "." + decimals);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return core::Variant(negative ? -value : value);
}

int TwoOrFour(std::string_view s, std::size_t size)
{
    if (s.size() != size || !AllDigits(s)) return -1;
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

// "dd-mm-yyyy" or "dd-mm-yyyy hh:nn", a day the calendar has.
std::optional<core::Variant> ReadDate(const std::string& s)
{
    if (s.size() != 10 && s.size() != 16) return std::nullopt;
    if (s[2] != '-' || s[5] != '-') return std::nullopt;
    const int day = TwoOrFour(std::string_view(s).substr(0, 2), 2);
    const int month = TwoOrFour(std::string_view(s).substr(3, 2), 2);
    const int year = TwoOrFour(std::string_view(s).substr(6, 4), 4);
    if (day < 1 || month < 1 || month > 12 || year < 100) return std::nullopt;
    const core::DateTime date = core::DateSerial(year, month, day);
    if (core::Day(date) != day || core::Month(date) != month) return std::nullopt;
    if (s.size() == 10) return core::Variant(date);
    if (s[10] != ' ' || s[13] != ':') return std::nullopt;
    const int hour = TwoOrFour(std::string_view(s).substr(11, 2), 2);
    const int minute = TwoOrFour(std::string_view(s).substr(14, 2), 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    return core::Variant(core::DateTime(date.Serial() + core::TimeSerial(hour, minute, 0).Serial()));
}

std::optional<core::Variant> ReadBoolean(const std::string& s)
{
    const std::string u = core::UCase(s);
    if (u == "SIM" || u == "1") return core::Variant(true);
    if (u == "NÃO" || u == "0") return core::Variant(false);
    return std::nullopt;
}

// The value of a field of that kind written as s, with what a reader must be told when it is none.
std::optional<core::Variant> ReadValue(core::VbVarType kind, const std::string& text, std::string& expected)
{
    if (kind == core::vbString) return core::Variant(text);
    const std::string s = core::Trim(text);
    switch (kind) {
    case core::vbLong:
    case core::vbInteger:
        expected = "um número inteiro";
        return ReadLong(s);
    case core::vbCurrency:
        expected = "um valor (por exemplo 1.234,56)";
        return ReadAmount(s);
    case core::vbDouble:
    case core::vbSingle:
        expected = "um número (por exemplo 12,5)";
        return ReadDouble(s);
    case core::vbDate:
        expected = "uma data dd-mm-aaaa (com hh:mm opcional)";
        return ReadDate(s);
    case core::vbBoolean:
        expected = "Sim, Não, 1 ou 0";
        return ReadBoolean(s);
    default:
        return core::Variant(text);
    }
}

} // namespace

ImportFile ParseImportFile(std::string_view text, const RecordFields& fields)
{
    ImportFile file;
    std::vector<Row> rows = SplitRows(text);
    if (rows.empty()) {
        file.error = "O ficheiro está vazio: falta a linha com os nomes dos campos.";
        return file;
    }
    struct Column
    {
        std::string name;
        core::VbVarType kind;
    };
    std::vector<Column> columns;
    const Row& header = rows.front();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = core::Trim(header.fields[i]);
        const std::string where = "coluna " + std::to_string(i + 1) + ", linha " + std::to_string(header.line);
        if (name.empty()) {
            file.error = "Falta o nome do campo (" + where + ").";
            return file;
        }
        const std::optional<core::VbVarType> kind = fields(name);
        if (!kind) {
            file.error = "O campo «" + name + "» (" + where + ") não é um campo do recibo.";
            return file;
        }
        for (const Column& c : columns)
            if (core::UCase(c.name) == core::UCase(name)) {
                file.error = "O campo «" + name + "» (" + where + ") já foi indicado noutra coluna.";
                return file;
            }
        columns.push_back({name, *kind});
    }

    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        ImportFileLine& line = file.lines.emplace_back();
        line.line = row->line;
        if (row->fields.size() > columns.size()) {
            line.error = "A linha tem " + std::to_string(row->fields.size()) + " campos e o cabeçalho " +
                         std::to_string(columns.size()) + ".";
            continue;
        }
        // Fields the line lacks at its end stay as the record has them, as empty ones do.
        for (std::size_t i = 0; i < row->fields.size(); ++i) {
            const std::string& value = row->fields[i];
            if (value.empty()) continue;
            std::string expected;
            std::optional<core::Variant> read = ReadValue(columns[i].kind, value, expected);
            if (!read) {
                line.error = "Coluna " + std::to_string(i + 1) + " (" + columns[i].name + "): «" + value + "» não é " +
                             expected + ".";
                break;
            }
            line.values.emplace_back(columns[i].name, std::move(*read));
        }
    }
    return file;
}

ImportFile ReadImportFile(const std::string& path, const RecordFields& fields)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ImportFile file;
        file.error = "Não foi possível abrir o ficheiro «" + path + "».";
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseImportFile(text.str(), fields);
}

} // namespace host
