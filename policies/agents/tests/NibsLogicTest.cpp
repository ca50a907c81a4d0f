// How a NIB compares, when the opener's NIB is recorded, the account window's NIB checks and its
// IBAN prefill, on values.
#include "policies/agents/logic/Nibs.h"

#include <gtest/gtest.h>

using namespace policies::agents;

namespace {

TEST(BankAccounts, NibsCompareWithoutBlanksAndOnlyTwentyOneDigitsAreRecorded)
{
    EXPECT_TRUE(SameNib("003500970000123456789", "0035 0097 0000 1234 5678 9"));
    EXPECT_TRUE(SameNib("0035 0097 00001234 56789", "003500970000123456789"));
    EXPECT_FALSE(SameNib("003500970000123456789", "003500970000123456788"));
    const struct
    {
        const char* nib;
        bool records;
    } cases[] = {
        {"003500970000123456789", true},   {"0035 0097 0000 1234 5678 9", true}, {"", false},
        {"00350097000012345678", false},   {"0035009700001234567890", false},    {"00350097000012345678X", false},
        {"0035-0097-0000-1234-5678", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordsNib(c.nib), c.records) << c.nib;
}

TEST(BankAccounts, TheNibChecksAndTheIbanPrefill)
{
    const std::string numeric = "ERRO: Tem de indicar um NIB numerico válido.";
    const std::string length = "ERRO: O NIB tem de ter 21 números.";
    const struct
    {
        const char* typed;
        std::string message;
    } cases[] = {
        {"", numeric},
        {"   ", numeric},
        {"0035ABCD0000123456789", numeric},
        {"1.234.567.890.123.456.789", numeric},
        {"-10350097000012345678", numeric},
        {"1e20", numeric},
        {"00350097000012345678", length},
        {"003500970000123456789", ""},
        {" 0035 0097 0000 1234 5678 9 ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNib(c.typed), c.message) << "[" << c.typed << "]";

    EXPECT_EQ(IbanPrefill("", "003500970000123456789"), "PT50003500970000123456789");
    EXPECT_EQ(IbanPrefill("", ""), "PT50");
    EXPECT_EQ(IbanPrefill("PT50000000000000000000001", "003500970000123456789"), "PT50000000000000000000001");
}

} // namespace
