// The plan list's lines and the movement of a receipt moved back from the insurer, on values.
#include "policies/payments/logic/PlanList.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateTime.h"
#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

using core::Variant;
using namespace policies::payments;

namespace {

core::Currency Euros(long long cents) { return core::Currency::FromRaw(cents * 100); }

TEST(PlanList, EachRowWithItsDebtIconAndNullRules)
{
    const Variant due(core::FromCivil({2026, 3, 1, 0, 0, 0}));
    const struct
    {
        const char* what;
        PlanRowValues row;
        int icon;
        std::array<std::string, 6> subItems;
        long long debtCents;
    } cases[] = {
        {"overpaid",
         {Variant(11L), due, Variant::Null(), Variant("Numerário"), Variant("CH 1"), Variant(100L), Variant(120L)},
         2,
         {"", "Numerário", "CH 1", "€ 100,00", "€ 120,00", "-€ 20,00"},
         -2000},
        {"settled", {Variant(12L), due, due, Variant::Null(), Variant::Null(), Variant(50L), Variant(50L)}, 2,
         {"01-03-2026", "", "", "€ 50,00", "€ 50,00", "€ 0,00"}, 0},
        {"nothing paid", {Variant(13L), due, Variant::Null(), Variant::Null(), Variant::Null(), Variant(40.5), Variant::Null()},
         1, {"", "", "", "€ 40,50", "€ 0,00", "€ 40,50"}, 4050},
        {"no value", {Variant(14L), due, Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant(50L)},
         1, {"", "", "", "", "€ 50,00", "-€ 50,00"}, -5000},
        {"part paid", {Variant(15L), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant(100L),
                       Variant(30.25)},
         1, {"", "", "", "€ 100,00", "€ 30,25", "€ 69,75"}, 6975},
    };
    for (const auto& c : cases) {
        const PlanLine line = BuildPlanLine(c.row);
        EXPECT_EQ(line.key, "#" + std::to_string(core::CLng(c.row.p_pagamento_id))) << c.what;
        EXPECT_EQ(line.icon, c.icon) << c.what;
        EXPECT_EQ(line.subItems, c.subItems) << c.what;
        EXPECT_EQ(line.debt, Euros(c.debtCents)) << c.what;
    }
    EXPECT_EQ(BuildPlanLine(cases[0].row).text, "01-03-2026");
    EXPECT_EQ(BuildPlanLine(cases[4].row).text, "") << "a row without a due date";
}

TEST(PlanList, TheMovementOfEachKindMovedBackFromTheInsurer)
{
    const struct
    {
        Variant tipo;
        long movement; // 0: none
        bool clientDebit;
        std::string description;
    } cases[] = {
        {Variant(1L), 1, true, "Recibo nº R'1"},
        {Variant(9L), 37, true, "Recibo nº R'1"},
        {Variant(3L), 11, false, "Recibo nº R'1, Apólice nº AP-9"},
        {Variant(7L), 11, false, "Recibo nº R'1, Apólice nº AP-9"},
        {Variant(5L), 24, false, "Recibo nº R'1, Apólice nº AP-9"},
        {Variant(8L), 24, false, "Recibo nº R'1, Apólice nº AP-9"},
        {Variant(2L), 0, true, ""},  {Variant(4L), 0, true, ""}, {Variant(6L), 0, true, ""},
        {Variant(10L), 0, true, ""}, {Variant::Null(), 0, true, ""},
    };
    for (const auto& c : cases) {
        const auto m = SwitchBackFor(c.tipo);
        const std::string what = c.tipo.IsNull() ? "Null" : std::to_string(core::CLng(c.tipo));
        ASSERT_EQ(m.has_value(), c.movement != 0) << what;
        if (!m) continue;
        EXPECT_EQ(m->tipo, c.movement) << what;
        EXPECT_EQ(m->clientDebit, c.clientDebit) << what;
        EXPECT_EQ(SwitchDescription(*m, Variant("R'1"), Variant("AP-9")), c.description) << what;
    }
    // A receipt or policy without a number gives an empty piece.
    EXPECT_EQ(SwitchDescription(*SwitchBackFor(Variant(1L)), Variant::Null(), Variant("AP-9")), "Recibo nº ");
    EXPECT_EQ(SwitchDescription(*SwitchBackFor(Variant(5L)), Variant::Null(), Variant::Null()),
              "Recibo nº , Apólice nº ");
}

TEST(PlanList, TheMovementOfEachKindMovedToTheInsurer)
{
    const struct
    {
        Variant tipo;
        long movement; // 0: none
        bool clientDebit;
        bool longDescription;
    } cases[] = {
        {Variant(1L), 17, false, false}, {Variant(2L), 17, false, false}, {Variant(9L), 78, false, false},
        {Variant(3L), 19, true, true},   {Variant(7L), 19, true, true},   {Variant(5L), 26, true, true},
        {Variant(8L), 26, true, true},   {Variant(4L), 0, false, false},  {Variant(6L), 0, false, false},
        {Variant(10L), 0, false, false}, {Variant::Null(), 0, false, false},
    };
    for (const auto& c : cases) {
        const auto m = SwitchToInsurerFor(c.tipo);
        const std::string what = c.tipo.IsNull() ? "Null" : std::to_string(core::CLng(c.tipo));
        ASSERT_EQ(m.has_value(), c.movement != 0) << what;
        if (!m) continue;
        EXPECT_EQ(m->tipo, c.movement) << what;
        EXPECT_EQ(m->clientDebit, c.clientDebit) << what;
        EXPECT_EQ(m->longDescription, c.longDescription) << what;
    }
}

} // namespace
