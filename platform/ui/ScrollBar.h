#pragma once
// Horizontal and vertical scroll bars. Setting Value from code raises Change; dragging the box
// raises Scroll and then Change.
#include "platform/ui/Control.h"

class QScrollBar;

namespace ui {

class ScrollBar : public Control
{
public:
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // Between Min and Max (either may be the larger); outside raises 380.
    int Value() const { return value_; }
    void SetValue(int value);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value);

    bool Focusable() const override { return true; }

    Event<void()> Change;
    Event<void()> Scroll;

protected:
    ScrollBar(Place place, std::string name, const Rect& rect, const char* className, bool vertical);

private:
    void Show();
    QScrollBar* bar_ = nullptr;
    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
};

class HScrollBar : public ScrollBar
{
public:
    HScrollBar(Place place, std::string name, const Rect& rect)
        : ScrollBar(place, std::move(name), rect, "HScrollBar", false)
    {
    }
};

class VScrollBar : public ScrollBar
{
public:
    VScrollBar(Place place, std::string name, const Rect& rect)
        : ScrollBar(place, std::move(name), rect, "VScrollBar", true)
    {
    }
};

} // namespace ui
