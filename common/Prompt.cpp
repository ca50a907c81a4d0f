#include "common/Prompt.h"

#include <iostream>

namespace common {

int MsgBox(const std::string& prompt, int buttons)
{
    std::cerr << prompt << std::endl;
    return 1;
}

} // namespace common
