#pragma once
// The move of a field item between two lists of a layout editor: the source's selected item goes to
// the end of the target, with the target's picture, unless the target already holds its key.
namespace ui {
class ListView;
}

namespace search {

// Appends the selected item of from to the end of to (key, text, picture, the first sub-item when
// both lists have one), selected and scrolled into view there, unless to already holds its key;
// removes it from from either way. False, and nothing done, when from has no selected item.
bool MoveSelectedItem(ui::ListView& from, ui::ListView& to, int picture);

} // namespace search
