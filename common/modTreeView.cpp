#include "common/modTreeView.h"

#include "platform/ui/TreeView.h"

#include <vector>

namespace modTreeView {

ui::Node* GetNextItem(ui::TreeView& tree, ui::Node* item, int relation)
{
    switch (relation) {
    case TVGN_ROOT: {
        if (tree.Nodes().Count() == 0) return nullptr;
        ui::Node* top = &tree.Nodes()(1);
        while (top->Parent())
            top = top->Parent();
        return top->FirstSibling();
    }
    case TVGN_NEXT:
        return item ? item->Next() : nullptr;
    case TVGN_CHILD:
        return item ? item->Child() : nullptr;
    default:
        return nullptr;
    }
}

ui::Node* GetNodeHandle(ui::TreeView& tree, ui::Node& node)
{
    // Positions among the siblings, the node's own first.
    std::vector<int> positions;
    for (ui::Node* n = &node; n; n = n->Parent()) {
        int position = 1;
        for (ui::Node* before = n->Previous(); before; before = before->Previous())
            ++position;
        positions.push_back(position);
    }
    ui::Node* item = GetNextItem(tree, nullptr, TVGN_ROOT);
    if (!item) return nullptr;
    for (size_t level = positions.size(); level-- > 0;) {
        for (int step = 1; step < positions[level] && item; ++step)
            item = GetNextItem(tree, item, TVGN_NEXT);
        if (level > 0 && item) item = GetNextItem(tree, item, TVGN_CHILD);
    }
    return item;
}

bool HideNodeCheckBox(ui::TreeView&, ui::Node* item) { return item && item->HideCheckBox(); }

} // namespace modTreeView
