#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "policies/payments/logic/CollectionClosing.h"

#include <gtest/gtest.h>

#include <optional>

using core::Variant;
using policies::payments::InsurerClosing;
using policies::payments::PreSettlement;

namespace {

core::DateTime Day(int y, int m, int d) { return core::FromCivil({y, m, d, 0, 0, 0}); }

} // namespace

TEST(CollectionClosing, ReceiptFamilies)
{
    for (long k : {1L, 2L, 4L, 6L, 9L, 10L})
        EXPECT_TRUE(policies::payments::IsPlanKind(Variant(k))) << k;
    for (long k : {3L, 5L, 7L, 8L, 0L, 11L})
        EXPECT_FALSE(policies::payments::IsPlanKind(Variant(k))) << k;
    EXPECT_FALSE(policies::payments::IsPlanKind(Variant::Null()));
}

// Right "#0024" x stored date (none, outside, inside the closed period) x new date (the closing day,
// a day before, empty) x ticked.
TEST(CollectionClosing, TheClosedPeriodMatrix)
{
    const core::DateTime closing = Day(2020, 12, 31);
    const Variant none = Variant::Null(), outside = Variant(Day(2021, 2, 1)), inside = Variant(Day(2020, 12, 28));
    const core::DateTime onClosing = closing, dayBefore = Day(2020, 12, 30);
    const auto W = InsurerClosing::Write, M1 = InsurerClosing::LockedM1, M2 = InsurerClosing::RefusedM2,
               S = InsurerClosing::Skip;
    const struct
    {
        bool right;
        Variant stored;
        core::DateTime date;
        bool ticked;
        InsurerClosing out;
        const char* what;
    } cases[] = {
        {true, inside, dayBefore, true, W, "the right writes inside the period"},
        {true, none, dayBefore, true, W, "the right writes a new date in the period"},
        {false, none, onClosing, true, W, "no stored date, the closing day"},
        {false, none, dayBefore, true, M2, "no stored date, a day before, ticked (mend)"},
        {false, none, dayBefore, false, W, "no stored date, a day before, unticked"},
        {false, outside, onClosing, true, W, "stored outside, the closing day"},
        {false, outside, dayBefore, true, M2, "stored outside, a day before, ticked"},
        {false, outside, dayBefore, false, W, "stored outside, a day before, unticked"},
        {false, inside, onClosing, true, M1, "stored inside, any new date"},
        {false, inside, dayBefore, false, M1, "stored inside, unticked"},
        {false, inside, core::NoDate, false, M1, "stored inside, box emptied"},
        {false, outside, core::CDate(outside), false, S, "same date, box differs from the stored flag"},
        {false, outside, core::CDate(outside), true, W, "same date, box agrees"},
        {false, none, core::NoDate, true, W, "no date either side, flag stored as Null"},
    };
    for (const auto& c : cases) {
        policies::payments::InsurerClosingFacts f;
        f.mayChangeClosed = c.right;
        f.storedDate = c.stored;
        f.storedEfectuado = c.stored.IsNull() ? Variant::Null() : Variant(1L);
        f.newDate = c.date;
        f.ticked = c.ticked;
        f.lastClosing = closing;
        EXPECT_EQ(static_cast<int>(policies::payments::DecideInsurerClosing(f)), static_cast<int>(c.out)) << c.what;
    }
    policies::payments::InsurerClosingFacts gone;
    gone.rowFound = false;
    gone.ticked = true;
    gone.newDate = Day(2000, 1, 1);
    gone.lastClosing = closing;
    EXPECT_EQ(policies::payments::DecideInsurerClosing(gone), InsurerClosing::Write) << "no stored row to compare";
}

TEST(CollectionClosing, PreSettlementKeepsAStoredDateAndClearsAnUntickedBox)
{
    EXPECT_EQ(policies::payments::DecidePreSettlement(true, Variant::Null()), PreSettlement::Set);
    EXPECT_EQ(policies::payments::DecidePreSettlement(true, Variant(Day(2024, 1, 2))), PreSettlement::Keep);
    EXPECT_EQ(policies::payments::DecidePreSettlement(false, Variant(Day(2024, 1, 2))), PreSettlement::Clear);
    EXPECT_EQ(policies::payments::DecidePreSettlement(false, Variant::Null()), PreSettlement::Clear);
}

// The receipt as read again when the window closes, against the option the window shows.
TEST(CollectionClosing, AReceiptMovedByAnotherUserNoLongerStandsAsShown)
{
    const Variant null = Variant::Null(), zero = Variant(0L), one = Variant(1L);
    const struct
    {
        const char* name;
        bool insurer;
        Variant tipo, route;
        bool stands;
    } cases[] = {
        {"premium with the insurer", true, Variant(1L), one, true},
        {"premium with an empty route", true, Variant(1L), null, true},
        {"premium moved to the brokerage", true, Variant(1L), zero, false},
        {"refund paid out at the brokerage", true, Variant(3L), zero, false},
        {"a kind whose route the window leaves", true, Variant(11L), zero, true},
        {"premium with the brokerage", false, Variant(1L), zero, true},
        {"advance premium moved to the insurer", false, Variant(2L), one, false},
        {"premium with its route emptied", false, Variant(1L), null, false},
        {"indemnity moved to the insurer", false, Variant(8L), Variant(5L), false},
        {"a kind whose route the window leaves, with the brokerage", false, null, one, true},
    };
    for (const auto& c : cases) {
        policies::payments::ShownCollection shown;
        shown.insurer = c.insurer;
        shown.tipoId = c.tipo;
        shown.storedRoute = c.route;
        EXPECT_EQ(policies::payments::StandsAsShown(shown), c.stands) << c.name;
    }
}

// With the insurer, the collection mark as stored now against the one the window read or stored.
TEST(CollectionClosing, AMarkChangedByAnotherUserNoLongerStandsAsShown)
{
    const Variant null = Variant::Null(), zero = Variant(0L), one = Variant(1L);
    const struct
    {
        const char* name;
        bool insurer;
        std::optional<bool> shown;
        Variant stored;
        bool stands;
    } cases[] = {
        {"pending, as shown", true, false, zero, true},
        {"collected by another user", true, false, one, false},
        {"undone by another user", true, true, zero, false},
        {"an empty mark counts as pending", true, false, null, true},
        {"no mark read yet", true, std::nullopt, one, true},
        {"the brokerage's closing writes no mark", false, false, one, true},
    };
    for (const auto& c : cases) {
        policies::payments::ShownCollection shown;
        shown.insurer = c.insurer;
        shown.tipoId = Variant(1L);
        shown.storedRoute = c.insurer ? one : zero;
        shown.directoDone = c.shown;
        shown.storedDone = c.stored;
        EXPECT_EQ(policies::payments::StandsAsShown(shown), c.stands) << c.name;
    }
}
