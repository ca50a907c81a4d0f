// An instalment paid, and a paid one undone, through RecordPayment as the collection windows record
// them: the key committed first in the shared catalog, the window's own write under the receipt's
// lock, the transfer in the accounting catalog (a second catalog on the same embedded server, found
// through tbConfig), the key taken away in the unit's commit. Each run pays (or undoes) an instalment
// of its own, made while the clock is stopped, so that no run finds more goes than the first.
#include "common/modEncriptSerial.h"
#include "db/ServerSetup.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace access = policies::modSegurosTivaneAccess;

std::string S(long v) { return std::to_string(v); }

struct Books
{
    policies::testing::ConnectedComponent component{"bench"};
    db::Connection accounting;
    long client = 0, receipt = 0, account = 0;

    Books()
    {
        access::Tivane.Reset();
        const std::string catalog = component.AddAccountingCatalog();
        policies::Data.strSQLUser = component.database.User();
        policies::Data.strSQLPassword =
            modEncriptSerial::EncriptSerial(component.database.Password(), policies::Data.texts);
        accounting.Open(dbschema::ConnectionStringFor(component.database.DataSource(), catalog,
                                                      component.database.User(), component.database.Password()));
        accounting.Execute("INSERT INTO tbContas_Bancarias (descrit, tipo_id, system, saldo, predef) VALUES "
                           "('Banco Comercial', 3, 0, 0, 0)");
        account = static_cast<long>(
            accounting.Execute("SELECT MAX(conta_id) FROM tbContas_Bancarias").Fields(0L).Value().NumberValue());
        client = component.Insert("INSERT INTO tbContactos (nome_union, chave) VALUES ('Maria Silva', 'MSILVA')");
        receipt = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (recibo_no, tipo_id, premio_total, "
                                   "contacto_id) VALUES ('2026000100', 1, 120, " + S(client) + ")");
        component.Execute("INSERT INTO tbModos_Pagamento (descrit, codigo_saft, predef) VALUES ('Numerário', 'NU', 1)");
    }

    long NewInstalment()
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor) "
                                "VALUES (" + S(receipt) + ", " + S(client) + ", 120)");
    }

    access::PaymentTransfer Transfer(long instalment, bool undo) const
    {
        access::PaymentTransfer t;
        t.Anulacao = undo;
        t.Conta_ID = account;
        t.Valor = core::Currency(120);
        t.Contacto_ID = client;
        t.Tipo = 1;
        t.DataMovimento = core::DateSerial(2026, 5, 1);
        t.Related_ID = instalment;
        t.Doc_No = "D1";
        return t;
    }

    // The window's own write, as its unit makes it: under the receipt's lock, the instalment paid (or
    // no longer).
    bool Write(long instalment, bool undo) const
    {
        db::Connection& cn = policies::Data.SqlServer();
        policies::HoldUntilEnd(cn, policies::ReceiptMoneyLock(receipt));
        cn.Execute(std::string("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = ") + (undo ? "NULL" : "120") +
                   " WHERE p_pagamento_id = " + S(instalment));
        return true;
    }

    bool Record(long instalment, bool undo, std::string& message) const
    {
        return access::RecordPayment([&] { return Write(instalment, undo); }, Transfer(instalment, undo), message);
    }
};

Books& TheBooks()
{
    static Books books;
    return books;
}

void BM_RecordPaymentOfAnInstalment(benchmark::State& state)
{
    Books& books = TheBooks();
    std::string message;
    for (auto _ : state) {
        state.PauseTiming();
        const long instalment = books.NewInstalment();
        state.ResumeTiming();
        if (!books.Record(instalment, false, message)) state.SkipWithError(("not kept: " + message).c_str());
    }
}
BENCHMARK(BM_RecordPaymentOfAnInstalment)->Unit(benchmark::kMillisecond);

void BM_RecordUndoOfAPaidInstalment(benchmark::State& state)
{
    Books& books = TheBooks();
    std::string message;
    for (auto _ : state) {
        state.PauseTiming();
        const long instalment = books.NewInstalment();
        if (!books.Record(instalment, false, message)) state.SkipWithError(("not paid: " + message).c_str());
        state.ResumeTiming();
        if (!books.Record(instalment, true, message)) state.SkipWithError(("not undone: " + message).c_str());
    }
}
BENCHMARK(BM_RecordUndoOfAPaidInstalment)->Unit(benchmark::kMillisecond);

} // namespace
