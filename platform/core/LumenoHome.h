#pragma once
#include <string>

namespace core {

// The folder that holds what Windows keeps machine-wide (registry hive, application data,
// database server folders, document archive): $LUMENO_HOME when set, otherwise
// $XDG_DATA_HOME/lumeno, otherwise ~/.local/share/lumeno. Read anew at every call so that a
// test can point it at a temporary folder. No trailing "/".
std::string LumenoHome();
// The same without $LUMENO_HOME: the folder a program started without it uses.
std::string DefaultLumenoHome();

} // namespace core
