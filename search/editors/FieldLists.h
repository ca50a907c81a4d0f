#pragma once
// The lists of fields that the search window's layout editors show side by side: one column of
// captions keyed "#" + the field's name, filled from a user's set or the search's, rows moved to
// the end of another list, and drops that act on the selected row of the list where the drag began.
#include "search/engine/UserSets.h"

#include <string>
#include <vector>

namespace ui {
class ImageList;
class ListView;
} // namespace ui

namespace search {

class SearchEditor;

// One column of that width without a header bar, the editor's pictures, whole rows selected,
// captions never edited in place; the list starts a drag when dragSource, and takes drops.
void DesignFieldList(ui::ListView& list, ui::ImageList& pictures, double width, bool dragSource);

// Empties the list and, after a connection probe, fills it with the search's fields that are not in
// the set that applies to the user (his rows when he has any, else the search's), by name. False,
// the list left empty, when the probe answered anything but "".
bool LoadAvailableFields(SearchEditor& editor, ui::ListView& list, UserSet set, int picture);
// Empties the list and, after a probe, fills it with the user's rows of the set, or the search's
// when he has none, in their order. False as above.
bool LoadSetFields(SearchEditor& editor, ui::ListView& list, UserSet set, int picture);

// The field names the list holds, top to bottom (the keys without their "#").
std::vector<std::string> FieldNames(ui::ListView& list);

// Appends the selected row of from to the end of to (key, text, picture, the first sub-item when
// both lists have one), selected and scrolled into view there, unless to already holds its key;
// removes it from from either way. False, and nothing done, when from has no selected row.
bool MoveSelectedItem(ui::ListView& from, ui::ListView& to, int picture);

// The key of a row added to a list: "#" and the number of rows before it plus one, or the next such
// number that no row holds.
std::string NewRowKey(ui::ListView& list);
// Whether a row other than the one keyed self shows that text (column 0) or sub-item, compared
// trimmed and without regard to case, as the server compares names.
bool RowHolds(ui::ListView& list, const std::string& self, int subItem, const std::string& text);

// The start of a drag: the name of the editor's active control, the list the drag began in.
std::string DragStartedIn(const SearchEditor& editor);
// A drop on one of the two lists: true when the drag began in source; the record is cleared.
bool DroppedFrom(std::string& dragSource, const char* source);

} // namespace search
