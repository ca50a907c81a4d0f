#pragma once
// The folder that holds what Windows keeps machine-wide: the registry hive, the common
// application-data folder, the database server folders and the document archive.
#include <string>

namespace winreg {

// $LUMENO_HOME when set, otherwise $XDG_DATA_HOME/lumeno, otherwise ~/.local/share/lumeno.
// Read anew at every call so that a test can point it at a temporary folder. No trailing "/".
std::string LumenoHome();

// Creates the folder and its parents when missing; false when it cannot.
bool EnsureFolder(const std::string& path);

} // namespace winreg
