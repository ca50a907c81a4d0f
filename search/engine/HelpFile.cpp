#include "search/engine/HelpFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace search {

namespace {

// Kinds of file that a shell runs instead of showing.
constexpr std::array<std::string_view, 16> ProgramKinds = {".exe", ".com", ".bat", ".cmd",    ".pif", ".scr",
                                                           ".msi", ".vbs", ".vbe", ".js",     ".jse", ".wsf",
                                                           ".wsh", ".lnk", ".sh",  ".desktop"};

bool IsProgram(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(ProgramKinds.begin(), ProgramKinds.end(), extension) != ProgramKinds.end()) return true;
    std::error_code ec;
    const fs::perms perms = fs::status(path, ec).permissions();
    if (ec) return true;
    return (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
}

} // namespace

std::string HelpFileTarget(const std::string& name, const std::string& folder)
{
    if (name.find_first_not_of(" \t") == std::string::npos) return "";
    // Names written for the other platform separate their folders with backslashes.
    std::string local = name;
    std::replace(local.begin(), local.end(), '\\', '/');
    fs::path path(local);
    if (path.is_relative()) path = fs::path(folder) / path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || IsProgram(path)) return "";
    return fs::absolute(path, ec).lexically_normal().string();
}

} // namespace search
