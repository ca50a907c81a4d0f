#include "platform/db/tsql/Tokenizer.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace db::tsql {

namespace {
enum : std::uint8_t { kSpace = 1, kWordStart = 2, kWord = 4, kDigit = 8 };

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t v = 0;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') v |= kSpace;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#' || c >= 0x80) v |= kWordStart | kWord;
        if (c >= '0' && c <= '9') v |= kDigit | kWord;
        if (c == '@' || c == '$') v |= kWord;
        t[std::size_t(c)] = v;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

// What a token starting with a character may be: one table look-up instead of a test per kind.
enum Start : std::uint8_t { sSymbol, sSpace, sWord, sN, sQuote, sQuotedName, sDigit, sDot, sAt, sParam, sMinus, sSlash };

constexpr std::array<std::uint8_t, 256> MakeStarts()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t v = sSymbol;
        if (kClasses[std::size_t(c)] & kSpace) v = sSpace;
        else if (c == 'N' || c == 'n') v = sN;
        else if (kClasses[std::size_t(c)] & kWordStart) v = sWord;
        else if (c >= '0' && c <= '9') v = sDigit;
        else if (c == '\'') v = sQuote;
        else if (c == '[' || c == '"') v = sQuotedName;
        else if (c == '.') v = sDot;
        else if (c == '@') v = sAt;
        else if (c == '?') v = sParam;
        else if (c == '-') v = sMinus;
        else if (c == '/') v = sSlash;
        t[std::size_t(c)] = v;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kStarts = MakeStarts();

inline bool IsWordChar(unsigned char c) { return (kClasses[c] & kWord) != 0; }
inline bool IsDigit(unsigned char c) { return (kClasses[c] & kDigit) != 0; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Sized types whose "(n)" is part of the type, not a value.
bool IsSizedType(std::string_view w)
{
    static constexpr std::string_view kTypes[] = {"varchar", "char",    "nvarchar", "nchar",     "decimal",
                                                  "numeric", "dec",     "float",    "varbinary", "binary",
                                                  "datetime2", "time", "datetimeoffset"};
    for (auto t : kTypes)
        if (t.size() == w.size() && EqualsNoCase(w, t)) return true;
    return false;
}

// Decimal text to double: exact for up to 15 digits (both parts are exact, one division rounds
// once), the library otherwise.
double DecimalValue(std::string_view text, std::string& scratch)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0, fraction = -1;
    for (char c : text) {
        if (c == '.') {
            fraction = 0;
            continue;
        }
        // Leading zeros of a fraction add scale without digits: the table stops at 1e15.
        if (c < '0' || c > '9' || count >= 15 || fraction >= 15) {
            scratch.assign(text);
            return std::strtod(scratch.c_str(), nullptr);
        }
        digits = digits * 10 + std::uint64_t(c - '0');
        if (digits) ++count;
        if (fraction >= 0) ++fraction;
    }
    return double(digits) / kPow10[fraction < 0 ? 0 : fraction];
}

[[noreturn]] void Unclosed(std::string_view rest)
{
    throw DbError(errServerRefused,
                  "Unclosed quotation mark after the character string '" + std::string(rest.substr(0, 40)) + "'.",
                  105);
}
} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

double Literal::Number() const
{
    switch (kind) {
    case LitKind::Int: return double(i);
    case LitKind::Decimal: {
        std::string scratch;
        return DecimalValue(s, scratch);
    }
    default: return d;
    }
}

bool Token::Is(std::string_view word) const { return kind == TokKind::Word && EqualsNoCase(text, word); }

