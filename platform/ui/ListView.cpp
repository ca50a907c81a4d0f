#include "platform/ui/ListView.h"

#include "platform/core/Errors.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/ListViewOwnerData.h"
#include "platform/ui/detail/PlainText.h"
#include "platform/ui/detail/RowGestures.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace ui {

using detail::Q;
using detail::S;

namespace detail {
class ListViewWidget : public RowGestureView<QTreeWidget>
{
public:
    explicit ListViewWidget(ui::ListView& owner) : owner_(owner) {}
    // The pictures of the rows.
    IconCache icons;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (index.column() != 0) return false;
        const bool wouldEdit = trigger == QAbstractItemView::AllEditTriggers || (trigger & editTriggers());
        if (wouldEdit && state() != QAbstractItemView::EditingState && !owner_.OnBeginEdit()) return false;
        return QTreeWidget::edit(index, trigger, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        if (currentItem() != before) owner_.OnKeyMoved();
    }

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTreeWidget::drawRow(painter, option, index);
        if (!owner_.GridLines()) return;
        painter->save();
        painter->setPen(QColor(0xD0, 0xD0, 0xD0));
        int x = -header()->offset();
        for (int c = 0; c < header()->count(); ++c) {
            x += header()->sectionSize(c);
            painter->drawLine(x - 1, option.rect.top(), x - 1, option.rect.bottom());
        }
        painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
        painter->restore();
    }

private:
    bool TakesSeveralRows() const override { return owner_.MultiSelect(); }

    ui::ListView& owner_;
};

// The cells of a list whose texts wrap: a cell is as tall as its text wrapped at its column's width.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QTreeView& view) : QStyledItemDelegate(&view), view_(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!view_.wordWrap()) return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        o.features |= QStyleOptionViewItem::WrapText;
        o.rect = QRect(0, 0, view_.header()->sectionSize(index.column()), QWIDGETSIZE_MAX);
        const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), o.widget);
    }

private:
    QTreeView& view_;
};

// A row of a list that holds its own items. Its cells are read from the row when the view draws
// them, so filling or clearing a list of hundreds of rows stores nothing per cell in the view.
class ListViewItem : public QTreeWidgetItem
{
public:
    ListViewItem(ui::ListView& list, ui::ListItem& row) : list_(&list), row_(&row)
    {
        setFlags(flags() | Qt::ItemIsEditable);
    }
    ui::ListItem* Row() const { return row_; }
    // The row changed: the view draws it again, and a text typed into it has been taken or refused.
    void Changed()
    {
        edited_.reset();
        emitDataChanged();
    }
    // The list is going: its rows with it.
    void Forget()
    {
        list_ = nullptr;
        row_ = nullptr;
    }

    QVariant data(int column, int role) const override
    {
        if (!row_) return QTreeWidgetItem::data(column, role);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column == 0 && edited_) return *edited_;
            return list_->CellData(row_, 0, column, Qt::DisplayRole, Icons());
        case Qt::DecorationRole:
        case Qt::FontRole:
        case Qt::ForegroundRole:
        case Qt::TextAlignmentRole:
        case Qt::ToolTipRole:
            return list_->CellData(row_, 0, column, role, Icons());
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }
    // A text typed into the first cell is shown until the list takes or refuses it (itemChanged).
    void setData(int column, int role, const QVariant& value) override
    {
        if (row_ && column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            edited_ = value.toString();
            emitDataChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    IconCache& Icons() const;

    ui::ListView* list_;
    ui::ListItem* row_;
    std::optional<QString> edited_;
};

// The pictures of a list with its own items, kept by its widget.
IconCache& ListViewItem::Icons() const { return list_->tree_->icons; }
} // namespace detail

namespace {
[[noreturn]] void OutOfBounds() { core::Raise(core::errIndexOutOfBounds); }
[[noreturn]] void NotFound() { core::Raise(core::errElementNotFound); }
[[noreturn]] void KeyNotUnique() { core::Raise(core::errListKeyNotUnique); }
} // namespace

// ---- columns

void ColumnHeader::SetText(std::string text)
{
    text_ = std::move(text);
    if (owner_) owner_->SyncColumns();
}

void ColumnHeader::SetWidth(double twips)
{
    if (twips < 0) core::Raise(core::errInvalidPropertyValue);
    width_ = twips;
    if (owner_) owner_->SyncColumns();
}

void ColumnHeader::SetAlignment(int alignment)
{
    alignment_ = alignment;
    if (owner_) {
        owner_->SyncColumns();
        owner_->SyncAllItems();
    }
}

ColumnHeader& ColumnHeaderCollection::Add(int index, const std::string& key, const std::string& text, double width,
                                          int alignment)
{
    if (index != -1 && (index < 1 || index > Count() + 1)) OutOfBounds();
    if (!key.empty())
        for (auto& c : columns_)
            if (c->key_ == key) KeyNotUnique();
    auto column = std::make_unique<ColumnHeader>();
    column->owner_ = &owner_;
    column->key_ = key;
    column->text_ = text;
    if (width >= 0) column->width_ = width;
    column->alignment_ = alignment;
    ColumnHeader& ref = *column;
    columns_.insert(index == -1 ? columns_.end() : columns_.begin() + (index - 1), std::move(column));
    Renumber();
    owner_.SyncColumns();
    owner_.SyncAllItems();
    return ref;
}

