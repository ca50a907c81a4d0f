#include "platform/db/Translator.h"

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

void Translator::ClearPending()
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
} // namespace

std::uint64_t Translator::HeadOf(const char* text, std::uint32_t end)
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

bool Translator::Match(const Recent& r, std::string_view text)
{
    const std::size_t n = text.size();
    // Most remembered texts differ from this one before their first value: told apart there,
    // before any value is read.
    if (n < r.text.size() || std::memcmp(text.data(), r.text.data(), r.ends[0]) != 0) return false;
    std::size_t pos = r.ends[0];
    std::uint32_t fixedFrom = r.ends[0];
    std::vector<Literal>& lits = tokens_.literals;
    lits.resize(r.slots.size());
    for (std::size_t k = 0;; ++k) {
        const std::size_t len = r.ends[k] - fixedFrom;
        if (n - pos < len || std::memcmp(text.data() + pos, r.text.data() + fixedFrom, len) != 0) return false;
        pos += len;
        fixedFrom = r.ends[k];
        if (k == r.slots.size()) break;
        // A value of the same kind (and for a decimal the same count of digits), read by the
        // scan's own rules, and never glued to a word before it.
        const Recent::Slot slot = r.slots[k];
        Literal& l = lits[k];
        const std::size_t from = pos;
        l.i = 0;
        l.d = 0;
        l.s.clear();
        if (slot == Recent::Slot::String || slot == Recent::Slot::NString) {
            if (slot == Recent::Slot::NString) {
                if ((pos > 0 && IsWordByte(static_cast<unsigned char>(text[pos - 1]))) || pos >= n ||
                    (text[pos] != 'N' && text[pos] != 'n'))
                    return false;
                ++pos;
            }
            if (pos >= n || text[pos] != '\'') return false;
            ++pos;
            while (true) {
                const std::size_t quote = text.find('\'', pos);
                if (quote == std::string_view::npos) return false; // left to the scan's own error
                l.s.append(text.data() + pos, quote - pos);
                if (quote + 1 < n && text[quote + 1] == '\'') {
                    l.s += '\'';
                    pos = quote + 2;
                    continue;
                }
                pos = quote + 1;
                break;
            }
            l.kind = LitKind::String;
        } else {
            if (pos >= n || (pos > 0 && IsWordByte(static_cast<unsigned char>(text[pos - 1])))) return false;
            std::size_t whole = 0, frac = 0, lead = 0;
            bool point = false, leading = true;
            long long value = 0;
            while (pos < n && IsDigitByte(text[pos])) {
                if (leading && text[pos] == '0') ++lead;
                else leading = false;
                if (whole < 18) value = value * 10 + (text[pos] - '0');
                ++whole;
                ++pos;
            }
            if (pos < n && text[pos] == '.') {
                if (whole == 0 && !(pos + 1 < n && IsDigitByte(text[pos + 1]))) return false;
                point = true;
                ++pos;
                while (pos < n && IsDigitByte(text[pos])) {
                    ++frac;
                    ++pos;
                }
            }
            // An exponent makes a float: left to the scan.
            if (whole + frac == 0 || (pos < n && (text[pos] == 'e' || text[pos] == 'E'))) return false;
            const bool decimal = point || whole > 18;
            if (decimal) {
                if (slot != Recent::Slot::Decimal || r.digits[k].first != whole - lead || r.digits[k].second != frac)
                    return false;
                l.kind = LitKind::Decimal;
                l.s.assign(text.data() + from, pos - from);
            } else {
                if (slot != (value > 2147483647LL ? Recent::Slot::BigInt : Recent::Slot::Int)) return false;
                l.kind = LitKind::Int;
                l.i = value;
            }
        }
        l.from = std::uint32_t(from);
        l.to = std::uint32_t(pos);
    }
    return pos == n;
}

Translation Translator::Translate(std::string_view text, const TranslateOptions& options)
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
