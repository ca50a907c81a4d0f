#pragma once
// Splits a T-SQL batch into tokens. Value literals (numbers, texts) are numbered in order of
// appearance; the statement's shape (its text with each literal replaced by a marker of its kind)
// lets statements that differ only in their values share one translation.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

enum class TokKind : std::uint8_t {
    End,
    Word,      // keyword or plain identifier (#temp names included)
    QuotedId,  // [name] or "name"
    Number,    // whole number
    Decimal,   // 12.5
    Float,     // 1.5E3
    String,    // 'text'
    NString,   // N'text'
    Variable,  // @name
    SysVar,    // @@name
    Param,     // ?
    Symbol,    // operators and punctuation
};

enum class LitKind : std::uint8_t { Int, Decimal, Float, String };

struct Literal {
    LitKind kind = LitKind::Int;
    long long i = 0;
    double d = 0;  // a Float's value (a Decimal's is read from its digits when asked: Number())
    std::string s; // decoded text of a String literal; the digits of a number
    std::uint32_t from = 0, to = 0; // where it stands in the text (to: just after it)
    // A Decimal read against a remembered form: its digits as one whole number and how many of
    // them follow the point, so that binding it need not read s again (digitCount 0: not read;
    // at most 18 digits).
    std::uint64_t digitValue = 0;
    std::uint8_t digitCount = 0, decimals = 0;

    // The value of a number literal as a double.
    double Number() const;
};

struct Token {
    TokKind kind = TokKind::End;
    std::uint32_t pos = 0;
    std::string_view text;  // as written
    std::string_view value; // identifier without quotes, text literal without quotes (escapes undone)
    int literal = -1;       // index of a value literal, -1 for others (and for type sizes such as varchar(50))
    int param = -1;         // index of a "?" parameter

    bool Is(std::string_view word) const; // Word equal without regard to case
    bool IsSymbol(std::string_view s) const { return kind == TokKind::Symbol && text == s; }
};

struct TokenList {
    std::vector<Token> tokens; // ends with an End token
    std::vector<Literal> literals;
    int paramCount = 0;
    std::string shape;
    std::deque<std::string> decoded; // storage of values whose escapes were undone
};

// Throws DbError (102, "Unclosed quotation mark ...") on an unterminated text or name.
void Tokenize(std::string_view source, TokenList& out);
// The literals and the shape only (no tokens): enough to find the translation of a known shape.
void ScanShape(std::string_view source, TokenList& out);

bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace db::tsql
