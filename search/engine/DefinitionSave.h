#pragma once
// The statements of the field and table editor's save, from its lists as they show them: the
// administrator's rewrite of a search's tables and fields, and a locked user's own print widths.
#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace search {

// A row of the editor's lists: its text and sub-items 1, 2, … (index 0 is sub-item 1). Fields carry
// caption, type, list width, print width, alignment, format, list field, bound field and list SQL;
// tables their SELECT.
struct DefinitionRow
{
    std::string text;
    std::vector<std::string> subItems;
};

// The DELETE and INSERTs of the search's tables, then of its fields, numbered from 0 in list order.
std::vector<std::string> DefinitionSQL(long P, const std::vector<DefinitionRow>& tables,
                                       const std::vector<DefinitionRow>& fields);

// The definition's row of a field, and the user's own widths of it.
std::string DefinitionFieldSQL(long P, const std::string& name);
std::string UserWidthsSQL(long P, const std::string& user, const std::string& name);

// What a locked save writes for a field whose definition prints at definitionWidth (not Null): the
// user's print width as the list shows it, inserted when it differs from the definition's and he
// has no row, or set into his row whenever it differs from the stored one (a Null stored width
// differs). "" when nothing is to be written. A list width that is no whole number raises 13.
std::string UserPrintWidthSQL(long P, const std::string& user, const DefinitionRow& field,
                              const core::Variant& definitionWidth, bool userRow, const core::Variant& userWidth);

} // namespace search
