#include "bench/common/KeptData.h"

#include "db/Migrations.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace benchdata {

std::string Stamp(const std::string& generatorVersion)
{
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](const std::string& s) {
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ull;
    };
    for (const auto& m : dbschema::SchemaMigrations())
        add(std::to_string(m.version) + m.name + m.sql);
    add(generatorVersion);
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void KeepMade(const std::filesystem::path& stampFile, const std::string& stamp, const std::filesystem::path& made,
              const std::function<void()>& make)
{
    std::string old;
    if (std::ifstream in{stampFile}) std::getline(in, old);
    if (old == stamp && std::filesystem::exists(made)) return;
    make();
    std::ofstream(stampFile) << stamp << "\n";
}

} // namespace benchdata