ColumnHeader& ColumnHeaderCollection::operator()(int index) const
{
    if (index < 1 || index > Count()) OutOfBounds();
    return *columns_[size_t(index - 1)];
}

ColumnHeader& ColumnHeaderCollection::operator()(const std::string& key) const
{
    for (auto& c : columns_)
        if (c->key_ == key) return *c;
    NotFound();
}

void ColumnHeaderCollection::Remove(int index)
{
    if (index < 1 || index > Count()) OutOfBounds();
    columns_.erase(columns_.begin() + (index - 1));
    Renumber();
    owner_.SyncColumns();
}

void ColumnHeaderCollection::Remove(const std::string& key) { Remove((*this)(key).Index()); }

void ColumnHeaderCollection::Clear()
{
    columns_.clear();
    owner_.SyncColumns();
}

void ColumnHeaderCollection::Renumber()
{
    int i = 1;
    for (auto& c : columns_)
        c->index_ = i++;
}

// ---- rows

void ListItem::Show() const
{
    if (owner_) owner_->SyncItem(const_cast<ListItem&>(*this));
}

void ListItem::SetText(std::string text)
{
    text_ = std::move(text);
    Show();
}

void ListItem::CheckSubIndex(int index) const
{
    if (index < 1 || !owner_ || index >= owner_->columns_.Count()) core::Raise(core::errInvalidPropertyValue);
}

std::string ListItem::SubItems(int index) const
{
    CheckSubIndex(index);
    return size_t(index) <= sub_.size() ? sub_[size_t(index - 1)].text : std::string();
}

void ListItem::SetSubItems(int index, std::string text)
{
    CheckSubIndex(index);
    if (sub_.size() < size_t(index)) sub_.resize(size_t(index));
    sub_[size_t(index - 1)].text = std::move(text);
    Show();
}

bool ListItem::SubItemBold(int index) const
{
    CheckSubIndex(index);
    return size_t(index) <= sub_.size() && sub_[size_t(index - 1)].bold;
}

void ListItem::SetSubItemBold(int index, bool bold)
{
    CheckSubIndex(index);
    if (sub_.size() < size_t(index)) sub_.resize(size_t(index));
    sub_[size_t(index - 1)].bold = bold;
    Show();
}

Color ListItem::SubItemForeColor(int index) const
{
    CheckSubIndex(index);
    return size_t(index) <= sub_.size() && sub_[size_t(index - 1)].foreColor >= 0 ? sub_[size_t(index - 1)].foreColor
                                                                                  : owner_->ForeColor();
}

void ListItem::SetSubItemForeColor(int index, Color color)
{
    CheckSubIndex(index);
    if (sub_.size() < size_t(index)) sub_.resize(size_t(index));
    sub_[size_t(index - 1)].foreColor = color;
    Show();
}

std::string ListItem::SubItemTag(int index) const
{
    CheckSubIndex(index);
    return size_t(index) <= sub_.size() ? sub_[size_t(index - 1)].tag : std::string();
}

void ListItem::SetSubItemTag(int index, std::string tag)
{
    CheckSubIndex(index);
    if (sub_.size() < size_t(index)) sub_.resize(size_t(index));
    sub_[size_t(index - 1)].tag = std::move(tag);
}

void ListItem::SetSmallIcon(int image)
{
    smallIcon_ = image;
    Show();
}

void ListItem::SetToolTipText(std::string text)
{
    toolTipText_ = std::move(text);
    Show();
}

bool ListItem::Selected() const
{
    if (owner_ && owner_->ownerData_ && owner_->ownerView_)
        return owner_->ownerView_->selectionModel()->isRowSelected(index_ - 1, QModelIndex());
    return item_ && item_->isSelected();
}

