// A receipt's commission split on values: the difference line, the two tests of OK, the fractions
// and the write.
#include "policies/agents/logic/ReceiptCommissions.h"

#include <gtest/gtest.h>

using namespace policies::agents;
using policies::commission::Base;

namespace {

TEST(ReceiptCommissions, TheDifferenceLineAndTheSumTestCountWholeCents)
{
    const struct
    {
        CommissionParts parts;
        double total;
        long long differenceCents;
    } cases[] = {
        {{33.333, 33.333, 33.334}, 100, 0},
        {{33.33, 33.33, 33.33}, 100, -1},
        {{33.34, 33.33, 33.34}, 100, 1},
        {{RawValue(""), 60, RawValue("")}, 60, 0}, // empty parts count as 0
        {{0.005, 0, 0}, 0, 0},                      // half a cent rounds to even
        {{0.015, 0, 0}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts.cr + c.parts.m + c.parts.c);
        EXPECT_EQ(Difference(c.parts, c.total), core::Currency::FromRaw(c.differenceCents * 100));
        EXPECT_EQ(PartsMatchTotal(c.parts, c.total), c.differenceCents == 0);
    }
    EXPECT_FALSE(TotalChanged(100.004, 100));
    EXPECT_TRUE(TotalChanged(100.01, 100));
    EXPECT_TRUE(TotalChanged(90, 100));
}

TEST(ReceiptCommissions, EachPartOverTheBasePremiumUnrounded)
{
    const BasePremiums premiums{200, 300, 0};
    const CommissionParts parts{10, 20, 7};
    const struct
    {
        Base base;
        BasePremiums premiums;
        CommissionParts expected;
    } cases[] = {
        {Base::Simples, premiums, {0.05, 0.1, 0.035}},
        {Base::Comercial, premiums, {10.0 / 300, 20.0 / 300, 7.0 / 300}},
        {Base::Total, premiums, {0, 0, 0}},            // a total premium of 0
        {Base::Simples, {-5, 300, 0}, {0, 0, 0}},      // a negative base premium
        {Base::None, premiums, {0, 0, 0}},             // the term not found
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.base));
        const CommissionParts f = Fractions(c.base, c.premiums, parts);
        EXPECT_DOUBLE_EQ(f.cr, c.expected.cr);
        EXPECT_DOUBLE_EQ(f.m, c.expected.m);
        EXPECT_DOUBLE_EQ(f.c, c.expected.c);
    }
}

TEST(ReceiptCommissions, TheWriteOfThePartsAndTheirFractions)
{
    EXPECT_EQ(SplitUpdate("9.5", "null", "10", {0.05, 0.0475, 0}, 42),
              "UPDATE tbClientes_Rarireze_Recibos SET comissao_m = 9.5 , comissao_m_perc = 0.0475, comissao_c = null, "
              "comissao_c_perc = 0, comissao_cr = 10, comissao_cr_perc = 0.05 WHERE recibo_id = 42");
}

} // namespace
