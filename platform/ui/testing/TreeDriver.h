#pragma once
// The tree view driven as a user does: a click on a node's text or on its check box.

namespace ui {
class Node;
class TreeView;
} // namespace ui

namespace ui::testkit {

// Clicks the node (scrolled into view) with a mouse button (vbLeftButton, vbRightButton): on its
// check box when onCheckBox, else on its row; Ctrl held when withCtrl.
void ClickNode(TreeView& tree, Node& node, int button = 1, bool onCheckBox = false, bool withCtrl = false);
// Double clicks the node's row with the left button, as the window system delivers it.
void DoubleClickNode(TreeView& tree, Node& node);
// Presses a mouse button on a node, slides over to another node with the button held, and releases
// it there.
void SlideNode(TreeView& tree, Node& from, Node& to, int button = 1);

} // namespace ui::testkit
