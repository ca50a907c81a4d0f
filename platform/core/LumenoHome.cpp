#include "platform/core/LumenoHome.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace core {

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
} // namespace

std::string LumenoHome()
{
    if (std::string home = Env("LUMENO_HOME"); !home.empty()) return WithoutTrailingSlash(home);
    return DefaultLumenoHome();
}

std::string DefaultLumenoHome()
{
    if (std::string data = Env("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return WithoutTrailingSlash(data) + "/lumeno";
    std::string home = Env("HOME");
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) home = "/tmp";
    return home + "/.local/share/lumeno";
}

} // namespace core
