#pragma once
// The date picker. With CheckBox set, a clear check box makes Value Null.
#include "platform/core/Variant.h"
#include "platform/ui/Control.h"

class QCheckBox;
class QDateTimeEdit;

namespace ui {

class DTPicker : public Control
{
public:
    DTPicker(Place place, std::string name, const Rect& rect);

    // A date, or Null while the check box is clear. Null without a check box raises 380.
    core::Variant Value() const;
    // A new value (from code or the user) raises Change.
    void SetValue(const core::Variant& value);
    bool CheckBox() const { return checkBox_; }
    void SetCheckBox(bool value);
    // dtpLongDate, dtpShortDate (dd-mm-yyyy), dtpTime, dtpCustom (CustomFormat).
    int Format() const { return format_; }
    void SetFormat(int format);
    // Day, month and year letters as "dd-MM-yyyy HH:mm".
    const std::string& CustomFormat() const { return customFormat_; }
    void SetCustomFormat(std::string format);
    core::DateTime MinDate() const { return minDate_; }
    void SetMinDate(core::DateTime date);
    core::DateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(core::DateTime date);

    bool Focusable() const override { return true; }

    Event<void()> Change;

protected:
    QWidget* FocusWidget() const override;

private:
    void ApplyFormat();
    void Layout();
    void ApplyGeometry() override;

    QWidget* box_ = nullptr;
    QCheckBox* check_ = nullptr;
    QDateTimeEdit* edit_ = nullptr;
    bool checkBox_ = false;
    bool checked_ = true;
    int format_ = dtpShortDate;
    std::string customFormat_;
    core::DateTime minDate_{-657434.0};
    core::DateTime maxDate_{2958465.0};
};

} // namespace ui
