#include "platform/ui/ScrollBar.h"

#include "platform/core/Errors.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/ScrollBarRange.h"

#include <QScrollBar>

#include <algorithm>

namespace ui {

ScrollBar::ScrollBar(Place place, std::string name, const Rect& rect, const char* className, bool vertical)
    : Control(place, std::move(name), rect, className)
{
    bar_ = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal);
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int position) {
        if (Programmatic()) return;
        value_ = detail::BarPosition(position, min_, max_);
        if (bar_->isSliderDown())
            Scroll();
        else
            Change();
    });
    QObject::connect(bar_, &QScrollBar::sliderReleased, [this] { Change(); });
    Attach(bar_);
    Show();
}

void ScrollBar::Show()
{
    ProgrammaticScope scope(*this);
    detail::ShowRange(*bar_, min_, max_, value_, smallChange_, largeChange_);
}

void ScrollBar::SetMin(int value)
{
    min_ = value;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    Show();
}

void ScrollBar::SetMax(int value)
{
    max_ = value;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    Show();
}

void ScrollBar::SetValue(int value)
{
    if (value < std::min(min_, max_) || value > std::max(min_, max_)) core::Raise(core::errInvalidPropertyValue);
    if (value == value_) return;
    value_ = value;
    Show();
    Change();
}

void ScrollBar::SetSmallChange(int value)
{
    smallChange_ = value;
    Show();
}

void ScrollBar::SetLargeChange(int value)
{
    largeChange_ = value;
    Show();
}

} // namespace ui
