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
            if (Len(item) > long(std::strlen(way)) &&
                StrComp(Right(item, long(std::strlen(way))), way, vbTextCompare) == 0)
                item = Trim(Left(item, Len(item) - long(std::strlen(way))));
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

namespace {

bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '@' || c == '#' || c == '$' || c >= 0x80; }

// The top level of a statement: its words, commas and the rest, quoted texts, bracketed names
// and parenthesised parts each taken whole.
struct Token
{
    enum Kind { Word, Quoted, Bracketed, Group, Comma, Other } kind;
    std::size_t begin, end;
};

// false for a text with a comment or an unclosed quote or parenthesis.
bool TopLevel(const std::string& sql, std::vector<Token>& out)
{
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const std::size_t from = i;
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if ((c == '-' && i + 1 < n && sql[i + 1] == '-') || (c == '/' && i + 1 < n && sql[i + 1] == '*')) return false;
        if (c == '\'' || c == '"') {
            for (++i; i < n && sql[i] != char(c); ++i) {
            }
            if (i >= n) return false;
            out.push_back({Token::Quoted, from, ++i});
        } else if (c == '[') {
            i = sql.find(']', i);
            if (i == std::string::npos) return false;
            out.push_back({Token::Bracketed, from, ++i});
        } else if (c == '(') {
            int depth = 0;
            char quote = 0;
            for (; i < n; ++i) {
                const char d = sql[i];
                if (quote) {
                    if (d == quote) quote = 0;
                } else if (d == '\'' || d == '"') {
                    quote = d;
                } else if (d == '[') {
                    quote = ']';
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    break;
                } else if ((d == '-' && i + 1 < n && sql[i + 1] == '-') || (d == '/' && i + 1 < n && sql[i + 1] == '*')) {
                    return false;
                }
            }
            if (i >= n) return false;
            out.push_back({Token::Group, from, ++i});
        } else if (IsWordChar(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(sql[i])))
                ++i;
            out.push_back({Token::Word, from, i});
        } else {
            out.push_back({c == ',' ? Token::Comma : Token::Other, from, ++i});
        }
    }
    return true;
}

bool IsWord(const std::string& sql, const Token& t, const char* word)
{
    return t.kind == Token::Word && StrComp(sql.substr(t.begin, t.end - t.begin), word, vbTextCompare) == 0;
}

// A name as written: bracketed or quoted names without their marks.
std::string NameOf(const std::string& sql, const Token& t)
{
    if (t.kind == Token::Bracketed || t.kind == Token::Quoted) return sql.substr(t.begin + 1, t.end - t.begin - 2);
    return sql.substr(t.begin, t.end - t.begin);
}

bool IsName(const Token& t) { return t.kind == Token::Word || t.kind == Token::Bracketed; }
bool IsDot(const std::string& sql, const Token& t) { return t.kind == Token::Other && sql[t.begin] == '.'; }

// Whether tokens [from, to) are a column: names joined by dots (a word that opens with a digit is a
// number); its name is the last one.
bool IsColumn(const std::string& sql, const std::vector<Token>& t, std::size_t from, std::size_t to)
{
    if (from >= to || (to - from) % 2 == 0) return false;
    for (std::size_t k = from; k < to; k += 2) {
        if (!IsName(t[k]) || std::isdigit(static_cast<unsigned char>(sql[t[k].begin]))) return false;
        if (k + 1 < to && !IsDot(sql, t[k + 1])) return false;
    }
    return true;
}

// The name a column of a SELECT list goes by; "" when it cannot be told.
std::string ColumnName(const std::string& sql, const std::vector<Token>& t, std::size_t from, std::size_t to)
{
    // expression AS name
    for (std::size_t k = to; k-- > from + 1;)
        if (IsWord(sql, t[k], "AS"))
            return k + 2 == to && (IsName(t[k + 1]) || t[k + 1].kind == Token::Quoted) ? NameOf(sql, t[k + 1]) : "";
    // name = expression
    if (to - from >= 3 && IsName(t[from]) && t[from + 1].kind == Token::Other && sql[t[from + 1].begin] == '=' &&
        !(t[from + 2].kind == Token::Other && sql[t[from + 2].begin] == '='))
        return NameOf(sql, t[from]);
    // column, or column name
    if (IsColumn(sql, t, from, to)) return NameOf(sql, t[to - 1]);
    if (to - from >= 2 && IsColumn(sql, t, from, to - 1) && IsName(t[to - 1])) return NameOf(sql, t[to - 1]);
    return "";
}

