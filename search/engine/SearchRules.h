#pragma once
// The window-free rules of the search window's engine: which rights withhold a search field or
// hide a list column, where a window is placed when a search loads, the text of the list query
// (order, condition, the simple-table column list, the SQL handed to the viewers), and the
// statements that keep a user's options and column widths. All of them work on values and give
// text, so they test without a window or a database.
#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace search::SearchRules {

// The platform's "value = False": Empty, False and 0 equal False (a mode or a hide flag).
bool EqualsFalse(const core::Variant& value);
// Browse mode as a caller passes it: True (a Boolean, or -1); 1, a text or an object is neither mode.
bool EqualsTrue(const core::Variant& value);

// ---- rights -------------------------------------------------------------------------------

// The named rights that withhold the search field (any one held hides it); none for a field no
// right guards. Names compare exactly.
std::vector<std::string> SearchFieldRights(const std::string& name);
// The named right that hides the list column; "" for a column no right guards.
std::string ListColumnRight(const std::string& descrit);

// ---- window place -------------------------------------------------------------------------

struct Place
{
    double left = 0, top = 0, width = 0, height = 0;
};

// The place a hidden window takes when a search loads: stored (the user's or the search's row,
// nulls already given their defaults), or from the screen (W by H twips) by the search's
// AutoSize; false when the window keeps the place it has.
bool WindowPlace(long viewType, const core::Variant& autoSize, const Place& stored, double screenWidth,
                 double screenHeight, bool smallWindow, Place& place);

// ---- list query ---------------------------------------------------------------------------

// The table name of "SELECT * FROM name" (no further blank); "" for any other table SQL.
std::string SimpleTableName(const std::string& tableSql);

// Adds a field to the column list of a simple table: the first makes it "SELECT [key], [field]",
// later ones ", [field]" unless blank or already listed (without regard to case). A name that
// could close its brackets is refused (error 5).
void AddToColumnList(std::string& columnList, const std::string& primaryKey, const std::string& field);

// " ORDER BY " and the stored order fields, each through GetCalcField on the table SQL, joined by
// ","; "" when there are none.
std::string OrderText(const std::vector<std::string>& fields, const std::string& tableSql);

// The column clicked goes first, ahead of the stored order, unless the order already names it.
// The name must be a column name (letters, digits, "_", dotted, or one bracketed name): anything
// else is refused (error 5) so that a click can only choose a column.
std::string ApplyOrderByCommand(const std::string& orderText, const std::string& orderByCommand);

// The WHERE clause of the user's criteria and the caller's condition. Each must be one condition:
// its quotes closed, its parentheses balanced, no ";" and no comment outside quotes; anything else
// is refused (error 5) instead of changing the statement.
std::string WhereClause(const std::string& strWhere, const std::string& forcedWhere);
// Whether the text stands as one condition inside parentheses (see WhereClause).
bool IsSingleCondition(const std::string& condition);

// The statement listed: the table SQL with the condition (on each part of a union) and the order.
std::string ListSQL(const std::string& tableSql, const std::string& where, const std::string& orderText);
// The table SQL reading only the columns a listing reads: of its SELECT list, each column named
// in `read` or written in `clauses` (the condition and the order, as words, without regard to case),
// and every column whose name it cannot tell. The table SQL as it is where dropping columns could
// change the rows (DISTINCT, UNION, INTO), where its list holds "*" or cannot be split, or where
// nothing would be dropped.
std::string LeanTableSQL(const std::string& tableSql, const std::vector<std::string>& read,
                         const std::string& clauses);
// The totals of a listing in one row: the sum of each non-blank total field over the listed query
// (without its order, reading only the columns the sums and the condition need), each named after
// its field; no row when the query lists none. Empty when every field is blank.
std::string TotalsSQL(const std::string& tableSql, const std::string& where, const std::string (&fields)[3]);
// The SQL handed to the viewers: for a simple table the column list over the table, else the
// list query.
std::string LastSQL(const std::string& simpleTable, const std::string& columnList, const std::string& tableSql,
                    const std::string& where, const std::string& orderText);

// ---- the user's options and widths ---------------------------------------------------------

struct UserOptions
{
    long pesquisaId = 0;
    std::string user;
    bool autoExpand = false, autoLimpar = false, autoSelection = false, ignorar = false;
    std::string logica, paramet, tabela, campo, grupos;
    std::string defaultWhere;
    double left = 0, top = 0, width = 0, height = 0;
};

// The statement that keeps the options: an INSERT for a user without a row, else an UPDATE; the
// default table and condition only with withDefaults, the window place only with withWindow.
std::string SaveOptionsSQL(const UserOptions& o, bool rowExists, bool withDefaults, bool withWindow);

// The statements of one list column's width (whole twips).
std::string InsertWidthSQL(long pesquisaId, const std::string& user, const std::string& name, long width,
                           const core::Variant& widthPrint);
std::string UpdateWidthSQL(long pesquisaId, const std::string& user, const std::string& name, long width);

} // namespace search::SearchRules
