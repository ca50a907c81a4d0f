#include "platform/winreg/LumenoHome.h"

#include <filesystem>
#include <system_error>

namespace winreg {

bool EnsureFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

} // namespace winreg
