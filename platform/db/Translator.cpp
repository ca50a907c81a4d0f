#include "platform/db/Translator.h"

#include "platform/db/HotPath.h"

#include <cstring>

namespace db {

const ColumnInfo* TableInfo::Find(std::string_view column, int* index) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (tsql::EqualsNoCase(columns[i].name, column)) {
            if (index) *index = int(i);
            return &columns[i];
        }
    }
    return nullptr;
}

namespace {
constexpr std::string_view kKeptDefault = "/*lumeno:default ";
}

std::string KeptDefaultComment(std::string_view tsql)
{
    std::string out(kKeptDefault);
    for (std::size_t i = 0; i < tsql.size(); ++i) {
        if (tsql[i] == '\\' || (tsql[i] == '/' && i > 0 && tsql[i - 1] == '*')) out += '\\';
        out += tsql[i];
    }
    return out + "*/";
}

std::string KeptDefaultIn(std::string_view text, std::size_t* at)
{
    const std::size_t begin = text.find(kKeptDefault);
    if (at) *at = begin;
    if (begin == std::string_view::npos) return {};
    std::string out;
    for (std::size_t i = begin + kKeptDefault.size(); i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i];
            continue;
        }
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') return out;
        out += text[i];
    }
    return {}; // not closed: nothing kept
}

