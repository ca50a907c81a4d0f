// The client's credit on values over a fixture catalog: the plan trimmed after a credit, the bounds of
// a use of credit, and random sequences of credits and uses that keep the balance and the paid
// amounts sound.
#include "policies/payments/logic/ClientCredit.h"

#include "db/testing/BalancedBooks.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using core::Currency;

namespace {

std::string S(long v) { return std::to_string(v); }

Currency C(const char* text) { return core::CCur(core::Variant(std::string(text))); }

class ClientCredit : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    long client = 0;

    void SetUp() override
    {
        policies::modCode::PendingPosting.Reset();
        client = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Maria Silva')");
        component.Execute("INSERT INTO tbClientes (contacto_id, cliente_id) VALUES (" + S(client) + ", 1)");
    }
    db::Connection& Cn() { return policies::Data.SqlServer(); }
    long Receipt(const std::string& total)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (tipo_id, contacto_id, premio_total, "
                                "p_directo) VALUES (1, " + S(client) + ", " + total + ", 0)");
    }
    long Row(long recibo, const std::string& valor, const std::string& pago)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, "
                                "pago) VALUES (" + S(recibo) + ", " + S(client) + ", " + valor + ", " + pago + ")");
    }
    std::string Valores(long recibo)
    {
        std::string out;
        for (db::Recordset rs(component.database.Connection(),
                              "SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                  S(recibo) + " ORDER BY p_pagamento_id");
             !rs.EOF(); rs.MoveNext())
            out += core::CStr(rs["valor"].Value()) + " ";
        return out;
    }
    Currency Sum(const std::string& sql) { return core::CCur(component.Scalar(sql).IsNull() ? core::Variant(0L) : component.Scalar(sql)); }
};

TEST_F(ClientCredit, TheTrimLowersOnlyUnpaidPartsUntilThePlanMeetsTheTotal)
{
    const struct
    {
        const char* what;
        const char* total;
        std::vector<std::pair<const char*, const char*>> rows; // valor, pago
        const char* after;
    } cases[] = {
        {"the excess inside one unpaid part", "220", {{"100", "100"}, {"100", "0"}, {"100", "50"}}, "100 20 100 "},
        {"spread over the unpaid parts", "230", {{"100", "0"}, {"100", "60"}, {"100", "90"}}, "30 100 100 "},
        {"more excess than unpaid", "150", {{"100", "100"}, {"100", "80"}, {"50", "NULL"}}, "100 80 50 "},
        {"within the total", "300", {{"100", "0"}, {"100", "0"}}, "100 100 "},
        {"an overpaid row", "100", {{"100", "150"}, {"50", "0"}}, "100 0 "},
    };
    for (const auto& c : cases) {
        const long recibo = Receipt(c.total);
        for (const auto& [valor, pago] : c.rows) Row(recibo, valor, pago);
        // As the credit calls it: in its unit, under the receipt's money lock.
        db::Transaction tx(Cn(), db::Transaction::Begin, "test");
        policies::HoldUntilEnd(Cn(), policies::ReceiptMoneyLock(recibo));
        policies::payments::TrimPlan(Cn(), recibo);
        tx.Commit();
        EXPECT_EQ(Valores(recibo), c.after) << c.what;
    }
}