namespace {
// Appends the decimal digits of v.
inline std::size_t PutCount(char* at, std::size_t v)
{
    char digits[24];
    std::size_t k = 0;
    do {
        digits[k++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (std::size_t j = 0; j < k; ++j) at[j] = digits[k - 1 - j];
    return k;
}

// Copies a short piece byte by byte (a word, a symbol): cheaper than a library call for the few
// bytes most tokens have.
inline void CopyPiece(char* to, const char* from, std::size_t len)
{
    if (len > 16) {
        std::memcpy(to, from, len);
        return;
    }
    for (std::size_t k = 0; k < len; ++k) to[k] = from[k];
}

// keepTokens false: only the literals and the shape (enough to find a known translation).
template <bool keepTokens> void Scan(std::string_view s, TokenList& out)
{
    out.tokens.clear();
    // The type-size rule ("(n)" and "(p, s)" after varchar, decimal, ... belong to the type) as a
    // small state: 1 after "(" that follows a name, 2 after a size just after it, 3 after its ",".
    int sizeState = 0;
    bool lastWasName = false;
    std::string_view lastName, sizedName;
    std::size_t literalCount = 0;
    // Literal slots are reused from one statement to the next, their texts' storage with them.
    auto newLiteral = [&]() -> Literal& {
        if (literalCount == out.literals.size()) out.literals.emplace_back();
        Literal& l = out.literals[literalCount++];
        l.i = 0;
        l.d = 0;
        l.s.clear();
        l.digitCount = 0;
        return l;
    };
    out.shape.clear();
    out.decoded.clear();
    out.paramCount = 0;
    if (keepTokens) out.tokens.reserve(s.size() / 4 + 4);
    // The shape is written into a buffer that cannot overflow: a token of one character gives at
    // most three bytes (a two-byte marker and a separator), a decimal of two (".5") seven bytes
    // ("\x01D0.1" and a separator), a longer one no more than four bytes a character.
    out.shape.resize(s.size() * 4 + 8);
    char* shape = out.shape.data();
    std::size_t shapeLen = 0;
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto addShape = [&](std::string_view piece) {
        if (shapeLen) shape[shapeLen++] = ' ';
        CopyPiece(shape + shapeLen, piece.data(), piece.size());
        shapeLen += piece.size();
    };
    enum What { wWord, wText, wName, wNumber, wVariable, wParam, wSymbol };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        What what = wSymbol;
        switch (kStarts[c]) {
        case sSpace:
            do {
                ++i;
            } while (i < n && (kClasses[static_cast<unsigned char>(s[i])] & kSpace));
            continue;
        case sWord: what = wWord; break;
        case sN: what = i + 1 < n && s[i + 1] == '\'' ? wText : wWord; break;
        case sQuote: what = wText; break;
        case sQuotedName: what = wName; break;
        case sDigit: what = wNumber; break;
        case sDot: what = i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1])) ? wNumber : wSymbol; break;
        case sAt: what = wVariable; break;
        case sParam: what = wParam; break;
        case sMinus:
            if (i + 1 < n && s[i + 1] == '-') {
                while (i < n && s[i] != '\n') ++i;
                continue;
            }
            break;
        case sSlash:
            if (i + 1 < n && s[i + 1] == '*') {
                int depth = 0;
                while (i < n) {
                    if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
                        ++depth;
                        i += 2;
                    } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
                        i += 2;
                        if (--depth == 0) break;
                    } else {
                        ++i;
                    }
                }
                // A comment left open hides the rest of the text: the batch does not run.
                if (depth > 0) throw DbError(errServerRefused, "Missing end comment mark '*/'.", 113);
                continue;
            }
            break;
        default: break;
        }
        Token local;
        Token& t = keepTokens ? out.tokens.emplace_back() : local;
        t.pos = std::uint32_t(i);
        const std::size_t start = i;
        bool name = false;    // a word or a quoted name: may be the type of a size
        char symbol = 0;      // a one-character symbol
        bool typeSize = false;
        if (what == wWord) {
            // Copied into the shape as it is read: words are most of a statement's text.
            if (shapeLen) shape[shapeLen++] = ' ';
            shape[shapeLen++] = char(c);
            ++i;
            while (i < n) {
                const char w = s[i];
                if (!IsWordChar(static_cast<unsigned char>(w))) break;
                shape[shapeLen++] = w;
                ++i;
            }
            t.kind = TokKind::Word;
            t.text = std::string_view(s.data() + start, i - start);
            t.value = t.text;
            name = true;
        } else if (what == wText) {
            const bool national = c != '\'';
            i += national ? 2 : 1;
            bool escaped = false;
            std::size_t contentStart = i;
            while (true) {
                if (i >= n) Unclosed(s.substr(contentStart));
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        escaped = true;
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            std::string_view content(s.data() + contentStart, i - contentStart);
            ++i;
            t.kind = national ? TokKind::NString : TokKind::String;
            if (escaped) {
                std::string d;
                d.reserve(content.size());
                for (std::size_t k = 0; k < content.size(); ++k) {
                    d += content[k];
                    if (content[k] == '\'') ++k;
                }
                out.decoded.push_back(std::move(d));
                t.value = out.decoded.back();
            } else {
                t.value = content;
            }
            t.literal = int(literalCount);
            Literal& lit = newLiteral();
            lit.kind = LitKind::String;
            lit.s.assign(t.value);
            lit.from = std::uint32_t(start);
            lit.to = std::uint32_t(i);
            t.text = std::string_view(s.data() + start, i - start);
            addShape(national ? "\x01N" : "\x01S");
        } else if (what == wName) {
            const char close = c == '[' ? ']' : '"';
            ++i;
            std::size_t contentStart = i;
            bool escaped = false;
            while (true) {
                if (i >= n) Unclosed(s.substr(contentStart));
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        escaped = true;
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            std::string_view content(s.data() + contentStart, i - contentStart);
            ++i;
            t.kind = TokKind::QuotedId;
            if (escaped) {
                std::string d;
                for (std::size_t k = 0; k < content.size(); ++k) {
                    d += content[k];
                    if (content[k] == close) ++k;
                }
                out.decoded.push_back(std::move(d));
                t.value = out.decoded.back();
            } else {
                t.value = content;
            }
            t.text = std::string_view(s.data() + start, i - start);
            addShape(t.text);
            name = true;
        } else if (what == wNumber) {
            bool dot = false, exp = false;
            long long whole = 0;
            while (i < n && IsDigit(static_cast<unsigned char>(s[i]))) {
                if (i - start < 18) whole = whole * 10 + (s[i] - '0'); // more digits are a decimal
                ++i;
            }
            if (i < n && s[i] == '.') {
                dot = true;
                ++i;
                while (i < n && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t k = i + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && IsDigit(static_cast<unsigned char>(s[k]))) {
                    exp = true;
                    i = k;
                    while (i < n && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
                }
            }
            t.text = std::string_view(s.data() + start, i - start);
            t.value = t.text;
            LitKind kind;
            if (exp) {
                t.kind = TokKind::Float;
                kind = LitKind::Float;
            } else if (dot || t.text.size() > 18) {
                t.kind = dot ? TokKind::Decimal : TokKind::Number;
                kind = LitKind::Decimal;
            } else {
                // At most 18 digits: the value read above is exact.
                t.kind = TokKind::Number;
                kind = LitKind::Int;
            }
            // The n of varchar(n) and the p, s of decimal(p, s) belong to the type.
            if (t.kind == TokKind::Number)
                typeSize = (sizeState == 1 && IsSizedType(sizedName)) || sizeState == 3;
            if (typeSize) {
                addShape(t.text);
            } else {
                t.literal = int(literalCount);
                Literal& slot = newLiteral();
                slot.kind = kind;
                slot.from = std::uint32_t(start);
                slot.to = std::uint32_t(i);
                if (kind == LitKind::Int) {
                    slot.i = whole;
                } else {
                    slot.s.assign(t.text);
                    if (kind == LitKind::Float) slot.d = std::strtod(slot.s.c_str(), nullptr);
                }
                if (kind == LitKind::Decimal) {
                    // A decimal's type is its digits before and after the point: part of the shape.
                    const std::size_t point = t.text.find('.');
                    std::size_t lead = 0;
                    while (lead < t.text.size() && t.text[lead] == '0') ++lead;
                    const std::size_t wholeDigits = point == std::string_view::npos ? t.text.size() - lead
                                                    : point > lead                 ? point - lead
                                                                                   : 0;
                    const std::size_t frac = point == std::string_view::npos ? 0 : t.text.size() - point - 1;
                    if (shapeLen) shape[shapeLen++] = ' ';
                    shape[shapeLen++] = '\x01';
                    shape[shapeLen++] = 'D';
                    shapeLen += PutCount(shape + shapeLen, wholeDigits);
                    shape[shapeLen++] = '.';
                    shapeLen += PutCount(shape + shapeLen, frac);
                } else {
                    const bool wide = kind == LitKind::Int && (whole > 2147483647LL || whole < -2147483648LL);
                    addShape(t.kind == TokKind::Float ? "\x01F" : wide ? "\x01B" : "\x01I");
                }
            }
        } else if (what == wVariable) {
            const bool sys = i + 1 < n && s[i + 1] == '@';
            i += sys ? 2 : 1;
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
            t.kind = sys ? TokKind::SysVar : TokKind::Variable;
            t.text = std::string_view(s.data() + start, i - start);
            t.value = t.text.substr(sys ? 2 : 1);
            addShape(t.text);
        } else if (what == wParam) {
            ++i;
            t.kind = TokKind::Param;
            t.text = std::string_view(s.data() + start, 1);
            t.param = out.paramCount++;
            addShape("?");
        } else {
            std::size_t len = 1;
            if (i + 1 < n) {
                const char d = s[i + 1];
                if ((c == '<' && (d == '>' || d == '=')) || (c == '>' && d == '=') ||
                    (c == '!' && (d == '=' || d == '<' || d == '>')))
                    len = 2;
            }
            i += len;
            t.kind = TokKind::Symbol;
            t.text = std::string_view(s.data() + start, len);
            t.value = t.text;
            if (shapeLen) shape[shapeLen++] = ' ';
            shape[shapeLen++] = char(c);
            if (len == 2) shape[shapeLen++] = s[start + 1];
            else symbol = char(c);
        }
        // The next token's place in the type-size rule.
        if (symbol == '(') {
            sizeState = lastWasName ? 1 : 0;
            sizedName = lastName;
        } else if (symbol == ',') {
            sizeState = sizeState == 2 ? 3 : 0;
        } else {
            sizeState = typeSize && sizeState == 1 ? 2 : 0;
        }
        lastWasName = name;
        if (name) lastName = t.value;
    }
    if (!keepTokens) {
        out.literals.resize(literalCount);
        out.shape.resize(shapeLen);
        return;
    }
    Token end;
    end.kind = TokKind::End;
    end.pos = std::uint32_t(n);
    out.tokens.push_back(end);
    out.literals.resize(literalCount);
    out.shape.resize(shapeLen);
}
} // namespace

void Tokenize(std::string_view source, TokenList& out) { Scan<true>(source, out); }
void ScanShape(std::string_view source, TokenList& out) { Scan<false>(source, out); }

} // namespace db::tsql
