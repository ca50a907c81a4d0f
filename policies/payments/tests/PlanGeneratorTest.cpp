// Instalment plans on values: the worked examples, the date walk and, over random plans, rows that
// add up to the value to collect.
#include "policies/payments/logic/PlanGenerator.h"

#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace policies::payments;

namespace {

core::Currency Cents(long long cents) { return core::Currency::FromRaw(cents * 100); }
core::DateTime Day(int y, int m, int d) { return core::FromCivil({y, m, d, 0, 0, 0}); }
std::string Text(core::DateTime d)
{
    const auto c = core::ToCivil(d);
    char out[16];
    std::snprintf(out, sizeof out, "%02d-%02d-%04d", c.day, c.month, c.year);
    return out;
}
// The rows as "dd-mm-yyyy amount-in-cents" ("E" before a down payment).
std::vector<std::string> Rows(const PlanInput& in)
{
    std::vector<std::string> out;
    for (const PlanRow& r : GeneratePlan(in))
        out.push_back((r.downPayment ? "E " : "") + Text(r.date) + " " + std::to_string(r.valor.Raw() / 100));
    return out;
}

TEST(PlanGenerator, TheWorkedExamplesWithTheLastRowTakingWhatRemains)
{
    const struct
    {
        const char* what;
        PlanInput in;
        std::vector<std::string> rows;
    } cases[] = {
        {"100,00 in 3 from the 31st", {Cents(10000), Cents(0), 3, Cents(3333), Day(2025, 1, 31)},
         {"31-01-2025 3333", "28-02-2025 3333", "28-03-2025 3334"}},
        {"200,00 in 3", {Cents(20000), Cents(0), 3, Cents(6667), Day(2025, 3, 10)},
         {"10-03-2025 6667", "10-04-2025 6667", "10-05-2025 6666"}},
        {"a down payment and twelve rows over the year's end",
         {Cents(100000), Cents(10000), 12, Cents(5000), Day(2025, 11, 15)},
         {"E 15-11-2025 10000", "15-11-2025 7500", "15-12-2025 7500", "15-01-2026 7500", "15-02-2026 7500",
          "15-03-2026 7500", "15-04-2026 7500", "15-05-2026 7500", "15-06-2026 7500", "15-07-2026 7500",
          "15-08-2026 7500", "15-09-2026 7500", "15-10-2026 7500"}},
        {"a high minimum gives fewer rows", {Cents(10000), Cents(0), 12, Cents(3000), Day(2024, 1, 30)},
         {"30-01-2024 3000", "29-02-2024 3000", "29-03-2024 3000", "29-04-2024 1000"}},
        {"twelve of 8,33 and the rest in the last",
         {Cents(10000), Cents(0), 12, Cents(833), Day(2025, 1, 1)},
         {"01-01-2025 833", "01-02-2025 833", "01-03-2025 833", "01-04-2025 833", "01-05-2025 833", "01-06-2025 833",
          "01-07-2025 833", "01-08-2025 833", "01-09-2025 833", "01-10-2025 833", "01-11-2025 833",
          "01-12-2025 837"}},
        {"December, then January", {Cents(5000), Cents(0), 2, Cents(2500), Day(2025, 12, 20)},
         {"20-12-2025 2500", "20-01-2026 2500"}},
        {"a blank start date", {Cents(5000), Cents(0), 2, Cents(2500), core::NoDate},
         {"01-01-1900 2500", "01-02-1900 2500"}},
        {"a minimum at the amount", {Cents(5000), Cents(0), 6, Cents(5000), Day(2025, 5, 5)}, {"05-05-2025 5000"}},
        {"a minimum above the amount", {Cents(5000), Cents(0), 6, Cents(9000), Day(2025, 5, 5)}, {"05-05-2025 5000"}},
        {"a minimum of 0", {Cents(9000), Cents(0), 3, Cents(0), Day(2025, 5, 5)},
         {"05-05-2025 3000", "05-06-2025 3000", "05-07-2025 3000"}},
        {"no down payment row for 0", {Cents(1000), Cents(0), 1, Cents(1000), Day(2025, 5, 5)}, {"05-05-2025 1000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.in), c.rows) << c.what;
}

TEST(PlanGenerator, TheMinimumAndCentsRoundHalvesToEven)
{
    EXPECT_EQ(MinimumInstalment(Cents(10000), Cents(0), 3), Cents(3333));
    EXPECT_EQ(MinimumInstalment(Cents(20000), Cents(0), 3), Cents(6667));
    EXPECT_EQ(MinimumInstalment(Cents(100000), Cents(10000), 12), Cents(7500));
    EXPECT_EQ(RoundCents(core::Currency::FromRaw(1250)), Cents(12));
    EXPECT_EQ(RoundCents(core::Currency::FromRaw(1350)), Cents(14));
    EXPECT_EQ(RoundCents(core::Currency::FromRaw(-1350)), Cents(-14));
    EXPECT_EQ(RoundCents(core::Currency::FromRaw(1251)), Cents(13));
}

TEST(PlanGenerator, RandomPlansAddUpToTheValueOnRealDaysOneRowAMonth)
{
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<long long> amount(1, 1000000000LL); // 0,01 to 10 000 000,00
    std::uniform_int_distribution<int> instalments(1, 12), year(1990, 2040), month(1, 12), day(1, 31);
    std::uniform_int_distribution<int> percent(0, 150);
    for (int i = 0; i < 3000; ++i) {
        PlanInput in;
        const long long total = amount(random);
        in.liquidar = Cents(total);
        in.entrada = Cents(total * (percent(random) % 50) / 100);
        in.instalments = instalments(random);
        const long long base = total - in.entrada.Raw() / 100;
        in.prestacaoMin = Cents(base * percent(random) / 100 / in.instalments);
        int d = day(random);
        const int y = year(random), m = month(random);
        while (!core::IsValidCivilDate(y, m, d))
            --d;
        in.start = Day(y, m, d);
        const auto rows = GeneratePlan(in);
        core::Currency sum;
        long monthly = 0;
        std::set<std::pair<int, int>> months;
        for (const PlanRow& r : rows) {
            sum += r.valor;
            ASSERT_GT(r.valor, core::Currency()) << i;
            ASSERT_EQ(r.valor.Raw() % 100, 0) << i << ": whole cents";
            const auto c = core::ToCivil(r.date);
            ASSERT_TRUE(core::IsValidCivilDate(c.year, c.month, c.day)) << i;
            if (!r.downPayment) {
                ++monthly;
                ASSERT_TRUE(months.insert({c.year, c.month}).second) << i << ": two rows in one month";
            }
        }
        ASSERT_EQ(sum, in.liquidar) << i;
        ASSERT_LE(monthly, in.instalments) << i;
    }
}

} // namespace
