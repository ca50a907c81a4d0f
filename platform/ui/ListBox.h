#pragma once
#include "platform/ui/Control.h"

#include <string>
#include <vector>

class QListWidget;

namespace ui {

class ListBox : public Control
{
public:
    // style: vbListBoxStandard or vbListBoxCheckbox (a check box on every entry).
    ListBox(Place place, std::string name, const Rect& rect, int style = vbListBoxStandard);

    int Style() const { return style_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    int MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(int value);

    std::string List(int index) const;
    void SetList(int index, const std::string& text);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The entry with the focus, -1 for none. Setting it from code raises Click.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    int NewIndex() const { return newIndex_; }
    // Selection of each entry (with a check box, whether it is checked).
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    std::string Text() const { return listIndex_ >= 0 ? List(listIndex_) : std::string(); }
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();

    const std::string& DataMember() const { return dataMember_; }
    void SetDataMember(std::string value) { dataMember_ = std::move(value); }
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string value) { dataField_ = std::move(value); }

    bool Focusable() const override { return true; }

    // A check box was set or cleared by the user (check style).
    Event<void(int index)> ItemCheck;

private:
    struct Item {
        std::string text;
        long data = 0;
        bool selected = false;
    };
    void CheckIndex(int index) const;
    void SyncRow(int index);

    QListWidget* list_ = nullptr;
    int style_;
    bool sorted_ = false;
    int multiSelect_ = vbMultiSelectNone;
    std::vector<Item> items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    std::string dataMember_;
    std::string dataField_;
};

} // namespace ui
