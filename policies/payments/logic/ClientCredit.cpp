#include "policies/payments/logic/ClientCredit.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/WriteLocks.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/payments/logic/ReceiptLock.h"

#include <algorithm>
#include <vector>
#include <string>

using core::Currency;
using core::Variant;
using modData::FormatSQLValue;

namespace policies::payments {

namespace {

bool Missing(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

Currency Amount(const Variant& v) { return Missing(v) || !core::IsNumeric(v) ? Currency() : core::CCur(v); }

std::string Id(long id) { return FormatSQLValue(Variant(id), 2); }

std::string Money(Currency amount) { return FormatSQLValue(Variant(amount), 2); }

Currency Scalar(db::Connection& cn, const std::string& sql, const char* column)
{
    db::Recordset rs(cn, sql);
    return rs.EOF() ? Currency() : Amount(rs[column].Value());
}

CreditUseBounds Bounds(Currency balance, Currency debt)
{
    return {balance, debt, debt < balance ? debt : balance};
}

Currency ReceiptDebt(db::Connection& cn, long reciboId, long pPagamentoId)
{
    Currency debt;
    {
        db::Recordset rs(cn, "SELECT total_divida, premio_total FROM vwClientes_Recibos WHERE recibo_id = " +
                                 Id(reciboId));
        if (!rs.EOF()) {
            const Variant divida = rs["total_divida"].Value();
            debt = Amount(divida.IsNull() ? rs["premio_total"].Value() : divida);
        }
    }
    db::Recordset rs(cn, "SELECT valor, pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                             Id(pPagamentoId));
    if (!rs.EOF()) {
        const Variant valor = rs["valor"].Value(), pago = rs["pago"].Value();
        if (!Missing(valor) && !Missing(pago) && debt > core::CCur(valor) - core::CCur(pago))
            debt = core::CCur(valor) - core::CCur(pago);
    }
    return debt;
}

// Movement 119 (the client's debit, then its credit) or 120 (the other way), related to the receipt.
bool PostClientMovement(long tipo, long contactoId, const Variant& reciboId, Currency amount, const std::string& text)
{
    modCode::Movement m;
    m.Tipo_ID = tipo;
    m.Related_ID = Missing(reciboId) ? 0 : core::CLng(reciboId);
    m.Descrit = text + (Missing(reciboId) ? std::string() : core::CStr(reciboId));
    if (tipo == 120)
        m.Legs = {{contactoId, Currency(), amount}, {contactoId, amount, Currency()}};
    else
        m.Legs = {{contactoId, amount, Currency()}, {contactoId, Currency(), amount}};
    return modCode::PostMovement(m);
}

} // namespace

long InstalmentReceipt(db::Connection& cn, long pPagamentoId)
{
    db::Recordset rs(cn, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                             Id(pPagamentoId));
    return rs.EOF() || Missing(rs["recibo_id"].Value()) ? 0 : core::CLng(rs["recibo_id"].Value());
}

Currency CreditBalance(db::Connection& cn, long contactoId)
{
    return Scalar(cn, "SELECT SUM(credito) - SUM(debito) as saldo FROM tbClientes_Creditos_Caixa WHERE contacto_id = " +
                          Id(contactoId),
                  "saldo");
}

Currency ReceiptTotal(db::Connection& cn, long reciboId)
{
    return Scalar(cn, "SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + Id(reciboId),
                  "premio_total");
}

Currency PlanTotal(db::Connection& cn, long reciboId)
{
    return Scalar(cn, "SELECT SUM(valor) as pagamentos FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                          Id(reciboId),
                  "pagamentos");
}

Currency RowPaid(db::Connection& cn, long pPagamentoId)
{
    return Scalar(cn, "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " + Id(pPagamentoId),
                  "pago");
}

Currency ProposedCredit(db::Connection& cn, long reciboId, long pPagamentoId)
{
    const Currency total = ReceiptTotal(cn, reciboId), plan = PlanTotal(cn, reciboId);
    if (plan > total) return plan - total;
    return RowPaid(cn, pPagamentoId);
}

CreditUseBounds CreditUseLimit(db::Connection& cn, long contactoId, long reciboId, long pPagamentoId)
{
    return Bounds(CreditBalance(cn, contactoId), ReceiptDebt(cn, reciboId, pPagamentoId));
}

void TrimPlan(db::Connection& cn, long reciboId)
{
    const Currency total = ReceiptTotal(cn, reciboId), plan = PlanTotal(cn, reciboId);
    if (!(plan > total)) return;
    Currency excess = plan - total;
    struct Cut
    {
        Variant id;
        Currency amount;
    };
    std::vector<Cut> cuts;
    {
        db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + Id(reciboId));
        for (; !rs.EOF() && excess > Currency(); rs.MoveNext()) {
            const Variant valor = rs["valor"].Value(), pago = rs["pago"].Value();
            if (Missing(valor) || Missing(pago)) continue;
            const Currency unpaid = core::CCur(valor) - core::CCur(pago);
            if (!(unpaid > Currency())) continue;
            const Currency cut = unpaid > excess ? excess : unpaid;
            cuts.push_back({rs["p_pagamento_id"].Value(), cut});
            excess -= cut;
        }
    }
    for (const Cut& c : cuts)
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET valor = valor - " + Money(c.amount) +
                   " WHERE p_pagamento_id = " + FormatSQLValue(c.id, 2));
}

const char* RowGoneText()
{
    return "Não foi possível registar este movimento porque o registo do plano de pagamentos já não existe.";
}

CreditOutcome CheckCredit(Currency paid, Currency amount)
{
    if (!(paid > Currency())) return CreditOutcome::NoPayment;
    if (amount > paid) return CreditOutcome::AbovePayment;
    return CreditOutcome::Written;
}

CreditOutcome WriteCredit(db::Connection& cn, const CreditFacts& facts)
{
    // The receipt's money, then the client's credit, as every writer of either takes them; what
    // another user took off the row meanwhile is read again under them.
    if (facts.reciboId != 0) HoldUntilEnd(cn, ReceiptMoneyLock(facts.reciboId));
    LockClientCredit(cn, facts.contactoId);
    if (InstalmentReceipt(cn, facts.pPagamentoId) != facts.reciboId) return CreditOutcome::NoRow;
    const Variant recibo = facts.reciboId != 0 ? Variant(facts.reciboId) : Variant::Null();
    const Currency paid = RowPaid(cn, facts.pPagamentoId);
    const CreditOutcome checked = CheckCredit(paid, facts.amount);
    if (checked != CreditOutcome::Written) return checked;
    const Currency cashBefore = paid - CreditHeldByRow(cn, facts.pPagamentoId, paid);
    cn.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, origem_id, data, debito, "
               "credito, p_pagamento_id) VALUES (" +
               Id(facts.contactoId) + "," + FormatSQLValue(recibo, 2) + ", 1, " + Id(facts.origemId) +
               ", GETDATE(), 0, " + Money(facts.amount) + ", " + Id(facts.pPagamentoId) + ")");
    long changed = 0;
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ISNULL(pago, 0) - " + Money(facts.amount) +
                   " WHERE p_pagamento_id = " + Id(facts.pPagamentoId),
               &changed);
    if (changed == 0) return CreditOutcome::NoRow;
    // What of it was cash leaves the transfers of the goes it was paid in, so that an undo reverses
    // only what each still holds; what came from the credit goes back to it without a transfer.
    const Currency paidAfter = paid - facts.amount;
    const Currency cash = cashBefore - (paidAfter - CreditHeldByRow(cn, facts.pPagamentoId, paidAfter));
    if (cash > Currency()) modSegurosTivaneAccess::TakeOffRecorded(cn, 1, facts.pPagamentoId, cash);
    if (!PostClientMovement(119, facts.contactoId, recibo, facts.amount,
                            "Constituição de saldo credor a favor do cliente, por ajuste do recibo com o nº de série "))
        return CreditOutcome::Failed;
    if (!Missing(recibo)) TrimPlan(cn, core::CLng(recibo));
    return CreditOutcome::Written;
}

