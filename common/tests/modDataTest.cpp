#include "common/modData.h"
#include "common/tests/ComponentTexts.h"

#include "db/testing/TestDatabase.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/db/Recordset.h"

#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace core;
using namespace modData;

namespace {

constexpr const modErrors::ErrorSource& Texts = commontest::PoliciesTexts;

std::string Convert(const std::string& when) { return "CONVERT(DATETIME,'" + when + "',102)"; }

} // namespace

TEST(SQLIdentifier, NamesFromDataStayOneName)
{
    EXPECT_EQ(SQLIdentifier("tbClientes_Permitions_Criar_Groups"), "[tbClientes_Permitions_Criar_Groups]");
    EXPECT_EQ(SQLIdentifier("Nome com espaço"), "[Nome com espaço]");
    for (const char* bad : {"", "tb]; DROP TABLE tbUsers --", "a]b"})
        EXPECT_THROW(SQLIdentifier(bad), core::RuntimeError) << bad;
}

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
        {Variant(Currency::FromRaw(-12345000)), "-1234.5"},
        {Variant(Currency::FromRaw(-1)), "-0.0001"},
        {Variant(Currency::FromRaw(50000)), "5"},
        {Variant(Currency()), "0"},
        {Variant(-42), "-42"},
        {Variant(std::int16_t(-7)), "-7"},
        {Variant(std::uint8_t(200)), "200"},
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
    EXPECT_EQ(FormatSQLValue(Variant(Currency::FromRaw(-12345000)), 2), "-1234.5");
    EXPECT_EQ(FormatSQLValue(Variant(-42), 2), "-42");
}