void ListItem::SetSelected(bool selected)
{
    if (owner_ && owner_->ownerData_) {
        if (selected && !owner_->MultiSelect()) return owner_->SetSelectedItem(this);
        Control::ProgrammaticScope scope(*owner_);
        owner_->ownerView_->selectionModel()->select(
            owner_->ownerModel_->RowIndex(index_),
            (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
        return;
    }
    if (!owner_ || !item_) return;
    Control::ProgrammaticScope scope(*owner_);
    if (selected && !owner_->MultiSelect())
        owner_->tree_->setCurrentItem(item_);
    else
        item_->setSelected(selected);
}

void ListItem::SetChecked(bool checked)
{
    checked_ = checked;
    Show();
}

void ListItem::SetBold(bool bold)
{
    bold_ = bold;
    Show();
}

void ListItem::SetForeColor(Color color)
{
    foreColor_ = color;
    Show();
}

void ListItem::EnsureVisible()
{
    if (owner_ && owner_->ownerData_) return owner_->ownerView_->scrollTo(owner_->ownerModel_->RowIndex(index_));
    if (owner_ && item_) owner_->tree_->scrollToItem(item_);
}

ListItem& ListItemCollection::Add(int index, const std::string& key, const std::string& text, int icon, int smallIcon)
{
    // A list whose rows come from a source takes none from here; without a source it holds its own again.
    if (owner_.ownerData_) {
        if (owner_.source_) core::Raise(core::errInvalidProcedureCall);
        owner_.LeaveOwnerData();
    }
    if (index != -1 && (index < 1 || index > Count() + 1)) OutOfBounds();
    if (!key.empty() && byKey_.count(key)) KeyNotUnique();
    auto item = std::make_unique<ListItem>();
    item->owner_ = &owner_;
    item->key_ = key;
    item->text_ = text;
    item->icon_ = icon;
    item->smallIcon_ = smallIcon;
    ListItem& ref = *item;
    ref.item_ = new detail::ListViewItem(owner_, ref);
    int position = index == -1 ? (owner_.sorted_ ? owner_.SortedPosition(ref) : Count()) : index - 1;
    {
        Control::ProgrammaticScope scope(owner_);
        owner_.SyncItem(ref);
        owner_.tree_->insertTopLevelItem(position, ref.item_);
        items_.insert(items_.begin() + position, std::move(item));
        if (!key.empty()) byKey_[key] = &ref;
        // A row added at the end numbers only itself: a long list fills in linear time.
        if (position == Count() - 1)
            ref.index_ = position + 1;
        else
            Renumber();
    }
    return ref;
}

ListItem& ListItemCollection::Add(const ListRowData& row)
{
    if (owner_.ownerData_) {
        if (owner_.source_) core::Raise(core::errInvalidProcedureCall);
        owner_.LeaveOwnerData();
    }
    if (!row.key.empty() && byKey_.count(row.key)) KeyNotUnique();
    const int columns = owner_.columns_.Count();
    std::size_t subs = row.subItems.size();
    for (int i : row.boldSubItems) {
        if (i < 1) core::Raise(core::errInvalidPropertyValue);
        subs = std::max(subs, std::size_t(i));
    }
    if (subs > 0 && int(subs) >= columns) core::Raise(core::errInvalidPropertyValue);
    auto item = std::make_unique<ListItem>();
    item->owner_ = &owner_;
    item->key_ = row.key;
    item->text_ = row.text;
    item->icon_ = row.icon;
    item->smallIcon_ = row.smallIcon;
    ListItem& ref = *item;
    // Sorted in by its text, as a row added and then given its sub-items.
    const int position = owner_.sorted_ ? owner_.SortedPosition(ref) : Count();
    ref.tag_ = row.tag;
    ref.foreColor_ = row.foreColor;
    ref.bold_ = row.bold;
    ref.sub_.resize(subs);
    for (std::size_t i = 0; i < row.subItems.size(); ++i)
        ref.sub_[i].text = row.subItems[i];
    for (int i : row.boldSubItems)
        ref.sub_[std::size_t(i - 1)].bold = true;
    ref.item_ = new detail::ListViewItem(owner_, ref);
    Control::ProgrammaticScope scope(owner_);
    owner_.SyncItem(ref);
    owner_.tree_->insertTopLevelItem(position, ref.item_);
    items_.insert(items_.begin() + position, std::move(item));
    if (!row.key.empty()) byKey_[row.key] = &ref;
    if (position == Count() - 1)
        ref.index_ = position + 1;
    else
        Renumber();
    return ref;
}

ListItem& ListItemCollection::operator()(int index) const
{
    if (owner_.ownerData_) return Made(index);
    if (index < 1 || index > Count()) OutOfBounds();
    return *items_[size_t(index - 1)];
}

ListItem& ListItemCollection::operator()(const std::string& key) const
{
    if (owner_.ownerData_) {
        const int row = owner_.source_ && !key.empty() ? owner_.source_->Find(key) : 0;
        if (row < 1) NotFound();
        return Made(row);
    }
    auto it = byKey_.find(key);
    if (it == byKey_.end()) NotFound();
    return *it->second;
}

void ListItemCollection::Remove(int index)
{
    if (index < 1 || index > Count()) OutOfBounds();
    if (owner_.ownerData_) {
        // The items made for later rows move up with their rows.
        made_.erase(index);
        std::map<int, std::unique_ptr<ListItem>> moved;
        for (auto& [row, item] : made_) {
            const int to = row > index ? row - 1 : row;
            item->index_ = to;
            moved.emplace(to, std::move(item));
        }
        made_ = std::move(moved);
        Control::ProgrammaticScope scope(owner_);
        owner_.ownerModel_->RemoveRow(index);
        return;
    }
    auto& item = items_[size_t(index - 1)];
    if (!item->key_.empty()) byKey_.erase(item->key_);
    {
        Control::ProgrammaticScope scope(owner_);
        delete item->item_;
    }
    items_.erase(items_.begin() + (index - 1));
    Renumber();
}

void ListItemCollection::Remove(const std::string& key) { Remove((*this)(key).Index()); }

void ListItemCollection::Clear()
{
    Control::ProgrammaticScope scope(owner_);
    if (owner_.ownerData_) {
        made_.clear();
        owner_.source_ = nullptr;
        owner_.ownerModel_->Reset();
        return;
    }
    owner_.tree_->clear();
    items_.clear();
    byKey_.clear();
}

void ListItemCollection::Renumber()
{
    int i = 1;
    for (auto& item : items_)
        item->index_ = i++;
}

// ---- the list view

ListView::ListView(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "ListView"), columns_(*this), items_(*this)
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    tree_ = new detail::ListViewWidget(*this);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionsMovable(false);
    tree_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QObject::connect(tree_, &QTreeWidget::itemPressed, [this](QTreeWidgetItem* item, int) { OnItemPressed(item); });
    QObject::connect(tree_, &QTreeWidget::itemChanged,
                     [this](QTreeWidgetItem* item, int column) { OnItemChanged(item, column); });
    QObject::connect(tree_->header(), &QHeaderView::sectionClicked, [this](int section) {
        if (headerButtons_ && section >= 0 && section < columns_.Count()) ColumnClick(columns_(section + 1));
    });
    QObject::connect(tree_->header(), &QHeaderView::sectionResized, [this](int section, int, int size) {
        if (!Programmatic() && section >= 0 && section < columns_.Count())
            columns_(section + 1).width_ = detail::Tw(size);
        // Wrapped texts take another number of lines in a column of another width.
        if (wordWrap_) tree_->doItemsLayout();
    });
    Attach(tree_);
    Watch(tree_->viewport());
    ApplyOptions();
    SyncColumns();
}

ListView::~ListView()
{
    source_ = nullptr;
    // The rows' Qt items go with the widget; the collections only hold pointers to them.
    for (auto& item : items_.items_) {
        item->item_->Forget();
        item->item_ = nullptr;
    }
    // The control deletes the view on show; the other one goes here, while this list can still
    // answer its events.
    if (ownerData_)
        delete tree_;
    else
        delete ownerView_;
}

void ListView::ApplyOptions()
{
    if (ownerView_) {
        ownerView_->horizontalHeader()->setVisible(!(view_ != lvwReport || hideColumnHeaders_));
        ownerView_->horizontalHeader()->setSectionsClickable(headerButtons_);
        ownerView_->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
        ownerView_->setShowGrid(gridLines_);
        ownerView_->viewport()->update();
    }
    tree_->setHeaderHidden(view_ != lvwReport || hideColumnHeaders_);
    tree_->header()->setSectionsClickable(headerButtons_);
    tree_->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(labelEdit_ == lvwAutomatic
                               ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    tree_->viewport()->update();
}

void ListView::ApplyFont()
{
    Control::ApplyFont();
    if (!tree_) return;
    for (auto& item : items_.items_)
        SyncItem(*item);
}

void ListView::SyncColumns()
{
    if (!tree_) return;
    ProgrammaticScope scope(*this);
    if (ownerData_) {
        ownerModel_->ColumnsChanged();
        for (int i = 0; i < columns_.Count(); ++i)
            ownerView_->horizontalHeader()->resizeSection(i, detail::Px(columns_(i + 1).width_));
        return;
    }
    const int n = std::max(1, columns_.Count());
    tree_->setColumnCount(n);
    QTreeWidgetItem* header = tree_->headerItem();
    for (int i = 0; i < n; ++i) {
        if (i < columns_.Count()) {
            const ColumnHeader& c = columns_(i + 1);
            header->setText(i, Q(c.text_));
            header->setTextAlignment(i, detail::ToQtAlignment(i == 0 ? vbLeftJustify : c.alignment_));
            tree_->header()->resizeSection(i, detail::Px(c.width_));
        } else {
            header->setText(i, QString());
        }
    }
}

void ListView::SyncAllItems()
{
    if (ownerData_) return;
    for (auto& item : items_.items_)
        SyncItem(*item);
}

void ListView::SyncItem(ListItem& item)
{
    if (ownerData_) {
        if (ownerModel_) ownerModel_->RowChanged(item.index_);
        return;
    }
    if (!item.item_) return;
    ProgrammaticScope scope(*this);
    detail::ListViewItem* q = item.item_;
    // The cells are read when drawn: a row the view holds is only drawn again.
    q->Changed();
    if (checkboxes_)
        q->setCheckState(0, item.checked_ ? Qt::Checked : Qt::Unchecked);
    else if (q->QTreeWidgetItem::data(0, Qt::CheckStateRole).isValid())
        q->setData(0, Qt::CheckStateRole, QVariant());
}

QVariant ListView::CellData(const ListItem* item, int row, int c, int role, detail::IconCache& icons) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (item) {
            if (c == 0) return Q(item->text_);
            return size_t(c) <= item->sub_.size() ? Q(item->sub_[size_t(c - 1)].text) : QString();
        }
        return source_ ? Q(source_->Text(row, c)) : QString();
    case Qt::DecorationRole: {
        if (c != 0 || !smallIcons_) return {};
        const int image = item ? item->smallIcon_ : source_ ? source_->SmallIcon(row) : 0;
        if (image == 0) return {};
        return icons.Of(*smallIcons_, image);
    }
    case Qt::FontRole: {
        if (!item) return {};
        const bool bold = c == 0 ? item->bold_ : size_t(c) <= item->sub_.size() && item->sub_[size_t(c - 1)].bold;
        if (!bold) return {};
        QFont f = detail::ToQFont(Font());
        f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole: {
        Color color = -1;
        if (item)
            color = c == 0                           ? item->foreColor_
                    : size_t(c) <= item->sub_.size() ? item->sub_[size_t(c - 1)].foreColor
                                                     : -1;
        return detail::ToQColor(color >= 0 ? color : ForeColor());
    }
    case Qt::TextAlignmentRole: {
        const int alignment = c == 0 || c >= columns_.Count() ? vbLeftJustify : columns_(c + 1).alignment_;
        return QVariant::fromValue(detail::ToQtAlignment(alignment));
    }
    case Qt::ToolTipRole:
        // A row's tip shows its text as typed, whoever set it: the view reads markup in a tip.
        if (item && !item->toolTipText_.empty()) return detail::PlainToolTip(item->toolTipText_);
        return {};
    default:
        return {};
    }
}

ListItem* ListView::ItemOf(QTreeWidgetItem* q) const
{
    const auto* row = dynamic_cast<const detail::ListViewItem*>(q);
    ListItem* item = row ? row->Row() : nullptr;
    // Only an item still in the list counts.
    if (item && item->index_ >= 1 && item->index_ <= items_.Count() &&
        items_.items_[size_t(item->index_ - 1)].get() == item)
        return item;
    return nullptr;
}

// A press of either button on a row is that row's click, raised before the release. A press whose
// button was let go meanwhile (a message box took it) clicks nothing: the view keeps its highlight.
static bool RowButtonDown() { return QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton); }

