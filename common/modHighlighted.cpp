#include "common/modHighlighted.h"

#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TreeView.h"

namespace modHighlighted {

namespace {

bool Refuse(const std::string& held, const std::string& highlighted, const std::string& title)
{
    ui::MsgBox(NotHighlightedMessage(held, highlighted.empty() ? "nenhum" : highlighted), ui::vbExclamation, title);
    return false;
}

} // namespace

std::string NotHighlightedMessage(const std::string& held, const std::string& highlighted)
{
    return "A operação não foi efectuada: o registo em causa (" + held +
           ") não é o que está seleccionado na lista (" + highlighted +
           ").\n\nSeleccione na lista o registo pretendido e repita a operação.";
}

bool IsHighlighted(const ui::ListView& list, const std::string& heldKey, const std::string& held,
                   const std::function<std::string(const ui::ListItem&)>& name, const std::string& title)
{
    const ui::ListItem* row = list.SelectedItem();
    if (row && row->Key() == heldKey) return true;
    return Refuse(held, row ? name(*row) : std::string(), title);
}

bool IsHighlighted(const ui::TreeView& tree, const std::string& heldKey, const std::string& held,
                   const std::function<std::string(const ui::Node&)>& name, const std::string& title)
{
    const ui::Node* node = tree.SelectedItem();
    if (node && node->Key() == heldKey) return true;
    return Refuse(held, node ? name(*node) : std::string(), title);
}

} // namespace modHighlighted
