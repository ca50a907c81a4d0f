#pragma once
// The list view in report view: column headers, rows keyed "1234#", sub-items, icons, sorting.
// Columns and rows count from 1; keys are unique (a duplicate raises 35602).
#include "platform/ui/Control.h"
#include "platform/ui/ListRowSource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QPoint;
class QTreeWidgetItem;
class QVariant;

namespace ui {

class ImageList;
class ListView;
namespace detail {
class ListViewWidget;
class ListViewItem;
class OwnerDataView;
class OwnerDataModel;
struct IconCache;
} // namespace detail

class ColumnHeader
{
public:
    const std::string& Key() const { return key_; }
    int Index() const { return index_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Twips, read back as written.
    double Width() const { return width_; }
    void SetWidth(double twips);
    // lvwColumnLeft, lvwColumnRight, lvwColumnCenter; the first column stays left-aligned.
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

private:
    friend class ListView;
    friend class ColumnHeaderCollection;
    friend class detail::OwnerDataModel;
    ListView* owner_ = nullptr;
    std::string key_;
    int index_ = 0;
    std::string text_;
    double width_ = 1440;
    int alignment_ = lvwColumnLeft;
    std::string tag_;
};

class ColumnHeaderCollection
{
public:
    // index -1 appends; width -1 gives the default width.
    ColumnHeader& Add(int index = -1, const std::string& key = {}, const std::string& text = {}, double width = -1,
                      int alignment = lvwColumnLeft);
    // By index from 1 (35600 when out of range) or by key (35601 when missing).
    ColumnHeader& operator()(int index) const;
    ColumnHeader& operator()(const std::string& key) const;
    int Count() const { return static_cast<int>(columns_.size()); }
    void Remove(int index);
    void Remove(const std::string& key);
    void Clear();

private:
    friend class ListView;
    explicit ColumnHeaderCollection(ListView& owner) : owner_(owner) {}
    void Renumber();
    ListView& owner_;
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
};

class ListItem
{
public:
    const std::string& Key() const { return key_; }
    // Position in the list, from 1 (changes when the list is sorted).
    int Index() const { return index_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Sub-item i is the text of column i + 1 (i from 1); beyond the columns raises 380.
    std::string SubItems(int index) const;
    void SetSubItems(int index, std::string text);
    int SmallIcon() const { return smallIcon_; }
    void SetSmallIcon(int image);
    int Icon() const { return icon_; }
    void SetIcon(int image) { icon_ = image; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(std::string text);
    bool Selected() const;
    void SetSelected(bool selected);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // Bold and colour of the row's first cell, and of each sub-item.
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color);
    bool SubItemBold(int index) const;
    void SetSubItemBold(int index, bool bold);
    Color SubItemForeColor(int index) const;
    void SetSubItemForeColor(int index, Color color);
    // A sub-item's own tag, beside its text; "" when never set.
    std::string SubItemTag(int index) const;
    void SetSubItemTag(int index, std::string tag);
    // Scrolls the list so that the row shows.
    void EnsureVisible();

private:
    friend class ListView;
    friend class ListItemCollection;
    friend class detail::OwnerDataModel;
    struct Cell
    {
        std::string text;
        bool bold = false;
        Color foreColor = -1;
        std::string tag{};
    };
    void CheckSubIndex(int index) const;
    void Show() const;

    ListView* owner_ = nullptr;
    detail::ListViewItem* item_ = nullptr;
    std::string key_;
    int index_ = 0;
    std::string text_;
    std::vector<Cell> sub_;
    int smallIcon_ = 0;
    int icon_ = 0;
    std::string tag_;
    std::string toolTipText_;
    bool checked_ = false;
    bool bold_ = false;
    Color foreColor_ = -1;
};

// A whole row for ListItems.Add: every cell is set before the row enters the list.
struct ListRowData
{
    std::string key;
    std::string text;
    int icon = 0;
    int smallIcon = 0;
    std::string tag;
    std::vector<std::string> subItems; // sub-item i at [i - 1]
    Color foreColor = -1;              // of the first cell; -1 for the list's
    bool bold = false;                 // the first cell
    std::vector<int> boldSubItems;
};

class ListItemCollection
{
public:
    // index -1 appends (or sorts in, when the list is Sorted); a key already used raises 35602.
    ListItem& Add(int index = -1, const std::string& key = {}, const std::string& text = {}, int icon = 0,
                  int smallIcon = 0);
    // Appends a row (or sorts it in, by its text, when the list is Sorted) with all its cells: a
    // list of hundreds of rows fills without redrawing a row per cell. Raises as Add, and 380 for a
    // sub-item beyond the columns (nothing added).
    ListItem& Add(const ListRowData& row);
    ListItem& operator()(int index) const;
    ListItem& operator()(const std::string& key) const;
    int Count() const;
    // Whether a row carries the key.
    bool Exists(const std::string& key) const;
    void Remove(int index);
    void Remove(const std::string& key);
    void Clear();

private:
    friend class ListView;
    friend class detail::OwnerDataModel;
    explicit ListItemCollection(ListView& owner) : owner_(owner) {}
    void Renumber();
    // Owner-data mode: the item of a source row, made on first request and kept while the row is listed.
    ListItem& Made(int index) const;
    ListView& owner_;
    std::vector<std::unique_ptr<ListItem>> items_;
    std::map<std::string, ListItem*> byKey_;
    mutable std::map<int, std::unique_ptr<ListItem>> made_;
};

class ListView : public Control
{
public:
    ListView(Place place, std::string name, const Rect& rect);
    ~ListView() override;