void ListView::OnItemPressed(QTreeWidgetItem* q)
{
    if (!RowButtonDown()) return;
    ListItem* item = ItemOf(q);
    if (!item) return;
    tree_->ClickRaised();
    ItemClick(*item);
}

void ListView::OnKeyMoved()
{
    // A key that moved the highlight onto a row clicks it, so that what acts on the clicked row acts
    // on the row the user sees highlighted.
    if (Programmatic()) return;
    ListItem* item = SelectedItem();
    if (!item) return;
    if (ownerData_) {
        if (ownerView_->currentIndex().row() + 1 != item->index_) return;
    } else if (tree_->currentItem() != item->item_) {
        return;
    }
    ItemClick(*item);
}

void ListView::OnItemChanged(QTreeWidgetItem* q, int column)
{
    if (Programmatic() || column != 0) return;
    ListItem* item = ItemOf(q);
    if (!item) return;
    if (checkboxes_) {
        const bool checked = q->checkState(0) == Qt::Checked;
        if (checked != item->checked_) {
            item->checked_ = checked;
            ItemCheck(*item);
            return;
        }
    }
    const std::string edited = S(q->text(0));
    if (edited != item->text_) {
        int cancel = 0;
        std::string newString = edited;
        AfterLabelEdit(cancel, newString);
        if (!cancel) item->text_ = newString;
        SyncItem(*item);
    }
}