CreditUseOutcome CheckCreditUse(const CreditUseBounds& bounds, Currency amount)
{
    if (!(bounds.balance > Currency())) return CreditUseOutcome::NoCredit;
    if (!(bounds.debt < bounds.balance) && amount > bounds.balance) return CreditUseOutcome::AboveBalance;
    if (bounds.debt < bounds.balance && amount > bounds.debt) return CreditUseOutcome::AboveDebt;
    return CreditUseOutcome::Written;
}

CreditUseOutcome WriteCreditUse(db::Connection& cn, const CreditUseFacts& facts, CreditUseBounds& bounds)
{
    // The receipt's money lock first, as the import's collection takes it: a collection of the same
    // receipt waits for this use, or this use finds the receipt collected.
    HoldUntilEnd(cn, ReceiptMoneyLock(facts.reciboId));
    // Two people spending one client's credit take turns: the second reads the first's use.
    LockClientCredit(cn, facts.contactoId);
    cn.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, origem_id, data, debito, "
               "credito, p_pagamento_id) VALUES (" +
               Id(facts.contactoId) + "," + Id(facts.reciboId) + ", 2, null, GETDATE(), " + Money(facts.amount) +
               ", 0, " + Id(facts.pPagamentoId) + ")");
    // Read again now that this unit writes: the balance as it stood before this use.
    bounds = Bounds(CreditBalance(cn, facts.contactoId) + facts.amount,
                    ReceiptDebt(cn, facts.reciboId, facts.pPagamentoId));
    const CreditUseOutcome checked = CheckCreditUse(bounds, facts.amount);
    if (checked != CreditUseOutcome::Written) return checked;
    // A row with nothing paid yet may hold Null, which an addition would keep.
    long changed = 0;
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ISNULL(pago, 0) + " + Money(facts.amount) +
                   " WHERE p_pagamento_id = " + Id(facts.pPagamentoId),
               &changed);
    if (changed == 0) return CreditUseOutcome::NoRow;
    if (!PostClientMovement(120, facts.contactoId, Variant(facts.reciboId), facts.amount,
                            "Utilização de saldo credor do cliente na cobrança do recibo com o nº de série "))
        return CreditUseOutcome::Failed;
    return CreditUseOutcome::Written;
}

