#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Locale.h"
#include "platform/core/testing/ErrorOf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using core::testkit::ErrorOf;

using namespace core;


TEST(CStr, NumbersUnderThePortugueseLocale)
{
    const struct {
        Variant in;
        const char* out;
    } cases[] = {
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(1234.5), "1234,5"},
        {Variant(-0.5), "-0,5"},
        {Variant(1.0 / 3.0), "0,333333333333333"},
        {Variant(2.0 / 3.0), "0,666666666666667"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},
        {Variant(1.5e-20), "1,5E-20"},
        {Variant(0.0001), "0,0001"},
        {Variant(5.6789e-12), "5,6789E-12"},
        {Variant(0.00001), "1E-05"},
        {Variant(-0.0000123), "-1,23E-05"},
        {Variant(0.0123456789012345), "0,0123456789012345"},
        {Variant(1.5e20), "1,5E+20"},
        {Variant(0.00001f), "1E-05"},
        {Variant(12345678.0f), "1,234568E+07"},
        {Variant(100.0), "100"},
        {Variant(0.1f), "0,1"},
        {Variant(std::int16_t(-7)), "-7"},
        {Variant(42), "42"},
        {Variant(Currency::FromDouble(1234.5)), "1234,5"},
        {Variant(Currency::FromDouble(-0.0012)), "-0,0012"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(), ""},
        {Variant("abc"), "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(CStr(c.in), c.out) << c.in.ToDebugString();
    EXPECT_EQ(ErrorOf([] { CStr(Null); }), errInvalidUseOfNull);
}

TEST(CStr, DatesShowTheTimeOnlyWhenNotMidnight)
{
    EXPECT_EQ(CStr(Variant(DateSerial(2015, 3, 7))), "07-03-2015");
    EXPECT_EQ(CStr(Variant(DateTime(DateSerial(2015, 3, 7).Serial() + TimeSerial(14, 5, 9).Serial()))),
              "07-03-2015 14:05:09");
    EXPECT_EQ(CStr(Variant(NoDate)), "01-01-1900");
    EXPECT_EQ(CStr(Variant(TimeSerial(8, 30, 0))), "08:30:00");
    EXPECT_EQ(CStr(Variant(ZeroDate)), "00:00:00");
    // The year keeps four digits.
    EXPECT_EQ(CStr(Variant(DateSerial(105, 1, 2))), "02-01-0105");
}

TEST(CStr, OtherSeparators)
{
    LocaleInfo en;
    en.decimal = ".";
    en.thousands = ",";
    en.dateSeparator = "/";
    en.dayFirst = false;
    ScopedLocale scoped(en);
    EXPECT_EQ(CStr(Variant(1234.5)), "1234.5");
    EXPECT_EQ(CStr(Variant(DateSerial(2015, 3, 7))), "03/07/2015");
    double d = 0;
    EXPECT_TRUE(TryParseNumber("1,234.5", d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
}

TEST(Numbers, TextsReadUnderTheLocale)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1234,5", true, 1234.5},   {"1.234,5", true, 1234.5}, {" -12 ", true, -12},  {"12-", true, -12},
        {"+3", true, 3},            {"(5)", true, -5},          {"€ 1.234,50", true, 1234.5},
        {"1E3", true, 1000},        {"&H10", true, 16},         {"&HFFFF", true, -1},  {",5", true, 0.5},
        {"", false, 0},             {"abc", false, 0},          {"1,2,3", false, 0},   {"12a", false, 0},
        {"--1", false, 0},          {".5", false, 0},           {"-", false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(TryParseNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(IsNumeric(Variant(c.text)), c.ok) << c.text;
    }
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_FALSE(IsNumeric(Null));
    EXPECT_FALSE(IsNumeric(Variant(DateSerial(2015, 1, 1))));
}

TEST(Conversions, IntegersRoundHalfToEvenAndCheckRange)
{
    const struct {
        Variant in;
        long out;
    } cases[] = {
        {Variant(2.5), 2},   {Variant(3.5), 4},      {Variant(-2.5), -2},  {Variant(0.5), 0}, {Variant(1.5), 2},
        {Variant("2,5"), 2}, {Variant(true), -1},    {Variant(), 0},       {Variant(Currency::FromDouble(2.5)), 2},
        {Variant(Currency::FromDouble(3.5)), 4},     {Variant(Currency::FromDouble(-2.6)), -3},
    };
    for (const auto& c : cases) EXPECT_EQ(CLng(c.in), c.out) << c.in.ToDebugString();
    EXPECT_EQ(CInt(Variant(32767.4)), 32767);
    EXPECT_EQ(ErrorOf([] { CInt(Variant(32767.5)); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { CLng(Variant(3e9)); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { CByte(Variant(-1)); }), errOverflow);
    EXPECT_EQ(ErrorOf([] { CLng(Variant("x")); }), errTypeMismatch);
    // "1.234,5" with its point turned into a comma no longer reads as a number.
    EXPECT_EQ(ErrorOf([] { CLng(Variant("1,234,5")); }), errTypeMismatch);
    EXPECT_EQ(ErrorOf([] { CLng(Null); }), errInvalidUseOfNull);
}

TEST(Conversions, CurrencyOfTextIsExactToTheLimitsInBothLocales)
{
    constexpr std::int64_t Max = INT64_MAX, Min = INT64_MIN;
    LocaleInfo en;
    en.decimal = ".";
    en.thousands = ",";
    const struct {
        const char* pt;
        const char* en;
        std::int64_t raw; // 0 with overflow
        bool overflow;
    } cases[] = {
        {"12345678901234,5678", "12345678901234.5678", 123456789012345678, false},
        {"12.345.678.901.234,5678", "12,345,678,901,234.5678", 123456789012345678, false},
        {"922337203685477", "922337203685477", 9223372036854770000, false},
        {"922337203685477,5807", "922337203685477.5807", Max, false},
        {"922.337.203.685.477,5807", "922,337,203,685,477.5807", Max, false},
        {"-922337203685477,5808", "-922337203685477.5808", Min, false},
        {"(922.337.203.685.477,5808)", "(922,337,203,685,477.5808)", Min, false},
        {"922337203685477,5808", "922337203685477.5808", 0, true},
        {"922337203685477,58075", "922337203685477.58075", 0, true},
        {"-922337203685477,5809", "-922337203685477.5809", 0, true},
        {"1E+15", "1E+15", 0, true},
        {"0,00005", "0.00005", 0, false},
        {"0,00015", "0.00015", 2, false},
        {"0,000150001", "0.000150001", 2, false},
        {"0,000050001", "0.000050001", 1, false},
        {"1,23456E+3", "1.23456E+3", 12345600, false},
        {"-0,00001", "-0.00001", 0, false},
        {"€ 1.234,5", "1,234.5", 12345000, false},
    };
    for (const auto& c : cases) {
        for (const bool english : {false, true}) {
            std::optional<ScopedLocale> scoped;
            if (english) scoped.emplace(en);
            const char* text = english ? c.en : c.pt;
            if (c.overflow) EXPECT_EQ(ErrorOf([&] { CCur(Variant(text)); }), errOverflow) << text;
            else EXPECT_EQ(CCur(Variant(text)).Raw(), c.raw) << text;
        }
    }
    EXPECT_EQ(ErrorOf([] { CCur(Variant("12,34,5")); }), errTypeMismatch);
    EXPECT_EQ(ErrorOf([] { CCur(Variant("")); }), errTypeMismatch);
    EXPECT_EQ(CCur(Variant("&H10")).Raw(), 160000);
}

TEST(Conversions, DoubleCurrencyBoolean)
{
    EXPECT_DOUBLE_EQ(CDbl(Variant("1.234,56")), 1234.56);
    EXPECT_EQ(CCur(Variant("1.234,56")), Currency::FromRaw(12345600));
    EXPECT_EQ(CCur(Variant(0.00125)), Currency::FromRaw(12));
    EXPECT_FLOAT_EQ(CSng(Variant("0,1")), 0.1f);
    EXPECT_EQ(ErrorOf([] { CSng(Variant(1e300)); }), errOverflow);
    EXPECT_TRUE(CBool(Variant("True")));
    EXPECT_TRUE(CBool(Variant("-1")));
    EXPECT_FALSE(CBool(Variant("falso")));
    EXPECT_TRUE(CBool(Variant(0.5)));
    EXPECT_FALSE(CBool(Variant()));
    EXPECT_EQ(ErrorOf([] { CBool(Variant("talvez")); }), errTypeMismatch);
}

TEST(Val, ReadsTheLeadingNumberWithAPoint)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1234.56", 1234.56}, {"1,5", 1}, {" 1 2 3 abc", 123}, {"-3.5kg", -3.5}, {"abc", 0}, {"", 0},
        {"1e3", 1000},        {"&H1F", 31}, {"&O17", 15},     {"&HFFFF", -1},   {".5", 0.5}, {"2e", 2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(Round, HalvesGoToEvenOnTheDecimalValue)
{
    const struct {
        double in;
        int decimals;
        double out;
    } cases[] = {
        {0.00125, 4, 0.0012}, {0.00135, 4, 0.0014}, {2.5, 0, 2},    {3.5, 0, 4},      {-2.5, 0, -2},
        {1.005, 2, 1.0},      {1.015, 2, 1.02},     {2.675, 2, 2.68}, {1234.5678, 2, 1234.57}, {0.5, 0, 0},
        {9.995, 2, 10.0},     {-0.125, 2, -0.12},   {7, 2, 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Round(c.in, c.decimals), c.out) << c.in << " " << c.decimals;
    EXPECT_TRUE(Round(Null).IsNull());
    EXPECT_EQ(Round(Variant(Currency::FromDouble(2.345)), 2).CurrencyValue(), Currency::FromDouble(2.34));
    EXPECT_EQ(Round(Variant(Currency::FromDouble(2.355)), 2).CurrencyValue(), Currency::FromDouble(2.36));
    EXPECT_EQ(Round(Variant(7)).VarType(), vbLong);
    EXPECT_EQ(ErrorOf([] { Round(1.5, -1); }), errInvalidProcedureCall);
}

TEST(Conversions, IntFixAbsSgnKeepTheKind)
{
    EXPECT_DOUBLE_EQ(Int(Variant(-2.5)).NumberValue(), -3);
    EXPECT_DOUBLE_EQ(Fix(Variant(-2.5)).NumberValue(), -2);
    EXPECT_EQ(Int(Variant(Currency::FromDouble(-2.5))).CurrencyValue(), Currency(-3));
    EXPECT_EQ(Fix(Variant(Currency::FromDouble(-2.5))).CurrencyValue(), Currency(-2));
    EXPECT_EQ(Int(Variant(2.5f)).VarType(), vbSingle);
    EXPECT_TRUE(Int(Null).IsNull());
    EXPECT_DOUBLE_EQ(Int(Variant("7,9")).NumberValue(), 7);
    EXPECT_EQ(Abs(Variant(std::int16_t(-32768))).VarType(), vbLong);
    EXPECT_EQ(Abs(Variant(Currency(-5))).CurrencyValue(), Currency(5));
    EXPECT_EQ(Sgn(Variant(-0.1)), -1);
    EXPECT_EQ(Sgn(Variant()), 0);
}

TEST(Dates, TextsThatReadAsDates)
{
    const struct {
        const char* text;
        bool ok;
        int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    } cases[] = {
        {"07-03-2015", true, 2015, 3, 7, 0, 0, 0},
        {"7-3-2015", true, 2015, 3, 7, 0, 0, 0},
        {"07/03/2015", true, 2015, 3, 7, 0, 0, 0},
        {"07-03-2015 14:05", true, 2015, 3, 7, 14, 5, 0},
        {"07-03-2015 14:05:09", true, 2015, 3, 7, 14, 5, 9},
        {"2015-03-07", true, 2015, 3, 7, 0, 0, 0},
        {"2015-03-07 14:05:09", true, 2015, 3, 7, 14, 5, 9},
        {"2015-03-07 14:05:09.500", true, 2015, 3, 7, 14, 5, 10},
        {"29-02-2016", true, 2016, 2, 29, 0, 0, 0},
        {"07-03-15", true, 2015, 3, 7, 0, 0, 0},
        {"07-03-45", true, 1945, 3, 7, 0, 0, 0},
        {"31-02-2015", false},
        {"29-02-2015", false},
        {"32-01-2015", false},
        {"07-13-2015", false},
        {"07-03-2015 24:00", false},
        {"07-03-2015 12:60", false},
        {"abc", false},
        {"", false},
        {"12", false},
        {"1234,5", false},
        {"07-03-2015x", false},
    };
    for (const auto& c : cases) {
        DateTime d;
        EXPECT_EQ(TryParseDate(c.text, d), c.ok) << c.text;
        EXPECT_EQ(IsDate(Variant(c.text)), c.ok) << c.text;
        if (!c.ok) continue;
        const CivilDateTime civil = ToCivil(d);
        EXPECT_EQ(civil.year, c.y) << c.text;
        EXPECT_EQ(civil.month, c.m) << c.text;
        EXPECT_EQ(civil.day, c.d) << c.text;
        EXPECT_EQ(civil.hour, c.h) << c.text;
        EXPECT_EQ(civil.minute, c.n) << c.text;
        EXPECT_EQ(civil.second, c.s) << c.text;
    }
    EXPECT_TRUE(IsDate(Variant("14:05")));
    EXPECT_TRUE(IsDate(Variant(DateSerial(2015, 1, 1))));
    EXPECT_FALSE(IsDate(Variant(42000)));
    EXPECT_FALSE(IsDate(Null));
    EXPECT_EQ(CDate(Variant("07-03-2015")), DateSerial(2015, 3, 7));
    EXPECT_EQ(CDate(Variant(42070.5)), DateTime(42070.5));
    EXPECT_EQ(ErrorOf([] { CDate(Variant("31-02-2015")); }), errTypeMismatch);
}
