#include "platform/winreg/MachineIdentity.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace winreg {

namespace {
bool ReadOverride(std::uint32_t& serial)
{
    const char* text = std::getenv("LUMENO_VOLUME_SERIAL");
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
    serial = std::uint32_t(value);
    return true;
}

std::string MachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (std::getline(in, id) && !id.empty()) return id;
    }
    return {};
}
} // namespace

std::uint32_t VolumeSerial()
{
    std::uint32_t serial = 0;
    if (ReadOverride(serial)) return serial;
    std::string id = MachineId();
    if (id.empty()) return 0;
    // FNV-1a over a label and the id: stable, and not the id itself.
    std::uint32_t hash = 2166136261u;
    for (char c : "lumeno volume serial:" + id) {
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace winreg
