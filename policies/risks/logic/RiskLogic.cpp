#include "policies/risks/logic/RiskLogic.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "policies/policy_window/logic/PolicyWindowLogic.h"
#include "policies/receipts/logic/Commission.h"

using core::Variant;

namespace policies::risks {

namespace {

bool Present(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }
bool True(const Variant& v) { return Present(v) && core::CBool(v); }
double Number(const Variant& v) { return core::IsNumeric(v) ? core::CDbl(v) : 0.0; }

} // namespace

std::string KindCaption(long kind)
{
    switch (kind) {
    case Automovel:
        return "Veículo";
    case Barco:
        return "Embarcação";
    case Imovel:
        return "Imóvel";
    case Pessoa:
        return "Pessoa";
    case Outro:
        return "Outro";
    case Moto:
        return "Moto";
    case ATVar:
        return "Folha de Férias";
    default:
        return "";
    }
}

std::optional<Rect> RiskPlacement(const Variant& left, const Variant& top, const Variant& width, const Variant& height,
                                  double sw, double sh, long workAreaHeightPx)
{
    if (!Present(left) || !Present(top) || !Present(width) || !Present(height)) return std::nullopt;
    double h = Number(height);
    if (h < 9500) h = core::Round(sh - core::Round(sh / 10, 0), 0);
    if (sh < h) h = sh;
    const auto p = policy_window::WindowPlacement(sw, sh, workAreaHeightPx);
    return Rect{p.left, p.top, p.width, h};
}

std::string StateCaption(const std::string& current, const Variant& tipoId, const Variant& nvigor,
                         const Variant& apoliceNo, const Variant& motivoReprovacao)
{
    const std::string s = True(nvigor) ? " (Não está em vigor)" : "";
    std::string caption = current;
    const long tipo = core::IsNumeric(tipoId) ? core::CLng(tipoId) : 0;
    if (tipo == 1) caption = "Apólice Nova" + s;
    if (tipo == 2) caption = "Apólice Continuada" + s;
    if (tipo == 3) caption = "Apólice Anulada" + s;
    if (tipo == 6) caption = "Apólice Suspensa" + s;
    const std::string number = Present(apoliceNo) ? core::CStr(apoliceNo) : "";
    if (number.empty())
        caption = Present(motivoReprovacao) ? "Proposta de Apólice Reprovada (Não está em vigor)"
                                            : "Proposta de Apólice" + s;
    else
        caption += ", " + number;
    return caption;
}

std::string CompanyCaption(const Variant& nomeUnion) { return Present(nomeUnion) ? core::CStr(nomeUnion) : ""; }

std::string PersonHolderCaption(const Variant& titulo, const Variant& apelido, const Variant& nome)
{
    return policy_window::PersonCaption(titulo, apelido, nome);
}

LinkRow MakeLinkRow(const Variant& apoliceLinkId, const Variant& descrit, const Variant& bemId,
                    const Variant& excluido, const Variant& tipoBemId, const Variant& predefinido,
                    const Variant& capital)
{
    LinkRow row;
    const long kind = Present(tipoBemId) ? core::CLng(tipoBemId) : 0;
    row.listed = IsKind(kind);
    row.key = "#" + std::to_string(core::CLng(apoliceLinkId));
    row.text = Present(descrit) ? core::CStr(descrit) : KindCaption(kind);
    row.icon = row.listed ? static_cast<int>(kind) : 0;
    // A link without an object is still listed; its tag shows nothing when clicked.
    row.tag = Present(bemId) ? std::to_string(core::CLng(bemId)) : "0";
    row.capital = Present(capital) ? core::CCur(capital) : core::Currency();
    row.capitalText = core::Format(Variant(row.capital), "€ #,##0.00;€ -#,##0.00");
    row.isDefault = Present(predefinido) && core::CDbl(predefinido) != 0;
    if (row.isDefault) row.text += " [Predefinido]";
    row.excluded = True(excluido);
    if (row.excluded) {
        row.text += " => Excluído.";
        row.grey = true;
    }
    return row;
}

const std::vector<SaveQuestion>& SaveQuestions()
{
    static const std::vector<SaveQuestion> questions{
        {Automovel, "Foram feitas alterações aos detalhes do bem segurado.",
         "Foram feitas alterações aos detalhes do bem segurado."},
        {Moto, "Foram feitas alterações aos detalhes do bem segurado.",
         "Foram feitas alterações aos detalhes do bem segurado."},
        {Imovel, "Foram feitas alterações aos detalhes do bem segurado Imovel.",
         "Foram feitas alterações aos detalhes do bem segurado Imóvel."},
        {Barco, "Foram feitas alterações aos detalhes do bem segurado Embarcação.",
         "Foram feitas alterações aos detalhes do bem segurado Embarcação."},
        {Pessoa, "Foram feitas alterações aos detalhes desta Pessoa.",
         "Foram feitas alterações aos detalhes desta Pessoa."},
        {Outro, "Foram feitas alterações aos detalhes do bem segurado.",
         "Foram feitas alterações aos detalhes do bem segurado."},
        // Unsaved payroll-policy details are asked about too, not dropped without a word.
        {ATVar, "Foram feitas alterações aos detalhes do bem segurado.",
         "Foram feitas alterações aos detalhes do bem segurado."},
    };
    return questions;
}

std::string SaveQuestionText(const std::string& line)
{
    return line + "\n\r\n\r" + "Deseja gravar as alterações efectuadas?";
}

} // namespace policies::risks

