#pragma once
// The tree view: nodes keyed and related (first, last, next, previous, child), optional check
// boxes that single nodes can hide, images from an image list. Node keys are unique (35602).
#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class ImageList;
class TreeView;

class Node
{
public:
    const std::string& Key() const { return key_; }
    // Position in the Nodes collection, from 1.
    int Index() const { return index_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Image() const { return image_; }
    void SetImage(int image);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    Color ForeColor() const;
    void SetForeColor(Color color);
    bool Expanded() const;
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);
    // Takes this node's check box away (True), as the platform's state-image reset does.
    bool HideCheckBox();
    bool CheckBoxVisible() const { return checkBoxVisible_; }
    void EnsureVisible();

    // Relatives; nullptr where there is none.
    Node* Parent() const { return parent_; }
    Node* Child() const;
    Node* Next() const;
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;
    int Children() const { return static_cast<int>(children_.size()); }
    // Texts from the top-level node down, joined by "\".
    std::string FullPath() const;

private:
    friend class TreeView;
    friend class NodeCollection;
    const std::vector<Node*>& Siblings() const;
    void Show();

    TreeView* owner_ = nullptr;
    QTreeWidgetItem* item_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::string key_;
    int index_ = 0;
    std::string text_;
    std::string tag_;
    int image_ = 0;
    bool checked_ = false;
    bool bold_ = false;
    Color foreColor_ = -1;
    bool checkBoxVisible_ = true;
};

class NodeCollection
{
public:
    // A top-level node at the end.
    Node& Add(const std::string& key, const std::string& text, int image = 0);
    // relative nullptr: a top-level node (first or last); otherwise placed by relationship
    // (tvwFirst, tvwLast, tvwNext, tvwPrevious, tvwChild) to the relative.
    Node& Add(Node* relative, int relationship, const std::string& key, const std::string& text, int image = 0);
    Node& Add(const std::string& relativeKey, int relationship, const std::string& key, const std::string& text,
              int image = 0);
    Node& operator()(int index) const;
    Node& operator()(const std::string& key) const;
    bool Exists(const std::string& key) const { return byKey_.count(key) != 0; }
    int Count() const { return static_cast<int>(nodes_.size()); }
    // Removes the node and everything below it.
    void Remove(int index);
    void Remove(const std::string& key);
    void Clear();

private:
    friend class TreeView;
    friend class Node;
    explicit NodeCollection(TreeView& owner) : owner_(owner) {}
    void Renumber();
    void Drop(Node* node);
    TreeView& owner_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<Node*> roots_;
    std::map<std::string, Node*> byKey_;
};

namespace detail {
class TreeViewWidget;
}

class TreeView : public Control
{
public:
    TreeView(Place place, std::string name, const Rect& rect);
    ~TreeView() override;

    NodeCollection& Nodes() { return nodes_; }
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool value);
    ImageList* ImageListControl() const { return images_; }
    void SetImageList(ImageList* images);
    // The selected node, nullptr for none; setting it raises no event.
    Node* SelectedItem() const;
    void SetSelectedItem(Node* node);
    Node* HitTest(double x, double y) const;
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value) { hideSelection_ = value; }
    // Indentation of a level, in twips.
    double Indentation() const;
    void SetIndentation(double twips);

    bool Focusable() const override { return true; }

    // A node pressed with the left or the right button (before the release), or made the current
    // node from the keyboard; the node is the selected one by then. A slide with a button held and
    // the middle button move no highlight, so the node highlighted is the node clicked last by the user.
    Event<void(Node& node)> NodeClick;
    Event<void(Node& node)> NodeCheck;
    Event<void(Node& node)> Expand;
    Event<void(Node& node)> Collapse;

protected:
    void ApplyFont() override;

private:
    friend class Node;
    friend class NodeCollection;
    friend class detail::TreeViewWidget;
    Node* NodeOf(QTreeWidgetItem* item) const;
    // The current node changed from the keyboard.
    void OnKeyMoved();
    void Sync(Node& node);

    QTreeWidget* tree_ = nullptr;
    NodeCollection nodes_;
    bool checkboxes_ = false;
    bool hideSelection_ = true;
    ImageList* images_ = nullptr;
};

} // namespace ui
