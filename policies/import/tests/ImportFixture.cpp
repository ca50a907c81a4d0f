#include "policies/import/tests/ImportFixture.h"

#include "db/testing/WriteCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/ledger/modCode_Ledger.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace policies::testing {

long MeanwhileSession::Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                               const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate)
{
    const long n = ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    if (!statement_.empty() && text.rfind("SELECT", 0) == 0 && text.find(after_) != std::string_view::npos) {
        const std::string statement = std::exchange(statement_, {});
        dbschema::FixtureWrites other;
        ForwardingSession::Execute(statement, {}, {}, false);
    }
    return n;
}

namespace {

std::atomic<int> generation{0};
std::atomic<bool> refuseOpens{false};

[[noreturn]] void LinkFailure() { throw db::DbError(db::errProviderFailure, "Falha na ligação de comunicação.", 11); }

class CuttableSession : public dbschema::ForwardingSession
{
public:
    explicit CuttableSession(std::unique_ptr<db::Session> inner)
        : ForwardingSession(std::move(inner)), generation_(generation)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        Check();
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
    void BeginTrans() override { Check(), ForwardingSession::BeginTrans(); }
    void CommitTrans() override { Check(), ForwardingSession::CommitTrans(); }
    void RollbackTrans() override
    {
        // The server dropped the transaction with the link.
        ForwardingSession::RollbackTrans();
        Check();
    }

private:
    void Check() const
    {
        if (generation_ != generation) LinkFailure();
    }
    int generation_;
};

core::Variant First(db::Recordset rs)
{
    if (rs.State() != db::adStateOpen || rs.EOF()) return {};
    return rs.Fields(0L).Value();
}

} // namespace

ImportFixture::ImportFixture()
    : wrap(dbschema::TestProvider(),
           [](db::Backend& engine, const db::ConnectionSettings& settings) -> std::unique_ptr<db::Session> {
               if (refuseOpens) throw db::DbError(db::errProviderFailure, "O servidor não responde (teste).", 17);
               return std::make_unique<CuttableSession>(engine.Open(settings));
           })
{
    refuseOpens = false;
}

ImportFixture::~ImportFixture() { refuseOpens = false; }

void ImportFixture::Cut(bool refuse)
{
    ++generation;
    refuseOpens = refuse;
}

core::Variant ImportFixture::Committed(const std::string& sql)
{
    const bool refused = refuseOpens.exchange(false);
    db::Connection cn;
    cn.Open(component.database.ConnectionString());
    refuseOpens = refused;
    return First(cn.Execute(sql));
}

core::Variant ImportFixture::OnImportConnection(const std::string& sql)
{
    return First(modImport::ImportConnection().Execute(sql));
}

std::string S(long v) { return std::to_string(v); }

std::string Show(const core::Variant& v)
{
    if (v.IsNull()) return "Null";
    if (v.IsEmpty()) return "(none)";
    if (v.IsDate()) return core::Format(v, "yyyy-mm-dd");
    if (v.IsString()) return core::CStr(v);
    char text[40];
    std::snprintf(text, sizeof text, "%g", core::CDbl(v));
    return text;
}

long ImportFixture::Contact(const std::string& table, const std::string& key, long value, const std::string& name)
{
    const long id = component.Insert("INSERT INTO tbContactos (nome_union) VALUES (" + name + ")");
    component.Execute("INSERT INTO " + table + " (contacto_id, " + key + ") VALUES (" + S(id) + ", " + S(value) + ")");
    return id;
}

core::Variant ImportFixture::Stored(const std::string& column, long recibo)
{
    return Committed("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo));
}

long ImportFixture::Count(const std::string& from) { return core::CLng(Committed("SELECT COUNT(*) " + from)); }

std::string ImportFixture::Legs(long contacto, long recibo, long tipo)
{
    const std::string where = " FROM tbContactos_ContasCorrentes WHERE contacto_id = " + S(contacto) +
                              " AND related_id = " + S(recibo) + " AND tipo_id = " + S(tipo);
    if (Count(where) == 0) return "";
    return Show(Committed("SELECT SUM(debito)" + where)) + "/" + Show(Committed("SELECT SUM(credito)" + where));
}

std::string ImportFixture::Net(long contacto, long recibo)
{
    return Show(Committed("SELECT SUM(debito) - SUM(credito) FROM tbContactos_ContasCorrentes WHERE contacto_id = " +
                          S(contacto) + " AND related_id = " + S(recibo)));
}

std::string ImportFixture::Balance()
{
    return Show(Committed("SELECT SUM(debito) - SUM(credito) FROM tbPOC_Lancamentos_Details"));
}

ReceiptBook::ReceiptBook()
{
    modCode::PendingPosting.Reset();
    client = Contact("tbClientes", "cliente_id", 123, "'Maria Lopes'");
    insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
    other = Contact("tbSeguradoras", "seguradora_id", 8, "'Tágide Seguros'");
    empresa = Contact("tbEmpresas", "empresa_id", 1, "'Velmor Mediação'");
    term = Term(insurer, "AU-1");
    otherTerm = Term(other, "TG-1");
}

long ReceiptBook::Term(long seguradora, const std::string& numero)
{
    const long id = component.Insert(
        "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
        "nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id) VALUES (" +
        S(client) + ", " + S(seguradora) + ", '" + numero + "', '" + numero + "', 1, 0, '2025-01-01', '2025-12-31', 1, 3)");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
    return id;
}

long ReceiptBook::Receipt(const std::string& numero, long tipo, long apolice)
{
    modImport::ReciboData r;
    r.Tipo = tipo;
    r.Apolice_ID = apolice ? apolice : term;
    r.Seguradora_ID = apolice == otherTerm ? other : insurer;
    r.Recibo_No = numero;
    r.Apolice_No = apolice == otherTerm ? "TG-1" : "AU-1";
    r.Data_Emissao = core::DateSerial(2025, 3, 1);
    r.Data_Vencimento = core::DateSerial(2025, 3, 20);
    r.Data_Inicio = core::DateSerial(2025, 3, 1);
    r.Data_Fim = core::DateSerial(2025, 5, 31);
    r.Premio_comercial = core::Currency(90);
    r.Premio_total = core::Currency(100);
    std::string warnings;
    long flags = 0;
    modImport::ImportFrame frame("Importar", warnings);
    const std::string result = frame.Run([&](modImport::ImportFrame& f) {
        f.BeginAsWriter(ReceiptNumberLock(ConvertNumber(r.Recibo_No), r.Aux_ID));
        modImport::InserirRecibo(f, r, flags, {});
    });
    if (!result.empty()) throw std::runtime_error("receipt not stored: " + result);
    return r.Recibo_ID;
}

void ReceiptBook::Set(long recibo, const std::string& assignments)
{
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET " + assignments + " WHERE recibo_id = " + S(recibo));
}

} // namespace policies::testing
