#include "platform/winreg/LumenoHome.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace winreg {

bool EnsureFolder(const std::string& path)
{
    // Each folder made here is its owner's alone, whatever the umask: it holds the registry, the
    // settings, the logs and the database servers.
    std::error_code ec;
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(path)) {
        made /= part;
        if (made.empty() || std::filesystem::is_directory(made, ec)) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return std::filesystem::is_directory(path, ec);
}

} // namespace winreg
