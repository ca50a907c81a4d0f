#include "ReceiptFixture.h"

#include "db/testing/BalancedBooks.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"


namespace receiptstest {

namespace {

bool IsWrite(std::string_view text)
{
    std::string head = core::UCase(core::Trim(std::string(text.substr(0, 12))));
    return head.rfind("INSERT", 0) == 0 || head.rfind("UPDATE", 0) == 0 || head.rfind("DELETE", 0) == 0;
}

class FaultySession : public dbschema::ForwardingSession
{
public:
    FaultySession(std::unique_ptr<db::Session> inner, std::shared_ptr<FaultInjection::Shared> shared)
        : ForwardingSession(std::move(inner)), shared_(std::move(shared))
    {
    }
    void Count(std::string_view what)
    {
        if (shared_->dropped) throw db::DbError(3709, "A ligação ao servidor foi perdida (teste).");
        if (shared_->failAt == 0 && shared_->dropAfter == 0) return;
        ++shared_->writes;
        if (shared_->writes == shared_->failAt)
            throw db::DbError(547, "A escrita foi recusada (teste).", 547, std::string(what));
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        shared_->statements.emplace_back(text);
        if (shared_->dropBeforeLeft > 0 && std::string_view(text).find(shared_->dropBefore) != std::string_view::npos &&
            --shared_->dropBeforeLeft == 0) {
            shared_->dropped = true;
            shared_->refuseOpen = true;
        }
        if (shared_->dropped) throw db::DbError(3709, "A ligação ao servidor foi perdida (teste).");
        if (IsWrite(text)) Count(text);
        const long n = ForwardingSession::Execute(text, parameters, onRows, forUpdate);
        if (shared_->dropAfter != 0 && shared_->writes == shared_->dropAfter) shared_->dropped = true;
        return n;
    }
    db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
    {
        Count("AddNew " + table);
        return ForwardingSession::InsertRow(table, temp, values);
    }
    bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                   const std::vector<std::pair<std::string, db::RawValue>>& originals) override
    {
        Count("Update " + table);
        return ForwardingSession::UpdateRow(table, temp, key, values, originals);
    }
    bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
    {
        Count("Delete " + table);
        return ForwardingSession::DeleteRow(table, temp, key);
    }

private:
    std::shared_ptr<FaultInjection::Shared> shared_;
};

} // namespace

FaultInjection::FaultInjection()
    : shared_(std::make_shared<Shared>()),
      wrap_(dbschema::TestProvider(), [shared = shared_](db::Backend& engine, const db::ConnectionSettings& settings) {
          if (shared->refuseOpen) throw db::DbError(3709, "O servidor não responde (teste).");
          return std::unique_ptr<db::Session>(std::make_unique<FaultySession>(engine.Open(settings), shared));
      })
{
}

FaultInjection::~FaultInjection() = default;

void FaultInjection::Arm(int at)
{
    shared_->failAt = at;
    shared_->dropAfter = 0;
    shared_->dropped = false;
    shared_->writes = 0;
    shared_->dropBefore.clear();
    shared_->dropBeforeLeft = 0;
    shared_->refuseOpen = false;
    shared_->statements.clear();
}

void FaultInjection::DropBefore(const std::string& fragment, int nth)
{
    Arm(0);
    shared_->dropBefore = fragment;
    shared_->dropBeforeLeft = nth;
}

const std::vector<std::string>& FaultInjection::Statements() const { return shared_->statements; }

void FaultInjection::Note(const std::string& text) { shared_->statements.push_back(text); }

void FaultInjection::DropAfter(int at)
{
    Arm(0);
    shared_->dropAfter = at;
}

int FaultInjection::Writes() const { return shared_->writes; }

void ReceiptFixture::SetUp()
{
    policies::modCode::PendingPosting.Reset();
    client = Contact("tbClientes", "cliente_id", 123, "'Maria O''Neil'");
    insurer = Contact("tbSeguradoras", "seguradora_id", 7, "'Atlântida Seguros'");
    Contact("tbEmpresas", "empresa_id", 1, "'Velmor Mediação'");
    term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, data_inicio, "
                            "data_termo, nvigor) VALUES (" +
                            S(client) + ", " + S(insurer) + ", 'AU-1', '2025-01-01', '2025-12-31', 0)");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(term));
    termMain = term;
    component.GrantContract(term);
    for (const char* right : {"#0006", "#0031", "#0012", "#0032", "#0082"})
        Grant(right);
}

long ReceiptFixture::Contact(const std::string& table, const std::string& keyColumn, long key, const std::string& name)
{
    const long id = component.Insert("INSERT INTO tbContactos (nome_union) VALUES (" + name + ")");
    component.Execute("INSERT INTO " + table + " (contacto_id, " + keyColumn + ") VALUES (" + S(id) + ", " + S(key) +
                      ")");
    return id;
}