// A name without its brackets.
std::string Bare(const std::string& name)
{
    const std::string trimmed = Trim(name);
    if (trimmed.size() > 2 && trimmed.front() == '[' && trimmed.back() == ']')
        return trimmed.substr(1, trimmed.size() - 2);
    return trimmed;
}

// Whether name stands in text as a word of its own, without regard to case.
bool Mentions(const std::string& text, const std::string& name)
{
    if (name.empty()) return false;
    const std::string upper = UCase(text), wanted = UCase(name);
    for (std::size_t at = upper.find(wanted); at != std::string::npos; at = upper.find(wanted, at + 1)) {
        const bool before = at > 0 && IsWordChar(static_cast<unsigned char>(upper[at - 1]));
        const std::size_t past = at + wanted.size();
        const bool after = past < upper.size() && IsWordChar(static_cast<unsigned char>(upper[past]));
        if (!before && !after) return true;
    }
    return false;
}

} // namespace

std::string LeanTableSQL(const std::string& tableSql, const std::vector<std::string>& read, const std::string& clauses)
{
    std::vector<Token> t;
    if (!TopLevel(tableSql, t) || t.empty() || !IsWord(tableSql, t[0], "SELECT")) return tableSql;
    std::size_t from = 0;
    for (std::size_t k = 1; k < t.size(); ++k) {
        if (IsWord(tableSql, t[k], "UNION") || IsWord(tableSql, t[k], "INTO") || IsWord(tableSql, t[k], "DISTINCT") ||
            IsWord(tableSql, t[k], "EXCEPT") || IsWord(tableSql, t[k], "INTERSECT"))
            return tableSql;
        if (!from && IsWord(tableSql, t[k], "FROM")) from = k;
    }
    if (!from) return tableSql;
    // What precedes the columns: ALL, TOP n [PERCENT] [WITH TIES].
    std::size_t first = 1;
    if (first < from && IsWord(tableSql, t[first], "ALL")) ++first;
    if (first < from && IsWord(tableSql, t[first], "TOP")) {
        first += 2;
        if (first < from && IsWord(tableSql, t[first], "PERCENT")) ++first;
        if (first + 1 < from && IsWord(tableSql, t[first], "WITH") && IsWord(tableSql, t[first + 1], "TIES")) first += 2;
    }
    if (first >= from) return tableSql;
    // The columns, and which are kept.
    const std::string rest = tableSql.substr(t[from].begin);
    std::string columns;
    bool dropped = false, any = false;
    for (std::size_t k = first; k < from;) {
        std::size_t end = k;
        while (end < from && t[end].kind != Token::Comma)
            ++end;
        if (end == k) return tableSql;
        for (std::size_t j = k; j < end; ++j)
            if (t[j].kind == Token::Other && tableSql[t[j].begin] == '*' &&
                (end - k == 1 || (j + 1 == end && j > k && IsDot(tableSql, t[j - 1]))))
                return tableSql;
        const std::string name = ColumnName(tableSql, t, k, end);
        bool keep = name.empty() || Mentions(clauses, name) || Mentions(rest, name);
        for (std::size_t r = 0; r < read.size() && !keep; ++r)
            keep = StrComp(Bare(read[r]), name, vbTextCompare) == 0;
        if (keep) {
            columns += (any ? ", " : "") + tableSql.substr(t[k].begin, t[end - 1].end - t[k].begin);
            any = true;
        } else {
            dropped = true;
        }
        if (end + 1 == from) return tableSql; // a list that ends in a comma
        k = end + 1;
    }
    if (!dropped || !any) return tableSql;
    return tableSql.substr(0, t[first].begin) + columns + " " + rest;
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
    // No row at all when the query lists none, as a walk over no rows finds nothing to total. The
    // inner query reads only what the sums and the condition need. Under TOP it stays a query of its
    // own instead of being merged into the sums, so the engine leaves out the joins only the listed
    // columns read (a merged aggregate keeps every join).
    const std::vector<std::string> read(std::begin(fields), std::end(fields));
    return sums + " FROM (SELECT TOP 2147483647 * FROM (" + ListSQL(LeanTableSQL(tableSql, read, where), where, "") +
           ") AS zbLista) AS zbTotais HAVING COUNT(*) > 0";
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
