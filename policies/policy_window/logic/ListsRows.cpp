#include "policies/policy_window/logic/ListsRows.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"

#include <array>
#include <cctype>

using core::Variant;

namespace policies::policy_window {

namespace {

bool IsSet(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }
bool NotZero(const Variant& v) { return IsSet(v) && core::CDbl(v) != 0; }

// How a sub-item is written from its column.
enum class Kind {
    Text,        // the value as text
    Money,       // "€ #,##0.00"
    Settlement,  // pcontas or data_pre_liquidacao
    PDirecto,    // "1" when p_directo is 0, else "2" (Null too)
    Instalments, // num_prestacoes, "-1" without instalments
    PremiumDebt, // total_divida, else premio_total; "-1" without instalments
    ClaimDebt,   // total_divida, else "0"; "-1" without instalments
    Blank,       // always one blank
    ListText,    // as the list helper writes a raw value: one blank for Null
    ListDate,    // "dd-mm-yyyy", one blank for Null
    ListDateTime // "dd-mm-yyyy Hh:Nn:Ss", one blank for Null
};

struct SubItem
{
    const char* column;
    Kind kind;
    const char* whenNull;
};

constexpr const char* Two = "  ";

using Layout = std::array<SubItem, ReceiptSubItems>;

// Sub-items 1 to 38 of each list, in order: the column, how it is written, the text for a Null.
const Layout PremioLayout = {{
    {"recibo_no", Kind::Text, Two},
    {"premio_total", Kind::Money, Two},
    {"data_emissao", Kind::Text, Two},
    {"data_resolucao", Kind::Text, Two},
    {"data_fim", Kind::Text, Two},
    {"guia_no", Kind::Text, Two},
    {"comissao_m", Kind::Text, Two},
    {"comissao_m_perc", Kind::Text, Two},
    {"comissao_c", Kind::Text, Two},
    {"comissao_c_perc", Kind::Text, Two},
    {"comissao", Kind::Text, Two},
    {"data_inicio", Kind::Text, Two},
    {"premio_total", Kind::Text, Two},
    {"data_vencimento", Kind::Text, Two},
    {"pcontas", Kind::Settlement, Two},
    {"p_directo", Kind::PDirecto, "2"},
    {"num_prestacoes", Kind::Instalments, "-1"},
    {"total_divida", Kind::PremiumDebt, "-1"},
    {"comissao_cr", Kind::Text, Two},
    {"comissao_cr_perc", Kind::Text, Two},
    {"data_devolucao", Kind::Text, Two},
    {"motivo_devolucao", Kind::Text, Two},
    {"premio_simples", Kind::Text, Two},
    {"premio_comercial", Kind::Text, Two},
    {"created_date", Kind::Text, Two},
    {"data_pag_ult", Kind::Text, Two},
    {"p_directo_data", Kind::Text, Two},
    {"p_directo_efectuado", Kind::Text, Two},
    {"created_by", Kind::ListText, " "},
    {"recibo_verified", Kind::ListText, " "},
    {"recibo_verified_by", Kind::ListText, " "},
    {"recibo_verified_date", Kind::ListDateTime, " "},
    {"recibo_comercial_verified", Kind::ListText, " "},
    {"recibo_comercial_verified_by", Kind::ListText, " "},
    {"recibo_comercial_verified_date", Kind::ListDateTime, " "},
    {"tipo_premio_id", Kind::ListText, " "},
    {"doc_id", Kind::ListText, " "},
    {"data_liquidacao", Kind::ListDate, " "},
}};

const Layout EstornoLayout = {{
    {"recibo_no", Kind::Text, Two},
    {"premio_total", Kind::Money, Two},
    {"data_emissao", Kind::Text, Two},
    {"guia_no", Kind::Text, Two},
    {"comissao_cr", Kind::Text, Two},
    {"comissao_cr_perc", Kind::Text, Two},
    {"premio_total", Kind::Text, Two},
    {"pcontas", Kind::Settlement, Two},
    {"motivo", Kind::Text, Two},
    {"p_directo", Kind::Text, Two},
    {"data_devolucao", Kind::Text, Two},
    {"motivo_devolucao", Kind::Text, Two},
    {"tipo_pag_devolucao", Kind::Text, Two},
    {"pp_data_inicio", Kind::Text, Two},
    {"pp_modo_pag", Kind::Text, Two},
    {"p_directo_num", Kind::Text, Two},
    {"pp_valor", Kind::Text, Two},
    {"premio_simples", Kind::Text, "0"},
    {"premio_comercial", Kind::Text, "0"},
    {"comissao_m", Kind::Text, "0"},
    {"comissao_m_perc", Kind::Text, "0"},
    {"comissao_c", Kind::Text, "0"},
    {"comissao_c_perc", Kind::Text, "0"},
    {"comissao", Kind::Text, "0"},
    {"created_date", Kind::Text, Two},
    {"p_directo_data", Kind::Text, Two},
    {"p_directo_efectuado", Kind::Text, Two},
    {"data_inicio", Kind::Text, Two},
    {"data_fim", Kind::Text, Two},
    {"recibo_verified", Kind::ListText, " "},
    {"recibo_verified_by", Kind::ListText, " "},
    {"recibo_verified_date", Kind::ListDateTime, " "},
    {"recibo_comercial_verified", Kind::ListText, " "},
    {"recibo_comercial_verified_by", Kind::ListText, " "},
    {"recibo_comercial_verified_date", Kind::ListDateTime, " "},
    {"created_by", Kind::ListText, " "},
    {"doc_id", Kind::ListText, " "},
    {"data_liquidacao", Kind::ListDate, " "},
}};

const Layout SinistroLayout = {{
    {"recibo_no", Kind::Text, Two},
    {"premio_total", Kind::Money, Two},
    {"data_emissao", Kind::Text, Two},
    {"guia_no", Kind::Text, Two},
    {"comissao", Kind::Text, Two},
    {"comissao_perc", Kind::Text, Two},
    {"premio_total", Kind::Text, Two},
    {"pcontas", Kind::Settlement, Two},
    {"motivo", Kind::Text, Two},
    {"p_directo", Kind::Text, Two},
    {"data_devolucao", Kind::Text, Two},
    {"motivo_devolucao", Kind::Text, Two},
    {"tipo_pag_devolucao", Kind::Text, Two},
    {"pp_data_inicio", Kind::Text, Two},
    {"pp_modo_pag", Kind::Text, Two},
    {"p_directo_num", Kind::Text, Two},
    {"pp_valor", Kind::Text, Two},
    {"num_prestacoes", Kind::Instalments, "-1"},
    {"total_divida", Kind::ClaimDebt, "0"},
    {"sinistro_id", Kind::Text, ""},
    {"created_date", Kind::Text, ""},
    {"data_pag_ult", Kind::Text, Two},
    {"p_directo_data", Kind::Text, Two},
    {"p_directo_efectuado", Kind::Text, Two},
    {nullptr, Kind::Blank, " "},
    {nullptr, Kind::Blank, " "},
    {nullptr, Kind::Blank, " "},
    {nullptr, Kind::Blank, " "},
    {nullptr, Kind::Blank, " "},
    {"recibo_verified", Kind::ListText, " "},
    {"recibo_verified_by", Kind::ListText, " "},
    {"recibo_verified_date", Kind::ListDateTime, " "},
    {"recibo_comercial_verified", Kind::ListText, " "},
    {"recibo_comercial_verified_by", Kind::ListText, " "},
    {"recibo_comercial_verified_date", Kind::ListDateTime, " "},
    {"created_by", Kind::ListText, " "},
    {"doc_id", Kind::ListText, " "},
    {"data_liquidacao", Kind::ListDate, " "},
}};

const Layout& LayoutOf(ReceiptList list)
{
    switch (list) {
    case ReceiptList::Premios:
        return PremioLayout;
    case ReceiptList::Estornos:
        return EstornoLayout;
    default:
        return SinistroLayout;
    }
}

std::string SubItemText(const SubItem& s, const RecordReader& record)
{
    if (s.kind == Kind::Blank) return s.whenNull;
    const Variant v = record(s.column);
    switch (s.kind) {
    case Kind::Settlement:
        return SettlementMark(v, record("data_pre_liquidacao"));
    case Kind::PDirecto:
        return IsSet(v) && core::CDbl(v) == 0 ? "1" : "2";
    case Kind::PremiumDebt:
    case Kind::ClaimDebt: {
        if (!IsSet(record("num_prestacoes"))) return "-1";
        if (IsSet(v)) return core::CStr(v);
        if (s.kind == Kind::ClaimDebt) return "0";
        // Instalments but neither debt nor total: nothing to show.
        const Variant total = record("premio_total");
        return IsSet(total) ? core::CStr(total) : Two;
    }
    default:
        break;
    }
    if (!IsSet(v)) return s.whenNull;
    switch (s.kind) {
    case Kind::Money:
        return core::Format(v, "€ #,##0.00");
    case Kind::ListDate:
        return core::Format(v, "dd-mm-yyyy");
    case Kind::ListDateTime:
        return core::Format(v, "dd-mm-yyyy Hh:Nn:Ss");
    default:
        return core::CStr(v);
    }
}

std::string DateText(const Variant& v) { return IsSet(v) ? core::Format(v, "dd-mm-yyyy") : std::string(Two); }

} // namespace

const std::vector<std::string>& ReceiptStateCodes()
{
    static const std::vector<std::string> codes = {"P0", "P0L", "P1", "P1L", "P2", "P2L", "P3", "P3L", "PD",
                                                   "PA", "E0", "E0L", "E1", "E1L", "ED", "I0", "I0L", "I1",
                                                   "I1L", "ID", "R0", "R0L", "R1", "R1L", "RD"};
    return codes;
}

std::string ReceiptStatePicture(const std::string& code)
{
    std::string name = "estado-";
    for (char c : code)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int ReceiptStateIcon(const std::string& icon)
{
    const auto& codes = ReceiptStateCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == icon) return static_cast<int>(i) + 1;
    return 0;
}

int ReceiptIcon(ReceiptList list, const std::string& icon)
{
    // Premiums 1 to 10, refunds 11 to 15, claims (indemnities and reimbursements) 16 to 25.
    const int n = ReceiptStateIcon(icon);
    switch (list) {
    case ReceiptList::Premios:
        return n >= 1 && n <= 10 ? n : 0;
    case ReceiptList::Estornos:
        return n >= 11 && n <= 15 ? n : 0;
    default:
        return n >= 16 ? n : 0;
    }
}

int ReceiptTag(ReceiptList list, const Variant& tipoId, const Variant& pPagamentos, const Variant& pDirecto)
{
    if (!IsSet(tipoId)) return list == ReceiptList::Estornos ? 5 : 0;
    const long tipo = core::CLng(tipoId);
    switch (list) {
    case ReceiptList::Premios: {
        const bool collecting = NotZero(pPagamentos) || NotZero(pDirecto);
        switch (tipo) {
        case 1:
            return collecting ? 2 : 1;
        case 2:
            return collecting ? 4 : 3;
        case 4:
            return collecting ? 7 : 6;
        case 6:
            return 8;
        default:
            return 0;
        }
    }
    case ReceiptList::Estornos:
        return tipo == 7 ? 8 : 5;
    default:
        switch (tipo) {
        case 5:
            return 9;
        case 8:
            return 8;
        case 9:
            return 10;
        case 10:
            return 11;
        default:
            return 0;
        }
    }
}

std::string SettlementMark(const Variant& pcontas, const Variant& dataPreLiquidacao)
{
    if (IsSet(pcontas) && (!IsSet(dataPreLiquidacao) || core::CDbl(pcontas) != 0)) return core::CStr(pcontas);
    if (IsSet(dataPreLiquidacao)) return core::Format(dataPreLiquidacao, "dd-mm-yyyy");
    return Two;
}

ListRow ReceiptRow(ReceiptList list, const RecordReader& record)
{
    ListRow row;
    row.key = "#" + core::CStr(record("recibo_id"));
    row.text = DateText(record(list == ReceiptList::Premios ? "data_vencimento" : "data_emissao"));
    const Variant icon = record("icon");
    row.smallIcon = IsSet(icon) ? ReceiptIcon(list, core::CStr(icon)) : 0;
    const Variant tipo = record("tipo_id");
    const bool premio = list == ReceiptList::Premios;
    const int tag =
        ReceiptTag(list, tipo, premio ? record("p_pagamentos") : Variant(), premio ? record("p_directo") : Variant());
    if (tag != 0) row.tag = std::to_string(tag);
    row.subItems.reserve(ReceiptSubItems);
    for (const SubItem& s : LayoutOf(list))
        row.subItems.push_back(SubItemText(s, record));
    return row;
}

ListRow ActaRow(const RecordReader& record)
{
    ListRow row;
    row.key = "#" + core::CStr(record("acta_id"));
    row.text = DateText(record("data"));
    const Variant estado = record("estado_id");
    const long e = IsSet(estado) ? core::CLng(estado) : 0;
    switch (IsSet(estado) ? e : -1) {
    case 1:
        row.smallIcon = 12;
        break;
    case 2:
        row.smallIcon = 13;
        break;
    case 3:
        row.smallIcon = 14;
        break;
    case 4:
        row.smallIcon = 18;
        break;
    default:
        row.smallIcon = 13;
        break;
    }
    const auto asIs = [&](const char* column) {
        const Variant v = record(column);
        return IsSet(v) ? core::CStr(v) : std::string(Two);
    };
    row.subItems = {DateText(record("data_envio")), DateText(record("data_resolucao")), asIs("acta_id"), asIs("estado"),
                    asIs("tipo")};
    if (IsSet(estado) && e < 3) {
        row.highlight = true;
        row.bold = true;
    }
    row.boldSubItems = {3};
    return row;
}

const std::vector<ListCommand>& EmptyListCommands(ReceiptList list)
{
    static const std::vector<ListCommand> premios = {
        {true, "mnCriarPremio", true}, {true, "mnPremioAntecipado", true}, {true, "mnProvisorios", true},
        {false, "btNovo", true},       {true, "mnPlanoPagamentos", false}, {false, "btPagamentos", false},
        {true, "mnConverter", false},  {false, "btConverter", false},      {true, "mnDevolverRecibo", false},
        {false, "btDevolver", false},  {true, "mnEliminarRegisto", false}, {true, "mnPOCPremios", false},
        {false, "btEliminar", false},  {true, "mnDuplicarPremio", false},  {true, "mnPremioAnuidades", false},
    };
    static const std::vector<ListCommand> estornos = {
        {true, "mnEstorno", true},          {false, "btNovo", true},
        {false, "btPagamentos", false},     {false, "btConverter", false},
        {true, "mnDevolverEstorno", false}, {false, "btDevolver", false},
        {true, "mnEliminarEstorno", false}, {false, "btEliminar", false},
        {true, "mnDuplicarEstorno", false}, {true, "mnPOCEstornos", false},
        {true, "mnEstornoAnuidades", false},
    };
    static const std::vector<ListCommand> sinistros = {
        {true, "mnRegistarSinistro", true},  {false, "btNovo", true},
        {false, "btPagamentos", false},      {false, "btConverter", false},
        {true, "mnDevolverSinistro", false}, {false, "btDevolver", false},
        {true, "mnEliminarSinistro", false}, {false, "btEliminar", false},
        {true, "mnPOCSinistros", false},     {true, "mnSinistroAnuidades", false},
    };
    switch (list) {
    case ReceiptList::Premios:
        return premios;
    case ReceiptList::Estornos:
        return estornos;
    default:
        return sinistros;
    }
}

std::vector<std::string> ReceiptTabCaptions(long premios, long estornos, long sinistros)
{
    return {"Prémios (" + std::to_string(premios) + ")", "Estornos (" + std::to_string(estornos) + ")",
            "Indemin. (" + std::to_string(sinistros) + ")"};
}

std::string ActasCaption(const Variant& count)
{
    return count.IsEmpty() ? "Actas" : "Actas (" + std::to_string(IsSet(count) ? core::CLng(count) : 0) + ")";
}

std::string AssuntosCaption(const Variant& count)
{
    return count.IsEmpty() ? "Assuntos Pendentes"
                           : "Assuntos Pendentes (" + std::to_string(IsSet(count) ? core::CLng(count) : 0) + ")";
}

std::string RiscoCaption(const Variant& descrit)
{
    return IsSet(descrit) ? "Risco: " + core::CStr(descrit) + " " : "Risco: ... ";
}

std::string ContractTerms(long apoliceMainId)
{
    return "(SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id = " + std::to_string(apoliceMainId) + ")";
}

} // namespace policies::policy_window
