#include "platform/core/Currency.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using namespace core;

TEST(Currency, FromDoubleRoundsHalfToEvenOnTheDecimalValue)
{
    const struct {
        double in;
        std::int64_t raw;
    } cases[] = {
        {0.00125, 12}, {0.00135, 14}, {1234.5, 12345000}, {-0.00125, -12}, {0.1 + 0.2, 3000}, {7.0, 70000},
        {2.00005, 20000}, {2.00015, 20002},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.in).Raw(), c.raw) << c.in;
}

TEST(Currency, SumsAreExactAndProductsRoundToFourDecimals)
{
    Currency total;
    for (int i = 0; i < 10; ++i) total += Currency::FromDouble(0.1);
    EXPECT_EQ(total, Currency(1));
    EXPECT_EQ((Currency::FromDouble(1.2345) * Currency::FromDouble(0.5)).Raw(), 6172); // 0.61725 -> 0.6172
    EXPECT_EQ((Currency(1) / Currency(3)).ToInvariantString(), "0.3333");
    EXPECT_THROW(Currency(1) / Currency(), RuntimeError);
}
