#pragma once
// The component connected to a fixture catalog with the contacts a movement posts between: a client,
// an insurer and the brokerage company, each with its key in the chart of accounts.
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>
#include <string>

namespace ledgertest {

inline core::Currency Cents(long long cents) { return core::Currency::FromRaw(cents * 100); }
inline std::string S(long v) { return std::to_string(v); }

class LedgerFixture : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    long client = 0, insurer = 0, company = 0;

    void SetUp() override
    {
        policies::modCode::PendingPosting.Reset();
        client = Contact("tbClientes", "cliente_id", 123, "'Maria O''Neil'");
        insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
        company = Contact("tbEmpresas", "empresa_id", 1, "'Velmor Mediação'");
    }

    // A contact of a kind with its key; name is an SQL literal (or NULL).
    long Contact(const std::string& table, const std::string& keyColumn, long key, const std::string& name)
    {
        const long id = component.Insert("INSERT INTO tbContactos (nome_union) VALUES (" + name + ")");
        component.Execute("INSERT INTO " + table + " (contacto_id, " + keyColumn + ") VALUES (" + S(id) + ", " +
                          S(key) + ")");
        return id;
    }

    std::string Text(const std::string& sql)
    {
        const core::Variant v = component.Scalar(sql);
        if (v.IsNull()) return "Null";
        if (v.IsEmpty()) return "(none)";
        return core::CStr(v);
    }
    core::Currency Money(const std::string& sql) { return core::CCur(component.Scalar(sql)); }
    long Count(const std::string& from) { return core::CLng(component.Scalar("SELECT COUNT(*) " + from)); }

    // One line of the ledger, in the order written, as "conta sub_conta debito credito".
    std::string Line(long regNo)
    {
        const std::string where = " FROM tbPOC_Lancamentos_Details WHERE reg_no = " + S(regNo);
        return Text("SELECT conta" + where) + " " + Text("SELECT sub_conta" + where) + " " +
               Text("SELECT debito" + where) + " " + Text("SELECT credito" + where);
    }
};

// One leg as a receipt's writer posts it: in its unit, under the receipt's money lock (here a unit
// of its own, committed when the leg succeeds).
inline bool Leg(long contacto, long tipo, long related, core::Currency debito, core::Currency credito,
                const std::string& descrit)
{
    db::Connection& cn = policies::Data.SqlServer();
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "receipt save");
    policies::HoldUntilEnd(cn, policies::ReceiptMoneyLock(related));
    const bool ok = policies::modCode::WriteInContasCorrentes(contacto, tipo, related, debito, credito, descrit);
    if (ok) tx.Commit();
    return ok;
}

} // namespace ledgertest
