#pragma once
// An instalment plan from the plan fields: a down payment and up to twelve monthly rows that add up
// to the value to collect, in whole cents.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <vector>

namespace db {
class Connection;
}

namespace policies::payments {

// Halves to even, to whole cents.
core::Currency RoundCents(core::Currency amount);

// (value to collect - down payment) / instalments, to whole cents; instalments from 1.
core::Currency MinimumInstalment(core::Currency liquidar, core::Currency entrada, long instalments);

// The date of a monthly row: the month after the previous row's (the start month for the first),
// January of the next year after December, the day lowered until it exists in that month.
core::DateTime NextMonthlyDate(core::DateTime previous, bool first);

struct PlanInput
{
    core::Currency liquidar;     // the value to collect, down payment included
    core::Currency entrada;      // the down payment; 0: none
    long instalments = 1;        // 1 to 12
    core::Currency prestacaoMin; // the minimum monthly instalment
    core::DateTime start;        // NoDate (01-01-1900) for a blank start date
};

struct PlanRow
{
    core::DateTime date;
    core::Currency valor;
    bool downPayment = false;
};

// The down-payment row (when there is one) and the monthly rows. Every monthly row but the last has
// the same amount (base / instalments in cents, at least the minimum); the last one, the n-th or the
// one that reaches what remains, takes all that remains, so the rows add up to the value to collect.
std::vector<PlanRow> GeneratePlan(const PlanInput& input);

// The stored plan of a receipt generated again for a new value to collect, as the collection window
// regenerates it: its rows replaced by those of the stored number of instalments (pp_num, else the
// rows there are), down payment (when below the new value), start date and mode, the minimum
// instalment recomputed, and pp_valor the new value. Inside the caller's transaction, which holds the
// receipt's money lock. False, writing nothing, when a row has money paid on it.
bool RegeneratePlan(db::Connection& cn, long reciboId, core::Currency liquidar);

} // namespace policies::payments
