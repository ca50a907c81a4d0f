#include "platform/db/tsql/Tokenizer.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <cstdlib>

namespace db::tsql {

namespace {
inline bool IsWordStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#' || c >= 0x80;
}
inline bool IsWordChar(unsigned char c)
{
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '@' || c == '$';
}
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Sized types whose "(n)" is part of the type, not a value.
bool IsSizedType(std::string_view w)
{
    static constexpr std::string_view kTypes[] = {"varchar", "char",    "nvarchar", "nchar",     "decimal",
                                                  "numeric", "dec",     "float",    "varbinary", "binary",
                                                  "datetime2", "time", "datetimeoffset"};
    for (auto t : kTypes)
        if (EqualsNoCase(w, t)) return true;
    return false;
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

bool Token::Is(std::string_view word) const { return kind == TokKind::Word && EqualsNoCase(text, word); }

void Tokenize(std::string_view s, TokenList& out)
{
    out.tokens.clear();
    out.literals.clear();
    out.shape.clear();
    out.decoded.clear();
    out.paramCount = 0;
    out.tokens.reserve(s.size() / 4 + 4);
    out.shape.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto addShape = [&](std::string_view piece) {
        if (!out.shape.empty()) out.shape += ' ';
        out.shape += piece;
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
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
            continue;
        }
        Token t;
        t.pos = std::uint32_t(i);
        const std::size_t start = i;
        if ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'') {
            ++i; // N'...' falls through to the text reader
        }
        if (s[i] == '\'') {
            const bool national = i != start;
            ++i;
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
            std::string_view content = s.substr(contentStart, i - contentStart);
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
            t.literal = int(out.literals.size());
            Literal lit;
            lit.kind = LitKind::String;
            lit.s = std::string(t.value);
            out.literals.push_back(std::move(lit));
            t.text = s.substr(start, i - start);
            addShape(national ? "\x01N" : "\x01S");
        } else if (c == '[' || c == '"') {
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
            std::string_view content = s.substr(contentStart, i - contentStart);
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
            t.text = s.substr(start, i - start);
            addShape(t.text);
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
            bool dot = false, exp = false;
            while (i < n && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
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
            t.text = s.substr(start, i - start);
            t.value = t.text;
            Literal lit;
            lit.s = std::string(t.text);
            if (exp) {
                t.kind = TokKind::Float;
                lit.kind = LitKind::Float;
                lit.d = std::strtod(lit.s.c_str(), nullptr);
            } else if (dot) {
                t.kind = TokKind::Decimal;
                lit.kind = LitKind::Decimal;
                lit.d = std::strtod(lit.s.c_str(), nullptr);
            } else {
                t.kind = TokKind::Number;
                if (t.text.size() > 18) {
                    lit.kind = LitKind::Decimal;
                    lit.d = std::strtod(lit.s.c_str(), nullptr);
                } else {
                    lit.kind = LitKind::Int;
                    lit.i = std::strtoll(lit.s.c_str(), nullptr, 10);
                }
            }
            // The n of varchar(n) and the p, s of decimal(p, s) belong to the type.
            const std::size_t k = out.tokens.size();
            bool typeSize = false;
            if (t.kind == TokKind::Number && k >= 2 && out.tokens[k - 1].IsSymbol("(") &&
                (out.tokens[k - 2].kind == TokKind::Word || out.tokens[k - 2].kind == TokKind::QuotedId) &&
                IsSizedType(out.tokens[k - 2].value))
                typeSize = true;
            if (t.kind == TokKind::Number && k >= 3 && out.tokens[k - 1].IsSymbol(",") &&
                out.tokens[k - 2].kind == TokKind::Number && out.tokens[k - 2].literal < 0 &&
                out.tokens[k - 3].IsSymbol("("))
                typeSize = true;
            if (typeSize) {
                addShape(t.text);
            } else {
                t.literal = int(out.literals.size());
                out.literals.push_back(std::move(lit));
                addShape(t.kind == TokKind::Number ? "\x01I" : t.kind == TokKind::Decimal ? "\x01D" : "\x01F");
            }
        } else if (c == '@') {
            const bool sys = i + 1 < n && s[i + 1] == '@';
            i += sys ? 2 : 1;
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
            t.kind = sys ? TokKind::SysVar : TokKind::Variable;
            t.text = s.substr(start, i - start);
            t.value = t.text.substr(sys ? 2 : 1);
            addShape(t.text);
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
            t.kind = TokKind::Word;
            t.text = s.substr(start, i - start);
            t.value = t.text;
            addShape(t.text);
        } else if (c == '?') {
            ++i;
            t.kind = TokKind::Param;
            t.text = s.substr(start, 1);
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
            t.text = s.substr(start, len);
            t.value = t.text;
            addShape(t.text);
        }
        out.tokens.push_back(t);
    }
    Token end;
    end.kind = TokKind::End;
    end.pos = std::uint32_t(n);
    out.tokens.push_back(end);
}

} // namespace db::tsql