// Whole numbers and amounts give the literal their text would give, in every locale.
TEST(FormatSQLValue, NumbersAsTheirTextWouldBe)
{
    LocaleInfo point;
    point.decimal = ".";
    point.thousands = ",";
    LocaleInfo spaced;
    spaced.decimal = ",";
    spaced.thousands = " ";
    LocaleInfo odd;
    odd.decimal = "/";
    odd.thousands = "";
    const Variant values[] = {Variant(0), Variant(-2147483647 - 1), Variant(2147483647), Variant(std::int16_t(-32768)),
                              Variant(std::uint8_t(0)), Variant(Currency::FromRaw(-1)), Variant(Currency::FromRaw(10000)),
                              Variant(Currency::FromRaw(9223372036854775807LL)), Variant(Currency::FromRaw(-9223372036854775807LL)),
                              Variant(Currency::FromRaw(1234500))};
    for (const LocaleInfo& locale : {UserLocale(), point, spaced, odd}) {
        ScopedLocale scope(locale);
        for (const Variant& v : values)
            EXPECT_EQ(FormatSQLValue(v, 2), FormatSQLValue(Variant(CStr(v)), 2))
                << v.ToDebugString() << " decimal " << locale.decimal;
    }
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

// A value of the kind's form that can't be read raises in the caller, as a failed conversion does,
// where a null or another number would be stored without a word.
TEST(FormatSQLValue, WhatItCannotReadIsRefused)
{
    const struct
    {
        Variant in;
        SQLValueType kind;
        long error;
        std::string description;
    } cases[] = {
        {Variant("1,234.56"), 2, errTypeMismatch,
         "O número «1,234.56» não se lê: as casas decimais separam-se com «,» e os milhares com «.»."},
        {Variant("1.2,5"), 7, errTypeMismatch,
         "O número «1.2,5» não se lê: as casas decimais separam-se com «,» e os milhares com «.»."},
        {Variant("1e309"), 2, errOverflow, "O número «1e309» é grande demais para se guardar."},
        {Variant(" -1E400 "), 7, errOverflow, "O número «-1E400» é grande demais para se guardar."},
        {Variant(std::nan("")), 2, errOverflow, ""},
        {Variant(-HUGE_VAL), 2, errOverflow, ""},
        {Variant("31-02-2015"), 1, errTypeMismatch, "A data «31-02-2015» não existe no calendário."},
        {Variant("2015-02-29 10:30"), 5, errTypeMismatch, "A data «2015-02-29 10:30» não existe no calendário."},
        {Variant("31/04/2015"), 1, errTypeMismatch, "A data «31/04/2015» não existe no calendário."},
    };
    for (const auto& c : cases) {
        try {
            const std::string literal = FormatSQLValue(c.in, c.kind);
            ADD_FAILURE() << c.in.ToDebugString() << " gave " << literal;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.error) << c.in.ToDebugString();
            if (!c.description.empty()) {
                EXPECT_EQ(e.Description(), c.description) << c.in.ToDebugString();
            }
        }
    }
    // What is no number or date at all stays no value, as before.
    EXPECT_EQ(FormatSQLValue(Variant("NaN"), 2), "null");
    EXPECT_EQ(FormatSQLValue(Variant("31-02"), 1), "null");
    EXPECT_EQ(FormatSQLValue(Variant("1.234.567,5"), 2), "1234567.5");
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

namespace {

class RecordsetHelpers : public ::testing::Test
{
protected:
    dbschema::TestDatabase database;
    com::standins::testkit::ErrorCapture capture;

    db::Recordset Row(const std::string& select) { return db::Recordset(database.Connection(), select); }
};

double AsDouble(const Variant& v) { return v.NumberValue(); }

} // namespace

TEST_F(RecordsetHelpers, GetFieldOfAMissingField)
{
    db::Recordset rs = Row("SELECT 1 AS um");
    EXPECT_TRUE(GetField("nada", rs, 1, false, Texts).SameAs(Variant(NoDate)));
    EXPECT_TRUE(GetField("nada", rs, 2, false, Texts).SameAs(Variant(std::int16_t(0))));
    EXPECT_TRUE(GetField("nada", rs, 3, false, Texts).SameAs(Variant("")));
    EXPECT_TRUE(GetField("nada", rs, 7, false, Texts).IsEmpty());
    EXPECT_TRUE(GetField("nada", rs, 5, false, Texts).IsEmpty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RecordsetHelpers, GetFieldOfNumbers)
{
    db::Recordset rs = Row("SELECT '12345' AS cents, '123,45' AS comma, '1.5' AS point, 'abc' AS word,"
                           " NULL AS nothing, 12.5 AS real_, '12,5-' AS trailing");
    EXPECT_DOUBLE_EQ(AsDouble(GetField("CENTS", rs, 2, true, Texts)), 123.45);
    EXPECT_DOUBLE_EQ(AsDouble(GetField("cents", rs, 2, false, Texts)), 12345);
    EXPECT_DOUBLE_EQ(AsDouble(GetField("comma", rs, 2, true, Texts)), 123.45);
    EXPECT_DOUBLE_EQ(AsDouble(GetField("point", rs, 2, true, Texts)), 1.5);
    EXPECT_DOUBLE_EQ(AsDouble(GetField("real_", rs, 7, false, Texts)), 12.5);
    EXPECT_DOUBLE_EQ(AsDouble(GetField("trailing", rs, 2, false, Texts)), -12.5);
    EXPECT_TRUE(GetField("word", rs, 2, false, Texts).SameAs(Variant(std::int16_t(0))));
    EXPECT_TRUE(GetField("nothing", rs, 2, false, Texts).SameAs(Variant(std::int16_t(0))));
}

TEST_F(RecordsetHelpers, GetFieldOfDatesAndTexts)
{
    db::Recordset rs = Row("SELECT '070315' AS six, '31122015' AS eight, '07-03-2015' AS shown,"
                           " CONVERT(DATETIME,'2015-03-07 14:05:09',102) AS stamp, 'abc' AS word, '12345' AS five,"
                           " '  ana  ' AS name, NULL AS nothing");
    EXPECT_TRUE(GetField("six", rs, 1, false, Texts).SameAs(Variant(DateSerial(2015, 3, 7))));
    EXPECT_TRUE(GetField("eight", rs, 5, false, Texts).SameAs(Variant(DateSerial(2015, 12, 31))));
    EXPECT_TRUE(GetField("shown", rs, 1, false, Texts).SameAs(Variant(DateSerial(2015, 3, 7))));
    EXPECT_EQ(CStr(GetField("stamp", rs, 1, false, Texts)), "07-03-2015 14:05:09");
    EXPECT_TRUE(GetField("word", rs, 1, false, Texts).SameAs(Variant(std::int16_t(0))));
    EXPECT_TRUE(GetField("five", rs, 1, false, Texts).SameAs(Variant(std::int16_t(0))));
    EXPECT_TRUE(GetField("name", rs, 4, false, Texts).SameAs(Variant("ana")));
    EXPECT_TRUE(GetField("nothing", rs, 3, false, Texts).SameAs(Variant("null")));
    EXPECT_TRUE(GetField("name", rs, 9, false, Texts).IsEmpty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RecordsetHelpers, GetFieldReportsWhatItCannotRead)
{
    db::Recordset rs = Row("SELECT NULL AS nothing, '99999999' AS bad");
    EXPECT_TRUE(GetField("nothing", rs, 1, false, Texts).IsEmpty());
    EXPECT_TRUE(GetField("bad", rs, 1, false, Texts).IsEmpty());
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].object, "modData");
    EXPECT_EQ(reports[0].procedure, "GetField");
}

TEST_F(RecordsetHelpers, CheckFieldIgnoresCase)
{
    db::Recordset rs = Row("SELECT 1 AS Apolice_ID");
    EXPECT_TRUE(CheckField(rs, "APOLICE_ID", Texts));
    EXPECT_TRUE(CheckField(rs, "apolice_id", Texts));
    EXPECT_FALSE(CheckField(rs, "recibo_id", Texts));
}

TEST_F(RecordsetHelpers, ListFieldByDisplayKind)
{
    db::Recordset rs = Row("SELECT 0.125 AS perc, -1234.5 AS amount, 2.5 AS half, 3.5 AS half2,"
                           " CONVERT(DATETIME,'2015-03-07 14:05:09',102) AS stamp, 'abc' AS word, NULL AS nothing");
    const auto& texts = commontest::PoliciesTexts;
    const struct { const char* field; int kind; std::string out; } cases[] = {
        {"perc", 5, "12,50 %"},
        {"amount", 2, "- 1.234,50"},
        {"amount", 4, "€ -1.234,50"},
        {"half", 6, "2"},
        {"half2", 6, "4"},
        {"stamp", 1, "07-03-2015"},
        {"stamp", 7, "07-03-2015 14:05:09"},
        {"stamp", 8, "2015-03-07"},
        {"word", 3, "abc"},
        {"word", 9, ""},
        {"nothing", 1, " "},
        {"missing", 3, " "},
    };
    for (const auto& c : cases) EXPECT_EQ(ListField(rs, c.field, c.kind, texts), c.out) << c.field << " " << c.kind;
}
