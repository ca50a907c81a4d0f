#pragma once
// The registry's tree in memory and its file form. Used by Registry.cpp and the export-file importer.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <functional>
#include <vector>

namespace winreg {

// Upper case of a name for comparison: ASCII and the Latin-1 letters of UTF-8 text.
std::string FoldName(const std::string& name);

class Hive
{
public:
    struct Value {
        std::string name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
    };
    struct Key {
        std::string name;
        std::vector<Value> values; // in the order first set; changed only through the members below
        std::map<std::string, std::unique_ptr<Key>> subkeys; // by folded name: the enumeration order

        Value* FindValue(const std::string& valueName);
        // Replaces the value of that name, or adds it last.
        void SetValue(Value value);
        bool RemoveValue(const std::string& valueName);
        void ClearValues();
        Key* FindSubkey(const std::string& subName) const;

    private:
        // Folded value name -> position in values, so that keys of tens of thousands of values
        // are read and written in linear time.
        std::unordered_map<std::string, std::size_t> valueIndex_;
    };

    static constexpr int RootCount = 7;
    // Keys nest at most this deep, as on the platform; nothing deeper is made or read.
    static constexpr std::size_t MaxDepth = 512;

    Hive();
    // rootIndex 0..6 (HKEY_CLASSES_ROOT..HKEY_DYN_DATA); null when a component is missing.
    Key* Find(int rootIndex, const std::vector<std::string>& path) const;
    // Creates what is missing.
    Key* Create(int rootIndex, const std::vector<std::string>& path);
    // Removes the key at path (not a root). The caller has checked it has no subkeys.
    bool Remove(int rootIndex, const std::vector<std::string>& path);

    // The file form ends with a line holding a checksum of everything before it, so that a file
    // cut short or altered is noticed.
    std::string Serialize() const;
    // False when the text is not a registry file, or is damaged (cut short, altered, too deep).
    bool Parse(const std::string& text);
    // No keys but the roots.
    void Clear();

private:
    std::array<std::unique_ptr<Key>, RootCount> roots_;
};

// Runs change on the registry's tree under its file lock, read afresh, and writes the file once
// when change succeeds; when it fails nothing is written. Defined with the registry.
long ModifyHive(const std::function<long(Hive&)>& change);

} // namespace winreg