Currency CreditHeldByRow(db::Connection& cn, long pPagamentoId, Currency pago)
{
    // In the order they were written: a move to credit takes what came from the credit first, and
    // never more than the row holds of it, so a use after it counts whole.
    Currency held;
    db::Recordset rs(cn, "SELECT tipo_id, debito, credito FROM tbClientes_Creditos_Caixa WHERE tipo_id IN (1, 2) AND "
                         "p_pagamento_id = " + Id(pPagamentoId) + " ORDER BY caixa_id");
    for (; !rs.EOF(); rs.MoveNext()) {
        if (core::CLng(rs["tipo_id"].Value()) == 2)
            held += Amount(rs["debito"].Value());
        else
            held -= Amount(rs["credito"].Value());
        if (held < Currency()) held = Currency();
    }
    return held > pago ? pago : held;
}

bool RestoreCredit(db::Connection& cn, long contactoId, long reciboId, long pPagamentoId, Currency amount)
{
    // The caller holds the receipt's money; the client's credit is the next lock of the order.
    LockClientCredit(cn, contactoId);
    cn.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, recibo_id, tipo_id, origem_id, data, debito, "
               "credito, p_pagamento_id) VALUES (" +
               Id(contactoId) + "," + Id(reciboId) + ", 1, null, GETDATE(), 0, " + Money(amount) + ", " +
               Id(pPagamentoId) + ")");
    return PostClientMovement(119, contactoId, Variant(reciboId), amount,
                              "Reposição de saldo credor do cliente por anulação da cobrança do recibo com o nº de série ");
}

} // namespace policies::payments
