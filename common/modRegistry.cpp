#include "common/modRegistry.h"

#include "common/FileExist.h"
#include "common/modDirectorios.h"
#include "common/modErrors.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/AtomicFile.h"
#include "platform/winreg/FileLock.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/Registry.h"

#include <vector>

namespace modRegistry {

namespace {

// The settings module reports under its own texts, whichever component runs it.
constexpr modErrors::ErrorSource RegistryTexts{"Velmor Tivane Software", "ZB Software Modules"};
const modErrors::ErrorTail Trap{RegistryTexts};
constexpr const char* Module = "modRegistry";

// A chain of SREF= values longer than this is taken for a cycle: the setting is not found.
constexpr int MaxRedirections = 16;
constexpr winreg::DWORD StringBufferSize = 3500;

class OpenedKey
{
public:
    OpenedKey() = default;
    ~OpenedKey()
    {
        if (handle_) winreg::RegCloseKey(handle_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    bool Open(winreg::HKEY root, const std::string& path, winreg::REGSAM access)
    {
        return winreg::RegOpenKeyEx(root, path, 0, access, &handle_) == winreg::ERROR_SUCCESS;
    }
    winreg::HKEY Handle() const { return handle_; }

private:
    winreg::HKEY handle_ = 0;
};

// The file's lines, without their line ends (CR LF, or LF alone after an edit by hand), as code
// points. False when the file can't be read.
bool ReadLines(const std::string& path, std::vector<std::u32string>& lines)
{
    lines.clear();
    std::string text;
    if (!winreg::ReadWholeFile(path, text)) return false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(core::utf8::Decode(std::string_view(text).substr(start, end - start)));
        start = next;
    }
    return true;
}

std::u32string Upper(std::u32string text)
{
    for (char32_t& c : text)
        c = core::utf8::ToUpper(c);
    return text;
}

// Whether the line belongs to the setting whose "key:name=" is given in upper case.
bool Belongs(const std::u32string& line, const std::u32string& upperPrefix)
{
    if (line.size() < upperPrefix.size()) return false;
    for (std::size_t i = 0; i < upperPrefix.size(); ++i)
        if (core::utf8::ToUpper(line[i]) != upperPrefix[i]) return false;
    return true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A file line is "key:name=value" with nothing escaped: a key holding ":", a name holding ":" or
// "=", or a line break anywhere would let one setting read or replace the lines of another.
bool FitsOneLine(const std::string& keyPath, const std::string& valueName, const std::string& value = {})
{
    return keyPath.find(':') == std::string::npos && valueName.find_first_of(":=") == std::string::npos &&
           !HasLineBreak(keyPath) && !HasLineBreak(valueName) && !HasLineBreak(value);
}

void RefuseUnlessFitsOneLine(const std::string& keyPath, const std::string& valueName, const std::string& value = {})
{
    if (!FitsOneLine(keyPath, valueName, value))
        core::Raise(core::errInvalidProcedureCall,
                    "Nome de definição inválido: " + keyPath + ":" + valueName);
}

// Writes the lines to RegShadow.tmp and renames it over RegShadow.db, so that a reader sees the
// old file or the new one, whole.
bool ReplaceShadow(const std::string& folder, const std::vector<std::u32string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += core::utf8::Encode(line) + "\r\n";
    return winreg::WriteFileAtomically(folder + "/RegShadow.db", text, {folder + "/RegShadow.tmp", 0600});
}

// The string without its last character.
std::string DropLastCharacter(const std::string& text)
{
    long length = core::utf8::Length(text);
    return length <= 0 ? std::string() : text.substr(0, core::utf8::ByteOffset(text, length - 1));
}

} // namespace

std::uint32_t ObterHandleChavePrincipal(const std::string& rootName)
{
    static constexpr struct
    {
        const char* name;
        std::uint32_t handle;
    } roots[] = {
        {"HKEY_CLASSES_ROOT", winreg::HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", winreg::HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", winreg::HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", winreg::HKEY_USERS},
        {"HKEY_PERFORMANCE_DATA", winreg::HKEY_PERFORMANCE_DATA},
        {"HKEY_CURRENT_CONFIG", winreg::HKEY_CURRENT_CONFIG},
        {"HKEY_DYN_DATA", winreg::HKEY_DYN_DATA},
    };
    for (const auto& root : roots)
        if (rootName == root.name) return root.handle;
    return 0;
}

std::uint32_t FormatarChave(std::string& keyPath)
{
    std::uint32_t root = 0;
    Trap(Module, "FormatarChave", [&] {
        if (keyPath.rfind("HKEY_", 0) != 0 || (!keyPath.empty() && keyPath.back() == '\\')) {
            ui::MsgBox("Formato Incorrecto:\n\n" + keyPath, ui::vbOKOnly);
            return;
        }
        std::size_t separator = keyPath.find('\\');
        if (separator == std::string::npos) {
            root = ObterHandleChavePrincipal(keyPath);
            keyPath.clear();
        } else {
            root = ObterHandleChavePrincipal(keyPath.substr(0, separator));
            keyPath.erase(0, separator + 1);
        }
    });
    return root;
}

core::Variant ValorString(const std::string& keyPath, const std::string& valueName)
{
    core::Variant result;
    Trap(Module, "ValorString", [&] {
        std::string path = keyPath;
        std::uint32_t root = FormatarChave(path);
        if (root == 0) return;
        result = core::Null;
        OpenedKey key;
        if (!key.Open(root, path, winreg::KEY_READ)) return;
        std::vector<std::uint8_t> buffer(StringBufferSize, 0);
        winreg::DWORD size = StringBufferSize;
        winreg::DWORD type = 0;
        if (winreg::RegQueryValueEx(key.Handle(), valueName, nullptr, &type, buffer.data(), &size) !=
            winreg::ERROR_SUCCESS)
            return;
        // Trims the blanks, then drops the terminating NUL a stored string ends with.
        std::string text = core::Trim(std::string(buffer.begin(), buffer.begin() + size));
        result = DropLastCharacter(text);
    });
    return result;
}

core::Variant ValorDWORD(const std::string& keyPath, const std::string& valueName)
{
    core::Variant result;
    Trap(Module, "ValorDWORD", [&] {
        std::string path = keyPath;
        std::uint32_t root = FormatarChave(path);
        if (root == 0) return;
        result = core::Null;
        OpenedKey key;
        if (!key.Open(root, path, winreg::KEY_READ)) return;
        std::uint8_t bytes[4] = {0, 0, 0, 0};
        winreg::DWORD size = sizeof bytes;
        winreg::DWORD type = 0;
        if (winreg::RegQueryValueEx(key.Handle(), valueName, nullptr, &type, bytes, &size) != winreg::ERROR_SUCCESS)
            return;
        std::uint32_t value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                              std::uint32_t(bytes[3]) << 24;
        result = core::Variant(int(std::int32_t(value)));
    });
    return result;
}

core::Variant ObterValorString(const std::string& keyPath, const std::string& valueName,
                               const core::Variant& defaultValue, bool readOnRegedit)
{
    core::Variant result;
    Trap(Module, "ObterValorString", [&] {
        RefuseUnlessFitsOneLine(keyPath, valueName);
        if (!readOnRegedit) {
            std::string shadow = ReadShadow(keyPath, valueName);
            if (!shadow.empty()) {
                result = shadow;
                return;
            }
        }
        std::string current = keyPath;
        core::Variant value = ValorString(current, valueName);
        for (int hops = 0; value.IsString() && value.StringRef().rfind("SREF=", 0) == 0; ++hops) {
            if (hops == MaxRedirections) {
                value = core::Null;
                break;
            }
            current = value.StringRef().substr(5);
            value = ValorString(current, valueName);
        }
        if (value.IsNull()) {
            result = defaultValue;
            if (!defaultValue.IsNull()) WriteShadow(current, valueName, core::CStr(defaultValue));
        } else {
            result = value;
        }
    });
    return result;
}

core::Variant ObterValorDWORD(const std::string& keyPath, const std::string& valueName,
                              const core::Variant& defaultValue)
{
    core::Variant result;
    Trap(Module, "ObterValorDWORD", [&] {
        RefuseUnlessFitsOneLine(keyPath, valueName);
        std::string shadow = ReadShadow(keyPath, valueName);
        if (!shadow.empty()) {
            result = shadow;
            return;
        }
        core::Variant value = ValorDWORD(keyPath, valueName);
        if (value.IsNull()) {
            result = defaultValue;
            if (!defaultValue.IsNull()) WriteShadow(keyPath, valueName, core::CStr(defaultValue));
        } else {
            result = value;
        }
    });
    return result;
}

bool DefinirValorString(const std::string& keyPath, const std::string& valueName, const std::string& data,
                        bool registryOnly)
{
    bool result = false;
    Trap(Module, "DefinirValorString", [&] {
        RefuseUnlessFitsOneLine(keyPath, valueName, data);
        if (!registryOnly && EnsureShadowStore() && WriteShadow(keyPath, valueName, data)) {
            result = true;
            return;
        }
        std::string path = keyPath;
        std::uint32_t root = FormatarChave(path);
        if (root == 0) return;
        // Keys are never created here: the setting's key must be there already.
        OpenedKey key;
        if (!key.Open(root, path, winreg::KEY_WRITE)) return;
        std::vector<std::uint8_t> bytes = winreg::StringData(data);
        result = winreg::RegSetValueEx(key.Handle(), valueName, 0, winreg::REG_SZ, bytes.data(),
                                       winreg::DWORD(bytes.size())) == winreg::ERROR_SUCCESS;
    });
    return result;
}

core::Variant DefinirValorDWORD(const std::string& keyPath, const std::string& valueName, std::int32_t value)
{
    core::Variant result;
    Trap(Module, "DefinirValorDWORD", [&] {
        RefuseUnlessFitsOneLine(keyPath, valueName);
        if (EnsureShadowStore() && WriteShadow(keyPath, valueName, std::to_string(value))) {
            result = true;
            return;
        }
        std::string path = keyPath;
        std::uint32_t root = FormatarChave(path);
        if (root == 0) return;
        OpenedKey key;
        if (!key.Open(root, path, winreg::KEY_WRITE)) return;
        std::uint32_t bits = std::uint32_t(value);
        std::uint8_t bytes[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                 std::uint8_t(bits >> 24)};
        winreg::RegSetValueEx(key.Handle(), valueName, 0, winreg::REG_DWORD, bytes, sizeof bytes);
    });
    return result;
}

bool EliminarChave(const std::string& keyPath)
{
    bool result = false;
    Trap(Module, "EliminarChave", [&] {
        std::string path = keyPath;
        std::uint32_t root = FormatarChave(path);
        if (root == 0) return;
        OpenedKey key;
        if (!key.Open(root, path, winreg::KEY_WRITE)) return;
        result = winreg::RegDeleteKey(key.Handle(), "") == winreg::ERROR_SUCCESS;
    });
    return result;
}

std::shared_ptr<core::Collection> Enumerar_Chaves(const std::string& rootName, const std::string& path)
{
    std::shared_ptr<core::Collection> result;
    Trap(Module, "Enumerar_Chaves", [&] {
        std::string rootPart = rootName;
        std::uint32_t root = FormatarChave(rootPart);
        if (root == 0) return;
        auto names = std::make_shared<core::Collection>();
        OpenedKey key;
        if (key.Open(root, path, winreg::KEY_READ)) {
            for (winreg::DWORD index = 0;; ++index) {
                char name[255];
                winreg::DWORD length = sizeof name;
                if (winreg::RegEnumKeyEx(key.Handle(), index, name, &length) != winreg::ERROR_SUCCESS) break;
                names->Add(std::string(name, length));
            }
        }
        result = names;
    });
    return result;
}

std::string ShadowFolder()
{
    // Without the common application-data folder there is no shadow settings file at all.
    std::string appData = modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_COMMON_APPDATA);
    return appData.empty() ? std::string() : appData + "/Velmor Software";
}

std::string ShadowPath()
{
    std::string folder = ShadowFolder();
    return folder.empty() ? std::string() : folder + "/RegShadow.db";
}

std::string ReadShadow(const std::string& keyPath, const std::string& valueName)
{
    try {
        if (!FitsOneLine(keyPath, valueName)) return "";
        const std::string path = ShadowPath();
        if (path.empty() || !common::FileExist(path)) return "";
        std::vector<std::u32string> lines;
        if (!ReadLines(path, lines)) return "";
        const std::size_t nameLength = std::size_t(core::utf8::Length(keyPath + ":" + valueName));
        const std::u32string prefix = Upper(core::utf8::Decode(keyPath + ":" + valueName + "="));
        for (const auto& line : lines) {
            if (line.size() <= nameLength) continue;
            if (Belongs(line, prefix)) return core::utf8::Encode(std::u32string_view(line).substr(prefix.size()));
        }
    } catch (...) {
    }
    return "";
}

bool WriteShadow(const std::string& keyPath, const std::string& valueName, const std::string& value)
{
    try {
        if (!FitsOneLine(keyPath, valueName, value)) return false;
        const std::string folder = ShadowFolder();
        if (folder.empty()) return false;
        const std::string path = folder + "/RegShadow.db";
        if (!winreg::IsRegularFile(path)) return false;

        // Serialises the rewrites of every user and process of the machine.
        winreg::FileLock lock(folder + "/RegShadow.lock", 0600);
        if (!lock.Locked()) return false;
        std::vector<std::u32string> lines;
        if (!ReadLines(path, lines)) return false;

        const std::u32string settingLine = core::utf8::Decode(keyPath + ":" + valueName + "=" + value);
        for (const auto& line : lines)
            if (line == settingLine) return true;

        const std::u32string prefix = Upper(core::utf8::Decode(keyPath + ":" + valueName + "="));
        std::vector<std::u32string> output;
        output.reserve(lines.size() + 1);
        bool replaced = false;
        for (auto& line : lines) {
            if (!Belongs(line, prefix)) {
                output.push_back(std::move(line));
            } else if (!replaced) {
                output.push_back(settingLine);
                replaced = true;
            }
        }
        if (!replaced) output.push_back(settingLine);
        return ReplaceShadow(folder, output);
    } catch (...) {
        return false;
    }
}

bool IsFolderWritable(const std::string& folder)
{
    return winreg::WriteAndRemove(folder + "/TempXPTOVelmor.txt", "TESTE\r\n");
}

bool EnsureShadowStore()
{
    const std::string folder = ShadowFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "/RegShadow.db";
    if (winreg::PathExists(path)) return IsFolderWritable(folder);
    winreg::CreateFolder(folder);
    if (!IsFolderWritable(folder)) return false;
    // Never truncates: another process may have created and filled it meanwhile.
    return winreg::CreateFileIfMissing(path, 0600);
}

} // namespace modRegistry
