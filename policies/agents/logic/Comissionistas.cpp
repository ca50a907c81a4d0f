#include "policies/agents/logic/Comissionistas.h"

#include "platform/core/Conversions.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "policies/host/WriteLocks.h"

using core::Variant;

namespace policies::agents {

const char* const AgentsQuery =
    "SELECT tbClientes_Rarireze_Comissoes.*, tbComissionistas_Bases.descrit as base, A1.descrit as reducao_base, "
    "tbContactos.nome_union FROM tbClientes_Rarireze_Comissoes LEFT JOIN tbComissionistas_Bases ON "
    "tbClientes_Rarireze_Comissoes.base_id = tbComissionistas_Bases.base_id LEFT JOIN tbComissionistas_Bases AS A1 "
    "ON tbClientes_Rarireze_Comissoes.reducao_base_id = A1.base_id LEFT JOIN tbContactos ON "
    "tbClientes_Rarireze_Comissoes.comissionista_id = tbContactos.contacto_id ";

namespace {

bool IsBlank(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

std::string TextOr(const Variant& v, const std::string& none) { return IsBlank(v) ? none : core::CStr(v); }

std::string FormattedOr(const Variant& v, const std::string& mask, const std::string& none)
{
    return IsBlank(v) ? none : core::Format(v, mask);
}

// A limit clause: " is null " for an empty box, else " = " and its literal.
std::string Clause(const std::string& literal) { return literal == "null" ? " is null " : " = " + literal; }

const std::string NoLimit = " - - - ";

} // namespace

std::string HeaderText(const Variant& apoliceNo, const Variant& cliente)
{
    std::string header = "Apólice Nº ";
    if (IsBlank(apoliceNo)) return header;
    header += core::CStr(apoliceNo);
    if (!IsBlank(cliente)) header += " (" + core::CStr(cliente) + ")";
    return header;
}

std::vector<std::string> RowTexts(const AgentRow& row)
{
    return {
        TextOr(row.nome, " "),
        TextOr(row.base, " "),
        FormattedOr(row.comissao, "0.00 %", " "),
        TextOr(row.reducaoBase, NoLimit),
        FormattedOr(row.reducaoComissao, "0.00 %", NoLimit),
        FormattedOr(row.franquia, "#,##0.00", NoLimit),
        FormattedOr(row.maximo, "#,##0.00", NoLimit),
        FormattedOr(row.minimo, "#,##0.00", NoLimit),
    };
}

int TypePosition(long n, long highest)
{
    if (n == 0) return 0;
    if (n < highest) return int(n);
    return int(highest - 1);
}

std::string RoundRate(const std::string& raw)
{
    if (raw.empty()) return raw;
    core::DecimalDigits d = core::ShortestDigits(core::CDbl(Variant(raw)));
    core::RoundDigits(d, 4, core::RoundMode::HalfAwayFromZero);
    return core::CStr(Variant(core::DigitsToDouble(d)));
}

std::string ConfigurationQuery(const std::string& agent, const std::string& tipo)
{
    return "SELECT * FROM tbComissionistas_Comissoes WHERE contacto_id = " + agent + " AND tipo_id = " + tipo;
}

std::string MatchQuery(const Terms& t)
{
    return "SELECT * FROM tbComissionistas_Comissoes WHERE contacto_id = " + t.agent + " AND base_id = " + t.base +
           " AND reducao_base_id" + Clause(t.reducaoBase) + " AND comissao = " + t.comissao +
           " AND reducao_comissao" + Clause(t.reducaoComissao) + " AND franquia " + Clause(t.franquia) +
           " AND maximo " + Clause(t.maximo) + " AND minimo " + Clause(t.minimo);
}

Refusal CheckSave(const SaveFacts& f)
{
    if (!f.contractRight) return Refusal::ContractRight;
    if (!f.agentSelected) return Refusal::NoAgent;
    if (f.rawRate == "0" || (core::IsNumeric(Variant(f.rawRate)) && core::CDbl(Variant(f.rawRate)) == 0))
        return Refusal::ZeroRate;
    if (!f.typeSelected && !f.mayUseOtherTerms) return Refusal::OtherTerms;
    if (f.isNew && !f.mayCreate) return Refusal::CreateRight;
    if (!f.isNew && !f.mayChange) return Refusal::ChangeRight;
    return Refusal::None;
}

std::string RefusalMessage(Refusal refusal)
{
    const std::string tail = ", contacte o administrador do sistema para que este lhe estabeleça as permissões necessárias.";
    switch (refusal) {
    case Refusal::None:
        return "";
    case Refusal::ContractRight:
        return "Não tem permissões para alterar (ou gravar) este registo" + tail;
    case Refusal::NoAgent:
        return "Tem de selecionar um dos comissionistas.";
    case Refusal::ZeroRate:
        return "Não pode definir a comissão com o valor zero (0).";
    case Refusal::OtherTerms:
        return "Não tem permissões para especificar comissões diferentes das pré-configuradas" + tail;
    case Refusal::CreateRight:
        return "Não tem permissões para registar este registo" + tail;
    case Refusal::ChangeRight:
        return "Não tem permissões para modificar este registo" + tail;
    case Refusal::DuplicateAgent:
        return "Não pode adicionar este comissionista porque já existe neste contrato de apólice.";
    case Refusal::ChangedMeanwhile:
        return ChangedMeanwhileText;
    }
    return "";
}

bool IsSecurityRefusal(Refusal refusal)
{
    return refusal == Refusal::ContractRight || refusal == Refusal::OtherTerms || refusal == Refusal::CreateRight ||
           refusal == Refusal::ChangeRight;
}

std::string InsertStatement(long apoliceMainId, const Terms& t)
{
    return "INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id, tipo_id, base_id, "
           "reducao_base_id, comissao, reducao_comissao, franquia, maximo, minimo) VALUES (" +
           std::to_string(apoliceMainId) + "," + t.agent + "," + t.tipo + "," + t.base + "," + t.reducaoBase + "," +
           t.comissao + "," + t.reducaoComissao + "," + t.franquia + "," + t.maximo + "," + t.minimo + ")";
}

std::string UpdateStatement(long comissaoId, const Terms& t)
{
    return "UPDATE tbClientes_Rarireze_Comissoes SET comissionista_id = " + t.agent + ", tipo_id = " + t.tipo +
           ", base_id = " + t.base + ", reducao_base_id = " + t.reducaoBase + ", comissao = " + t.comissao +
           ", reducao_comissao = " + t.reducaoComissao + ", franquia = " + t.franquia + ", maximo = " + t.maximo +
           ", minimo = " + t.minimo + " WHERE comissao_id = " + std::to_string(comissaoId);
}

std::string DuplicateQuery(const std::string& agent, long apoliceMainId, long comissaoId)
{
    std::string sql = "SELECT * FROM tbClientes_Rarireze_Comissoes WHERE comissionista_id = " + agent +
                      " AND apolice_main_id = " + std::to_string(apoliceMainId);
    if (comissaoId != 0) sql += " AND comissao_id <> " + std::to_string(comissaoId);
    return sql;
}

std::string StoredTerms(db::Recordset& rs)
{
    std::string text;
    for (const char* column : {"comissionista_id", "tipo_id", "base_id", "reducao_base_id", "comissao",
                               "reducao_comissao", "franquia", "maximo", "minimo"}) {
        const Variant v = rs[column].Value();
        text += (v.IsNull() ? std::string("~") : core::CStr(v)) + "|";
    }
    return text;
}

std::optional<std::string> StoredTerms(db::Connection& cn, long comissaoId)
{
    db::Recordset rs(cn,
                     "SELECT * FROM tbClientes_Rarireze_Comissoes WHERE comissao_id = " + std::to_string(comissaoId));
    if (rs.EOF()) return std::nullopt;
    return StoredTerms(rs);
}

Refusal SaveTerms(db::Connection& cn, long apoliceMainId, long& comissaoId, const Terms& terms,
                  const std::optional<std::string>& loaded)
{
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "policies::agents::SaveTerms");
    // Two users adding one agent, or changing or removing one row, take turns: the second finds what
    // the first left (the duplicate test and the row are read again here, under the lock).
    HoldUntilEnd(cn, ContractTermsLock(apoliceMainId));
    if (comissaoId != 0 && (!loaded || StoredTerms(cn, comissaoId) != loaded)) {
        tx.Rollback();
        return Refusal::ChangedMeanwhile;
    }
    {
        db::Recordset rs(cn, DuplicateQuery(terms.agent, apoliceMainId, comissaoId));
        if (!rs.EOF()) return Refusal::DuplicateAgent;
    }
    if (comissaoId == 0) {
        cn.Execute(InsertStatement(apoliceMainId, terms));
        db::Recordset last(cn, "SELECT @@Identity as last");
        if (!last.EOF() && !last["last"].Value().IsNull()) comissaoId = core::CLng(last["last"].Value());
    } else {
        cn.Execute(UpdateStatement(comissaoId, terms));
    }
    tx.Commit();
    return Refusal::None;
}

Removal RemoveAgent(db::Connection& cn, long apoliceMainId, long comissaoId, const std::vector<std::string>& shown)
{
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "policies::agents::RemoveAgent");
    HoldUntilEnd(cn, ContractTermsLock(apoliceMainId));
    {
        db::Recordset rs(cn, std::string(AgentsQuery) +
                                 "WHERE tbClientes_Rarireze_Comissoes.comissao_id =" + std::to_string(comissaoId));
        if (rs.EOF()) {
            tx.Rollback();
            return Removal::Gone;
        }
        const AgentRow row{
            rs["nome_union"].Value(),       rs["base"].Value(),     rs["comissao"].Value(), rs["reducao_base"].Value(),
            rs["reducao_comissao"].Value(), rs["franquia"].Value(), rs["maximo"].Value(),   rs["minimo"].Value()};
        if (RowTexts(row) != shown) {
            tx.Rollback();
            return Removal::ChangedMeanwhile;
        }
    }
    cn.Execute("DELETE FROM tbClientes_Rarireze_Comissoes WHERE comissao_id = " + std::to_string(comissaoId));
    tx.Commit();
    return Removal::Removed;
}

} // namespace policies::agents
