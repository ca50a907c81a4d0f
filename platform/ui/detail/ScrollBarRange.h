#pragma once
// The range the scroll-bar controls share over Qt's bar, whose Min may exceed its Max.
#include <QScrollBar>

#include <algorithm>

namespace ui::detail {

// Qt runs low to high; a bar whose Min exceeds its Max runs the other way. The mapping is its own
// inverse: it turns a value into the bar's position and the position back into a value.
inline int BarPosition(int value, int min, int max) { return min <= max ? value : min + max - value; }

inline void ShowRange(QScrollBar& bar, int min, int max, int value, int smallChange, int largeChange)
{
    bar.setRange(std::min(min, max), std::max(min, max));
    bar.setSingleStep(smallChange);
    bar.setPageStep(largeChange);
    bar.setValue(BarPosition(value, min, max));
}

} // namespace ui::detail