    ColumnHeaderCollection& ColumnHeaders() { return columns_; }
    ListItemCollection& ListItems() { return items_; }

    int View() const { return view_; }
    void SetView(int view);
    // A text too long for its column gives way in its middle, so that its end (a state, a mark) stays in sight.
    void SetElideMiddle(bool middle);
    // The selected row, nullptr for none. Setting it selects the row (nullptr clears the selection).
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);
    // The row at a point in twips relative to the control, nullptr when none is there.
    ListItem* HitTest(double x, double y) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    // 0 sorts by the rows' text, k by sub-item k.
    int SortKey() const { return sortKey_; }
    void SetSortKey(int key);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

    bool HideColumnHeaders() const { return hideColumnHeaders_; }
    void SetHideColumnHeaders(bool value);
    bool FullRowSelect() const { return fullRowSelect_; }
    void SetFullRowSelect(bool value);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool value);
    // Texts wrap at their words within their column, each row as tall as its longest text, instead
    // of being cut short (report view of a list that holds its own items).
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    int LabelEdit() const { return labelEdit_; }
    void SetLabelEdit(int value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value) { hideSelection_ = value; }
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool value);
    // Button-style column headers (clickable, ColumnClick) or flat ones.
    bool HeaderButtons() const { return headerButtons_; }
    void SetHeaderButtons(bool value);

    ImageList* SmallIcons() const { return smallIcons_; }
    void SetSmallIcons(ImageList* images);
    ImageList* Icons() const { return icons_; }
    void SetIcons(ImageList* images) { icons_ = images; }

    // Owner-data mode: the rows come from source, which the list asks for the rows it draws and the
    // items a caller reads (ListItems(i), by key, SelectedItem); an item is made when asked for and
    // what a caller sets on it (text, sub-items, icon) stays until the list is cleared. Adding items
    // is refused while a source is set; ListItems().Clear() drops the source. nullptr with no rows.
    void SetRowSource(ListRowSource* source);
    ListRowSource* RowSource() const { return source_; }
    bool OwnerData() const { return ownerData_; }
    // Leaves owner-data mode (the list then holds its own items again, none at first).
    void LeaveOwnerData();
    // The source has listed more rows at its end.
    void RowsAppended();

    // Starts editing the selected row's text (LabelEdit manual).
    void StartLabelEdit();

    // The horizontal scroll state in pixels as the window system reports it: Min..Max spans the
    // whole content (Max is its width less one), Page is the visible width (ListViewScroll.cpp).
    struct ScrollInfo
    {
        int min = 0;
        int max = 0;
        int page = 0;
        int pos = 0;
        int trackPos = 0;
    };
    ScrollInfo HScrollInfo() const;
    // Scrolls the rows by that many pixels; a positive dx shows content further right.
    void ScrollPixels(int dx, int dy);

