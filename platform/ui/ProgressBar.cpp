#include "platform/ui/ProgressBar.h"

#include "platform/core/Errors.h"
#include "platform/ui/detail/Bridge.h"

#include <QProgressBar>

#include <cmath>

namespace ui {

ProgressBar::ProgressBar(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "ProgressBar")
{
    bar_ = new QProgressBar;
    bar_->setTextVisible(false);
    Attach(bar_);
    Show();
}

void ProgressBar::Show()
{
    // Qt counts in whole steps: a thousand of them over the range.
    bar_->setRange(0, 1000);
    const double span = max_ - min_;
    bar_->setValue(span > 0 ? static_cast<int>(std::lround((value_ - min_) / span * 1000)) : 0);
}

void ProgressBar::SetMin(double value)
{
    if (value >= max_) core::Raise(core::errInvalidPropertyValue);
    min_ = value;
    if (value_ < min_) value_ = min_;
    Show();
}

void ProgressBar::SetMax(double value)
{
    if (value <= min_) core::Raise(core::errInvalidPropertyValue);
    max_ = value;
    if (value_ > max_) value_ = max_;
    Show();
}

void ProgressBar::SetValue(double value)
{
    if (value < min_ || value > max_) core::Raise(core::errInvalidPropertyValue);
    value_ = value;
    Show();
}

void ProgressBar::SetOrientation(int value)
{
    if (value != ccOrientationHorizontal && value != ccOrientationVertical) core::Raise(core::errInvalidPropertyValue);
    orientation_ = value;
    bar_->setOrientation(value == ccOrientationVertical ? Qt::Vertical : Qt::Horizontal);
}

} // namespace ui
