#include "platform/winreg/LumenoHome.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace winreg {

namespace {
std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
} // namespace

std::string LumenoHome()
{
    if (std::string home = Env("LUMENO_HOME"); !home.empty()) return WithoutTrailingSlash(home);
    if (std::string data = Env("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return WithoutTrailingSlash(data) + "/lumeno";
    return HomeFolder() + "/.local/share/lumeno";
}

bool EnsureFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

} // namespace winreg