bool ListView::OnBeginEdit()
{
    int cancel = 0;
    BeforeLabelEdit(cancel);
    return cancel == 0;
}

void ListView::StartLabelEdit()
{
    if (ownerData_) return;
    if (ListItem* item = SelectedItem()) tree_->editItem(item->item_, 0);
}

void ListView::SetElideMiddle(bool middle)
{
    if (tree_) tree_->setTextElideMode(middle ? Qt::ElideMiddle : Qt::ElideRight);
}

void ListView::SetView(int view)
{
    view_ = view;
    ApplyOptions();
}

ListItem* ListView::SelectedItem() const
{
    if (ownerData_) {
        QItemSelectionModel* selection = ownerView_->selectionModel();
        const QModelIndex current = selection->currentIndex();
        int row = current.isValid() && selection->isRowSelected(current.row(), QModelIndex()) ? current.row() + 1 : 0;
        if (row == 0) {
            const auto rows = selection->selectedRows();
            if (!rows.isEmpty()) row = rows.first().row() + 1;
        }
        return row >= 1 && row <= items_.Count() ? &items_(row) : nullptr;
    }
    QTreeWidgetItem* current = tree_->currentItem();
    if (current && current->isSelected()) return ItemOf(current);
    const auto selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : ItemOf(selected.first());
}

