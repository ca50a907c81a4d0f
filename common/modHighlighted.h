#pragma once
// A command on "the selected one" of a window with a list acts on one record: the one its pane
// shows, or the entry its last click chose. When the list highlights another row, the command
// does nothing and the user is told which two records differ, so that it never acts silently on
// either.
#include <functional>
#include <string>

namespace ui {
class ListItem;
class ListView;
class Node;
class TreeView;
} // namespace ui

namespace modHighlighted {

// Whether the list highlights the row keyed heldKey ("" for a row without a key).
// When it is not, a message names both (held, and the highlighted row by name(row); "nenhum" when
// none is) under title, and the answer is false.
bool IsHighlighted(const ui::ListView& list, const std::string& heldKey, const std::string& held,
                   const std::function<std::string(const ui::ListItem&)>& name, const std::string& title);
// The same for a tree and its nodes.
bool IsHighlighted(const ui::TreeView& tree, const std::string& heldKey, const std::string& held,
                   const std::function<std::string(const ui::Node&)>& name, const std::string& title);

// The message that refuses a command whose record (held) is not the highlighted one.
std::string NotHighlightedMessage(const std::string& held, const std::string& highlighted);

} // namespace modHighlighted
