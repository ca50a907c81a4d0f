#pragma once
// The one road by which the components read and write their settings: registry values addressed
// by a key path that begins with a root name ("HKEY_LOCAL_MACHINE\SOFTWARE\Zerband\Lumeno"),
// overlaid by the shadow settings file "RegShadow.db" that every user and component of the
// machine shares.
//
// Readers look a setting up in the file first and fall back to the registry; a default used for a
// missing setting is stored in the file (when it exists), never in the registry. Writers use the
// file whenever it can be used and touch the registry only when it can't. A registry string
// "SREF=<key path>" sends the string reader on to the same value name under that key.
//
// A key path holding ":", a value name holding ":" or "=", or a line break in either or in the
// data is refused (error 5, reported) and nothing is written: such a name could address the file
// lines of another setting.
//
// Readers return text, a 32-bit integer, the caller's default, Null (not found, no default) or
// Empty (the key path had a bad format or an unknown root).
#include "platform/core/Collection.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace modRegistry {

// "HKEY_LOCAL_MACHINE\SOFTWARE\X" -> root handle of "HKEY_LOCAL_MACHINE", keyPath "SOFTWARE\X".
// A key path not beginning with "HKEY_" or ending with "\" shows "Formato Incorrecto:" and gives
// 0 with keyPath unchanged.
std::uint32_t FormatarChave(std::string& keyPath);
// The predefined handle of a root name written exactly so, 0 for any other text.
std::uint32_t ObterHandleChavePrincipal(const std::string& rootName);

core::Variant ObterValorString(const std::string& keyPath, const std::string& valueName,
                               const core::Variant& defaultValue = core::Null, bool readOnRegedit = false);
// A value found in the shadow settings file comes back as the text stored there.
core::Variant ObterValorDWORD(const std::string& keyPath, const std::string& valueName,
                              const core::Variant& defaultValue = core::Null);

// Raw registry reads: Null for a missing key or value (or one longer than 3500 / 4 bytes),
// Empty when there is no root.
core::Variant ValorString(const std::string& keyPath, const std::string& valueName);
core::Variant ValorDWORD(const std::string& keyPath, const std::string& valueName);

// True when stored. With registryOnly the file is left alone; the registry key must exist.
bool DefinirValorString(const std::string& keyPath, const std::string& valueName, const std::string& data,
                        bool registryOnly = false);
// True when the shadow settings file took the value; otherwise the registry is written and the
// result is Empty whether or not that worked.
core::Variant DefinirValorDWORD(const std::string& keyPath, const std::string& valueName, std::int32_t value);

// Deletes the key (not one with subkeys). The shadow settings file keeps its lines for it.
bool EliminarChave(const std::string& keyPath);
// The subkey names of rootName's root (its text up to the first "\") and path, in the registry's
// order; an empty collection when the key can't be opened; nullptr when there is no root.
std::shared_ptr<core::Collection> Enumerar_Chaves(const std::string& rootName, const std::string& path);

// The shadow settings file. The value of the first line for the setting, "" when none (or when
// the file is missing or begins with an empty line).
std::string ReadShadow(const std::string& keyPath, const std::string& valueName);
// Replaces the first line for the setting (dropping later ones) or appends one; false when the
// file is missing or can't be rewritten, or the name is refused (see above).
bool WriteShadow(const std::string& keyPath, const std::string& valueName, const std::string& value);
// Creates the folder and the empty file when missing; true when the file can be written.
bool EnsureShadowStore();
bool IsFolderWritable(const std::string& folder);

// Where the file lives: the common application-data folder + "/Velmor Software/RegShadow.db";
// "" when that folder can't be found.
std::string ShadowFolder();
std::string ShadowPath();

} // namespace modRegistry
