#include "platform/winreg/MachineIdentity.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace winreg;

TEST(VolumeSerial, OverrideAndMachineValue)
{
    const struct {
        const char* text;
        std::uint32_t serial;
    } cases[] = {{"1234", 1234u}, {"0x80000001", 0x80000001u}, {"4294967295", 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        ::setenv("LUMENO_VOLUME_SERIAL", c.text, 1);
        EXPECT_EQ(VolumeSerial(), c.serial) << c.text;
    }
    ::unsetenv("LUMENO_VOLUME_SERIAL");
    // The machine's own value is stable between calls.
    EXPECT_EQ(VolumeSerial(), VolumeSerial());
}
