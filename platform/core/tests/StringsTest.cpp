#include "platform/core/Strings.h"
#include "platform/core/testing/ErrorOf.h"

#include <gtest/gtest.h>

using core::testkit::ErrorOf;

using namespace core;

TEST(Strings, PositionsCountCharactersNotBytes)
{
    const std::string s = "Apólice nº 123";
    EXPECT_EQ(Len(s), 14);
    EXPECT_EQ(Left(s, 3), "Apó");
    EXPECT_EQ(Right(s, 5), "º 123");
    EXPECT_EQ(Mid(s, 3, 5), "ólice");
    EXPECT_EQ(Mid(s, 12), "123");
    EXPECT_EQ(Mid(s, 50), "");
    EXPECT_EQ(Left(s, 100), s);
    EXPECT_EQ(Right("abc", 0), "");
    EXPECT_EQ(ErrorOf([] { Mid("abc", 0); }), errInvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { Left("abc", -1); }), errInvalidProcedureCall);
    std::string t = "abcdef";
    MidAssign(t, 2, 3, "XYZW");
    EXPECT_EQ(t, "aXYZef");
    MidAssign(t, 5, -1, "123");
    EXPECT_EQ(t, "aXYZ12");
}

TEST(Strings, SearchWithBinaryAndTextCompare)
{
    EXPECT_EQ(InStr("Apólice", "lic"), 4);
    EXPECT_EQ(InStr("Apólice", "LIC"), 0);
    EXPECT_EQ(InStr("APÓLICE", "ólice", vbTextCompare), 3);
    EXPECT_EQ(InStr(5, "abcabc", "b"), 5);
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(InStr(10, "abc", "a"), 0);
    EXPECT_EQ(InStrRev("a\\b\\c.txt", "\\"), 4);
    EXPECT_EQ(InStrRev("abcabc", "B", -1, vbTextCompare), 5);
    EXPECT_EQ(InStrRev("abcabc", "b", 4), 2);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(StrComp("abc", "ABC"), 1);
    EXPECT_EQ(StrComp("abc", "ABC", vbTextCompare), 0);
    EXPECT_EQ(StrComp("ação", "AÇÃO", vbTextCompare), 0);
    EXPECT_EQ(StrComp("á", "b", vbTextCompare), -1);
    EXPECT_EQ(StrComp("a", "á", vbTextCompare), -1);
    EXPECT_EQ(StrComp("b", "a"), 1);
}

TEST(Strings, ReplaceSplitJoin)
{
    EXPECT_EQ(Replace("1.234,56", ",", "."), "1.234.56");
    EXPECT_EQ(Replace("O'Neil", "'", "''"), "O''Neil");
    EXPECT_EQ(Replace("aAaA", "a", "x", 1, -1, vbTextCompare), "xxxx");
    EXPECT_EQ(Replace("aaaa", "a", "x", 1, 2), "xxaa");
    EXPECT_EQ(Replace("abcabc", "b", "x", 3), "caxc");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    const auto parts = Split("a;b;;c", ";");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[2], "");
    EXPECT_EQ(Split("a;b;c", ";", 2)[1], "b;c");
    EXPECT_TRUE(Split("", ";").empty());
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare).size(), 3u);
    EXPECT_EQ(Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Join({}, ","), "");
}

// Long well-formed texts are searched by bytes; the answers stay those of a search by characters.
TEST(Strings, SearchAndReplaceCountCharacters)
{
    struct Case
    {
        std::string text, find, replacement;
        long start;
        VbCompareMethod mode;
        std::string replaced;
        long at;
    };
    const Case cases[] = {
        {"ação <<Tipo>> à <<TIPO>>", "<<tipo>>", "Inclusão", 1, vbTextCompare, "ação Inclusão à Inclusão", 6},
        {"ação <<Tipo>> à <<tipo>>", "<<tipo>>", "x", 1, vbBinaryCompare, "ação <<Tipo>> à x", 17},
        {"çã-ab-AB", "ab", "x", 3, vbTextCompare, "-x-x", 4},
        {"çãé", "a", "x", 4, vbTextCompare, "", 0},
        {"ção", "ÇÃO", "x", 1, vbTextCompare, "x", 1},
        {"fıle FILE", "file", "x", 1, vbTextCompare, "x x", 1},
        // A lone code page byte is read as its character and written back in UTF-8.
        {"a\xE7" "b", "b", "c", 1, vbBinaryCompare, "a\xC3\xA7" "c", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.find);
        EXPECT_EQ(Replace(c.text, c.find, c.replacement, c.start, -1, c.mode), c.replaced);
        EXPECT_EQ(InStr(c.start, c.text, c.find, c.mode), c.at);
    }
}

TEST(Strings, CaseTrimAndCharacters)
{
    EXPECT_EQ(UCase("ação às vírgulas ñ œ"), "AÇÃO ÀS VÍRGULAS Ñ Œ");
    EXPECT_EQ(LCase("AÇÃO ÉÊ Ÿ"), "ação éê ÿ");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(Chr(231), "ç");
    EXPECT_EQ(Chr(39), "'");
    EXPECT_EQ(Asc("€"), 128);
    EXPECT_EQ(Asc("çx"), 231);
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(AscW("€"), 0x20AC);
    EXPECT_EQ(ChrW(0x20AC), "€");
    EXPECT_EQ(ErrorOf([] { Chr(256); }), errInvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { Asc(""); }), errInvalidProcedureCall);
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, "ção"), "ççç");
    EXPECT_EQ(StrReverse("abç"), "çba");
    EXPECT_EQ(Cp1252ToUtf8("\x80\xE7"), "€ç");
    EXPECT_EQ(Utf8ToCp1252("€ç"), "\x80\xE7");
    EXPECT_EQ(Len(vbCrLf), 2);
}

TEST(Like, Patterns)
{
    const struct {
        const char* s;
        const char* pattern;
        bool match;
    } cases[] = {
        {"aBBBa", "a*a", true}, {"F", "[A-Z]", true},   {"F", "[!A-Z]", false}, {"a2a", "a#a", true},
        {"aM5b", "a[L-P]#[!c-e]", true}, {"BAT123khg", "B?T*", true}, {"CAT123khg", "B?T*", false},
        {"ab", "a", false},     {"", "*", true},       {"abc", "*c", true},    {"abc", "a*b", false},
        {"a*b", "a[*]b", true}, {"211", "*[012]1*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Like(c.s, c.pattern), c.match) << c.s << " Like " << c.pattern;
    EXPECT_TRUE(Like("ABC", "a*", vbTextCompare));
    EXPECT_FALSE(Like("ABC", "a*"));
}
