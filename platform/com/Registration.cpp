#include "platform/com/Registration.h"

#include "platform/com/LocalServer.h"
#include "platform/winreg/Registry.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace com {

namespace {

constexpr const char* StampKey = "SOFTWARE\\Lumeno\\Registrations";

// "<size> <modification time in ns>" of the file, empty when it is not there.
std::string FileStamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_size) + " " +
           std::to_string(std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

std::string ClassesRootDefault(const std::string& path)
{
    using namespace winreg;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    LONG r = RegQueryValueEx(key, "", &type, data);
    RegCloseKey(key);
    return r == ERROR_SUCCESS && type == REG_SZ ? DataAsString(data) : std::string();
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace

// The stamp, one value per registered file: "<size> <mtime>|<server>|<ProgID> <class id>|...".
bool RecordRegistration(const std::string& path, const std::string& server, const std::vector<ClassInfo>& classes)
{
    using namespace winreg;
    const std::string file = FileStamp(path);
    if (file.empty()) return false;
    std::string stamp = file + "|" + server;
    for (const auto& c : classes)
        stamp += "|" + c.progId + " " + c.clsid;
    HKEY key = 0;
    if (RegCreateKey(HKEY_LOCAL_MACHINE, StampKey, &key) != ERROR_SUCCESS) return false;
    const auto data = StringData(stamp);
    const LONG r = RegSetValueEx(key, path, 0, REG_SZ, data.data(), DWORD(data.size()));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

bool RegistrationCurrent(const std::string& path)
{
    using namespace winreg;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, StampKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    const LONG r = RegQueryValueEx(key, path, &type, data);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ) return false;
    const std::vector<std::string> parts = Split(DataAsString(data), '|');
    if (parts.size() < 3 || parts[0] != FileStamp(path)) return false;
    const std::string& server = parts[1];
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::size_t space = parts[i].find(' ');
        if (space == std::string::npos) return false;
        const std::string progId = parts[i].substr(0, space), clsid = parts[i].substr(space + 1);
        if (ClassesRootDefault(progId + "\\CLSID") != clsid ||
            ClassesRootDefault("CLSID\\" + clsid + "\\" + server) != path)
            return false;
    }
    if (server == "LocalServer32") {
        const LocalServerActivationFile activation = LocalServerActivation(path);
        std::ifstream in(activation.path, std::ios::binary);
        if (!in.is_open()) return false;
        std::ostringstream text;
        text << in.rdbuf();
        if (text.str() != activation.text) return false;
    }
    return true;
}

} // namespace com
