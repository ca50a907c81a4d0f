#pragma once
// The window-free half of the printed listing: the statements the print job reads (the table's
// query, the sort rows, the print layout) and where each layout column prints, so the job's
// decisions test without a window, a report or a printer.
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace search::ListagemSQL {

// "SELECT * FROM tbPesquisas_Tables ..." of the search's table chosen by name.
std::string TableSQL(long pesquisaId, const std::string& tableName);

// The sort rows of one pair of tables: the user's ("…_UserDefaults") and the search's.
struct SortTables
{
    std::string user, defaults;
};
// The print order (the layout editor's print) and the list order (the search window's print).
SortTables PrintOrderTables();
SortTables ListOrderTables();

std::string UserSortSQL(const SortTables& tables, long pesquisaId, const std::string& user);
std::string DefaultSortSQL(const SortTables& tables, long pesquisaId);

// The printed columns with their captions, formats, alignments and widths: the user's rows, and
// the search's when the user has none.
std::string UserLayoutSQL(long pesquisaId, const std::string& user);
std::string DefaultLayoutSQL(long pesquisaId, const std::string& user);

// One row of the layout query.
struct LayoutRow
{
    core::Variant descrit, caption, format, align, widthPrint, widthPrintUser;
};

// A column as it prints: its header caption, its data field and format, packed from the left.
struct PrintedColumn
{
    std::string caption;
    std::string field;
    std::string format;
    long left = 0;
    long width = 0;
    int alignment = 0; // 0 left, 1 right, 2 centred
};

// Width of a column without any print width (as the layout editor counts it).
constexpr long DefaultPrintWidth = 1000;

// The layout rows in order, less a commission column whose right the user holds (holdsRight gets
// the right's code); each printed column starts where the previous one ends.
std::vector<PrintedColumn> PlaceColumns(const std::vector<LayoutRow>& rows,
                                        const std::function<bool(const std::string&)>& holdsRight);

// "Impresso a dd-mm-yyyy Hh:Nn por " and the user as he is named.
std::string PrintStamp(const core::DateTime& now, const std::string& user);

} // namespace search::ListagemSQL
