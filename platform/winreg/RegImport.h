#pragma once
// Registry export files (".reg"): the header of either version ("REGEDIT4", "Windows Registry
// Editor Version 5.00"), "[key]" and "[-key]", values "name"="text", @= for the default value,
// dword:, hex: and hex(n): (continued over lines by a trailing "\"), "name"=- to delete one; UTF-16
// (with its byte-order mark) or UTF-8 text. The whole file is read and checked before anything is
// written, and it is written in one change of the hive under its lock: a file that fails at any
// operation leaves the hive as it was. A file that names a key outside the one allowed is refused
// whole.
#include "platform/winreg/Registry.h"

#include <string>
#include <vector>

namespace winreg {

struct RegOperation
{
    enum Kind { CreateKey, DeleteKey, SetValue, DeleteValue } kind = CreateKey;
    std::string key; // full path, root spelled as in the file
    std::string name;
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
};

// The operations of an export file's bytes, in order; false with the reason when the text is not an
// export file or a line cannot be read.
bool ParseRegFile(const std::string& bytes, std::vector<RegOperation>& operations, std::string* message = nullptr);

// Whether key is allowedKey or lies below it, paths compared without regard to case.
bool KeyWithin(const std::string& key, const std::string& allowedKey);

// Reads the file and writes what it says into the registry at once. allowedKey "" allows any key;
// otherwise a file naming any other key is refused whole before anything is written.
bool ImportRegFile(const std::string& path, const std::string& allowedKey, std::string* message = nullptr);
bool ImportRegText(const std::string& bytes, const std::string& allowedKey, std::string* message = nullptr);

} // namespace winreg
