#pragma once
// The documents the archive keeps ("ArquivoDocumental" of the Lumeno key), as every program of the
// machine must leave them: no save of a name the user chose replaces one. The guard that says so to
// the file writer (winreg::ReplaceGuard) is in force while this library is loaded, that is from the
// start of every program and component that could save a file, whichever it loads first.
#include <string>

namespace common {

// Whether a write to path would replace a document the archive keeps under root: the path, its
// folders' links and ".." resolved, names an existing entry of a contact folder (root, separator,
// a contact id). A link at the name itself is the name's (a write replaces the link, never writes
// through it).
bool ReplacesArchivedFile(const std::string& root, const std::string& path);

// What the user is told of a save refused because its name is an archived document's.
inline constexpr const char* ArchivedDocumentText =
    "O ficheiro é um documento do arquivo documental e não pode ser substituído: escolha outro nome.";

} // namespace common
