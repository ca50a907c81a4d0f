#include "common/modControls_Locale.h"

#include "platform/core/Errors.h"
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modControls;

namespace {

LocaleInfo PointDecimal()
{
    LocaleInfo l;
    l.decimal = ".";
    l.thousands = ",";
    return l;
}

} // namespace

TEST(LocaleSeparators, FollowTheUserLocale)
{
    EXPECT_EQ(GetDecimalSeparator(), ",");
    EXPECT_EQ(GetLocaleDecimal(), ",");
    EXPECT_EQ(GetThousandSeparator(), ".");
    ScopedLocale english(PointDecimal());
    EXPECT_EQ(GetDecimalSeparator(), ".");
    EXPECT_EQ(GetThousandSeparator(), ",");
}

TEST(IsNumericLocale, AcceptsCommaOrPointAsDecimalSign)
{
    const struct
    {
        Variant in;
        bool numeric;
    } cases[] = {
        {Variant("1.234,56"), true},  {Variant("1,5"), true},    {Variant("1.5"), true},   {Variant("-12,5"), true},
        {Variant("12,5-"), true},     {Variant(" 42 "), true},   {Variant(1234.56), true}, {Variant("abc"), false},
        {Variant("1,234,56"), false}, {Variant("1.2.3"), false}, {Variant("12a"), false},  {Variant(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumericLocale(c.in), c.numeric) << c.in.ToDebugString();
}

TEST(IsNumericLocale, UnderAPointDecimalLocale)
{
    ScopedLocale english(PointDecimal());
    EXPECT_TRUE(IsNumericLocale(Variant("1,234.56")));
    EXPECT_TRUE(IsNumericLocale(Variant("1,5")));
    EXPECT_TRUE(IsNumericLocale(Variant("1.5")));
    EXPECT_FALSE(IsNumericLocale(Variant("1.234.56")));
}

TEST(IsNumericLocale, NullRaisesInvalidUseOfNull)
{
    try {
        IsNumericLocale(Null);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), errInvalidUseOfNull);
    }
}

TEST(ReplaceChar, OneCharacterForAnother)
{
    EXPECT_EQ(ReplaceChar(Variant("1,2,3"), ",", "."), "1.2.3");
    EXPECT_EQ(ReplaceChar(Variant("1,2,3"), ",,", "."), "");
    EXPECT_EQ(ReplaceChar(Variant("1,2,3"), ",", ""), "");
    EXPECT_EQ(ReplaceChar(Variant("abc"), ",", "."), "abc");
    // Letters are replaced only where they match exactly.
    EXPECT_EQ(ReplaceChar(Variant("Aa"), "a", "x"), "Ax");
    EXPECT_EQ(ReplaceChar(Variant("a€b€"), "€", "E"), "aEbE");
    EXPECT_EQ(ReplaceChar(Variant(1.5), ",", "."), "1.5");
}
