#include "platform/winreg/Hive.h"

#include "platform/winreg/Registry.h"

#include <sstream>
#include <string_view>

namespace winreg {

namespace {
constexpr const char* kHeader = "LUMENO-REGISTRY 2";
// Files of earlier builds had no end line; they are read as they are and written in the new form.
constexpr const char* kHeaderWithoutEnd = "LUMENO-REGISTRY 1";

// FNV-1a over the bytes before the end line.
std::string Checksum(std::string_view text)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    static const char* hex = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[std::size_t(i)] = hex[h & 15];
    return out;
}

// Percent-encoding of names and data: keeps the file one line per entry and readable for plain
// text, whatever bytes a value holds.
std::string Encode(const std::string& bytes, bool isName)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        bool escape = c < 0x20 || c == 0x7f || c == '%' || (isName && (c == ' ' || c == '\\' || c == '@'));
        if (escape) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Decode(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

void SerializeKey(const Hive::Key& key, const std::string& path, std::string& out)
{
    out += "K " + path + "\n";
    for (const auto& v : key.values) {
        std::string name = v.name.empty() ? "@" : Encode(v.name, true);
        out += "V " + name + " " + std::to_string(v.type) + " " +
               Encode(std::string(v.data.begin(), v.data.end()), false) + "\n";
    }
    for (const auto& [folded, sub] : key.subkeys) SerializeKey(*sub, path + "\\" + Encode(sub->name, true), out);
}
} // namespace

std::string FoldName(const std::string& name)
{
    std::string out = name;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = out[i];
        if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE (but not U+00F7) fold onto U+00C0..U+00DE.
            unsigned char d = out[i + 1];
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = char(d - 0x20);
            ++i;
        }
    }
    return out;
}

Hive::Value* Hive::Key::FindValue(const std::string& valueName)
{
    const auto it = valueIndex_.find(FoldName(valueName));
    return it == valueIndex_.end() ? nullptr : &values[it->second];
}

void Hive::Key::SetValue(Value value)
{
    const auto [it, added] = valueIndex_.emplace(FoldName(value.name), values.size());
    if (added) {
        values.push_back(std::move(value));
    } else {
        // The name keeps the spelling it was first set with.
        Value& stored = values[it->second];
        stored.type = value.type;
        stored.data = std::move(value.data);
    }
}

bool Hive::Key::RemoveValue(const std::string& valueName)
{
    const auto it = valueIndex_.find(FoldName(valueName));
    if (it == valueIndex_.end()) return false;
    const std::size_t at = it->second;
    valueIndex_.erase(it);
    values.erase(values.begin() + std::ptrdiff_t(at));
    for (auto& [name, index] : valueIndex_)
        if (index > at) --index;
    return true;
}

void Hive::Key::ClearValues()
{
    values.clear();
    valueIndex_.clear();
}

Hive::Key* Hive::Key::FindSubkey(const std::string& subName) const
{
    auto it = subkeys.find(FoldName(subName));
    return it == subkeys.end() ? nullptr : it->second.get();
}

Hive::Hive()
{
    for (int i = 0; i < RootCount; ++i) {
        roots_[i] = std::make_unique<Key>();
        roots_[i]->name = RootName(HKEY_CLASSES_ROOT + i);
    }
}

Hive::Key* Hive::Find(int rootIndex, const std::vector<std::string>& path) const
{
    Key* key = roots_[rootIndex].get();
    for (const auto& part : path) {
        key = key->FindSubkey(part);
        if (!key) return nullptr;
    }
    return key;
}

Hive::Key* Hive::Create(int rootIndex, const std::vector<std::string>& path)
{
    Key* key = roots_[rootIndex].get();
    for (const auto& part : path) {
        Key* next = key->FindSubkey(part);
        if (!next) {
            auto made = std::make_unique<Key>();
            made->name = part;
            next = made.get();
            key->subkeys.emplace(FoldName(part), std::move(made));
        }
        key = next;
    }
    return key;
}

bool Hive::Remove(int rootIndex, const std::vector<std::string>& path)
{
    if (path.empty()) return false;
    Key* parent = Find(rootIndex, std::vector<std::string>(path.begin(), path.end() - 1));
    if (!parent) return false;
    return parent->subkeys.erase(FoldName(path.back())) == 1;
}

std::string Hive::Serialize() const
{
    std::string out = std::string(kHeader) + "\n";
    for (const auto& root : roots_) {
        // A root without values or subkeys needs no line.
        if (root->values.empty() && root->subkeys.empty()) continue;
        SerializeKey(*root, root->name, out);
    }
    out += "E " + Checksum(out) + "\n";
    return out;
}

void Hive::Clear()
{
    for (auto& root : roots_) {
        root->ClearValues();
        root->subkeys.clear();
    }
}

bool Hive::Parse(const std::string& text)
{
    Clear();
    std::string_view body = text;
    const std::size_t firstEnd = text.find('\n');
    const std::string first = text.substr(0, firstEnd);
    if (first == kHeader) {
        // The last line is "E <checksum of everything before it>", and nothing follows it.
        if (text.size() < 20 || text.back() != '\n') return false;
        const std::size_t endLine = text.rfind('\n', text.size() - 2);
        if (endLine == std::string::npos) return false;
        const std::string_view last = std::string_view(text).substr(endLine + 1, text.size() - endLine - 2);
        body = std::string_view(text).substr(0, endLine + 1);
        if (last.size() != 18 || last.substr(0, 2) != "E " || last.substr(2) != Checksum(body)) return false;
    } else if (first != kHeaderWithoutEnd) {
        return false;
    }
    std::istringstream in{std::string(body)};
    std::string line;
    std::getline(in, line);
    Key* current = nullptr;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.rfind("K ", 0) == 0) {
            std::vector<std::string> parts = SplitPath(line.substr(2));
            if (parts.size() > MaxDepth + 1) return false;
            HKEY root = RootFromName(parts.front());
            if (root == 0 || RootName(root) != parts.front()) return false;
            std::vector<std::string> path;
            for (size_t i = 1; i < parts.size(); ++i) {
                std::string name;
                if (!Decode(parts[i], name) || name.empty()) return false;
                path.push_back(name);
            }
            current = Create(int(root - HKEY_CLASSES_ROOT), path);
        } else if (line.rfind("V ", 0) == 0 && current) {
            size_t nameEnd = line.find(' ', 2);
            if (nameEnd == std::string::npos) return false;
            size_t typeEnd = line.find(' ', nameEnd + 1);
            if (typeEnd == std::string::npos) return false;
            Value v;
            std::string rawName = line.substr(2, nameEnd - 2);
            if (rawName != "@" && !Decode(rawName, v.name)) return false;
            try {
                v.type = std::uint32_t(std::stoul(line.substr(nameEnd + 1, typeEnd - nameEnd - 1)));
            } catch (...) {
                return false;
            }
            std::string data;
            if (!Decode(line.substr(typeEnd + 1), data)) return false;
            v.data.assign(data.begin(), data.end());
            current->SetValue(std::move(v));
        } else {
            return false;
        }
    }
    return true;
}

} // namespace winreg
