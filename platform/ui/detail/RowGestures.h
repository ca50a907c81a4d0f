#pragma once
// The mouse gestures a list or a tree answers, so that the row it highlights is always the row
// whose click it raised last: only a press of the left or the right button chooses a row (and
// raises its click); a slide with a button held, any other button, or a press beside the rows
// moves no highlight.
#include <QMouseEvent>

namespace ui::detail {

inline bool ChoosesRow(const QMouseEvent& event)
{
    return event.button() == Qt::LeftButton || event.button() == Qt::RightButton;
}

// A press the view does not see, nor the release that ends it: another button than the left or the
// right, or a press beside the rows (but in a list that takes several rows, where it clears them).
inline bool IgnoredPress(const QMouseEvent& event, bool onRow, bool multiSelect)
{
    return !ChoosesRow(event) || (!onRow && !multiSelect);
}

// A move with a button held; a list that takes several rows at once lets it stretch its choice.
inline bool Slides(const QMouseEvent& event, bool multiSelect)
{
    return event.buttons() != Qt::NoButton && !multiSelect;
}

} // namespace ui::detail
