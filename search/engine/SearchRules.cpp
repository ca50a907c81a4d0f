#include "search/engine/SearchRules.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "search/engine/modGeneral_Module.h"

#include <cctype>
#include <cstring>

using namespace core;

namespace search::SearchRules {

namespace {

std::string Text(const std::string& value) { return modData::FormatSQLValue(Variant(value), 4); }
std::string Number(const Variant& value) { return modData::FormatSQLValueSearch(value, 2); }
std::string Flag(bool on) { return on ? "1" : "0"; }

void Refuse(const std::string& what) { Raise(errInvalidProcedureCall, what); }

bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80; }

} // namespace

bool EqualsFalse(const Variant& value)
{
    if (value.IsEmpty()) return true;
    if (value.IsBoolean()) return !value.BoolValue();
    if (value.IsNumber()) return CDbl(value) == 0;
    return false;
}

bool EqualsTrue(const Variant& value)
{
    try {
        if (value.IsEmpty() || value.IsNull() || value.IsObject()) return false;
        if (!core::IsNumeric(value) && value.VarType() != core::vbBoolean) return false;
        return CDbl(value) == -1;
    } catch (const core::RuntimeError&) {
        return false;
    }
}

std::vector<std::string> SearchFieldRights(const std::string& name)
{
    if (name == "comissao" || name == "comissao_perc") return {"#0063"};
    if (name == "comissao_m" || name == "comissao_m_perc") return {"#0060"};
    if (name == "comissao_c" || name == "comissao_c_perc") return {"#0061"};
    if (name == "comissao_cr" || name == "comissao_cr_perc") return {"#0062"};
    if (name == "executivo_id" || name == "comercial_id" || name == "origem_id") return {"#0065", "#0056"};
    return {};
}

std::string ListColumnRight(const std::string& descrit)
{
    if (descrit == "comissao" || descrit == "comissao_perc") return "#0063";
    if (descrit == "comissao_m" || descrit == "comissao_m_perc") return "#0060";
    if (descrit == "comissao_c" || descrit == "comissao_c_perc") return "#0061";
    if (descrit == "comissao_cr" || descrit == "comissao_cr_perc") return "#0062";
    return "";
}

bool WindowPlace(long viewType, const Variant& autoSize, const Place& stored, double screenWidth, double screenHeight,
                 bool smallWindow, Place& place)
{
    if (viewType != 0 && stored.height != 0) {
        place = stored;
        return true;
    }
    const bool fromScreen = autoSize.IsNull() || autoSize.IsEmpty() || CStr(autoSize) != "0";
    if (fromScreen) {
        const double W = screenWidth, H = screenHeight;
        if (W <= 15360) {
            place = {0, 0, W, H - 450};
        } else if (!smallWindow) {
            place.left = 0.025 * W;
            place.width = W - 2 * 0.025 * W;
            place.top = 0.035 * H - 200;
            place.height = H - 2 * 0.035 * H - 150;
        } else {
            place.left = 0.08 * W;
            place.width = W - 2 * 0.08 * W;
            place.top = 0.1 * H - 200;
            place.height = H - 2 * 0.1 * H - 150;
        }
        return true;
    }
    if (stored.height != 0) {
        place = stored;
        return true;
    }
    return false;
}

std::string SimpleTableName(const std::string& tableSql)
{
    if (UCase(Left(tableSql, 14)) != "SELECT * FROM ") return "";
    if (InStr(15, tableSql, " ") != 0) return "";
    return Mid(tableSql, 15);
}

void AddToColumnList(std::string& columnList, const std::string& primaryKey, const std::string& field)
{
    if (columnList.empty()) {
        columnList = "SELECT " + modData::SQLIdentifier(primaryKey) + ", " + modData::SQLIdentifier(field);
        return;
    }
    if (Trim(field).empty()) return;
    const std::string bracketed = modData::SQLIdentifier(field);
    if (InStr(1, columnList, bracketed, vbTextCompare) != 0) return;
    columnList += ", " + bracketed;
}

