#pragma once
// Writes a row built from a record into a list view: key, text, picture, tag, the texts behind its
// columns and its emphasis (bold cells, the first cell in the highlight colour).
#include "platform/ui/ListView.h"
#include "policies/policy_window/logic/ListsRows.h"

namespace policies {

ui::ListItem& AddListRow(ui::ListView& list, const policy_window::ListRow& row);

} // namespace policies