TEST_F(ClientCredit, TheBoundsOfAUseAreTheSmallerOfBalanceAndWhatIsOwed)
{
    namespace pay = policies::payments;
    using Outcome = pay::CreditUseOutcome;
    const auto credit = [&](const char* amount) {
        component.Execute("INSERT INTO tbClientes_Creditos_Caixa (contacto_id, tipo_id, debito, credito) VALUES (" +
                          S(client) + ", 1, 0, " + amount + ")");
    };
    const auto clear = [&] { component.Execute("DELETE FROM tbClientes_Creditos_Caixa"); };
    const struct
    {
        const char* what;
        const char* balance; // nullptr: no rows
        const char* total;   // nullptr: no receipt
        const char* valor;
        const char* pago;
        const char* limit;
        Outcome atLimit, aCentMore;
    } cases[] = {
        {"no credit", nullptr, "80", "80", "0", "0", Outcome::NoCredit, Outcome::NoCredit},
        {"the row's debt the smaller", "100", "80", "80", "20", "60", Outcome::Written, Outcome::AboveDebt},
        {"the balance the smaller", "50", "80", "80", "0", "50", Outcome::Written, Outcome::AboveBalance},
        {"debt equal to balance", "60", "80", "80", "20", "60", Outcome::Written, Outcome::AboveBalance},
        {"a missing receipt", "50", nullptr, "80", "0", "0", Outcome::AboveDebt, Outcome::AboveDebt},
        {"a fully paid row", "50", "80", "80", "80", "0", Outcome::AboveDebt, Outcome::AboveDebt},
        {"an overpaid row", "50", "80", "80", "90", "-10", Outcome::AboveDebt, Outcome::AboveDebt},
    };
    for (const auto& c : cases) {
        clear();
        if (c.balance) credit(c.balance);
        const long recibo = c.total ? Receipt(c.total) : 999999;
        const long row = Row(recibo, c.valor, c.pago);
        const pay::CreditUseBounds b = pay::CreditUseLimit(Cn(), client, recibo, row);
        EXPECT_EQ(b.limit, C(c.limit)) << c.what;
        const Currency cent = C("0.01");
        EXPECT_EQ(pay::CheckCreditUse(b, b.limit > Currency() ? b.limit : cent), c.atLimit) << c.what;
        EXPECT_EQ(pay::CheckCreditUse(b, (b.limit > Currency() ? b.limit : Currency()) + cent), c.aCentMore) << c.what;
    }
    // A receipt without plan rows owes its total (the view's debt is Null).
    clear();
    credit("500");
    const long bare = Receipt("75.5");
    EXPECT_EQ(pay::CreditUseLimit(Cn(), client, bare, 0).limit, C("75,5"));
}

TEST_F(ClientCredit, RandomCreditsAndUsesKeepTheBalanceAndThePaidAmountsSound)
{
    namespace pay = policies::payments;
    std::mt19937 random(20261215);
    const long recibo = Receipt("1000");
    std::vector<long> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(Row(recibo, "250", "0"));
    // Some cash collected first, so that there is something to credit.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 120 WHERE p_pagamento_id = " +
                      S(rows[0]));
    const long origem = component.Insert("INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Acerto')");
    int written = 0;
    for (int step = 0; step < 60; ++step) {
        const long row = rows[random() % rows.size()];
        const Currency amount = Currency::FromRaw(static_cast<std::int64_t>(1 + random() % 900000));
        db::Transaction tx(Cn(), db::Transaction::Begin, "test");
        bool ok;
        if (random() % 2) {
            ok = pay::WriteCredit(Cn(), {client, row, origem, amount, recibo}) == pay::CreditOutcome::Written;
        } else {
            pay::CreditUseBounds bounds;
            ok = pay::WriteCreditUse(Cn(), {client, recibo, row, amount}, bounds) == pay::CreditUseOutcome::Written;
        }
        if (ok) {
            tx.Commit();
            ++written;
        } else {
            tx.Rollback();
        }
        const Currency balance = pay::CreditBalance(Cn(), client);
        EXPECT_EQ(balance, Sum("SELECT SUM(credito) FROM tbClientes_Creditos_Caixa WHERE contacto_id = " + S(client)) -
                               Sum("SELECT SUM(debito) FROM tbClientes_Creditos_Caixa WHERE contacto_id = " + S(client)))
            << step;
        EXPECT_GE(balance, Currency()) << step;
        EXPECT_EQ(core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                              "pago < 0")),
                  0)
            << step;
        EXPECT_FALSE(policies::modCode::InTransaction()) << step;
    }
    EXPECT_GT(written, 5);
    // Every credit and use left its two legs on the client, square.
    EXPECT_EQ(core::CLng(component.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE tipo_id IN (119, "
                                          "120)")),
              2 * written);
    dbschema::ExpectBalancedBooks(component.database.Connection());
}

} // namespace
