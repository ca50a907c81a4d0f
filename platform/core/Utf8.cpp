#include "platform/core/Utf8.h"

namespace core::utf8 {

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned codes map to the C1 controls, as Windows does.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Latin Extended-A pairs whose capital is the odd code point.
bool OddIsUpper(char32_t cp) { return (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E); }

} // namespace

char32_t FromCp1252(unsigned char code)
{
    return (code >= 0x80 && code <= 0x9F) ? kCp1252High[code - 0x80] : char32_t(code);
}

int ToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) return 0x80 + i;
    return -1;
}

// Reads the character at i; returns its length in bytes (1 for a byte read as Windows-1252).
std::size_t DecodeOne(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char b = p[i];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    std::size_t len = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) len = 2, c = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) len = 3, c = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) len = 4, c = b & 0x07;
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) ok = false;
        else c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (ok && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))))
        ok = false;
    if (!ok) {
        cp = FromCp1252(b);
        return 1;
    }
    cp = c;
    return len;
}

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        i += DecodeOne(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

void Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

char32_t ToUpper(char32_t cp)
{
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (cp == 0xB5) return cp;
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
        if (OddIsUpper(cp)) return (cp % 2 == 0) ? cp - 1 : cp;
        return (cp % 2 == 1) ? cp - 1 : cp;
    }
    if (cp == 0x131) return 'I';
    return cp;
}

char32_t ToLower(char32_t cp)
{
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
        if (OddIsUpper(cp)) return (cp % 2 == 1) ? cp + 1 : cp;
        return (cp % 2 == 0) ? cp + 1 : cp;
    }
    if (cp == 0x130) return 'i';
    return cp;
}

char32_t BaseLetter(char32_t cp)
{
    if (cp < 0xC0 || cp > 0xFF) return cp;
    static constexpr char kBase[] = "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
    const char b = kBase[cp - 0xC0];
    return b ? char32_t(b) : cp;
}

long Length(std::string_view text)
{
    long n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < text.size(); i += DecodeOne(text, i, cp)) ++n;
    return n;
}

bool IsValid(std::string_view text)
{
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // A lone byte is read as a single-byte code page character, which encoding would change.
        const std::size_t len = DecodeOne(text, i, cp);
        if (len == 1) return false;
        i += len;
    }
    return true;
}

std::size_t ByteOffset(std::string_view text, long chars)
{
    std::size_t i = 0;
    char32_t cp;
    for (long seen = 0; seen < chars && i < text.size(); ++seen) i += DecodeOne(text, i, cp);
    return i;
}

} // namespace core::utf8
