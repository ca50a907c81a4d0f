#pragma once
// Steps through a tree view's items as its window does (first top-level item, next sibling, first
// child), to reach a node by its position and hide its check box.
namespace ui {
class Node;
class TreeView;
} // namespace ui

namespace modTreeView {

// Relations of GetNextItem.
inline constexpr int TVGN_ROOT = 0;
inline constexpr int TVGN_NEXT = 1;
inline constexpr int TVGN_CHILD = 4;

// The item at the node's place, found by counting its position among its siblings at every level
// from the top down; nullptr when the tree is empty.
ui::Node* GetNodeHandle(ui::TreeView& tree, ui::Node& node);
// True when the tree took the check box away (also when it was hidden already).
bool HideNodeCheckBox(ui::TreeView& tree, ui::Node* item);
// The first top-level item (TVGN_ROOT, item ignored), the next sibling or the first child of item;
// nullptr when there is none.
ui::Node* GetNextItem(ui::TreeView& tree, ui::Node* item, int relation);

} // namespace modTreeView
