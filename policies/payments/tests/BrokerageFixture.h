#pragma once
// The collection window's fixture: the component on a catalog whose statements can be refused or
// followed by another user's action, with the accounting catalog beside it, a client, an insurer, a
// policy term and the payment modes.
#include "policies/payments/frmPlanoPag.h"

#include "common/modEncriptSerial.h"
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/ledger/modCode_Ledger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using core::Variant;
using policies::frmPlanoPag;
namespace tk = ui::testkit;

namespace {

std::string S(long v) { return std::to_string(v); }

// What another user does meanwhile: run once right after a statement holding `after` was executed.
struct Meanwhile
{
    std::string after;
    std::function<void()> action;
};

// Refuses the statements holding the fragment, fails the next commit on the catalog named by
// failCommit (rolled back, as a lost connection leaves it), lets another user act meanwhile, and keeps
// every statement sent, as the server receives it.
class FaultySession : public dbschema::RefusingSession
{
public:
    FaultySession(std::unique_ptr<db::Session> inner, const std::string& fragment, std::string& failCommit,
                  Meanwhile& meanwhile, std::string catalog, std::vector<std::string>& sent, const bool& streams)
        : RefusingSession(std::move(inner), fragment), fragment_(fragment), failCommit_(failCommit),
          meanwhile_(meanwhile), catalog_(std::move(catalog)), sent_(sent), streams_(streams)
    {
    }
    // While streams is set, a reader streams its rows as it does without this session (one to be
    // refused or acted after still comes back through Execute); otherwise every reader runs whole.
    std::unique_ptr<db::Cursor> OpenCursor(std::string_view text, db::RowSet& rows) override
    {
        const auto holds = [&](const std::string& part) { return !part.empty() && text.find(part) != text.npos; };
        if (!streams_ || holds(fragment_) || holds(meanwhile_.after)) return nullptr;
        auto cursor = Inner().OpenCursor(text, rows);
        if (cursor) sent_.emplace_back(text);
        return cursor;
    }
    bool RunsBesideCursors() const override { return streams_ && Inner().RunsBesideCursors(); }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        sent_.emplace_back(text);
        const long n = RefusingSession::Execute(text, parameters, onRows, forUpdate);
        if (!meanwhile_.after.empty() && text.find(meanwhile_.after) != std::string_view::npos) {
            meanwhile_.after.clear();
            meanwhile_.action();
        }
        return n;
    }
    void CommitTrans() override
    {
        if (failCommit_.empty() || failCommit_ != catalog_) return RefusingSession::CommitTrans();
        failCommit_.clear();
        Inner().RollbackTrans();
        throw db::DbError(db::errProviderFailure, "Falha simulada ao confirmar a transacção.");
    }

private:
    const std::string& fragment_;
    std::string& failCommit_;
    Meanwhile& meanwhile_;
    std::string catalog_;
    std::vector<std::string>& sent_;
    const bool& streams_;
};

