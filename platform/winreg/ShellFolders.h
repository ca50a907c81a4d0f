#pragma once
// The machine's folders as the components ask for them. Paths are Linux paths ("/" separators).
//
// The Windows and system folders and the common application-data folder live under
// $LUMENO_HOME, so that a test pointing it at a temporary folder sees a fresh machine. The
// desktop is the user's XDG desktop folder, or $LUMENO_DESKTOP when set (tests set it).
#include <string>

namespace winreg {

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;

// The folder's path without a closing "/"; "" for a folder this machine has no path for. The
// folder is created when missing.
std::string GetSpecialFolderPath(int csidl);
// $LUMENO_HOME/Windows and $LUMENO_HOME/Windows/System32, without a closing "/"; created when missing.
std::string GetWindowsFolder();
std::string GetSystemFolder();
// $TMPDIR or /tmp, with its closing "/".
std::string GetTempFolder();

} // namespace winreg
