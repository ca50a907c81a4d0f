#include "platform/ui/MonthView.h"

#include "platform/ui/detail/Bridge.h"

#include <QCalendarWidget>

namespace ui {

MonthView::MonthView(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "MonthView")
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    calendar_ = new QCalendarWidget;
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QObject::connect(calendar_, &QCalendarWidget::selectionChanged, [this] {
        if (!Programmatic()) SelChange();
    });
    QObject::connect(calendar_, &QCalendarWidget::clicked, [this](QDate date) {
        DateClick(detail::FromQDateTime(QDateTime(date, QTime(0, 0))));
    });
    Attach(calendar_);
}

core::DateTime MonthView::Value() const
{
    return detail::FromQDateTime(QDateTime(calendar_->selectedDate(), QTime(0, 0)));
}

void MonthView::SetValue(core::DateTime date)
{
    const QDate d = detail::ToQDateTime(date).date();
    if (d == calendar_->selectedDate()) return;
    {
        ProgrammaticScope scope(*this);
        calendar_->setSelectedDate(d);
    }
    SelChange();
}

} // namespace ui
