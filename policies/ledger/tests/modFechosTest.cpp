#include "policies/ledger/modFechos.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

using namespace policies;
using core::Variant;

namespace {

Variant At(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return Variant(core::FromCivil({y, m, d, h, mi, s})); }
std::string Show(core::DateTime d) { return core::Format(Variant(d), "dd-mm-yyyy Hh:Nn:Ss"); }

class ClosedPeriod : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    db::Connection* cn() { return &Data.SqlServer(); }
};

TEST_F(ClosedPeriod, NothingIsClosedWithoutAClosingInForce)
{
    EXPECT_FALSE(modFechos::IsClosedDate(At(1990, 1, 1), cn()));
    EXPECT_EQ(modFechos::LastClosedDate(cn()), core::NoDate);

    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2023-12-31', 1)");
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2024-06-30', -1)");
    EXPECT_FALSE(modFechos::IsClosedDate(At(2023, 1, 1), cn())) << "cancelled closings never count";
    EXPECT_EQ(modFechos::LastClosedDate(cn()), core::NoDate);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ClosedPeriod, TheWholeDayOfTheLatestClosingInForceIsClosed)
{
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2022-12-31', NULL)");
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2023-12-31 10:30:00', 0)");
    component.Execute("INSERT INTO tbFechos (data, anulado) VALUES ('2024-06-30', 1)");

    const struct
    {
        Variant date;
        bool closed;
    } cases[] = {
        {At(2023, 12, 31, 23, 59, 59), true}, {At(2024, 1, 1, 0, 0, 0), false}, {At(2023, 12, 31), true},
        {At(2023, 3, 15, 12), true},          {At(2024, 6, 30), false},         {Variant::Null(), false},
        {Variant("31-12-2023 23:59:59"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modFechos::IsClosedDate(c.date, cn()), c.closed) << c.date.ToDebugString();
        EXPECT_EQ(modFechos::ClosedDateState(c.date, cn()),
                  c.closed ? modFechos::ClosedState::Closed : modFechos::ClosedState::Open)
            << c.date.ToDebugString();
    }

    EXPECT_EQ(Show(modFechos::LastClosedDate(cn())), "31-12-2023 10:30:00") << "the stored value, time included";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ClosedPeriod, AnUnanswerableQuestionRefusesTheChange)
{
    // A missing or closed connection: refused, and nothing reported (the probe speaks for it); the
    // writer can tell it from a closed period.
    EXPECT_TRUE(modFechos::IsClosedDate(At(2000, 1, 1), nullptr));
    EXPECT_EQ(modFechos::ClosedDateState(At(2000, 1, 1), nullptr), modFechos::ClosedState::Unanswered);
    EXPECT_EQ(modFechos::LastClosedDate(nullptr), modFechos::FailedClosingDate());
    EXPECT_TRUE(capture.Reports().empty());

    // A query the server rejects: refused and reported.
    component.Execute("DROP TABLE tbFechos");
    EXPECT_TRUE(modFechos::IsClosedDate(At(2000, 1, 1), cn()));
    EXPECT_EQ(Show(modFechos::LastClosedDate(cn())), "31-12-9999 23:59:59");
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].object, "modFechos");
    EXPECT_EQ(reports[0].procedure, "IsClosedDate");
    EXPECT_EQ(reports[1].procedure, "LastClosedDate");
    EXPECT_EQ(reports[1].text.rfind("Error Number = ", 0), 0u) << reports[1].text;

    Data.SqlServer().Close();
    EXPECT_TRUE(modFechos::IsClosedDate(At(2000, 1, 1), cn()));
    EXPECT_EQ(modFechos::ClosedDateState(At(2000, 1, 1), cn()), modFechos::ClosedState::Unanswered);
    EXPECT_EQ(capture.Reports().size(), 2u);
}

} // namespace