namespace policies::risks {

const std::vector<SaveStep>& SaveSteps()
{
    static const std::vector<SaveStep> steps{
        {ATVar, "tbClientes_Rarireze_Bem_ATVar"},   {Automovel, "tbClientes_Rarireze_Bem_Automovel"},
        {Moto, "tbClientes_Rarireze_Bem_Moto"},     {Imovel, "tbClientes_Rarireze_Bem_Imovel"},
        {Barco, "tbClientes_Rarireze_Bem_Barco"},   {Pessoa, "tbClientes_Rarireze_Bem_Pessoa"},
        {Outro, "tbClientes_Rarireze_Bem_Outro"},
    };
    return steps;
}

std::string KindTable(long kind)
{
    for (const SaveStep& s : SaveSteps())
        if (s.kind == kind) return s.table;
    return "";
}

std::string Description(long kind, const std::vector<std::string>& parts)
{
    // The separator before each part, and what closes it.
    struct Sep
    {
        const char* before;
        const char* after;
    };
    std::vector<Sep> seps;
    switch (kind) {
    case Automovel:
    case Moto:
        seps = {{"", ""}, {" ", ""}, {" (", ")"}};
        break;
    case Barco:
        seps = {{"", ""}, {" ", ""}, {" ", ""}, {" (", ")"}};
        break;
    case Imovel:
        seps = {{"", ""}, {": ", ""}, {": ", ""}};
        break;
    case Outro:
        seps = {{"", ""}, {": ", ""}};
        break;
    default:
        return "";
    }
    std::string text;
    for (std::size_t i = 0; i < seps.size() && i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        text += text.empty() ? parts[i] : seps[i].before + parts[i] + seps[i].after;
    }
    return text;
}

core::Currency PropertyCapital(const Variant& valorSeguro, const Variant& valorRecheio)
{
    core::Currency sum;
    for (const Variant& v : {valorSeguro, valorRecheio})
        if (Present(v) && core::IsNumeric(v)) sum += core::CCur(v);
    return sum;
}

std::string NotesStatement(const std::string& table, const std::string& notesLiteral, long bemId)
{
    return "UPDATE " + table + " SET obs = " + notesLiteral + " WHERE bem_id = " + std::to_string(bemId);
}

std::vector<std::string> DescriptionStatements(long kind, const std::string& table, const std::string& descritLiteral,
                                               long bemId)
{
    const std::string id = std::to_string(bemId);
    if (kind == ATVar)
        return {"UPDATE tbClientes_Rarireze_Bem_Links SET descrit = " + descritLiteral +
                " WHERE tipo_bem_id = 7 AND bem_id=" + id};
    return {"UPDATE " + table + " SET descrit = " + descritLiteral + " WHERE bem_id = " + id,
            "UPDATE tbClientes_Rarireze_Bem_Links SET descrit = " + descritLiteral +
                " WHERE tipo_bem_id = " + std::to_string(kind) + " AND bem_id = " + id};
}

std::string LinkRowStatement(const std::string& excluido, const std::string& excluidoData, const std::string& data,
                             const std::string& capital, long linkId)
{
    return "UPDATE tbClientes_Rarireze_Bem_Links SET excluido = " + excluido + ", excluido_data = " + excluidoData +
           ", data = " + data + ", capital = " + capital + " WHERE apolice_link_id = " + std::to_string(linkId);
}

std::string DefaultRiskQuery(long apoliceId)
{
    return "SELECT TOP 1 apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " +
           std::to_string(apoliceId) + " ORDER BY excluido, apolice_link_id DESC";
}

std::vector<std::string> DefaultRiskStatements(long apoliceId, long linkId)
{
    return {"UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 0 WHERE apolice_id = " + std::to_string(apoliceId),
            "UPDATE tbClientes_Rarireze_Bem_Links SET predefinido = 1 WHERE apolice_link_id = " +
                std::to_string(linkId)};
}

} // namespace policies::risks

namespace policies::risks {

CapitalAnswer ReadCapitalAnswer(const std::string& answer)
{
    CapitalAnswer read;
    if (answer.empty()) return read;
    const Variant typed(commission::TypedNumber(answer));
    if (!commission::IsTypedNumber(core::CStr(typed))) {
        read.state = CapitalAnswer::NotANumber;
        return read;
    }
    const core::Currency value = core::CCur(typed);
    if (value < core::Currency()) {
        read.state = CapitalAnswer::Negative;
        return read;
    }
    read.state = CapitalAnswer::Amount;
    read.amount = core::CCur(core::Round(Variant(value), 2));
    return read;
}

core::Currency PartsTotal(const std::vector<std::string>& tags)
{
    core::Currency total;
    for (const std::string& tag : tags)
        if (core::IsNumeric(Variant(tag))) total += core::CCur(Variant(tag));
    return total;
}

} // namespace policies::risks