namespace tsql {

Translator::Translator(SchemaProvider* schema, std::size_t capacity, Dialect dialect)
    : schema_(schema), capacity_(capacity), dialect_(dialect)
{
    for (auto& o : order_)
        for (std::size_t i = 0; i < kRecent; ++i) o[i] = std::uint8_t(i);
}

void Translator::Clear()
{
    clearPending_ = false;
    for (auto& m : byText_) m.clear();
    for (auto& m : byShape_) m.clear();
    for (auto& list : recent_)
        for (auto& r : list) r = Recent();
}

void Translator::CatalogChanged()
{
    if (running_)
        clearPending_ = true;
    else
        Clear();
}

LUMENO_HOT void Translator::ClearPending()
{
    if (clearPending_) Clear();
}

namespace {
constexpr bool IsWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#' ||
           c == '@' || c == '$' || c >= 0x80;
}
constexpr bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// The digits from p on, added to value (which wraps past 19 digits); where they end.
inline const char* ReadDigits(const char* p, const char* end, std::uint64_t& value)
{
    std::uint64_t v = value;
    for (; p < end; ++p) {
        const unsigned d = unsigned(static_cast<unsigned char>(*p)) - '0';
        if (d > 9) break;
        v = v * 10 + d;
    }
    value = v;
    return p;
}

// memcmp(a, b, len) == 0 without a call: the fixed parts between values are mostly a few bytes.
inline bool SameBytes(const char* a, const char* b, std::size_t len)
{
    std::uint64_t x, y;
    if (len >= 8) {
        for (std::size_t i = 0; i + 8 < len; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        std::memcpy(&x, a + len - 8, 8);
        std::memcpy(&y, b + len - 8, 8);
        return x == y;
    }
    if (len >= 4) {
        std::uint32_t u, v, w, z;
        std::memcpy(&u, a, 4);
        std::memcpy(&v, b, 4);
        std::memcpy(&w, a + len - 4, 4);
        std::memcpy(&z, b + len - 4, 4);
        return u == v && w == z;
    }
    for (std::size_t i = 0; i < len; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
} // namespace

LUMENO_HOT std::uint64_t Translator::HeadOf(const char* text, std::uint32_t end)
{
    std::uint64_t v = 0;
    if (end >= 8)
        std::memcpy(&v, text + end - 8, 8);
    else
        std::memcpy(&v, text, end);
    return v;
}

void Translator::Remember(Recent& r, std::string_view text, const std::shared_ptr<const Template>& tmpl)
{
    r.tmpl.reset();
    r.text.clear();
    r.ends.clear();
    r.slots.clear();
    r.digits.clear();
    std::uint32_t at = 0;
    for (const Literal& l : tokens_.literals) {
        if (l.from < at || l.to > text.size()) return;
        Recent::Slot slot;
        switch (l.kind) {
        case LitKind::Int: slot = l.i > 2147483647LL ? Recent::Slot::BigInt : Recent::Slot::Int; break;
        case LitKind::Decimal: {
            // The digits as the shape counts them: leading zeros of the whole part left out.
            const std::string_view d(l.s);
            const std::size_t point = d.find('.');
            std::size_t lead = 0;
            while (lead < d.size() && d[lead] == '0') ++lead;
            const std::size_t whole = point == std::string_view::npos ? d.size() - lead : point > lead ? point - lead : 0;
            const std::size_t frac = point == std::string_view::npos ? 0 : d.size() - point - 1;
            slot = Recent::Slot::Decimal;
            r.digits.emplace_back(std::uint32_t(whole), std::uint32_t(frac));
            break;
        }
        case LitKind::String:
            slot = text[l.from] == '\'' ? Recent::Slot::String : Recent::Slot::NString;
            break;
        default: return; // floats are left to the scan
        }
        if (slot != Recent::Slot::Decimal) r.digits.emplace_back(0, 0);
        r.text.append(text.substr(at, l.from - at));
        r.ends.push_back(std::uint32_t(r.text.size()));
        r.slots.push_back(slot);
        at = l.to;
    }
    r.text.append(text.substr(at));
    r.ends.push_back(std::uint32_t(r.text.size()));
    r.paramCount = tokens_.paramCount;
    r.head = HeadOf(r.text.data(), r.ends[0]);
    r.tmpl = tmpl;
}

LUMENO_HOT bool Translator::Match(const Recent& r, std::string_view text)
{
    const char* const t = text.data();
    const std::size_t n = text.size();
    const char* const fixed = r.text.data();
    const std::uint32_t* const ends = r.ends.data();
    const std::size_t slots = r.slots.size();
    // Most remembered texts differ from this one before their first value: told apart there,
    // before any value is read.
    if (n < r.text.size() || !SameBytes(t, fixed, ends[0])) return false;
    std::size_t pos = ends[0];
    tokens_.literals.resize(slots);
    // Held here, not read through the members again after each byte written.
    Literal* const lits = tokens_.literals.data();
    const Recent::Slot* const kinds = r.slots.data();
    const std::pair<std::uint32_t, std::uint32_t>* const digitCounts = r.digits.data();
    for (std::size_t k = 0; k < slots; ++k) {
        // A value of the same kind (and for a decimal the same count of digits), read by the
        // scan's own rules, and never glued to a word before it.
        const Recent::Slot slot = kinds[k];
        Literal& l = lits[k];
        const std::size_t from = pos;
        l.i = 0;
        l.d = 0;
        l.digitCount = 0;
        if (slot == Recent::Slot::String || slot == Recent::Slot::NString) {
            if (slot == Recent::Slot::NString) {
                if ((pos > 0 && IsWordByte(static_cast<unsigned char>(t[pos - 1]))) || pos >= n ||
                    (t[pos] != 'N' && t[pos] != 'n'))
                    return false;
                ++pos;
            }
            if (pos >= n || t[pos] != '\'') return false;
            ++pos;
            std::size_t quote = text.find('\'', pos);
            if (quote == std::string_view::npos) return false; // left to the scan's own error
            l.s.clear();
            l.s.append(t + pos, quote - pos);
            while (quote + 1 < n && t[quote + 1] == '\'') {
                // A doubled quote stands for one.
                pos = quote + 1;
                quote = text.find('\'', quote + 2);
                if (quote == std::string_view::npos) return false;
                l.s.append(t + pos, quote - pos);
            }
            pos = quote + 1;
            l.kind = LitKind::String;
        } else {
            if (pos >= n || (pos > 0 && IsWordByte(static_cast<unsigned char>(t[pos - 1])))) return false;
            // A decimal of the remembered kind: as many digits after its leading zeros, and after its point.
            const auto sameDigits = [&](std::size_t whole, std::size_t frac) {
                std::size_t lead = 0;
                while (lead < whole && t[from + lead] == '0') ++lead;
                return slot == Recent::Slot::Decimal && digitCounts[k].first == whole - lead &&
                       digitCounts[k].second == frac;
            };
            std::uint64_t value = 0; // wraps past 19 digits, when it is a decimal's and unused
            pos = ReadDigits(t + pos, t + n, value) - t;
            const std::size_t whole = pos - from;
            if (pos < n && t[pos] == '.') {
                if (whole == 0 && !(pos + 1 < n && IsDigitByte(t[pos + 1]))) return false;
                const std::size_t point = ++pos;
                std::uint64_t digits = value;
                pos = ReadDigits(t + pos, t + n, digits) - t;
                const std::size_t frac = pos - point;
                if (pos < n && (t[pos] == 'e' || t[pos] == 'E')) return false; // a float: left to the scan
                if (!sameDigits(whole, frac)) return false;
                l.kind = LitKind::Decimal;
                l.s.clear();
                l.s.append(t + from, pos - from);
                if (whole + frac <= 18) {
                    l.digitValue = digits;
                    l.digitCount = std::uint8_t(whole + frac);
                    l.decimals = std::uint8_t(frac);
                }
            } else {
                // An exponent makes a float: left to the scan.
                if (whole == 0 || (pos < n && (t[pos] == 'e' || t[pos] == 'E'))) return false;
                if (whole > 18) {
                    // Too long for a whole number: a decimal without a point.
                    if (!sameDigits(whole, 0)) return false;
                    l.kind = LitKind::Decimal;
                    l.s.assign(t + from, whole);
                } else {
                    if (slot != (value > 2147483647ULL ? Recent::Slot::BigInt : Recent::Slot::Int)) return false;
                    l.kind = LitKind::Int;
                    l.i = static_cast<long long>(value);
                    l.s.clear();
                }
            }
        }
        l.from = std::uint32_t(from);
        l.to = std::uint32_t(pos);
        // The fixed text up to the next value (or to the end).
        const std::size_t len = ends[k + 1] - ends[k];
        if (n - pos < len || !SameBytes(t + pos, fixed + ends[k], len)) return false;
        pos += len;
    }
    return pos == n;
}

LUMENO_HOT Translation Translator::Translate(std::string_view text, const TranslateOptions& options)
{
    const int k = options.withRowId ? 1 : 0;
    std::uint8_t* order = order_[k];
    // A text read against a remembered one, or remembered in the last place, comes first.
    const auto toFront = [order](std::size_t at) {
        const std::uint8_t slot = order[at];
        for (std::size_t i = at; i > 0; --i) order[i] = order[i - 1];
        order[0] = slot;
        return slot;
    };
    for (std::size_t i = 0; i < kRecent; ++i) {
        Recent& r = recent_[k][order[i]];
        if (!r.tmpl || text.size() < r.text.size() || HeadOf(text.data(), r.ends[0]) != r.head) continue;
        if (Match(r, text)) {
            toFront(i);
            tokens_.paramCount = r.paramCount;
            return Translation{r.tmpl, &tokens_.literals, r.paramCount};
        }
    }
    Recent& recent = recent_[k][order[kRecent - 1]]; // the least recently used
    TextMap& texts = byText_[k];
    if (auto it = texts.find(text); it != texts.end())
        return Translation{it->second.tmpl, &it->second.literals, it->second.paramCount};

    ScanShape(text, tokens_);
    ShapeMap& shapes = byShape_[k];
    auto sh = shapes.find(std::string_view(tokens_.shape));
    if (sh != shapes.end() && sh->second) {
        // Known shape, new values: nothing to build, and the text is not kept (its values rarely repeat).
        Remember(recent, text, sh->second);
        if (recent.tmpl) toFront(kRecent - 1);
        return Translation{sh->second, &tokens_.literals, tokens_.paramCount};
    }
    Tokenize(text, tokens_);
    auto tmpl = std::make_shared<const Template>(WriteBatch(text, tokens_, schema_, options, dialect_));
    if (shapes.size() >= capacity_) shapes.clear();
    shapes[tokens_.shape] = tmpl->valueDependent ? nullptr : tmpl;
    if (!tmpl->valueDependent) {
        Remember(recent, text, tmpl);
        if (recent.tmpl) toFront(kRecent - 1);
    }
    if (texts.size() >= capacity_) texts.clear();
    Entry& e = texts[std::string(text)];
    e.tmpl = std::move(tmpl);
    e.literals = tokens_.literals;
    e.paramCount = tokens_.paramCount;
    return Translation{e.tmpl, &e.literals, e.paramCount};
}

} // namespace tsql
} // namespace db
