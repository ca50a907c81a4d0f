#pragma once
#include "platform/ui/Control.h"

class QProgressBar;

namespace ui {

constexpr int ccOrientationHorizontal = 0;
constexpr int ccOrientationVertical = 1;

class ProgressBar : public Control
{
public:
    ProgressBar(Place place, std::string name, const Rect& rect);

    double Min() const { return min_; }
    void SetMin(double value);
    double Max() const { return max_; }
    void SetMax(double value);
    // Between Min and Max; outside raises 380.
    double Value() const { return value_; }
    void SetValue(double value);
    // ccOrientationHorizontal (filling to the right) or ccOrientationVertical (filling upwards).
    int Orientation() const { return orientation_; }
    void SetOrientation(int value);

private:
    void Show();
    QProgressBar* bar_ = nullptr;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    int orientation_ = 0;
};

} // namespace ui
