#include "common/modData.h"

#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modData;

namespace {

std::string Convert(const std::string& when) { return "CONVERT(DATETIME,'" + when + "',102)"; }

} // namespace

TEST(FormatSQLValue, TextKinds)
{
    const struct
    {
        Variant in;
        int kind;
        std::string out;
    } cases[] = {
        {Variant("  abc  "), 3, "'abc'"},
        {Variant("   "), 3, "null"},
        {Null, 3, "null"},
        {Variant(), 3, "null"},
        {Variant("   "), 4, "''"},
        {Null, 4, "''"},
        {Variant(" abc"), 4, "'abc'"},
        {Variant("D'Ávila"), 3, "'D' + CHAR(39) + 'Ávila'"},
        {Variant("a'b'c"), 4, "'a' + CHAR(39) + 'b' + CHAR(39) + 'c'"},
        {Variant(12.5), 3, "'12,5'"},
        {Variant("x"), 8, ""},
        {Variant("x"), 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSQLValue(c.in, c.kind), c.out) << c.in.ToDebugString() << " kind " << c.kind;
}

TEST(FormatSQLValue, NumberKinds)
{
    const struct
    {
        Variant in;
        std::string out;
    } cases[] = {
        {Variant(true), "1"},
        {Variant(false), "0"},
        {Variant("abc"), "null"},
        {Variant(""), "null"},
        {Variant("  "), "null"},
        {Null, "null"},
        {Variant("1234,56"), "1234.56"},
        {Variant("1.234,56"), "1234.56"},
        {Variant("1.5"), "1.5"},
        {Variant("12,5-"), "-12.5"},
        {Variant("-12,5"), "-12.5"},
        {Variant("4321,75-"), "-4321.75"},
        {Variant("1.234,56-"), "-1234.56"},
        {Variant("  42 "), "42"},
        {Variant("007"), "7"},
        {Variant("-0"), "0"},
        {Variant(1234.56), "1234.56"},
        {Variant(-0.5), "-0.5"},
        {Variant(42), "42"},
        {Variant(Currency::FromRaw(12345678)), "1234.5678"},
        // Every digit kept, where a single-precision reading would keep seven.
        {Variant("123456789,123456-"), "-123456789.123456"},
        {Variant("98765432109876543210"), "98765432109876543210"},
        // Forms beyond plain digits are read as the platform reads them.
        {Variant("1E-05"), "0.00001"},
        {Variant(1e20), "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSQLValue(c.in, 2), c.out) << c.in.ToDebugString();
        EXPECT_EQ(FormatSQLValue(c.in, 7), c.out) << c.in.ToDebugString();
    }
}

TEST(FormatSQLValue, NumbersUnderAPointDecimalLocale)
{
    LocaleInfo english;
    english.decimal = ".";
    english.thousands = ",";
    ScopedLocale scope(english);
    EXPECT_EQ(FormatSQLValue(Variant("1,234.56"), 2), "1234.56");
    EXPECT_EQ(FormatSQLValue(Variant("12,5"), 2), "12.5");
    EXPECT_EQ(FormatSQLValue(Variant(1234.56), 2), "1234.56");
}

TEST(FormatSQLValue, PatternKind)
{
    const struct
    {
        Variant in;
        std::string out;
    } cases[] = {
        {Variant("joão silva"), "'%joão%silva%'"},
        {Variant("  ana  "), "'%ana%'"},
        {Null, "'%%'"},
        {Variant("  "), "'%%'"},
        {Variant("o'neil silva"), "'%o' + CHAR(39) + 'neil%silva%'"},
        {Variant("10_%"), "'%10_%%'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSQLValue(c.in, 6), c.out) << c.in.ToDebugString();
}

TEST(FormatSQLValue, DateKindsGiveConvertOrNull)
{
    const struct
    {
        Variant in;
        std::string out;
    } cases[] = {
        {Variant(DateTime(DateSerial(2015, 3, 7).Serial() + TimeSerial(14, 5, 9).Serial())),
         Convert("2015-03-07 14:05:09")},
        {Variant(DateSerial(2015, 3, 7)), Convert("2015-03-07 00:00:00")},
        {Variant("07-03-2015 14:05:09"), Convert("2015-03-07 14:05:09")},
        {Variant("2015-03-07"), Convert("2015-03-07 00:00:00")},
        {Variant("01-01-1900"), "null"},
        {Variant(NoDate), "null"},
        {Variant(ZeroDate), "null"},
        {Variant("01-01-1900 10:30:00"), Convert("1900-01-01 10:30:00")},
        {Variant("- - -"), "null"},
        {Variant(""), "null"},
        {Null, "null"},
        {Variant("31122015"), Convert("2015-12-31 00:00:00")},
        {Variant(31122015), Convert("2015-12-31 00:00:00")},
        // Eight digits of 01-01-1900 are a real date, not the missing one.
        {Variant("01011900"), Convert("1900-01-01 00:00:00")},
        {Variant("3112201"), "null"},
        {Variant("31132015"), "null"},
        {Variant("abc"), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSQLValue(c.in, 1), c.out) << c.in.ToDebugString();
        EXPECT_EQ(FormatSQLValue(c.in, 5), c.out) << c.in.ToDebugString();
    }
}

TEST(FormatSQLValueSearch, NumbersPassThePlatformTestAndNoEightDigitDates)
{
    EXPECT_EQ(FormatSQLValueSearch(Variant("31122015"), 1), "null");
    EXPECT_EQ(FormatSQLValueSearch(Variant("31-12-2015"), 1), Convert("2015-12-31 00:00:00"));
    EXPECT_EQ(FormatSQLValueSearch(Variant("01-01-1900"), 5), "null");
    EXPECT_EQ(FormatSQLValueSearch(Variant("1234,56"), 2), "1234.56");
    EXPECT_EQ(FormatSQLValueSearch(Variant("1.234,56"), 2), "1234.56");
    EXPECT_EQ(FormatSQLValueSearch(Variant("12,5-"), 7), "-12.5");
    EXPECT_EQ(FormatSQLValueSearch(Variant("1.234.567"), 2), "1234567");
    EXPECT_EQ(FormatSQLValueSearch(Variant(true), 2), "1");
    EXPECT_EQ(FormatSQLValueSearch(Variant("abc"), 2), "null");
    EXPECT_EQ(FormatSQLValueSearch(Variant("D'Ávila"), 3), "'D' + CHAR(39) + 'Ávila'");
    EXPECT_EQ(FormatSQLValueSearch(Variant("a b"), 6), "'%a%b%'");
    EXPECT_EQ(FormatSQLValueSearch(Variant("x"), 9), "");
}

TEST(Trtf, EscapesApostrophesAndWritesBack)
{
    std::string name = "O'Neil";
    EXPECT_EQ(Trtf(name), "O' + CHAR(39) + 'Neil");
    EXPECT_EQ(name, "O' + CHAR(39) + 'Neil");
    std::string plain = "Neil";
    EXPECT_EQ(Trtf(plain), "Neil");
    EXPECT_EQ(Trtf(std::string("''")), "' + CHAR(39) + '' + CHAR(39) + '");
}

TEST(ReplaceText, IgnoresCase)
{
    EXPECT_EQ(ReplaceText(Variant("Abc aBC"), "bc", "x"), "Ax ax");
    EXPECT_EQ(ReplaceText(Variant(1.5), ",", "."), "1.5");
    EXPECT_EQ(ReplaceText(Variant("São JOÃO"), "joão", "j"), "São j");
    EXPECT_THROW(ReplaceText(Null, "a", "b"), RuntimeError);
}