void ListView::SetSelectedItem(ListItem* item)
{
    ProgrammaticScope scope(*this);
    if (ownerData_) {
        if (!item) {
            ownerView_->clearSelection();
            ownerView_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            return;
        }
        ownerView_->selectionModel()->setCurrentIndex(ownerModel_->RowIndex(item->index_),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    if (!item) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
        return;
    }
    tree_->setCurrentItem(item->item_);
    item->item_->setSelected(true);
}

ListItem* ListView::HitTest(double x, double y) const
{
    if (ownerData_) {
        const QPoint p = ownerView_->viewport()->mapFrom(ownerView_, QPoint(detail::Px(x), detail::Px(y)));
        const QModelIndex index = ownerView_->indexAt(p);
        return index.isValid() ? &items_(index.row() + 1) : nullptr;
    }
    const QPoint p = tree_->viewport()->mapFrom(tree_, QPoint(detail::Px(x), detail::Px(y)));
    return ItemOf(tree_->itemAt(p));
}

int ListView::SortedPosition(const ListItem& item) const
{
    auto keyOf = [this](const ListItem& i) {
        if (sortKey_ == 0) return Q(i.text_);
        return size_t(sortKey_) <= i.sub_.size() ? Q(i.sub_[size_t(sortKey_ - 1)].text) : QString();
    };
    const QString key = keyOf(item);
    int position = 0;
    for (auto& other : items_.items_) {
        const int cmp = keyOf(*other).compare(key, Qt::CaseInsensitive);
        if (sortOrder_ == lvwAscending ? cmp > 0 : cmp < 0) break;
        ++position;
    }
    return position;
}

void ListView::SortNow()
{
    // A source keeps its rows in its own order.
    if (ownerData_) return;
    if (!sorted_ || items_.items_.empty()) return;
    auto keyOf = [this](const ListItem& i) {
        if (sortKey_ == 0) return Q(i.text_);
        return size_t(sortKey_) <= i.sub_.size() ? Q(i.sub_[size_t(sortKey_ - 1)].text) : QString();
    };
    std::stable_sort(items_.items_.begin(), items_.items_.end(), [&](const auto& a, const auto& b) {
        const int cmp = keyOf(*a).compare(keyOf(*b), Qt::CaseInsensitive);
        return sortOrder_ == lvwAscending ? cmp < 0 : cmp > 0;
    });
    items_.Renumber();
    ProgrammaticScope scope(*this);
    QTreeWidgetItem* current = tree_->currentItem();
    std::vector<bool> selected;
    for (auto& item : items_.items_)
        selected.push_back(item->item_->isSelected());
    while (tree_->topLevelItemCount() > 0)
        tree_->takeTopLevelItem(0);
    for (auto& item : items_.items_)
        tree_->addTopLevelItem(item->item_);
    for (size_t i = 0; i < items_.items_.size(); ++i)
        items_.items_[i]->item_->setSelected(selected[i]);
    if (current) tree_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void ListView::SetSorted(bool sorted)
{
    sorted_ = sorted;
    SortNow();
}

void ListView::SetSortKey(int key)
{
    sortKey_ = key;
    SortNow();
}

void ListView::SetSortOrder(int order)
{
    sortOrder_ = order;
    SortNow();
}

void ListView::SetHideColumnHeaders(bool value)
{
    hideColumnHeaders_ = value;
    ApplyOptions();
}

void ListView::SetFullRowSelect(bool value) { fullRowSelect_ = value; }

void ListView::SetGridLines(bool value)
{
    gridLines_ = value;
    ApplyOptions();
}

void ListView::SetWordWrap(bool value)
{
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    if (value && !dynamic_cast<detail::WrappingDelegate*>(tree_->itemDelegate()))
        tree_->setItemDelegate(new detail::WrappingDelegate(*tree_));
    tree_->setWordWrap(value);
    tree_->setTextElideMode(value ? Qt::ElideNone : Qt::ElideRight);
    tree_->setUniformRowHeights(!value);
    tree_->doItemsLayout();
}

void ListView::SetLabelEdit(int value)
{
    labelEdit_ = value;
    ApplyOptions();
}

void ListView::SetMultiSelect(bool value)
{
    multiSelect_ = value;
    ApplyOptions();
}

void ListView::SetCheckboxes(bool value)
{
    checkboxes_ = value;
    for (auto& item : items_.items_)
        SyncItem(*item);
}

void ListView::SetHeaderButtons(bool value)
{
    headerButtons_ = value;
    ApplyOptions();
}

void ListView::SetSmallIcons(ImageList* images)
{
    smallIcons_ = images;
    if (images) tree_->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    if (images && ownerView_) ownerView_->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    if (ownerModel_) ownerModel_->IconsChanged();
    tree_->icons.byImage.clear();
    for (auto& item : items_.items_)
        SyncItem(*item);
}

bool ListView::OnWidgetEvent(QObject* watched, QEvent* event)
{
    if (tree_ && watched == tree_->viewport() && !ownerData_ && OnDragEvent(event)) return true;
    if (event->type() == QEvent::MouseButtonRelease && ownerView_ && watched == ownerView_->viewport())
        return OnOwnerDataRelease(watched, event);
    // A release the rows' area left unaccepted (its command disabled the window) travels on to the
    // list itself: it was raised once already.
    if (event->type() == QEvent::MouseButtonRelease && tree_ && watched == tree_) return false;
    if (event->type() != QEvent::MouseButtonRelease || !tree_ || watched != tree_->viewport())
        return Control::OnWidgetEvent(watched, event);
    QPointer<QTreeWidget> tree(tree_);
    const QTreeWidgetItem* current = tree->currentItem();
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    const int count = tree->topLevelItemCount();
    const bool handled = Control::OnWidgetEvent(watched, event);
    if (handled || !tree) return true;
    // A MouseUp handler that chose or added a row (a popup command) keeps its choice: the view
    // would otherwise apply, on this release, the selection it deferred from a press on a selected row.
    return tree->currentItem() != current || tree->selectedItems() != selected || tree->topLevelItemCount() != count;
}

ListView* ListView::DropTargetAt(const QPoint& global) const
{
    QWidget* window = tree_->window();
    // Another window over this one at that point takes nothing from here.
    if (QWidget* top = QApplication::topLevelAt(global); top && top != window) return nullptr;
    for (Control* control : Parent().Controls()) {
        auto* list = dynamic_cast<ListView*>(control);
        if (!list || list->ownerData_ || !list->tree_->isVisible()) continue;
        const QPoint at = list->tree_->mapFromGlobal(global);
        if (list->tree_->rect().contains(at)) return list;
    }
    return nullptr;
}

bool ListView::OnDragEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        dragArmed_ = false;
        dragging_ = false;
        if (mouse->button() != Qt::LeftButton || oleDragMode_ != ccOLEDragAutomatic) return false;
        if (!tree_->itemAt(mouse->position().toPoint())) return false;
        const QPoint at = mouse->globalPosition().toPoint();
        dragFromX_ = at.x();
        dragFromY_ = at.y();
        dragArmed_ = true;
        return false;
    }
    if (!dragArmed_) return false;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) {
            dragArmed_ = dragging_ = false;
            return false;
        }
        if (!dragging_) {
            const QPoint moved = mouse->globalPosition().toPoint() - QPoint(dragFromX_, dragFromY_);
            if (moved.manhattanLength() < QApplication::startDragDistance()) return true;
            dragging_ = true;
            OLEStartDrag();
        }
        // The dragged row stays the selected one: the rows under the pointer are not chosen.
        return true;
    }
    if (mouse->button() != Qt::LeftButton) return false;
    const bool dropped = dragging_;
    dragArmed_ = dragging_ = false;
    if (!dropped) return false;
    QPointer<QTreeWidget> alive(tree_);
    if (ListView* target = DropTargetAt(mouse->globalPosition().toPoint());
        target && target->oleDropMode_ == ccOLEDropManual)
        target->OLEDragDrop();
    // The view still ends its press; a handler that closed the window leaves nothing to end.
    return !alive;
}

} // namespace ui

