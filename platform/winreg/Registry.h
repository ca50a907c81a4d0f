#pragma once
// The registry with the semantics the settings code relies on, kept in one file under
// $LUMENO_HOME ("registry.hive"). Every process of the user shares it: writers take a file lock
// and replace the file atomically, readers see either the old or the new file whole.
//
// Keys and value names are compared without regard to case and keep the case they were created
// with. Subkeys enumerate in a stable order (alphabetical, ignoring case). Values are typed bytes
// returned exactly as stored: a REG_SZ holds whatever the writer gave, its terminating NUL
// included when the writer counted it.
#include <cstdint>
#include <string>
#include <vector>

namespace winreg {

using DWORD = std::uint32_t;
using LONG = std::int32_t;
using REGSAM = std::uint32_t;
// The predefined roots keep their 32-bit handle values; handles of opened keys are small numbers.
using HKEY = std::uint32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// Return codes.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_CANTREAD = 1012;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// Access rights.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Opens an existing key (subKey "" opens the key itself); a missing key gives ERROR_FILE_NOT_FOUND.
// An empty component ("A\\B", "\A") gives ERROR_BAD_PATHNAME; one trailing "\" is ignored.
LONG RegOpenKeyEx(HKEY key, const std::string& subKey, DWORD options, REGSAM samDesired, HKEY* result);
// Opens the key, creating it and any missing parents; full access.
LONG RegCreateKey(HKEY key, const std::string& subKey, HKEY* result);
LONG RegCloseKey(HKEY key);

// The value's type and bytes. With data null, only the size is returned. A buffer smaller than
// the value gives ERROR_MORE_DATA with the needed size in *dataSize. Needs KEY_QUERY_VALUE.
LONG RegQueryValueEx(HKEY key, const std::string& valueName, DWORD* reserved, DWORD* type, std::uint8_t* data,
                     DWORD* dataSize);
// The same into a vector sized to the value.
LONG RegQueryValueEx(HKEY key, const std::string& valueName, DWORD* type, std::vector<std::uint8_t>& data);
// Stores the bytes as given (a REG_SZ writer counts its NUL). Needs KEY_SET_VALUE.
LONG RegSetValueEx(HKEY key, const std::string& valueName, DWORD reserved, DWORD type, const std::uint8_t* data,
                   DWORD dataSize);
LONG RegDeleteValue(HKEY key, const std::string& valueName);

// Deletes the subkey (subKey "" deletes the opened key itself). A key with subkeys is refused
// with ERROR_ACCESS_DENIED, as is a root.
LONG RegDeleteKey(HKEY key, const std::string& subKey);

// The index-th subkey's name. A name longer than the buffer gives ERROR_MORE_DATA; past the end
// ERROR_NO_MORE_ITEMS. *nameLength is the buffer size in characters on entry and the name's
// length without its NUL on return. Keys have no class: className gets "". Needs
// KEY_ENUMERATE_SUB_KEYS.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved = nullptr,
                  char* className = nullptr, DWORD* classLength = nullptr, void* lastWriteTime = nullptr);
LONG RegEnumKeyEx(HKEY key, DWORD index, std::string& name);
// The index-th value, in the order the values were first set.
LONG RegEnumValue(HKEY key, DWORD index, std::string& valueName, DWORD* type, std::vector<std::uint8_t>& data);

// "HKEY_LOCAL_MACHINE" and the short forms ("HKLM", "HKCU", "HKCR", "HKU", "HKCC") to the root
// handle, ignoring case; 0 for any other text. (The settings code keeps its own exact-case table.)
HKEY RootFromName(const std::string& name);
std::string RootName(HKEY root);

// Convenience for tools and the class registry: REG_SZ text without its NUL, REG_DWORD number.
std::vector<std::uint8_t> StringData(const std::string& text);
std::string DataAsString(const std::vector<std::uint8_t>& data);

// The file the registry lives in.
std::string HivePath();

} // namespace winreg
