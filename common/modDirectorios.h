#pragma once
// The folders the components put files in or take programs from.
#include <cstdint>
#include <string>

namespace modDirectorios {

inline constexpr std::int32_t CSIDL_DESKTOP = 0x0000;
inline constexpr std::int32_t CSIDL_COMMON_APPDATA = 0x0023;

// The Windows folder and the system folder, without a closing separator.
std::string GetWindowsFolder();
std::string GetSystemFolder();
// The temporary folder, with its closing separator.
std::string GetTempFolder();
// The special folder's path without a closing separator; "" when the machine has none for it.
// The common application-data folder is the same for every user, the desktop is the user's own.
std::string GetSpecialFolderPath(std::int32_t csidl);

} // namespace modDirectorios
