#include "common/modDirectorios.h"

#include "platform/core/Strings.h"
#include "platform/winreg/ShellFolders.h"

namespace modDirectorios {

std::string GetWindowsFolder() { return winreg::GetWindowsFolder(); }

std::string GetSystemFolder() { return winreg::GetSystemFolder(); }

std::string GetTempFolder() { return winreg::GetTempFolder(); }

std::string GetSpecialFolderPath(std::int32_t csidl) { return core::Trim(winreg::GetSpecialFolderPath(csidl)); }

} // namespace modDirectorios
