#pragma once
// Text comparison as the shared server does it: case-insensitive for every Latin letter (accented
// ones included), accent-sensitive, trailing blanks ignored, accented letters ordered beside their
// base letter. LIKE with the server's patterns (% _ [abc] [a-z] [^a]) under the same rules.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

// <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);

class LikePattern
{
public:
    explicit LikePattern(std::string_view pattern, char32_t escape = 0);
    bool Matches(std::string_view value) const;

private:
    struct Element {
        enum Kind { Literal, One, Many, Set } kind = Literal;
        char32_t cp = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    bool MatchFrom(const std::u32string& v) const;
    std::vector<Element> elements_;
};

bool Like(std::string_view value, std::string_view pattern);

// 1-based character position of find in s from the 1-based start, 0 when absent (CHARINDEX).
long CharIndex(std::string_view find, std::string_view s, long start = 1);
// Every occurrence of find replaced, matched without regard to case (REPLACE).
std::string ReplaceText(std::string_view s, std::string_view find, std::string_view replacement);

} // namespace db::tsql
