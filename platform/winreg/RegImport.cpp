#include "platform/winreg/RegImport.h"

#include "platform/winreg/Hive.h"

#include <fstream>
#include <sstream>

namespace winreg {

namespace {

bool Fail(std::string* message, const std::string& text)
{
    if (message) *message = text;
    return false;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16LE bytes (without their byte-order mark) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::uint8_t* data, std::size_t size)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        std::uint32_t unit = data[i] | (data[i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) {
            const std::uint32_t low = data[i + 2] | (data[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return out;
}

std::string TextOf(const std::string& bytes)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Utf16ToUtf8(b + 2, bytes.size() - 2);
    if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return bytes.substr(3);
    return bytes;
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Root name and the rest of a key path: the root's short forms name the same root.
std::string Normal(const std::string& key)
{
    std::string path = key;
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    const auto slash = path.find('\\');
    const std::string root = slash == std::string::npos ? path : path.substr(0, slash);
    const HKEY handle = RootFromName(root);
    std::string out = handle ? RootName(handle) : root;
    if (slash != std::string::npos) out += path.substr(slash);
    for (char& c : out)
        c = Fold(c);
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HexBytes(const std::string& text, std::vector<std::uint8_t>& out)
{
    std::string item;
    std::stringstream in(text);
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        if (item.empty()) continue;
        if (item.size() > 2) return false;
        int value = 0;
        for (char c : item) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            value = value * 16 + d;
        }
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

// A quoted text from position at (on its opening quote); at ends after the closing quote.
bool Quoted(const std::string& line, std::size_t& at, std::string& out)
{
    if (at >= line.size() || line[at] != '"') return false;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '\\' && at + 1 < line.size()) {
            out += line[++at];
        } else if (c == '"') {
            ++at;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

bool ParseValue(const std::string& key, const std::string& line, bool unicode, RegOperation& op)
{
    std::size_t at = 0;
    std::string name;
    if (line[0] == '@') {
        at = 1;
    } else if (!Quoted(line, at, name)) {
        return false;
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at >= line.size() || line[at] != '=') return false;
    const std::string value = Trim(line.substr(at + 1));
    op.key = key;
    op.name = name;
    if (value == "-") {
        op.kind = RegOperation::DeleteValue;
        return true;
    }
    op.kind = RegOperation::SetValue;
    if (!value.empty() && value[0] == '"') {
        std::size_t p = 0;
        std::string text;
        if (!Quoted(value, p, text) || !Trim(value.substr(p)).empty()) return false;
        op.type = REG_SZ;
        op.data = StringData(text);
        return true;
    }
    std::string lower;
    for (char c : value)
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower.rfind("dword:", 0) == 0) {
        const std::string digits = Trim(value.substr(6));
        if (digits.empty() || digits.size() > 8) return false;
        std::uint32_t n = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            n = n * 16 + static_cast<std::uint32_t>(d);
        }
        op.type = REG_DWORD;
        op.data = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
                   static_cast<std::uint8_t>(n >> 24)};
        return true;
    }
    if (lower.rfind("hex", 0) != 0) return false;
    std::size_t colon = lower.find(':');
    if (colon == std::string::npos) return false;
    DWORD type = REG_BINARY;
    if (colon > 3) {
        if (lower[3] != '(' || lower[colon - 1] != ')' || colon - 1 <= 4 || colon - 1 - 4 > 8) return false;
        type = 0;
        for (std::size_t i = 4; i < colon - 1; ++i) {
            const int d = HexDigit(lower[i]);
            if (d < 0) return false;
            type = type * 16 + static_cast<DWORD>(d);
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!HexBytes(value.substr(colon + 1), bytes)) return false;
    op.type = type;
    // Texts of a version 5 file are UTF-16; the registry here keeps text as UTF-8.
    if (unicode && (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)) {
        const std::string text = Utf16ToUtf8(bytes.data(), bytes.size());
        op.data.assign(text.begin(), text.end());
    } else {
        op.data = std::move(bytes);
    }
    return true;
}

// The names of a path below a root; false when one is empty ("a\\\\b").
bool PathParts(const std::string& sub, std::vector<std::string>& parts)
{
    parts.clear();
    if (sub.empty()) return true;
    std::string current;
    for (char c : sub) {
        if (c != '\\') {
            current += c;
            continue;
        }
        if (current.empty()) return false;
        parts.push_back(std::move(current));
        current.clear();
    }
    if (current.empty()) return false;
    parts.push_back(std::move(current));
    return true;
}

bool SplitKey(const std::string& path, HKEY& root, std::string& subKey)
{
    const auto slash = path.find('\\');
    root = RootFromName(slash == std::string::npos ? path : path.substr(0, slash));
    subKey = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    while (!subKey.empty() && subKey.back() == '\\')
        subKey.pop_back();
    return root != 0;
}

} // namespace

bool KeyWithin(const std::string& key, const std::string& allowedKey)
{
    const std::string k = Normal(key), a = Normal(allowedKey);
    return k == a || (k.size() > a.size() && k.compare(0, a.size(), a) == 0 && k[a.size()] == '\\');
}

bool ParseRegFile(const std::string& bytes, std::vector<RegOperation>& operations, std::string* message)
{
    operations.clear();
    const std::string text = TextOf(bytes);
    std::vector<std::string> lines;
    {
        std::string line;
        std::stringstream in(text);
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    std::size_t i = 0;
    while (i < lines.size() && Trim(lines[i]).empty())
        ++i;
    if (i == lines.size()) return Fail(message, "O ficheiro está vazio.");
    const std::string header = Trim(lines[i++]);
    bool unicode = false;
    if (header == "Windows Registry Editor Version 5.00")
        unicode = true;
    else if (header != "REGEDIT4")
        return Fail(message, "O ficheiro não é uma exportação do registo.");
    std::string key;
    for (; i < lines.size(); ++i) {
        std::string line = Trim(lines[i]);
        const std::size_t number = i + 1;
        // A line ending in "\" goes on in the next one.
        while (!line.empty() && line.back() == '\\' && line[0] != '[' && i + 1 < lines.size()) {
            line.pop_back();
            line += Trim(lines[++i]);
        }
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3) return Fail(message, "Linha " + std::to_string(number) + " inválida.");
            const bool remove = line[1] == '-';
            key = line.substr(remove ? 2 : 1, line.size() - (remove ? 3 : 2));
            HKEY root = 0;
            std::string sub;
            if (!SplitKey(key, root, sub)) return Fail(message, "Chave desconhecida: " + key);
            RegOperation op;
            op.kind = remove ? RegOperation::DeleteKey : RegOperation::CreateKey;
            op.key = key;
            operations.push_back(op);
            if (remove) key.clear();
            continue;
        }
        if (key.empty()) return Fail(message, "Valor fora de uma chave na linha " + std::to_string(number) + ".");
        RegOperation op;
        if (!ParseValue(key, line, unicode, op))
            return Fail(message, "Linha " + std::to_string(number) + " inválida.");
        operations.push_back(std::move(op));
    }
    return true;
}

bool ImportRegText(const std::string& bytes, const std::string& allowedKey, std::string* message)
{
    std::vector<RegOperation> operations;
    if (!ParseRegFile(bytes, operations, message)) return false;
    if (!allowedKey.empty())
        for (const auto& op : operations)
            if (!KeyWithin(op.key, allowedKey)) return Fail(message, "Chave não permitida: " + op.key);
    // The whole file in one change of the hive, written once under its lock: a failure at any
    // operation leaves the hive as it was.
    std::string failure;
    const long rc = ModifyHive([&](Hive& hive) -> long {
        for (const auto& op : operations) {
            HKEY root = 0;
            std::string sub;
            std::vector<std::string> parts;
            if (!SplitKey(op.key, root, sub) || !PathParts(sub, parts) || parts.size() > Hive::MaxDepth) {
                failure = "Não foi possível criar " + op.key;
                return ERROR_BAD_PATHNAME;
            }
            const int rootIndex = int(root - HKEY_CLASSES_ROOT);
            if (op.kind == RegOperation::DeleteKey) {
                if (parts.empty()) {
                    failure = "Não foi possível apagar " + op.key;
                    return ERROR_ACCESS_DENIED;
                }
                hive.Remove(rootIndex, parts);
                continue;
            }
            Hive::Key* key = hive.Create(rootIndex, parts);
            if (op.kind == RegOperation::SetValue)
                key->SetValue(Hive::Value{op.name, op.type, op.data});
            else if (op.kind == RegOperation::DeleteValue)
                key->RemoveValue(op.name);
        }
        return ERROR_SUCCESS;
    });
    if (rc == ERROR_SUCCESS) return true;
    return Fail(message, failure.empty() ? "Não foi possível escrever o registo." : failure);
}

bool ImportRegFile(const std::string& path, const std::string& allowedKey, std::string* message)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(message, "O ficheiro " + path + " não existe.");
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ImportRegText(bytes.str(), allowedKey, message);
}

} // namespace winreg
