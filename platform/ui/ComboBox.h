#pragma once
#include "platform/ui/Control.h"

#include <string>
#include <vector>

class QComboBox;

namespace ui {

class ComboBox : public Control
{
public:
    // style: vbComboDropdown (0, list and free text), vbComboSimple (1), vbComboDropdownList (2, list only).
    ComboBox(Place place, std::string name, const Rect& rect, int style = vbComboDropdown);

    int Style() const { return style_; }
    // Entries added while Sorted go to their place in case-insensitive order.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }

    // Style 0 and 1: any text, raises Change. Style 2: must be an entry's text, which gets selected
    // (error 383 otherwise).
    std::string Text() const;
    void SetText(const std::string& text);
    long SelStart() const;
    void SetSelStart(long start);
    long SelLength() const;
    void SetSelLength(long length);

    // Entries, from 0. List(i) of an index out of range gives "".
    std::string List(int index) const;
    void SetList(int index, const std::string& text);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int ListCount() const { return static_cast<int>(items_.size()); }
    // -1 for no selection. Setting it from code raises Click.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    // Index of the entry added last.
    int NewIndex() const { return newIndex_; }
    // index -1 appends (or sorts in, when Sorted).
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    // Index of the first entry whose text starts with prefix, ignoring case, searching after
    // startAfter and wrapping around; -1 when none does.
    int FindString(const std::string& prefix, int startAfter = -1) const;
    // The same for a whole text, ignoring case.
    int FindStringExact(const std::string& text, int startAfter = -1) const;

    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    // Drop-down list: width in twips (0 = the box's width) and number of visible rows.
    double DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(double twips);
    // Drops the list down (raising DropDown) or closes it; a hidden or locked box stays closed.
    void ShowDropDown(bool show);
    bool DroppedDown() const;
    int VisibleRows() const { return visibleRows_; }
    void SetVisibleRows(int rows);
    // Heights in pixels of one list entry and of the selection field.
    int ItemHeight() const;
    int SelectionFieldHeight() const;

    // The look-up settings of the form-to-table binding.
    const std::string& DataMember() const { return dataMember_; }
    void SetDataMember(std::string value) { dataMember_ = std::move(value); }
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string value) { dataField_ = std::move(value); }

    bool Focusable() const override { return true; }

    Event<void()> Change;
    Event<void()> DropDown;

protected:
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    struct Item {
        std::string text;
        long data = 0;
    };
    void Build();
    void CheckIndex(int index) const;
    void ShowSelection();
    void OnUserActivated(int index);
    void OnUserEdited();

    QComboBox* combo_ = nullptr;
    int style_;
    bool sorted_ = false;
    std::vector<Item> items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    std::string text_;
    bool locked_ = false;
    double dropDownWidth_ = 0;
    int visibleRows_ = 8;
    std::string dataMember_;
    std::string dataField_;
};

} // namespace ui
