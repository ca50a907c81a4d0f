#include "search/editors/ListMover.h"

#include "platform/ui/ListView.h"

namespace search {

bool MoveSelectedItem(ui::ListView& from, ui::ListView& to, int picture)
{
    ui::ListItem* selected = from.SelectedItem();
    if (!selected) return false;
    const std::string key = selected->Key();
    if (!to.ListItems().Exists(key)) {
        ui::ListRowData row;
        row.key = key;
        row.text = selected->Text();
        row.smallIcon = picture;
        if (from.ColumnHeaders().Count() > 1 && to.ColumnHeaders().Count() > 1)
            row.subItems.push_back(selected->SubItems(1));
        ui::ListItem& moved = to.ListItems().Add(row);
        to.SetSelectedItem(&moved);
        moved.EnsureVisible();
    }
    from.ListItems().Remove(key);
    // The view would pass the selection on to a neighbour: the next move waits for a choice.
    from.SetSelectedItem(nullptr);
    return true;
}

} // namespace search
