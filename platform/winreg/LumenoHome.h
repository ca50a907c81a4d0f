#pragma once
// The folder that holds what Windows keeps machine-wide: the registry hive, the common
// application-data folder, the database server folders and the document archive.
#include "platform/core/LumenoHome.h"

#include <string>

namespace winreg {

using core::LumenoHome;

// Creates the folder and its parents when missing; false when it cannot.
bool EnsureFolder(const std::string& path);

} // namespace winreg
