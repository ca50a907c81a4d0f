#pragma once
#include "platform/core/DateTime.h"
#include "platform/ui/Control.h"

class QCalendarWidget;

namespace ui {

class MonthView : public Control
{
public:
    MonthView(Place place, std::string name, const Rect& rect);

    core::DateTime Value() const;
    // A new date from code raises SelChange, as the user's choice does.
    void SetValue(core::DateTime date);

    bool Focusable() const override { return true; }

    Event<void(core::DateTime date)> DateClick;
    Event<void()> SelChange;

private:
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace ui
