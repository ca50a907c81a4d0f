#include "platform/db/ConnectionString.h"

#include "platform/db/DbError.h"

#include <vector>

namespace db {

namespace {
constexpr long kBadFormat = -2147217805;

std::string Lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Synonyms of the keys the data layer reads, first the canonical one.
const std::vector<std::vector<std::string>>& Synonyms()
{
    static const std::vector<std::vector<std::string>> s = {
        {"data source", "server", "address", "addr", "network address"},
        {"initial catalog", "database"},
        {"user id", "uid", "user"},
        {"password", "pwd"},
        {"connect timeout", "connection timeout", "timeout"},
        {"workstation id", "wsid"},
    };
    return s;
}

std::string Canonical(const std::string& key)
{
    for (const auto& group : Synonyms())
        for (const auto& k : group)
            if (k == key) return group.front();
    return key;
}

[[noreturn]] void BadFormat()
{
    throw DbError(kBadFormat, "Format of the initialization string is not valid: expected name=value pairs separated by semicolons.");
}
} // namespace

ConnectionString ConnectionString::Parse(const std::string& text)
{
    ConnectionString cs;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == ';' || text[i] == '\t')) ++i;
        if (i >= n) break;
        // Key up to "=", where "==" stands for one "=" inside the key.
        std::string key;
        while (true) {
            if (i >= n) BadFormat();
            if (text[i] == '=') {
                if (i + 1 < n && text[i + 1] == '=') {
                    key += '=';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            if (text[i] == ';') BadFormat();
            key += text[i++];
        }
        key = Lower(Trim(key));
        if (key.empty()) BadFormat();
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::string value;
        if (i < n && (text[i] == '\'' || text[i] == '"')) {
            const char q = text[i++];
            while (true) {
                if (i >= n) BadFormat();
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (i < n && text[i] != ';') BadFormat();
        } else {
            while (i < n && text[i] != ';') value += text[i++];
            value = Trim(value);
        }
        cs.values_[Canonical(key)] = value;
    }
    return cs;
}

std::string ConnectionString::Get(const std::string& key) const
{
    auto it = values_.find(Canonical(Lower(key)));
    return it == values_.end() ? std::string() : it->second;
}

bool ConnectionString::Has(const std::string& key) const { return values_.count(Canonical(Lower(key))) > 0; }

std::string ConnectionString::Quote(const std::string& value)
{
    const bool plain = value.find_first_of(";=\"'") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string ConnectionString::Compose(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += ';';
        out += key + "=" + Quote(value);
    }
    return out;
}

} // namespace db
