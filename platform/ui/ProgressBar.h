#pragma once
#include "platform/ui/Control.h"

class QProgressBar;

namespace ui {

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

private:
    void Show();
    QProgressBar* bar_ = nullptr;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
};

} // namespace ui