std::string OrderText(const std::vector<std::string>& fields, const std::string& tableSql)
{
    if (fields.empty()) return "";
    std::string order = " ORDER BY ";
    for (const auto& field : fields) {
        const std::string expression = modGeneral_Module::GetCalcField(field, tableSql);
        order += (Len(order) <= 10 ? "" : ",") + expression;
    }
    return order;
}

std::string ApplyOrderByCommand(const std::string& orderText, const std::string& orderByCommand)
{
    const std::string name = Trim(orderByCommand);
    if (name.empty()) return orderText;
    const bool bracketed =
        name.size() > 2 && name.front() == '[' && name.back() == ']' && name.find(']') == name.size() - 1;
    if (!bracketed)
        for (unsigned char c : name)
            if (!IsNameChar(c)) Refuse("Coluna de ordenação inválida: " + orderByCommand);

    if (Trim(orderText).empty()) return " ORDER BY " + orderByCommand;
    // The clicked column goes first, also when the stored order already holds it further on: the
    // arrow then shows what the list holds.
    const auto column = [](std::string item) {
        item = Trim(item);
        for (const char* way : {" ASC", " DESC"})
            if (item.size() > std::strlen(way) &&
                StrComp(Right(item, long(std::strlen(way))), way, vbTextCompare) == 0)
                item = Trim(Left(item, long(item.size() - std::strlen(way))));
        const auto dot = item.rfind('.');
        return dot == std::string::npos || item.back() == ']' ? item : item.substr(dot + 1);
    };
    const auto same = [&](const std::string& item) {
        return StrComp(column(item), column(orderByCommand), vbTextCompare) == 0;
    };
    std::vector<std::string> items;
    {
        std::string rest = Mid(orderText, 11), item;
        std::size_t at = 0, comma;
        while ((comma = rest.find(',', at)) != std::string::npos) {
            items.push_back(rest.substr(at, comma - at));
            at = comma + 1;
        }
        items.push_back(rest.substr(at));
    }
    if (same(items.front())) return orderText;
    std::string kept;
    for (const auto& item : items) {
        if (same(item)) continue;
        kept += (kept.empty() ? "" : ",") + item;
    }
    return Left(orderText, 10) + " " + orderByCommand + ", " + kept;
}

bool IsSingleCondition(const std::string& condition)
{
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < condition.size(); ++i) {
        const char c = condition[i];
        const char next = i + 1 < condition.size() ? condition[i + 1] : '\0';
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '[':
            quote = ']';
            break;
        case '(':
            ++depth;
            break;
        case ')':
            if (--depth < 0) return false;
            break;
        case ';':
            return false;
        case '-':
            if (next == '-') return false;
            break;
        case '/':
            if (next == '*') return false;
            break;
        case '*':
            if (next == '/') return false;
            break;
        default:
            break;
        }
    }
    return quote == 0 && depth == 0;
}

std::string WhereClause(const std::string& strWhere, const std::string& forcedWhere)
{
    const bool criteria = !Trim(strWhere).empty();
    const bool forced = !Trim(forcedWhere).empty();
    if (criteria && !IsSingleCondition(strWhere)) Refuse("Critérios de pesquisa inválidos: " + strWhere);
    if (forced && !IsSingleCondition(forcedWhere)) Refuse("Condição de pesquisa inválida: " + forcedWhere);
    if (!criteria && !forced) return "";
    if (!criteria) return " WHERE (" + forcedWhere + ")";
    if (!forced) return " WHERE (" + strWhere + ") ";
    return " WHERE (" + strWhere + ") AND (" + forcedWhere + ")";
}

std::string ListSQL(const std::string& tableSql, const std::string& where, const std::string& orderText)
{
    return modGeneral_Module::GetValid(tableSql, where) + orderText;
}

std::string TotalsSQL(const std::string& tableSql, const std::string& where, const std::string (&fields)[3])
{
    std::string sums;
    for (const std::string& field : fields) {
        if (Trim(field).empty()) continue;
        const std::string name = modData::SQLIdentifier(field);
        sums += (sums.empty() ? "SELECT SUM(" : ", SUM(") + name + ") AS " + name;
    }
    if (sums.empty()) return "";
    // No row at all when the query lists none, as a walk over no rows finds nothing to total.
    return sums + " FROM (" + ListSQL(tableSql, where, "") + ") AS zbTotais HAVING COUNT(*) > 0";
}

