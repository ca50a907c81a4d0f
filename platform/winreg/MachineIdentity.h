#pragma once
// What identifies this machine to the components.
#include <cstdint>

namespace winreg {

// The 32-bit "volume serial number" of the system drive: a hash of /etc/machine-id (or
// /var/lib/dbus/machine-id), so it stays the same across restarts and differs between machines
// without revealing the id. $LUMENO_VOLUME_SERIAL (decimal, or hexadecimal with "0x") overrides
// it; tests set it. 0 when the machine has no id.
std::uint32_t VolumeSerial();

} // namespace winreg
