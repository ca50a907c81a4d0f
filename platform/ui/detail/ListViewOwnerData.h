#pragma once
// The owner-data list: a table view over a model that asks the list view's row source for the rows
// it draws, so a list of a million rows costs the source's storage and nothing per row here.
#include <QAbstractTableModel>
#include <QIcon>
#include <QTableView>

#include "platform/ui/detail/RowGestures.h"

#include <map>
#include <memory>

namespace ui {
class ImageList;
class ListView;
}

namespace ui::detail {

struct PictureData;

// The pictures of a list's rows, made once per image of its image list and made again when that
// image is replaced.
struct IconCache
{
    struct Entry
    {
        std::shared_ptr<const PictureData> data;
        QIcon icon;
    };
    std::map<int, Entry> byImage;
    QIcon Of(const ImageList& images, int image);
};

class OwnerDataModel : public QAbstractTableModel
{
public:
    explicit OwnerDataModel(ui::ListView& owner) : owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    // Takes the rows and columns as they now stand.
    void Reset();
    // The source listed more rows at its end. The source may list several times between two
    // notices; whatever reaches a row by its number hears of them first.
    void Appended();
    // The index of row (from 1), the rows the source listed since the last notice taken first.
    QModelIndex RowIndex(int row);
    void RowChanged(int row);
    // Removes row (from 1) from the source, between the view's notices.
    void RemoveRow(int row);
    void ColumnsChanged();
    void IconsChanged();

private:
    int SourceRows() const;
    ui::ListView& owner_;
    int rows_ = 0;
    int columns_ = 1;
    mutable IconCache icons_;
};

class OwnerDataView : public RowGestureView<QTableView>
{
public:
    explicit OwnerDataView(ui::ListView& owner);

    // Rows appended below the last row shown change nothing drawn: the view then sets its scroll
    // range without drawing its rows again (a long list that fills would be drawn again at every
    // notice).
    void doItemsLayout() override;
    void reset() override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    // The keys move as in the list with its own items: Home and End to the first and last row,
    // left and right scroll sideways.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitRowHeight();
    bool TakesSeveralRows() const override;
    ui::ListView& owner_;
    // The first row appended since the rows were last laid out, -1 for none; false once anything
    // else changed the rows or columns meanwhile.
    int appendedFrom_ = -1;
    bool onlyAppended_ = true;
};

} // namespace ui::detail