std::string LastSQL(const std::string& simpleTable, const std::string& columnList, const std::string& tableSql,
                    const std::string& where, const std::string& orderText)
{
    if (simpleTable.empty()) return ListSQL(tableSql, where, orderText);
    return modGeneral_Module::GetValid(columnList + " FROM " + simpleTable, where) + orderText;
}

std::string SaveOptionsSQL(const UserOptions& o, bool rowExists, bool withDefaults, bool withWindow)
{
    const std::string ID = std::to_string(o.pesquisaId), U = Text(o.user);
    const std::string L = Number(Variant(o.left)), T = Number(Variant(o.top)), W = Number(Variant(o.width)),
                      H = Number(Variant(o.height));
    const std::string DT = Text(o.tabela), DW = Text(o.defaultWhere);
    if (!rowExists) {
        std::string head = "INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit, autoexpand, autolimpar, "
                           "autoselection, ignorar, logica, paramet, tabela, campo, grupos, opcoes";
        std::vector<std::string> values = {ID,
                                           U,
                                           Flag(o.autoExpand),
                                           Flag(o.autoLimpar),
                                           Flag(o.autoSelection),
                                           Flag(o.ignorar),
                                           Text(o.logica),
                                           Text(o.paramet),
                                           Text(o.tabela),
                                           Text(o.campo),
                                           Text(o.grupos),
                                           "0"};
        if (withDefaults) {
            head += ", defaulttable, defaultwhere";
            values.insert(values.end(), {DT, DW});
        }
        if (withWindow) {
            head += ", window_left, window_top, window_width, window_height";
            values.insert(values.end(), {L, T, W, H});
        }
        std::string joined;
        for (std::size_t i = 0; i < values.size(); ++i)
            joined += (i ? ", " : "") + values[i];
        return head + ") VALUES (" + joined + " )";
    }
    std::string sql = "UPDATE tbPesquisas_UserDefaults SET ";
    sql += " autoexpand = " + Flag(o.autoExpand) + ", ";
    sql += " autolimpar = " + Flag(o.autoLimpar) + ", ";
    sql += " autoselection = " + Flag(o.autoSelection) + ", ";
    sql += " ignorar = " + Flag(o.ignorar) + ", ";
    sql += " logica = " + Text(o.logica) + ", ";
    sql += " paramet = " + Text(o.paramet) + ", ";
    sql += " tabela = " + Text(o.tabela) + ", ";
    sql += " campo = " + Text(o.campo) + ", ";
    sql += " grupos = " + Text(o.grupos) + ", ";
    const std::string window = " window_left = " + L + ", " + " window_top = " + T + ", " + " window_width = " + W +
                               ", " + " window_height = " + H + ", ";
    if (withDefaults && withWindow)
        sql += " opcoes = 0, " + window + " defaultwhere = " + DW + ", " + " defaulttable = " + DT;
    else if (withDefaults)
        sql += std::string(" opcoes = 0, ") + " defaultwhere = " + DW + ", " + " defaulttable = " + DT;
    else if (withWindow)
        sql += window + " opcoes = 0 ";
    else
        sql += " opcoes = 0 ";
    return sql + " WHERE pesquisa_id = " + ID + " AND user_descrit = " + U;
}

std::string InsertWidthSQL(long pesquisaId, const std::string& user, const std::string& name, long width,
                           const Variant& widthPrint)
{
    return "INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) VALUES "
           "(" +
           std::to_string(pesquisaId) + "," + Text(user) + "," + Text(name) + ", " + Number(Variant(width)) + ", " +
           Number(widthPrint) + ")";
}

std::string UpdateWidthSQL(long pesquisaId, const std::string& user, const std::string& name, long width)
{
    return "UPDATE tbPesquisas_Fields_UserDefaults SET width = " + Number(Variant(width)) +
           " WHERE pesquisa_id = " + std::to_string(pesquisaId) + " AND user_descrit = " + Text(user) +
           " AND name = " + Text(name);
}

} // namespace search::SearchRules
