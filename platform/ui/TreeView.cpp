#include "platform/ui/TreeView.h"

#include "platform/core/Errors.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/RowGestures.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace ui {

using detail::Q;

namespace detail {
class TreeViewWidget : public RowGestureView<QTreeWidget>
{
public:
    explicit TreeViewWidget(ui::TreeView& owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        if (currentItem() != before) owner_.OnKeyMoved();
    }
private:
    ui::TreeView& owner_;
};
} // namespace detail

// ---- node

const std::vector<Node*>& Node::Siblings() const { return parent_ ? parent_->children_ : owner_->nodes_.roots_; }

Node* Node::Child() const { return children_.empty() ? nullptr : children_.front(); }

Node* Node::Next() const
{
    const auto& s = Siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.end() && it + 1 != s.end() ? *(it + 1) : nullptr;
}

Node* Node::Previous() const
{
    const auto& s = Siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.end() && it != s.begin() ? *(it - 1) : nullptr;
}

Node* Node::FirstSibling() const { return Siblings().front(); }
Node* Node::LastSibling() const { return Siblings().back(); }

Node* Node::Root() const
{
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

std::string Node::FullPath() const { return parent_ ? parent_->FullPath() + "\\" + text_ : text_; }

void Node::Show()
{
    if (owner_) owner_->Sync(*this);
}

void Node::SetText(std::string text)
{
    text_ = std::move(text);
    Show();
}

void Node::SetImage(int image)
{
    image_ = image;
    Show();
}

void Node::SetChecked(bool checked)
{
    checked_ = checked;
    Show();
}

void Node::SetBold(bool bold)
{
    bold_ = bold;
    Show();
}

Color Node::ForeColor() const { return foreColor_ >= 0 ? foreColor_ : owner_->Control::ForeColor(); }

void Node::SetForeColor(Color color)
{
    foreColor_ = color;
    Show();
}

bool Node::Expanded() const { return item_ && item_->isExpanded(); }

void Node::SetExpanded(bool expanded)
{
    if (!item_) return;
    Control::ProgrammaticScope scope(*owner_);
    item_->setExpanded(expanded);
}

bool Node::Selected() const { return item_ && item_->isSelected(); }

void Node::SetSelected(bool selected)
{
    if (!item_) return;
    Control::ProgrammaticScope scope(*owner_);
    if (selected)
        owner_->tree_->setCurrentItem(item_);
    else
        item_->setSelected(false);
}

bool Node::HideCheckBox()
{
    checkBoxVisible_ = false;
    Show();
    return true;
}

void Node::EnsureVisible()
{
    if (item_) owner_->tree_->scrollToItem(item_);
}

// ---- collection

Node& NodeCollection::Add(const std::string& key, const std::string& text, int image)
{
    return Add(static_cast<Node*>(nullptr), tvwLast, key, text, image);
}

Node& NodeCollection::Add(const std::string& relativeKey, int relationship, const std::string& key,
                          const std::string& text, int image)
{
    return Add(relativeKey.empty() ? nullptr : &(*this)(relativeKey), relationship, key, text, image);
}

Node& NodeCollection::Add(Node* relative, int relationship, const std::string& key, const std::string& text, int image)
{
    if (!key.empty() && byKey_.count(key)) core::Raise(core::errListKeyNotUnique);
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->owner_ = &owner_;
    n->key_ = key;
    n->text_ = text;
    n->image_ = image;
    n->item_ = new QTreeWidgetItem;
    // Where the node goes: its parent and its place among the siblings.
    Node* parent = nullptr;
    std::vector<Node*>* siblings = &roots_;
    size_t position = roots_.size();
    if (relative) {
        if (relationship == tvwChild) {
            parent = relative;
            siblings = &relative->children_;
            position = siblings->size();
        } else {
            parent = relative->parent_;
            siblings = parent ? &parent->children_ : &roots_;
            const size_t at = size_t(std::find(siblings->begin(), siblings->end(), relative) - siblings->begin());
            position = relationship == tvwFirst  ? 0
                       : relationship == tvwNext ? at + 1
                       : relationship == tvwPrevious ? at
                                                     : siblings->size();
        }
    } else if (relationship == tvwFirst) {
        position = 0;
    }
    n->parent_ = parent;
    {
        Control::ProgrammaticScope scope(owner_);
        if (parent)
            parent->item_->insertChild(int(position), n->item_);
        else
            owner_.tree_->insertTopLevelItem(int(position), n->item_);
    }
    siblings->insert(siblings->begin() + long(position), n);
    nodes_.push_back(std::move(node));
    if (!key.empty()) byKey_[key] = n;
    Renumber();
    owner_.Sync(*n);
    return *n;
}

Node& NodeCollection::operator()(int index) const
{
    if (index < 1 || index > Count()) core::Raise(core::errIndexOutOfBounds);
    return *nodes_[size_t(index - 1)];
}

Node& NodeCollection::operator()(const std::string& key) const
{
    auto it = byKey_.find(key);
    if (it == byKey_.end()) core::Raise(core::errElementNotFound);
    return *it->second;
}

void NodeCollection::Drop(Node* node)
{
    for (Node* child : std::vector<Node*>(node->children_)) Drop(child);
    if (!node->key_.empty()) byKey_.erase(node->key_);
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [node](const auto& p) { return p.get() == node; }),
                 nodes_.end());
}