void ReceiptFixture::Grant(const std::string& right)
{
    component.Execute("INSERT INTO tbSecurityPolicies (code, users_groups) VALUES ('" + right + "', '" +
                      policies::testing::ConnectedComponent::GroupCode + "1')");
    policies::Data.namedRights.clear();
}

std::string ReceiptFixture::Text(const std::string& sql)
{
    const core::Variant v = component.Scalar(sql);
    if (v.IsNull()) return "Null";
    if (v.IsEmpty()) return "(none)";
    return core::CStr(v);
}

std::string ReceiptFixture::Books()
{
    std::string out;
    for (const char* table :
         {"tbClientes_Rarireze_Recibos", "tbClientes_Rarireze_Recibos_Pagamentos", "tbContactos_ContasCorrentes",
          "tbContactos_Totais_Acumulados", "tbPOC_Lancamentos", "tbPOC_Lancamentos_Details", "tbGuias_Details"})
        out += std::string(table) + "=" + S(Count(std::string("FROM ") + table)) + " ";
    out += "total=" + Text("SELECT SUM(premio_total) FROM tbClientes_Rarireze_Recibos");
    out += " valor=" + Text("SELECT SUM(valor) FROM tbClientes_Rarireze_Recibos_Pagamentos");
    out += " guias=" + Text("SELECT SUM(recibo_id) FROM tbGuias_Details");
    out += " tdebitos=" + Text("SELECT SUM(tdebitos) FROM tbContactos_Totais_Acumulados");
    return out;
}

void ReceiptFixture::ExpectBalancedBooks() { dbschema::ExpectBalancedBooks(policies::Data.SqlServer()); }

std::string ReceiptFixture::Legs(long recibo_id)
{
    std::string out;
    db::Recordset rs(policies::Data.SqlServer(),
                     "SELECT tipo_id, contacto_id, debito, credito, descrit FROM tbContactos_ContasCorrentes WHERE "
                     "related_id = " +
                         S(recibo_id) + " ORDER BY conta_corrente_id");
    for (; !rs.EOF(); rs.MoveNext()) {
        const long contacto = core::CLng(rs["contacto_id"].Value());
        out += (out.empty() ? "" : "; ") + S(core::CLng(rs["tipo_id"].Value())) + " " +
               (contacto == client    ? "client"
                : contacto == insurer ? "insurer"
                                      : S(contacto)) +
               " " +
               core::Replace(core::Format(rs["debito"].Value(), "0.00") + " " +
                                 core::Format(rs["credito"].Value(), "0.00"),
                             ",", ".");
    }
    return out;
}

long ReceiptFixture::StoredReceipt(const std::string& columns, const std::string& values)
{
    return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, created_date, " +
                            columns + ") VALUES (" + S(term) + ", " + S(client) + ", '2025-02-01', " + values + ")");
}

policies::modRecibos::ReceiptValues ReceiptFixture::NewPremium()
{
    policies::modRecibos::ReceiptValues v;
    v.Apolice_ID = term;
    v.Apolice_Main_ID = termMain;
    v.Contacto_ID = client;
    v.Username = "ana";
    v.Seguradora_ID = insurer;
    v.Apolice_No = "AU-1";
    v.Termo_Inicio = D(2025, 1, 1);
    v.Termo_Fim = D(2025, 12, 31);
    v.IsNew = true;
    v.RowTag = 1;
    v.NewTipo = 1;
    v.Recibo_No = "ab-12/3 (x)";
    v.Guia_No = "G-7";
    v.Premio_Simples = Eur(8000);
    v.Premio_Comercial = Eur(9000);
    v.Premio_Total = Eur(10000);
    v.Comissao_m = Eur(900);
    v.Comissao_m_Perc = 0.1;
    v.Comissao = Eur(900);
    v.Data_Emissao = D(2025, 1, 10);
    v.Data_Vencimento = D(2025, 2, 1);
    v.Data_Resolucao = D(2025, 3, 1);
    v.Data_Inicio = D(2025, 2, 1);
    v.Data_Fim = D(2025, 7, 31);
    return v;
}

policies::modRecibos::ReceiptValues ReceiptFixture::NewRefund()
{
    policies::modRecibos::ReceiptValues v = NewPremium();
    v.RowTag = 5;
    v.NewTipo = 0;
    v.Recibo_No = "E-1";
    v.Motivo = "Redução do capital";
    return v;
}

policies::modRecibos::ReceiptValues ReceiptFixture::NewClaim(long tag)
{
    policies::modRecibos::ReceiptValues v = NewPremium();
    v.RowTag = tag;
    v.NewTipo = 0;
    v.Recibo_No = "S-1";
    v.Premio_Simples = v.Premio_Comercial = Currency();
    v.Motivo = "Vidros";
    return v;
}

policies::modRecibos::ReceiptValues ReceiptFixture::Stored(policies::modRecibos::ReceiptValues v, long recibo_id,
                                                           long tag)
{
    v.IsNew = false;
    v.NewTipo = 0;
    v.Recibo_ID = recibo_id;
    v.RowTag = tag;
    return v;
}

} // namespace receiptstest
