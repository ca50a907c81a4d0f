// The converted form of policy and receipt numbers that every writer stores and every lookup compares.
#include "policies/host/ConvertNumber.h"

#include <gtest/gtest.h>

using policies::ConvertNumber;

namespace {

TEST(ConvertNumber, SeparatorsAndInvisibleCharactersAreTakenAway)
{
    const struct
    {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"the eight separators, upper case", "ab-12/3 (x)", "AB123X"},
        {"points, commas, backslash", " 1.2,3\\4 ", "1234"},
        {"nothing but separators", " -/() ", ""},
        {"letters between separators", "a.b,c\\d", "ABCD"},
        {"a policy number", "AU-2024-0001873", "AU20240001873"},
        {"accented letters upper-cased", "ção-1", "ÇÃO1"},
        {"a byte-order mark before it", "\xEF\xBB\xBF" "2026000404", "2026000404"},
        {"no-break and narrow no-break spaces", "2026\xC2\xA0" "000\xE2\x80\xAF" "404", "2026000404"},
        {"zero-width space and joiner, word joiner", "20\xE2\x80\x8B" "26\xE2\x80\x8D" "00\xE2\x81\xA0" "0404", "2026000404"},
        {"direction marks and isolates", "\xE2\x80\x8F" "2026\xE2\x81\xA6" "000404\xE2\x81\xA9", "2026000404"},
        {"tab, line breaks and other control characters", "\t2026\r\n000\x01" "404\x7F", "2026000404"},
        {"em, thin and ideographic spaces, soft hyphen", "2026\xE2\x80\x83" "0\xE2\x80\x89" "00\xE3\x80\x80" "4\xC2\xAD" "04",
         "2026000404"},
        {"visible characters stay, dashes other than the hyphen too", "A\xE2\x80\x93" "B_C", "A\xE2\x80\x93" "B_C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertNumber(c.in), c.out) << c.what;
}

} // namespace
