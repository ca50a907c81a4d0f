#include "policies/histories/logic/HistoryRows.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"

using core::Variant;

namespace policies::histories {

namespace {

bool IsSet(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

std::string Date(const Variant& v, const char* whenNull)
{
    return IsSet(v) ? core::Format(v, "dd-mm-yyyy") : std::string(whenNull);
}
std::string Money(const Variant& v) { return IsSet(v) ? core::Format(v, "€ #,##0.00") : std::string(" "); }
std::string Text(const Variant& v) { return IsSet(v) ? core::CStr(v) : std::string(" "); }
// The amendment and suspension histories show two blanks for an unknown value.
std::string TwoIfNull(const Variant& v) { return IsSet(v) ? core::CStr(v) : std::string("  "); }

constexpr const char* Base =
    "SELECT tbClientes_Rarireze.apolice_main_id, vwClientes_Recibos.* FROM vwClientes_Recibos LEFT JOIN "
    "tbClientes_Rarireze ON vwClientes_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
    "tbClientes_Rarireze.apolice_main_id =";
constexpr const char* Collected =
    "( ( (vwClientes_Recibos.tipo_id=1 OR vwClientes_Recibos.tipo_id=9) AND ((vwClientes_Recibos.total_divida <= 0 "
    "AND vwClientes_Recibos.total_divida IS NOT NULL) OR vwClientes_Recibos.p_directo_efectuado<>0) ) OR ( "
    "(vwClientes_Recibos.tipo_id=3 OR vwClientes_Recibos.tipo_id=5) AND (vwClientes_Recibos.pp_valor<>0 OR "
    "vwClientes_Recibos.p_directo_efectuado<>0) ) )";
constexpr const char* InCollection =
    "(((vwClientes_Recibos.tipo_id=1 OR vwClientes_Recibos.tipo_id=9) AND (vwClientes_Recibos.total_divida > 0 OR "
    "vwClientes_Recibos.total_divida IS NULL)  AND (vwClientes_Recibos.p_directo_efectuado=0 OR "
    "vwClientes_Recibos.p_directo_efectuado is null)) OR ( (vwClientes_Recibos.tipo_id=3 OR "
    "vwClientes_Recibos.tipo_id=5) AND ((vwClientes_Recibos.pp_valor=0 OR vwClientes_Recibos.pp_valor is null) AND "
    "(vwClientes_Recibos.p_directo_efectuado=0 OR vwClientes_Recibos.p_directo_efectuado is null))))";
// A receipt without a settlement reference is not settled, as its state code says.
constexpr const char* Settled =
    " AND (ISNULL(vwClientes_Recibos.pcontas, 0) <> 0 OR data_pre_liquidacao is not null) ";
constexpr const char* Unsettled = " AND (ISNULL(vwClientes_Recibos.pcontas, 0) = 0 AND data_pre_liquidacao is null) ";

} // namespace

std::string ReceiptHistorySql(long apoliceMainId, const ReceiptFilter& filter)
{
    if (!filter.aCobranca && !filter.cobrados && !filter.liquidados) return {};
    std::string collection;
    if (filter.aCobranca != filter.cobrados) collection = std::string(" AND ") + (filter.cobrados ? Collected : InCollection);
    return Base + std::to_string(apoliceMainId) + collection + (filter.liquidados ? Settled : Unsettled) +
           " ORDER BY data_emissao DESC";
}

ListRow ReceiptHistoryRow(const RecordReader& record)
{
    ListRow row;
    row.key = "#" + core::CStr(record("recibo_id"));
    row.text = Date(record("data_emissao"), "");
    const Variant icon = record("icon");
    row.smallIcon = IsSet(icon) ? policy_window::ReceiptStateIcon(core::CStr(icon)) : 0;
    row.subItems = {Text(record("recibo_no")),           Text(record("tipo")),
                    Date(record("data_vencimento"), " "), Date(record("data_inicio"), " "),
                    Date(record("data_fim"), " "),        Money(record("comissao")),
                    Money(record("premio_comercial")),    Money(record("premio_total")),
                    Money(record("total_divida"))};
    return row;
}

const std::vector<std::string>& ReceiptHistoryColumns()
{
    static const std::vector<std::string> columns{
        "recibo_id",  "data_emissao", "icon",     "recibo_no",        "tipo",         "data_vencimento",
        "data_inicio", "data_fim",    "comissao", "premio_comercial", "premio_total", "total_divida"};
    return columns;
}

std::string TermHistorySql(long apoliceMainId)
{
    return "SELECT apolice_id, data_inicio, data_termo, apolice_no_descrit, tipo, nvigor_descrit, premio_simples, "
           "premio, premio_total FROM vwClientes_Rarireze_Completo WHERE apolice_main_id =" +
           std::to_string(apoliceMainId) + " ORDER BY data_inicio, apolice_id";
}

ListRow TermHistoryRow(const RecordReader& record)
{
    ListRow row;
    row.key = "#" + core::CStr(record("apolice_id"));
    row.text = Date(record("data_inicio"), "");
    row.smallIcon = 1;
    row.subItems = {Date(record("data_termo"), " "), Text(record("apolice_no_descrit")), Text(record("tipo")),
                    Text(record("nvigor_descrit")),  Money(record("premio_simples")),     Money(record("premio")),
                    Money(record("premio_total"))};
    return row;
}

std::string ActaHistorySql(long apoliceMainId)
{
    return "SELECT tbClientes_Rarireze_Actas.*, tbClientes_Rarireze_Actas_Estados.descrit as estado, "
           "tbClientes_Rarireze.apolice_no FROM tbClientes_Rarireze_Actas LEFT JOIN tbClientes_Rarireze_Actas_Estados "
           "ON tbClientes_Rarireze_Actas.estado_id = tbClientes_Rarireze_Actas_Estados.estado_id LEFT JOIN "
           "tbClientes_Rarireze ON tbClientes_Rarireze_Actas.apolice_id=tbClientes_Rarireze.apolice_id WHERE "
           "tbClientes_Rarireze.apolice_main_id=" +
           std::to_string(apoliceMainId) + " ORDER BY acta_id";
}

ListRow ActaHistoryRow(const RecordReader& record)
{
    // The policy window's amendment row, with the policy number and the author beside it.
    ListRow row = policy_window::ActaRow(record);
    const std::vector<std::string> own = row.subItems;
    row.subItems = {own[0], own[1], own[2], own[3], TwoIfNull(record("apolice_no")), own[4],
                    TwoIfNull(record("created_by"))};
    // An open amendment stands out on the whole row.
    if (row.highlight) row.boldSubItems = {1, 2, 3, 4, 5, 6, 7};
    return row;
}

std::string SuspensaoHistorySql(long apoliceMainId)
{
    return "SELECT tbClientes_Rarireze_Suspensoes.* FROM tbClientes_Rarireze_Suspensoes LEFT JOIN "
           "tbClientes_Rarireze ON tbClientes_Rarireze_Suspensoes.apolice_id=tbClientes_Rarireze.apolice_id WHERE "
           "tbClientes_Rarireze.apolice_main_id=" +
           std::to_string(apoliceMainId) + " ORDER BY suspensao_id";
}

ListRow SuspensaoHistoryRow(const RecordReader& record)
{
    ListRow row;
    row.key = "#" + core::CStr(record("suspensao_id"));
    row.text = Date(record("data_inicio"), "  ");
    row.smallIcon = 1;
    row.subItems = {Date(record("data_fim"), "  "), TwoIfNull(record("motivo")), TwoIfNull(record("created_by")),
                    TwoIfNull(record("finalized_by"))};
    return row;
}

} // namespace policies::histories
