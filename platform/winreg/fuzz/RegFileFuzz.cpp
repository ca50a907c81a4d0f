// Any export file is read or refused: never a crash, a hang or undefined behaviour, and what is read
// names a key for every operation. A hex(n) type is any 32-bit number, as the registry keeps it.
// Built with LUMENO_FUZZ.
#include "platform/winreg/RegImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<winreg::RegOperation> operations;
    std::string message;
    if (!winreg::ParseRegFile(bytes, operations, &message)) {
        if (message.empty()) std::abort();
        return 0;
    }
    for (const auto& op : operations)
        if (op.key.empty()) std::abort();
    return 0;
}
