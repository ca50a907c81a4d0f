#include "policies/host/ConvertNumber.h"

#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"

namespace policies {

bool RemovedFromNumber(char32_t cp)
{
    switch (cp) {
    case ' ':
    case ',':
    case '.':
    case '/':
    case '\\':
    case '-':
    case '(':
    case ')':
    case 0x00A0: // no-break space
    case 0x00AD: // soft hyphen
    case 0x1680: // ogham space mark
    case 0x180E: // Mongolian vowel separator
    case 0x3000: // ideographic space
    case 0xFEFF: // byte-order mark, zero-width no-break space
        return true;
    default:
        break;
    }
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) // control characters
           || (cp >= 0x2000 && cp <= 0x200F)      // spaces of set widths, zero-width and direction marks
           || (cp >= 0x2028 && cp <= 0x202F)      // line and paragraph separators, embeddings, narrow no-break space
           || (cp >= 0x205F && cp <= 0x2064)      // medium mathematical space, word joiner, invisible operators
           || (cp >= 0x2066 && cp <= 0x206F);     // direction isolates and other format characters
}

std::string ConvertNumber(std::string_view number)
{
    const std::string upper = core::UCase(std::string(number));
    std::string out;
    out.reserve(upper.size());
    for (std::size_t i = 0; i < upper.size();) {
        char32_t cp = 0;
        const std::size_t n = core::utf8::DecodeOne(upper, i, cp);
        // Kept as written, so a byte that starts no character stays the byte it was.
        if (!RemovedFromNumber(cp)) out.append(upper, i, n);
        i += n;
    }
    return out;
}

} // namespace policies
