#pragma once
// The window-free half of a user's print layout editor: the statements that load its three lists
// (with the print widths of the fields) and the space the printed columns take on the page.
#include "platform/core/Variant.h"

#include <string>

namespace search::PrintLayout {

// The printable width of the page, in twips.
constexpr long PageWidth = 10500;

// Whether the user has columns of his own (any row decides).
std::string UserColumnsTestSQL(long P, const std::string& user);
// The search's fields that are not in the columns that apply, by name.
std::string AvailableFieldsSQL(long P, const std::string& user, bool userHasRows);
// The user's columns, and the search's when he has none, with their print widths, by id.
std::string UserColumnsSQL(long P, const std::string& user);
std::string DefaultColumnsSQL(long P, const std::string& user);
// The user's sort fields, and the search's when he has none, by id.
std::string UserSortSQL(long P, const std::string& user);
std::string DefaultSortSQL(long P);

// A field's print width as its list shows it: the user's own, else the search's, else 1000 (also
// for a field not printed, so both lists count a field as the report prints it).
std::string WidthText(const core::Variant& userWidth, const core::Variant& width);
// The width a list item counts: its text as a whole number, 0 when not numeric.
long ItemWidth(const std::string& text);

// The space left and taken on the page: available + used = PageWidth always.
struct Space
{
    long available = PageWidth;
    long used = 0;

    // A field selected: false, nothing changed, when it does not fit (exactly the space left fits).
    bool Take(long width);
    // A field given back, or loaded (never refused).
    void GiveBack(long width);
    void Load(long width);

    // What a gauge of 0 … PageWidth can show.
    static long Gauge(long value);
};

// The refusal of a field that does not fit.
inline const char* const NoRoomText =
    "Não é possível selecionar este campo porque esgotou o espaço disponível para a página. ";

} // namespace search::PrintLayout