// ---- owner-data mode: rows asked of a row source when drawn or read

namespace ui {

namespace detail {

QIcon IconCache::Of(const ImageList& images, int image)
{
    const Picture picture = images.PictureAt(image);
    Entry& entry = byImage[image];
    if (entry.data != picture.Data() || entry.icon.isNull()) {
        entry.data = picture.Data();
        entry.icon = ToIcon(picture);
    }
    return entry.icon;
}

int OwnerDataModel::SourceRows() const { return owner_.source_ ? owner_.source_->RowCount() : 0; }

QVariant OwnerDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_) return {};
    const int row = index.row() + 1;
    const auto& made = owner_.items_.made_;
    const auto it = made.find(row);
    return owner_.CellData(it == made.end() ? nullptr : it->second.get(), row, index.column(), role, icons_);
}

QVariant OwnerDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= owner_.columns_.Count()) return {};
    const ColumnHeader& column = owner_.columns_(section + 1);
    if (role == Qt::DisplayRole) return Q(column.text_);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ToQtAlignment(section == 0 ? vbLeftJustify : column.alignment_));
    return {};
}

void OwnerDataModel::Reset()
{
    beginResetModel();
    rows_ = SourceRows();
    columns_ = std::max(1, owner_.columns_.Count());
    endResetModel();
}

void OwnerDataModel::Appended()
{
    const int n = SourceRows();
    if (n < rows_) return Reset();
    if (n == rows_) return;
    beginInsertRows(QModelIndex(), rows_, n - 1);
    rows_ = n;
    endInsertRows();
}

QModelIndex OwnerDataModel::RowIndex(int row)
{
    Appended();
    return index(row - 1, 0);
}

void OwnerDataModel::RowChanged(int row)
{
    if (row < 1 || row > rows_) return;
    Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, columns_ - 1));
}

void OwnerDataModel::RemoveRow(int row)
{
    Appended();
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    owner_.source_->RemoveRow(row);
    rows_ = SourceRows();
    endRemoveRows();
}

void OwnerDataModel::ColumnsChanged()
{
    const int n = std::max(1, owner_.columns_.Count());
    if (n != columns_) {
        if (n > columns_) {
            beginInsertColumns(QModelIndex(), columns_, n - 1);
            columns_ = n;
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), n, columns_ - 1);
            columns_ = n;
            endRemoveColumns();
        }
    }
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

void OwnerDataModel::IconsChanged()
{
    icons_.byImage.clear();
    if (rows_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, 0));
}

OwnerDataView::OwnerDataView(ui::ListView& owner) : owner_(owner)
{
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(0);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    FitRowHeight();
}

void OwnerDataView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    appendedFrom_ = -1;
    onlyAppended_ = false;
    if (!model) return;
    // Anything but rows added at the end lays the rows out and draws them as the view always does.
    const auto changed = [this] { onlyAppended_ = false; };
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::columnsInserted, this, changed);
    connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
    connect(model, &QAbstractItemModel::columnsMoved, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
}

void OwnerDataView::reset()
{
    onlyAppended_ = false;
    QTableView::reset();
}

void OwnerDataView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (parent.isValid() || !model() || end + 1 != model()->rowCount())
        onlyAppended_ = false;
    else if (appendedFrom_ < 0 || start < appendedFrom_)
        appendedFrom_ = start;
    QTableView::rowsInserted(parent, start, end);
}

void OwnerDataView::doItemsLayout()
{
    const int from = appendedFrom_;
    const bool onlyAppended = onlyAppended_;
    appendedFrom_ = -1;
    onlyAppended_ = true;
    if (onlyAppended && from > 0 && isVisible()) {
        // The last row drawn before the new ones came: when the rows shown fill the viewport and
        // end above the new ones, nothing drawn changes.
        const int lastShown = rowAt(viewport()->height() - 1);
        if (lastShown >= 0 && lastShown < from) {
            updateGeometries();
            return;
        }
    }
    QTableView::doItemsLayout();
}

void OwnerDataView::FitRowHeight()
{
    // As high as a row of the list that holds its own items.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 4, iconSize().height() + 2));
}

void OwnerDataView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitRowHeight();
}