// The component on a catalog whose statements holding `refuse` are refused, with a client, an
// insurer, a policy term and the payment modes.
class Brokerage : public ::testing::Test
{
protected:
    dbschema::TlsTestCluster tls; // the accounting link asks for an encrypted, verified connection
    std::string refuse, failCommit;
    Meanwhile meanwhile;
    std::vector<std::string> sent;
    // Set, readers stream their rows as on a desktop's own connection; by default every reader runs
    // whole through Execute, where `refuse` and `sent` see it.
    bool streams = false;
    dbschema::BackendWrap wrap{
        "SQLOLEDB", [this](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<FaultySession>(
                engine.Open(settings), refuse, failCommit, meanwhile, settings.initialCatalog, sent, streams));
        }};
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    long client = 0, insurer = 0, term = 0, cheque = 0, numerario = 0;
    std::string accounting; // the accounting catalog: "Tivane" on the embedded engine
    std::vector<std::shared_ptr<frmPlanoPag>> opened;

    void SetUp() override
    {
        policies::modCode::PendingPosting.Reset();
        // The accounting catalog beside the shared one, where the link finds it.
        policies::modSegurosTivaneAccess::Tivane.Reset();
        accounting = component.AddAccountingCatalog();
        policies::Data.strSQLUser = component.database.User();
        policies::Data.strSQLPassword =
            modEncriptSerial::EncriptSerial(component.database.Password(), policies::Data.texts);
        client = Contact("tbClientes", "cliente_id", 123, "'Maria Silva'");
        insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
        numerario = component.Insert("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')");
        cheque = component.Insert("INSERT INTO tbModos_Pagamento (descrit) VALUES ('Cheque')");
        term = component.Insert("INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, seguradora_id, modo_pag_id) "
                                "VALUES ('AP-9', " + S(client) + ", " + S(insurer) + ", " + S(cheque) + ")");
    }
    void TearDown() override
    {
        policies::modSegurosTivaneAccess::Tivane.Reset();
        refuse.clear();
        for (auto& w : opened)
            if (w->IsLoaded()) {
                w->OwnerForm = Variant();
                ui::Unload(*w);
                if (w->IsLoaded()) ui::Unload(*w);
            }
    }
    long Contact(const std::string& table, const std::string& keyColumn, long key, const std::string& name)
    {
        const long id = component.Insert("INSERT INTO tbContactos (nome_union) VALUES (" + name + ")");
        component.Execute("INSERT INTO " + table + " (contacto_id, " + keyColumn + ") VALUES (" + S(id) + ", " +
                          S(key) + ")");
        return id;
    }
    // A receipt of the term; more columns and their values as SQL texts.
    long Receipt(const std::string& tipo, const std::string& columns = "", const std::string& values = "")
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, contacto_id, "
                                "premio_total" +
                                columns + ") VALUES (" + S(term) + ", " + tipo + ", 'R''1', " + S(client) +
                                ", 40.005" + values + ")");
    }
    long Row(long recibo, const std::string& valor, const std::string& pago, const std::string& more = "",
             const std::string& moreValues = "")
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, "
                                "pago, data" +
                                more + ") VALUES (" + S(recibo) + ", " + S(client) + ", " + valor + ", " + pago +
                                ", '2026-03-01'" + moreValues + ")");
    }
    std::shared_ptr<frmPlanoPag> Open(long recibo)
    {
        auto w = std::make_shared<frmPlanoPag>();
        w->Contacto_ID = client;
        w->Recibo_ID = recibo;
        w->Username = "ana";
        w->Seguradora_ID = insurer;
        opened.push_back(w);
        w->Show(ui::vbModeless);
        tk::ProcessEvents(5);
        return w;
    }
    static void CloseForHost(frmPlanoPag& w)
    {
        tk::CloseWindow(w);
        if (!w.Visible()) ui::Unload(w);
    }
    std::string Text(const std::string& sql)
    {
        const Variant v = component.Scalar(sql);
        if (v.IsNull()) return "Null";
        if (v.IsEmpty()) return "(none)";
        return core::CStr(v);
    }
    std::string Column(long recibo, const std::string& column)
    {
        return Text("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo));
    }
    // The legs of a receipt, in order, as "contacto tipo debito credito descrit".
    std::vector<std::string> Legs(long recibo)
    {
        std::vector<std::string> legs;
        db::Connection& cn = component.database.Connection();
        db::Recordset rs(cn, "SELECT contacto_id, tipo_id, debito, credito, descrit FROM tbContactos_ContasCorrentes "
                             "WHERE related_id = " + S(recibo) + " ORDER BY conta_corrente_id");
        for (; !rs.EOF(); rs.MoveNext())
            legs.push_back(core::CStr(rs["contacto_id"].Value()) + " " + core::CStr(rs["tipo_id"].Value()) + " " +
                           core::CStr(rs["debito"].Value()) + " " + core::CStr(rs["credito"].Value()) + " " +
                           core::CStr(rs["descrit"].Value()));
        return legs;
    }
    // A cash box of the accounting product.
    static long CashBox(const std::string& name)
    {
        namespace tivane = policies::modSegurosTivaneAccess;
        EXPECT_FALSE(tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword).empty());
        db::Recordset made = tivane::Tivane.cnTivane.Execute(
            "INSERT INTO tbContas_Bancarias (descrit, tipo_id, system, saldo, predef) VALUES ('" + name +
            "', 3, 0, 0, 0)\nSELECT @@Identity AS last");
        return core::CLng(made["last"].Value());
    }
    // How many transfers, and what they moved through the cash box.
    static std::string Transfers(long caixa)
    {
        namespace tivane = policies::modSegurosTivaneAccess;
        tivane::TivaneEmpresaID(Variant(true), policies::Data.strSQLUser, policies::Data.strSQLPassword);
        db::Recordset rs = tivane::Tivane.cnTivane.Execute(
            "SELECT COUNT(*) AS n, ABS(SUM(CASE WHEN destino_id = " + S(caixa) + " THEN valor WHEN origem_id = " +
            S(caixa) + " THEN -valor ELSE 0 END)) AS total FROM tbContas_Bancarias_Transferencias");
        return core::CStr(rs["n"].Value()) + " " + core::CStr(rs["total"].ValueOr(0L));
    }
    long Count(const std::string& from) { return core::CLng(component.Scalar("SELECT COUNT(*) " + from)); }
};

} // namespace