void NodeCollection::Remove(int index)
{
    Node* node = &(*this)(index);
    auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    {
        Control::ProgrammaticScope scope(owner_);
        delete node->item_;
    }
    Drop(node);
    Renumber();
}

void NodeCollection::Remove(const std::string& key) { Remove((*this)(key).Index()); }

void NodeCollection::Clear()
{
    Control::ProgrammaticScope scope(owner_);
    owner_.tree_->clear();
    nodes_.clear();
    roots_.clear();
    byKey_.clear();
}

void NodeCollection::Renumber()
{
    int i = 1;
    for (auto& n : nodes_) n->index_ = i++;
}

// ---- tree view

TreeView::TreeView(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "TreeView"), nodes_(*this)
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    tree_ = new detail::TreeViewWidget(*this);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setUniformRowHeights(true);
    // A press of either button on a node is that node's click, raised before the release.
    QObject::connect(tree_, &QTreeWidget::itemPressed, [this](QTreeWidgetItem* item, int) {
        if (!(QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton))) return;
        Node* n = NodeOf(item);
        if (!n) return;
        static_cast<detail::TreeViewWidget*>(tree_)->ClickRaised();
        NodeClick(*n);
    });
    QObject::connect(tree_, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int) {
        if (Programmatic() || !checkboxes_) return;
        Node* n = NodeOf(item);
        if (!n || !n->checkBoxVisible_) return;
        const bool checked = item->checkState(0) == Qt::Checked;
        if (checked == n->checked_) return;
        n->checked_ = checked;
        NodeCheck(*n);
    });
    QObject::connect(tree_, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        if (Node* n = NodeOf(item); n && !Programmatic()) Expand(*n);
    });
    QObject::connect(tree_, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
        if (Node* n = NodeOf(item); n && !Programmatic()) Collapse(*n);
    });
    Attach(tree_);
    Watch(tree_->viewport());
}

TreeView::~TreeView()
{
    for (auto& n : nodes_.nodes_) n->item_ = nullptr;
}

Node* TreeView::NodeOf(QTreeWidgetItem* item) const
{
    if (!item) return nullptr;
    for (auto& n : nodes_.nodes_)
        if (n->item_ == item) return n.get();
    return nullptr;
}

void TreeView::Sync(Node& node)
{
    if (!node.item_) return;
    ProgrammaticScope scope(*this);
    QTreeWidgetItem* q = node.item_;
    q->setText(0, Q(node.text_));
    QFont f = detail::ToQFont(Font());
    f.setBold(node.bold_ || f.bold());
    q->setFont(0, f);
    q->setForeground(0, detail::ToQColor(node.ForeColor()));
    q->setIcon(0, images_ ? detail::ToIcon(images_->PictureAt(node.image_)) : QIcon());
    if (checkboxes_ && node.checkBoxVisible_) {
        q->setFlags(q->flags() | Qt::ItemIsUserCheckable);
        q->setCheckState(0, node.checked_ ? Qt::Checked : Qt::Unchecked);
    } else {
        q->setFlags(q->flags() & ~Qt::ItemIsUserCheckable);
        q->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TreeView::ApplyFont()
{
    Control::ApplyFont();
    for (auto& n : nodes_.nodes_) Sync(*n);
}

void TreeView::SetCheckboxes(bool value)
{
    checkboxes_ = value;
    for (auto& n : nodes_.nodes_) Sync(*n);
}

void TreeView::SetImageList(ImageList* images)
{
    images_ = images;
    if (images) tree_->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    for (auto& n : nodes_.nodes_) Sync(*n);
}

void TreeView::OnKeyMoved()
{
    // As in the list: what acts on the clicked node acts on the node the user sees highlighted.
    if (Programmatic()) return;
    Node* node = SelectedItem();
    if (node && tree_->currentItem() == node->item_) NodeClick(*node);
}

Node* TreeView::SelectedItem() const
{
    QTreeWidgetItem* current = tree_->currentItem();
    if (current && current->isSelected()) return NodeOf(current);
    const auto selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : NodeOf(selected.first());
}

void TreeView::SetSelectedItem(Node* node)
{
    ProgrammaticScope scope(*this);
    if (!node) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
        return;
    }
    tree_->setCurrentItem(node->item_);
}

Node* TreeView::HitTest(double x, double y) const
{
    const QPoint p = tree_->viewport()->mapFrom(tree_, QPoint(detail::Px(x), detail::Px(y)));
    return NodeOf(tree_->itemAt(p));
}

double TreeView::Indentation() const { return detail::Tw(tree_->indentation()); }
void TreeView::SetIndentation(double twips) { tree_->setIndentation(detail::Px(twips)); }

} // namespace ui
