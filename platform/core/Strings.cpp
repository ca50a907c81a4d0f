#include "platform/core/Strings.h"

#include "platform/core/Errors.h"
#include "platform/core/Utf8.h"

#include <algorithm>

namespace core {

namespace {

std::u32string Fold(std::u32string s)
{
    for (auto& c : s) c = utf8::ToUpper(c);
    return s;
}

std::u32string Prepare(std::string_view s, VbCompareMethod mode)
{
    auto u = utf8::Decode(s);
    return mode == vbTextCompare ? Fold(std::move(u)) : u;
}

// Over well-formed text a byte search finds what a character search finds, without decoding a long
// text once per call. Text compare folds only ASCII letters then, so the needle must be ASCII and the
// text free of the dotless i, the one other letter that folds to an ASCII one.
bool Bytewise(std::string_view text, std::string_view find, VbCompareMethod mode)
{
    if (!utf8::IsValid(text) || !utf8::IsValid(find)) return false;
    if (mode != vbTextCompare) return true;
    return std::all_of(find.begin(), find.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
           text.find("\xC4\xB1") == std::string_view::npos;
}

std::string Folded(std::string_view s, VbCompareMethod mode)
{
    std::string out(s);
    if (mode == vbTextCompare)
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

void CheckLength(long length)
{
    if (length < 0) Raise(errInvalidProcedureCall);
}

} // namespace

long Len(const std::string& s) { return utf8::Length(s); }

std::string Left(const std::string& s, long length)
{
    CheckLength(length);
    return s.substr(0, utf8::ByteOffset(s, length));
}

std::string Right(const std::string& s, long length)
{
    CheckLength(length);
    const long n = utf8::Length(s);
    if (length >= n) return s;
    return s.substr(utf8::ByteOffset(s, n - length));
}

std::string Mid(const std::string& s, long start, long length)
{
    if (start < 1) Raise(errInvalidProcedureCall);
    if (length < -1) Raise(errInvalidProcedureCall);
    const std::size_t from = utf8::ByteOffset(s, start - 1);
    if (from >= s.size()) return {};
    if (length == -1) return s.substr(from);
    const std::size_t to = from + utf8::ByteOffset(std::string_view(s).substr(from), length);
    return s.substr(from, to - from);
}

void MidAssign(std::string& s, long start, long length, const std::string& replacement)
{
    if (start < 1) Raise(errInvalidProcedureCall);
    auto target = utf8::Decode(s);
    const auto repl = utf8::Decode(replacement);
    if (std::size_t(start) > target.size()) Raise(errInvalidProcedureCall);
    std::size_t count = repl.size();
    if (length >= 0) count = std::min(count, std::size_t(length));
    count = std::min(count, target.size() - std::size_t(start - 1));
    std::copy_n(repl.begin(), count, target.begin() + (start - 1));
    s = utf8::Encode(target);
}

long InStr(long start, const std::string& s, const std::string& find, VbCompareMethod mode)
{
    if (start < 1) Raise(errInvalidProcedureCall);
    if (s.empty()) return 0;
    if (Bytewise(s, find, mode)) {
        const std::size_t from = utf8::ByteOffset(s, start - 1);
        if (from >= s.size()) return 0;
        if (find.empty()) return start;
        const auto at = Folded(s, mode).find(Folded(find, mode), from);
        return at == std::string::npos ? 0 : start + utf8::Length(std::string_view(s).substr(from, at - from));
    }
    const auto hay = Prepare(s, mode);
    if (std::size_t(start) > hay.size()) return 0;
    if (find.empty()) return start;
    const auto needle = Prepare(find, mode);
    const auto pos = hay.find(needle, std::size_t(start - 1));
    return pos == std::u32string::npos ? 0 : long(pos) + 1;
}

long InStr(const std::string& s, const std::string& find, VbCompareMethod mode) { return InStr(1, s, find, mode); }

long InStrRev(const std::string& s, const std::string& find, long start, VbCompareMethod mode)
{
    if (start == 0 || start < -1) Raise(errInvalidProcedureCall);
    if (s.empty()) return 0;
    const auto hay = Prepare(s, mode);
    if (start == -1) start = long(hay.size());
    if (std::size_t(start) > hay.size()) return 0;
    if (find.empty()) return start;
    const auto needle = Prepare(find, mode);
    if (needle.size() > std::size_t(start)) return 0;
    const auto pos = hay.rfind(needle, std::size_t(start) - needle.size());
    return pos == std::u32string::npos ? 0 : long(pos) + 1;
}

std::string Replace(const std::string& s, const std::string& find, const std::string& replacement, long start,
                    long count, VbCompareMethod mode)
{
    if (start < 1 || count < -1) Raise(errInvalidProcedureCall);
    if (Bytewise(s, find, mode)) {
        const std::size_t from = utf8::ByteOffset(s, start - 1);
        if (from >= s.size()) return {};
        const std::string_view text = std::string_view(s).substr(from);
        if (find.empty() || count == 0) return std::string(text);
        const std::string hay = Folded(text, mode), needle = Folded(find, mode);
        const std::string repl = utf8::IsValid(replacement) ? replacement : utf8::Encode(utf8::Decode(replacement));
        std::string out;
        out.reserve(text.size());
        std::size_t pos = 0;
        for (long done = 0; count == -1 || done < count; ++done) {
            const auto hit = hay.find(needle, pos);
            if (hit == std::string::npos) break;
            out.append(text, pos, hit - pos);
            out += repl;
            pos = hit + needle.size();
        }
        out.append(text, pos);
        return out;
    }
    const auto all = utf8::Decode(s);
    if (std::size_t(start) > all.size()) return {};
    // The platform returns the text from start on, with the replacements made.
    const std::u32string text = all.substr(std::size_t(start - 1));
    if (find.empty() || count == 0) return utf8::Encode(text);
    const std::u32string hay = mode == vbTextCompare ? Fold(text) : text;
    const std::u32string needle = Prepare(find, mode);
    const std::u32string repl = utf8::Decode(replacement);
    std::u32string out;
    std::size_t pos = 0;
    long done = 0;
    while (count == -1 || done < count) {
        const auto hit = hay.find(needle, pos);
        if (hit == std::u32string::npos) break;
        out.append(text, pos, hit - pos);
        out += repl;
        pos = hit + needle.size();
        ++done;
    }
    out.append(text, pos, std::u32string::npos);
    return utf8::Encode(out);
}

std::string Trim(const std::string& s) { return LTrim(RTrim(s)); }

std::string LTrim(const std::string& s)
{
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

std::string RTrim(const std::string& s)
{
    const auto p = s.find_last_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(0, p + 1);
}

std::string UCase(const std::string& s)
{
    auto u = utf8::Decode(s);
    for (auto& c : u) c = utf8::ToUpper(c);
    return utf8::Encode(u);
}

std::string LCase(const std::string& s)
{
    auto u = utf8::Decode(s);
    for (auto& c : u) c = utf8::ToLower(c);
    return utf8::Encode(u);
}

std::vector<std::string> Split(const std::string& s, const std::string& delimiter, long limit, VbCompareMethod mode)
{
    if (limit < -1) Raise(errInvalidProcedureCall);
    std::vector<std::string> parts;
    if (s.empty() || limit == 0) return parts;
    if (delimiter.empty() || limit == 1) {
        parts.push_back(s);
        return parts;
    }
    const auto text = utf8::Decode(s);
    const auto hay = mode == vbTextCompare ? Fold(text) : text;
    const auto needle = Prepare(delimiter, mode);
    std::size_t pos = 0;
    while (limit == -1 || long(parts.size()) < limit - 1) {
        const auto hit = hay.find(needle, pos);
        if (hit == std::u32string::npos) break;
        parts.push_back(utf8::Encode(std::u32string_view(text).substr(pos, hit - pos)));
        pos = hit + needle.size();
    }
    parts.push_back(utf8::Encode(std::u32string_view(text).substr(pos)));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, const std::string& delimiter)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += delimiter;
        out += parts[i];
    }
    return out;
}

std::string Chr(int code)
{
    if (code < 0 || code > 255) Raise(errInvalidProcedureCall);
    std::string out;
    utf8::Append(out, utf8::FromCp1252(static_cast<unsigned char>(code)));
    return out;
}

int Asc(const std::string& s)
{
    if (s.empty()) Raise(errInvalidProcedureCall);
    char32_t cp;
    utf8::DecodeOne(s, 0, cp);
    const int code = utf8::ToCp1252(cp);
    return code < 0 ? '?' : code;
}

std::string ChrW(int codePoint)
{
    if (codePoint < 0 && codePoint >= -32768) codePoint += 65536;
    if (codePoint < 0 || codePoint > 0x10FFFF) Raise(errInvalidProcedureCall);
    std::string out;
    utf8::Append(out, char32_t(codePoint));
    return out;
}

int AscW(const std::string& s)
{
    if (s.empty()) Raise(errInvalidProcedureCall);
    char32_t cp;
    utf8::DecodeOne(s, 0, cp);
    return int(cp);
}

std::string Space(long n)
{
    CheckLength(n);
    return std::string(std::size_t(n), ' ');
}

std::string String(long n, const std::string& character)
{
    CheckLength(n);
    if (character.empty()) Raise(errInvalidProcedureCall);
    const std::string one = character.substr(0, utf8::ByteOffset(character, 1));
    std::string out;
    out.reserve(one.size() * std::size_t(n));
    for (long i = 0; i < n; ++i) out += one;
    return out;
}

int StrComp(const std::string& a, const std::string& b, VbCompareMethod mode)
{
    if (mode == vbBinaryCompare) {
        // UTF-8 byte order is code point order.
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const auto x = Fold(utf8::Decode(a));
    const auto y = Fold(utf8::Decode(b));
    if (x == y) return 0;
    // Text order puts an accented letter beside its base letter (a < á < b).
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t bx = utf8::BaseLetter(x[i]), by = utf8::BaseLetter(y[i]);
        if (bx != by) return bx < by ? -1 : 1;
    }
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x < y ? -1 : 1;
}

std::string StrReverse(const std::string& s)
{
    auto u = utf8::Decode(s);
    std::reverse(u.begin(), u.end());
    return utf8::Encode(u);
}

namespace {

// Matches one bracket list at p (just after "["); advances p past "]". Returns false on a bad pattern.
bool MatchList(const std::u32string& pat, std::size_t& p, char32_t c, bool& matched)
{
    bool negate = false;
    if (p < pat.size() && pat[p] == '!') negate = true, ++p;
    bool hit = false;
    bool first = true;
    while (p < pat.size() && (pat[p] != ']' || first)) {
        first = false;
        char32_t lo = pat[p++];
        char32_t hi = lo;
        if (p + 1 < pat.size() && pat[p] == '-' && pat[p + 1] != ']') {
            hi = pat[p + 1];
            p += 2;
        }
        if (lo <= c && c <= hi) hit = true;
    }
    if (p >= pat.size()) return false;
    ++p; // "]"
    matched = hit != negate;
    return true;
}

bool LikeAt(const std::u32string& s, std::size_t i, const std::u32string& pat, std::size_t p)
{
    while (p < pat.size()) {
        const char32_t pc = pat[p];
        if (pc == '*') {
            while (p < pat.size() && pat[p] == '*') ++p;
            if (p == pat.size()) return true;
            for (std::size_t k = i; k <= s.size(); ++k)
                if (LikeAt(s, k, pat, p)) return true;
            return false;
        }
        if (i >= s.size()) return false;
        const char32_t c = s[i];
        if (pc == '?') {
            ++p;
        } else if (pc == '#') {
            if (c < '0' || c > '9') return false;
            ++p;
        } else if (pc == '[') {
            ++p;
            bool matched = false;
            if (!MatchList(pat, p, c, matched)) Raise(errInvalidProcedureCall);
            if (!matched) return false;
        } else {
            if (c != pc) return false;
            ++p;
        }
        ++i;
    }
    return i == s.size();
}

} // namespace

bool Like(const std::string& s, const std::string& pattern, VbCompareMethod mode)
{
    return LikeAt(Prepare(s, mode), 0, Prepare(pattern, mode), 0);
}

std::string Cp1252ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) utf8::Append(out, utf8::FromCp1252(b));
    return out;
}

std::string Utf8ToCp1252(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : utf8::Decode(text)) {
        const int code = utf8::ToCp1252(cp);
        out += char(code < 0 ? '?' : code);
    }
    return out;
}

} // namespace core
