#pragma once
// The mouse gestures a list or a tree answers, so that the row it highlights is always the row
// whose click it raised last: only a press of the left or the right button on a row chooses that
// row (and raises its click). A slide with a button held, a release on another row than the one
// pressed, any other button, or a press beside the rows moves no highlight.
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPersistentModelIndex>

namespace ui::detail {

template <class View> class RowGestureView : public View
{
protected:
    // A list that takes several rows at once lets a slide or a press beside the rows change its choice.
    virtual bool TakesSeveralRows() const { return false; }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (Ignored(*event)) return;
        pressed_ = RowAt(*event);
        View::mousePressEvent(event);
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

private:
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
    QPersistentModelIndex pressed_;
};

} // namespace ui::detail
