#include "platform/com/DispatchTable.h"

namespace com {

std::string FoldAscii(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

} // namespace com
