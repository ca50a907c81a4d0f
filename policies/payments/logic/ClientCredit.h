#pragma once
// A client's credit with the brokerage (tbClientes_Creditos_Caixa), on values read from the shared
// connection: the balance, what may be moved to credit from a paid instalment or used to pay one, the
// writes of both, and what of an instalment's payment came from the credit.
//
// A credit row (tipo_id 1) holds its amount in credito, a use (tipo_id 2) in debito; each carries the
// instalment whose pago it changed. The writers join the caller's transaction, take the receipt's
// money lock and then the client's contact row, and read what they check under them, so two users
// cannot credit more than was paid or spend the same credit twice.
#include "platform/core/Currency.h"

namespace db {
class Connection;
}

namespace policies::payments {

// SUM(credito) - SUM(debito) of the client's rows; 0 without rows.
core::Currency CreditBalance(db::Connection& cn, long contactoId);

// The receipt's total; 0 when missing or Null.
core::Currency ReceiptTotal(db::Connection& cn, long reciboId);
// SUM(valor) of the receipt's plan rows; 0 without rows.
core::Currency PlanTotal(db::Connection& cn, long reciboId);
// The instalment's pago; 0 when missing or Null.
core::Currency RowPaid(db::Connection& cn, long pPagamentoId);

// What the collection window proposes to move to credit: the plan's excess over the receipt's total,
// else the selected row's pago.
core::Currency ProposedCredit(db::Connection& cn, long reciboId, long pPagamentoId);

// The bounds of a use of credit: the balance, the receipt's debt (total_divida, else premio_total)
// capped at what the row still owes, and the smaller of the two.
struct CreditUseBounds
{
    core::Currency balance, debt, limit;
};
CreditUseBounds CreditUseLimit(db::Connection& cn, long contactoId, long reciboId, long pPagamentoId);

// Lowers the plan's valor row by row (in the order the rows come back) where a row has an unpaid
// part, until the plan adds up to the receipt's total or nothing unpaid is left.
void TrimPlan(db::Connection& cn, long reciboId);

// The receipt an instalment belongs to; 0 when the instalment is gone or has none.
long InstalmentReceipt(db::Connection& cn, long pPagamentoId);

// Part of an instalment's payment moved to the client's credit, inside the caller's transaction and
// before anything else there touches the money: its locks come first.
struct CreditFacts
{
    long contactoId = 0;
    long pPagamentoId = 0;
    long origemId = 0;
    core::Currency amount; // to the cent, above 0
    long reciboId = 0;     // InstalmentReceipt, read before the transaction; another one now: NoRow
};
enum class CreditOutcome {
    Written,
    NoPayment,    // the row has nothing paid
    AbovePayment, // more than the row has paid
    NoRow,        // the instalment is gone (removed by another user): nothing changed
    Failed,       // a leg was refused (shown or reported by the ledger)
};
// Told when the instalment a credit or its use names is no longer there.
const char* RowGoneText();

// The checks of the paid amount, without writing.
CreditOutcome CheckCredit(core::Currency paid, core::Currency amount);
CreditOutcome WriteCredit(db::Connection& cn, const CreditFacts& facts);

// A plan row paid from the client's credit, inside the caller's transaction.
struct CreditUseFacts
{
    long contactoId = 0;
    long reciboId = 0;
    long pPagamentoId = 0;
    core::Currency amount; // to the cent, above 0
};
enum class CreditUseOutcome {
    Written,
    NoCredit,     // the balance is not above 0
    AboveBalance, // the balance is the smaller bound and the amount goes beyond it
    AboveDebt,    // the debt is the smaller bound and the amount goes beyond it
    NoRow,        // the instalment is gone (removed by another user): nothing changed
    Failed,
};
// The checks of the bounds, without writing.
CreditUseOutcome CheckCreditUse(const CreditUseBounds& bounds, core::Currency amount);
// bounds receives what was checked (as read inside the transaction).
CreditUseOutcome WriteCreditUse(db::Connection& cn, const CreditUseFacts& facts, CreditUseBounds& bounds);

// What of an instalment's pago came from the client's credit and is still there: its uses less the
// credits taken out of it (and restorations made), in the order written, never below 0 on the way,
// and at most pago. The rest of pago is cash.
core::Currency CreditHeldByRow(db::Connection& cn, long pPagamentoId, core::Currency pago);

// Gives the credit part of a cancelled collection back to the client: a credit row without a reason
// and movement 119 on the client, inside the caller's transaction. False when a leg was refused.
bool RestoreCredit(db::Connection& cn, long contactoId, long reciboId, long pPagamentoId, core::Currency amount);

} // namespace policies::payments
