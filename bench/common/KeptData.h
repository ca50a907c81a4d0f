#pragma once
// Generated catalogs kept in the build folder between runs, made again when the schema or their
// generator changes: a stamp of both lies beside each.
#include <filesystem>
#include <functional>
#include <string>

namespace benchdata {

// FNV-1a over every schema migration and the generator's version.
std::string Stamp(const std::string& generatorVersion);

// Runs make when stampFile does not hold stamp or made (what make makes) is missing, then records
// the stamp.
void KeepMade(const std::filesystem::path& stampFile, const std::string& stamp, const std::filesystem::path& made,
              const std::function<void()>& make);

} // namespace benchdata
