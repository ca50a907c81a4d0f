#include "platform/db/tsql/TextCompare.h"

#include "platform/core/Utf8.h"

namespace db::tsql {

namespace utf8 = core::utf8;

namespace {
std::string_view TrimTrailingBlanks(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

char32_t Fold(char32_t cp) { return utf8::ToLower(cp); }

// Primary weight: the letter without case or accent; secondary: the accent (0 for none).
inline char32_t Primary(char32_t folded) { return utf8::BaseLetter(folded); }
inline char32_t Secondary(char32_t folded)
{
    const char32_t base = utf8::BaseLetter(folded);
    return base == folded ? 0 : folded;
}

int CompareChar(char32_t a, char32_t b)
{
    const char32_t fa = Fold(a), fb = Fold(b);
    if (fa == fb) return 0;
    const char32_t pa = Primary(fa), pb = Primary(fb);
    if (pa != pb) return pa < pb ? -1 : 1;
    const char32_t sa = Secondary(fa), sb = Secondary(fb);
    return sa < sb ? -1 : sa > sb ? 1 : 0;
}

std::u32string FoldedCodePoints(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        i += utf8::DecodeOne(s, i, cp);
        out.push_back(Fold(cp));
    }
    return out;
}
} // namespace

int CompareText(std::string_view a, std::string_view b)
{
    a = TrimTrailingBlanks(a);
    b = TrimTrailingBlanks(b);
    // ASCII prefix: one pass suffices, its characters carry no accent.
    std::size_t i = 0;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80) break;
        const unsigned char la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const unsigned char lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (i == n && (i == a.size() || !(static_cast<unsigned char>(a[i]) & 0x80)) &&
        (i == b.size() || !(static_cast<unsigned char>(b[i]) & 0x80))) {
        if (a.size() == b.size()) return 0;
        return a.size() < b.size() ? -1 : 1;
    }
    const std::string_view ra = a.substr(i), rb = b.substr(i);
    // Pass 1: letters without accents.
    std::size_t x = 0, y = 0;
    char32_t ca, cb;
    while (x < ra.size() && y < rb.size()) {
        x += utf8::DecodeOne(ra, x, ca);
        y += utf8::DecodeOne(rb, y, cb);
        const char32_t pa = Primary(Fold(ca)), pb = Primary(Fold(cb));
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (x < ra.size()) return 1;
    if (y < rb.size()) return -1;
    // Pass 2: accents.
    x = y = 0;
    while (x < ra.size() && y < rb.size()) {
        x += utf8::DecodeOne(ra, x, ca);
        y += utf8::DecodeOne(rb, y, cb);
        const char32_t sa = Secondary(Fold(ca)), sb = Secondary(Fold(cb));
        if (sa != sb) return sa < sb ? -1 : 1;
    }
    return 0;
}

LikePattern::LikePattern(std::string_view pattern, char32_t escape)
{
    const std::u32string p = utf8::Decode(pattern);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Element e;
        e.kind = Element::Literal;
        if (escape && c == escape && i + 1 < p.size()) {
            e.cp = Fold(p[++i]);
        } else if (c == '%') {
            if (!elements_.empty() && elements_.back().kind == Element::Many) continue;
            e.kind = Element::Many;
        } else if (c == '_') {
            e.kind = Element::One;
        } else if (c == '[') {
            std::size_t close = p.find(']', i + 1);
            // "[]" and an unclosed "[" stand for themselves.
            if (close == std::u32string::npos || close == i + 1) {
                e.cp = Fold(c);
            } else {
                e.kind = Element::Set;
                std::size_t j = i + 1;
                if (p[j] == '^' && close > j + 1) {
                    e.negated = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    if (j + 2 < close && p[j + 1] == '-') {
                        e.ranges.push_back({p[j], p[j + 2]});
                        j += 2;
                    } else {
                        e.ranges.push_back({p[j], p[j]});
                    }
                }
                i = close;
            }
        } else {
            e.cp = Fold(c);
        }
        elements_.push_back(std::move(e));
    }
}

bool LikePattern::MatchFrom(const std::u32string& v) const
{
    auto one = [&](const Element& e, char32_t c) {
        switch (e.kind) {
        case Element::Literal: return e.cp == c;
        case Element::One: return true;
        case Element::Set: {
            bool in = false;
            for (const auto& r : e.ranges) {
                if (r.first == r.second ? Fold(r.first) == c
                                        : CompareChar(r.first, c) <= 0 && CompareChar(c, r.second) <= 0) {
                    in = true;
                    break;
                }
            }
            return in != e.negated;
        }
        default: return false;
        }
    };
    std::size_t pi = 0, vi = 0;
    std::size_t starP = std::string::npos, starV = 0;
    while (vi < v.size()) {
        if (pi < elements_.size() && elements_[pi].kind == Element::Many) {
            starP = pi++;
            starV = vi;
        } else if (pi < elements_.size() && one(elements_[pi], v[vi])) {
            ++pi;
            ++vi;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < elements_.size() && elements_[pi].kind == Element::Many) ++pi;
    return pi == elements_.size();
}

bool LikePattern::Matches(std::string_view value) const
{
    const std::u32string v = FoldedCodePoints(value);
    if (MatchFrom(v)) return true;
    // Trailing blanks of the value do not count.
    std::size_t end = v.size();
    while (end > 0 && v[end - 1] == ' ') --end;
    return end != v.size() && MatchFrom(v.substr(0, end));
}

bool Like(std::string_view value, std::string_view pattern) { return LikePattern(pattern).Matches(value); }

long CharIndex(std::string_view find, std::string_view s, long start)
{
    const std::u32string f = FoldedCodePoints(find), t = FoldedCodePoints(s);
    if (f.empty()) return 0;
    std::size_t from = start > 1 ? std::size_t(start - 1) : 0;
    if (from >= t.size()) return 0;
    const std::size_t pos = t.find(f, from);
    return pos == std::u32string::npos ? 0 : long(pos + 1);
}

std::string ReplaceText(std::string_view s, std::string_view find, std::string_view replacement)
{
    if (find.empty()) return std::string(s);
    const std::u32string f = FoldedCodePoints(find);
    const std::u32string original = utf8::Decode(s);
    std::u32string folded;
    folded.reserve(original.size());
    for (char32_t c : original) folded.push_back(Fold(c));
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < original.size()) {
        if (folded.compare(i, f.size(), f) == 0) {
            out += replacement;
            i += f.size();
        } else {
            utf8::Append(out, original[i++]);
        }
    }
    return out;
}

} // namespace db::tsql
