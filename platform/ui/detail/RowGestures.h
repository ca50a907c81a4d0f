#pragma once
// The mouse gestures a list or a tree answers, so that the row it highlights is always the row
// whose click it raised last: only a press of the left or the right button on a row chooses that
// row (and raises its click). A slide with a button held, a release on another row than the one
// pressed, any other button, or a press beside the rows moves no highlight. A press whose click
// is not raised (the button was let go while a message box shown by the focus leaving another
// control held the press) leaves the highlight where it was, and a single-selection list never
// loses its highlighted row to Ctrl.
#include <QAbstractItemView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>

namespace ui::detail {

template <class View> class RowGestureView : public View
{
public:
    // The owner raised the click of the row pressed: what the press highlighted stands.
    void ClickRaised() { clickRaised_ = true; }

protected:
    // A list that takes several rows at once lets a slide or a press beside the rows change its choice.
    virtual bool TakesSeveralRows() const { return false; }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (Ignored(*event)) return;
        pressed_ = RowAt(*event);
        // Taken after the press went through the focus change, and whatever that showed.
        const Highlight before = Highlighted();
        clickRaised_ = false;
        QPointer<QAbstractItemView> alive(this);
        View::mousePressEvent(event);
        if (!alive) return;
        if (!clickRaised_ && pressed_.isValid() && Highlighted() != before) Restore(before);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (Ignored(*event)) return;
        pressed_ = RowAt(*event);
        View::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (ignored_ || !ChoosesRow(*event)) return;
        // A release on another row would choose that row in the view's stead, for a press on the
        // row already chosen; it ends the press and nothing else.
        if (!TakesSeveralRows() && RowAt(*event) != pressed_) return this->setState(QAbstractItemView::NoState);
        View::mouseReleaseEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() != Qt::NoButton && !TakesSeveralRows()) return;
        View::mouseMoveEvent(event);
    }
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override
    {
        const QItemSelectionModel::SelectionFlags flags = View::selectionCommand(index, event);
        // Ctrl on the highlighted row of a single-selection list would take its highlight away.
        if (TakesSeveralRows() || !(flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
            return flags;
        return (flags & ~(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) |
               QItemSelectionModel::ClearAndSelect;
    }

private:
    struct Highlight
    {
        QPersistentModelIndex current;
        QItemSelection selection;
        bool operator==(const Highlight& other) const
        {
            return current == other.current && selection == other.selection;
        }
    };
    Highlight Highlighted() const
    {
        const QItemSelectionModel* model = this->selectionModel();
        return model ? Highlight{model->currentIndex(), model->selection()} : Highlight{};
    }
    void Restore(const Highlight& before)
    {
        QItemSelectionModel* model = this->selectionModel();
        if (!model) return;
        model->setCurrentIndex(before.current, QItemSelectionModel::NoUpdate);
        model->select(before.selection, QItemSelectionModel::ClearAndSelect);
    }
    static bool ChoosesRow(const QMouseEvent& event)
    {
        return event.button() == Qt::LeftButton || event.button() == Qt::RightButton;
    }
    QPersistentModelIndex RowAt(const QMouseEvent& event) const
    {
        const QModelIndex index = this->indexAt(event.position().toPoint());
        return index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
    }
    // The press and the release that ends it go unseen by the view.
    bool Ignored(const QMouseEvent& event)
    {
        ignored_ = !ChoosesRow(event) || (!RowAt(event).isValid() && !TakesSeveralRows());
        return ignored_;
    }
    bool ignored_ = false;
    bool clickRaised_ = false;
    QPersistentModelIndex pressed_;
};

} // namespace ui::detail