bool OwnerDataView::TakesSeveralRows() const { return owner_.MultiSelect(); }

void OwnerDataView::keyPressEvent(QKeyEvent* event)
{
    const int before = currentIndex().row();
    QTableView::keyPressEvent(event);
    if (currentIndex().row() != before) owner_.OnKeyMoved();
}

QModelIndex OwnerDataView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The keys reach every row the source has listed, told to the view or not yet.
    if (auto* source = dynamic_cast<OwnerDataModel*>(model())) source->Appended();
    QAbstractItemModel* rows = model();
    const int last = rows ? rows->rowCount() - 1 : -1;
    switch (action) {
    case MoveHome:
        return last >= 0 ? rows->index(0, 0) : QModelIndex();
    case MoveEnd:
        return last >= 0 ? rows->index(last, 0) : QModelIndex();
    case MoveLeft:
    case MoveRight: {
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return currentIndex();
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

} // namespace detail

// ---- the list view's side

int ListItemCollection::Count() const
{
    if (owner_.ownerData_) return owner_.source_ ? owner_.source_->RowCount() : 0;
    return static_cast<int>(items_.size());
}

bool ListItemCollection::Exists(const std::string& key) const
{
    if (owner_.ownerData_) return owner_.source_ && !key.empty() && owner_.source_->Find(key) > 0;
    return byKey_.count(key) != 0;
}

ListItem& ListItemCollection::Made(int index) const
{
    if (index < 1 || index > Count()) core::Raise(core::errIndexOutOfBounds);
    auto& slot = made_[index];
    if (!slot) {
        ListRowSource& source = *owner_.source_;
        auto item = std::make_unique<ListItem>();
        item->owner_ = &owner_;
        item->index_ = index;
        item->key_ = source.Key(index);
        item->text_ = source.Text(index, 0);
        const int columns = owner_.columns_.Count();
        for (int c = 1; c < columns; ++c)
            item->sub_.push_back({source.Text(index, c)});
        item->smallIcon_ = source.SmallIcon(index);
        slot = std::move(item);
    }
    return *slot;
}

void ListView::EnterOwnerData()
{
    if (ownerData_) return;
    items_.Clear();
    if (!ownerView_) {
        ownerView_ = new detail::OwnerDataView(*this);
        ownerModel_ = new detail::OwnerDataModel(*this);
        ownerModel_->setParent(ownerView_);
        ownerView_->setModel(ownerModel_);
        QObject::connect(ownerView_, &QAbstractItemView::pressed,
                         [this](const QModelIndex& index) { OnRowPressed(index.row() + 1); });
        QObject::connect(ownerView_->horizontalHeader(), &QHeaderView::sectionClicked, [this](int section) {
            if (headerButtons_ && section >= 0 && section < columns_.Count()) ColumnClick(columns_(section + 1));
        });
        QObject::connect(ownerView_->horizontalHeader(), &QHeaderView::sectionResized,
                         [this](int section, int, int size) {
                             if (!Programmatic() && section >= 0 && section < columns_.Count())
                                 columns_(section + 1).width_ = detail::Tw(size);
                         });
    }
    const bool focused = tree_->hasFocus();
    ownerData_ = true;
    tree_->hide();
    Attach(ownerView_);
    Watch(ownerView_->viewport());
    ApplyOptions();
    SyncColumns();
    ownerModel_->Reset();
    if (focused) ownerView_->setFocus();
}

void ListView::LeaveOwnerData()
{
    if (!ownerData_) return;
    const bool focused = ownerView_->hasFocus();
    items_.Clear();
    ownerData_ = false;
    ownerView_->hide();
    Attach(tree_);
    ApplyOptions();
    SyncColumns();
    if (focused) tree_->setFocus();
}

void ListView::SetRowSource(ListRowSource* source)
{
    EnterOwnerData();
    ProgrammaticScope scope(*this);
    items_.made_.clear();
    source_ = source;
    if (source) source->list_ = alive_;
    ownerModel_->Reset();
}

void ListView::ForgetSource(ListRowSource* source)
{
    if (source_ != source) return;
    ProgrammaticScope scope(*this);
    items_.made_.clear();
    source_ = nullptr;
    if (ownerModel_) ownerModel_->Reset();
}

ListRowSource::~ListRowSource()
{
    if (auto list = list_.lock()) (*list)->ForgetSource(this);
}

void ListView::RowsAppended()
{
    if (!ownerData_ || !ownerModel_) return;
    ProgrammaticScope scope(*this);
    ownerModel_->Appended();
}

bool ListView::OnOwnerDataRelease(QObject* watched, QEvent* event)
{
    // As for a list with its own items: a MouseUp handler's choice of row stands.
    QPointer<QAbstractItemView> view(ownerView_);
    const QPersistentModelIndex current = view->currentIndex();
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    const int count = view->model()->rowCount();
    const bool handled = Control::OnWidgetEvent(watched, event);
    if (handled || !view) return true;
    return QModelIndex(current) != view->currentIndex() || view->selectionModel()->selectedRows() != selected ||
           view->model()->rowCount() != count;
}

void ListView::OnRowPressed(int row)
{
    if (!RowButtonDown()) return;
    if (!ownerData_ || row < 1 || row > items_.Count()) return;
    ownerView_->ClickRaised();
    ItemClick(items_.Made(row));
}

} // namespace ui
