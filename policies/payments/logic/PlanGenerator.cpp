#include "policies/payments/logic/PlanGenerator.h"

#include "platform/core/DateFunctions.h"

#include <cstdlib>

namespace policies::payments {

namespace {

constexpr std::int64_t Cent = core::Currency::Scale / 100;

} // namespace

core::Currency RoundCents(core::Currency amount)
{
    const std::int64_t raw = amount.Raw();
    std::int64_t cents = raw / Cent;
    const std::int64_t rest = raw % Cent;
    const std::int64_t twice = 2 * std::llabs(rest);
    if (twice > Cent || (twice == Cent && cents % 2 != 0)) cents += raw < 0 ? -1 : 1;
    return core::Currency::FromRaw(cents * Cent);
}

core::Currency MinimumInstalment(core::Currency liquidar, core::Currency entrada, long instalments)
{
    if (instalments < 1) instalments = 1;
    const std::int64_t base = (liquidar - entrada).Raw();
    // The quotient in ten-thousandths, halves to even, then to cents.
    std::int64_t q = base / instalments;
    const std::int64_t r = base % instalments;
    if (2 * std::llabs(r) > instalments || (2 * std::llabs(r) == instalments && q % 2 != 0)) q += base < 0 ? -1 : 1;
    return RoundCents(core::Currency::FromRaw(q));
}

core::DateTime NextMonthlyDate(core::DateTime previous, bool first)
{
    core::CivilDateTime c = core::ToCivil(previous);
    if (!first) {
        if (++c.month > 12) {
            c.month = 1;
            ++c.year;
        }
    }
    while (c.day > 1 && !core::IsValidCivilDate(c.year, c.month, c.day))
        --c.day;
    c.hour = c.minute = c.second = 0;
    return core::FromCivil(c);
}

std::vector<PlanRow> GeneratePlan(const PlanInput& input)
{
    std::vector<PlanRow> rows;
    const core::Currency zero;
    const core::Currency entrada = RoundCents(input.entrada);
    if (entrada > zero) rows.push_back({NextMonthlyDate(input.start, true), entrada, true});
    const long n = input.instalments < 1 ? 1 : input.instalments;
    const core::Currency base = RoundCents(input.liquidar) - entrada;
    core::Currency value = MinimumInstalment(base, zero, n);
    const core::Currency minimum = RoundCents(input.prestacaoMin);
    if (value < minimum) value = minimum;
    // A row is at least a cent, so that a small amount is not spread over rows of nothing.
    if (value < core::Currency::FromRaw(Cent)) value = core::Currency::FromRaw(Cent);
    core::Currency rest = base;
    core::DateTime date = input.start;
    for (long i = 1; i <= n && rest > zero; ++i) {
        const core::Currency row = i == n || rest - value <= zero ? rest : value;
        rest -= row;
        date = NextMonthlyDate(date, i == 1);
        rows.push_back({date, row, false});
    }
    return rows;
}

} // namespace policies::payments
