#include "platform/winreg/ShellFolders.h"

#include "platform/winreg/LumenoHome.h"

#include <cstdlib>
#include <fstream>

namespace winreg {

namespace {
std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Created(const std::string& path) { return EnsureFolder(path) ? path : std::string(); }

// XDG_DESKTOP_DIR from user-dirs.dirs ("$HOME/Desktop" form), else ~/Desktop.
std::string UserDesktop()
{
    std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string prefix = "XDG_DESKTOP_DIR=\"";
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return WithoutTrailingSlash(value);
    }
    return home + "/Desktop";
}
} // namespace

std::string GetSpecialFolderPath(int csidl)
{
    switch (csidl) {
    case CSIDL_DESKTOP: {
        std::string desktop = Env("LUMENO_DESKTOP");
        return Created(desktop.empty() ? UserDesktop() : WithoutTrailingSlash(desktop));
    }
    case CSIDL_COMMON_APPDATA: return Created(LumenoHome() + "/ProgramData");
    default: return "";
    }
}

std::string GetWindowsFolder() { return Created(LumenoHome() + "/Windows"); }

std::string GetSystemFolder() { return Created(LumenoHome() + "/Windows/System32"); }

std::string GetTempFolder()
{
    std::string temp = Env("TMPDIR");
    if (temp.empty() || temp.front() != '/') temp = "/tmp";
    return WithoutTrailingSlash(temp) + "/";
}

} // namespace winreg