    // Automatic: the list starts a drag when the user drags one of its rows. Only a list view of
    // the same window takes the drop: the one under the pointer at the release, when its
    // OLEDropMode, read then, is manual. Nothing dragged in from elsewhere is taken.
    int OLEDragMode() const { return oleDragMode_; }
    void SetOLEDragMode(int mode) { oleDragMode_ = mode; }
    int OLEDropMode() const { return oleDropMode_; }
    void SetOLEDropMode(int mode) { oleDropMode_ = mode; }

    bool Focusable() const override { return true; }

    // A row pressed with the left or the right button (before the release), or made the current row
    // from the keyboard (type-ahead included); the row is the selected one by then. Nothing else the
    // user does moves the highlight: a slide with a button held (but in a list that takes several
    // rows), the middle button, a press below the rows. So the row highlighted is always the row
    // clicked last by the user.
    Event<void(ListItem& item)> ItemClick;
    Event<void(ColumnHeader& column)> ColumnClick;
    Event<void(ListItem& item)> ItemCheck;
    Event<void(int& cancel)> BeforeLabelEdit;
    Event<void(int& cancel, std::string& newString)> AfterLabelEdit;
    // A drag began in this list (it is the window's active control by then).
    Event<void()> OLEStartDrag;
    // A drag from a list view of this window was dropped here.
    Event<void()> OLEDragDrop;

protected:
    void ApplyFont() override;
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    friend class ColumnHeader;
    friend class ColumnHeaderCollection;
    friend class ListItem;
    friend class ListItemCollection;
    friend class detail::ListViewWidget;
    friend class detail::ListViewItem;

    friend class ListRowSource;
    friend class detail::OwnerDataModel;
    friend class detail::OwnerDataView;

    void SyncColumns();
    // Owner-data mode: the table view over the source takes the tree's place.
    void EnterOwnerData();
    void ForgetSource(ListRowSource* source);
    void OnRowPressed(int row);
    bool OnOwnerDataRelease(QObject* watched, QEvent* event);
    void SyncItem(ListItem& item);
    void SyncAllItems();
    // What a cell shows for a Qt role: item's when given, else the source's row (owner data).
    QVariant CellData(const ListItem* item, int row, int column, int role, detail::IconCache& icons) const;
    void SortNow();
    int SortedPosition(const ListItem& item) const;
    void ApplyOptions();
    ListItem* ItemOf(QTreeWidgetItem* item) const;
    void OnItemPressed(QTreeWidgetItem* item);
    // The current row changed from the keyboard.
    void OnKeyMoved();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    bool OnBeginEdit();
    // The drag of a row: armed by the press, started past the drag distance, dropped at the release.
    bool OnDragEvent(QEvent* event);
    ListView* DropTargetAt(const QPoint& global) const;

    detail::ListViewWidget* tree_ = nullptr;
    detail::OwnerDataView* ownerView_ = nullptr;
    detail::OwnerDataModel* ownerModel_ = nullptr;
    ListRowSource* source_ = nullptr;
    // Lets a source that goes first tell whether this list is still there.
    std::shared_ptr<ListView*> alive_ = std::make_shared<ListView*>(this);
    bool ownerData_ = false;
    ColumnHeaderCollection columns_;
    ListItemCollection items_;
    int view_ = lvwReport;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool hideColumnHeaders_ = false;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    bool wordWrap_ = false;
    int labelEdit_ = lvwAutomatic;
    bool hideSelection_ = true;
    bool multiSelect_ = false;
    bool checkboxes_ = false;
    bool headerButtons_ = true;
    ImageList* smallIcons_ = nullptr;
    ImageList* icons_ = nullptr;
    int oleDragMode_ = ccOLEDragManual;
    int oleDropMode_ = ccOLEDropNone;
    bool dragArmed_ = false;
    bool dragging_ = false;
    int dragFromX_ = 0;
    int dragFromY_ = 0;
};

} // namespace ui
