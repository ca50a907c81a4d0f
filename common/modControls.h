#pragma once
// Typed values between the controls of a window and SQL: the window names a field's type code and
// this module shows, edits, validates and reads the value. Numeric fields keep their raw value as
// locale text in the control's Tag and show the formatted value; date and text fields hold their
// value in the shown text.
#include "platform/core/Variant.h"

#include <string>

namespace db {
class Connection;
}
namespace modSQLConnection {
struct ConnectionState;
}
namespace ui {
class Control;
class Form;
class ListView;
} // namespace ui

namespace modControls {

// Field type codes of a bound control.
using ControlFieldType = int;
enum : ControlFieldType {
    cftGeneral = 0,
    cftDate = 1,
    cftAmount = 2,
    cftText = 3,
    cftEuro = 4,
    cftPercent = 5,
    cftWholeNumber = 6,
    cftEuro3 = 7,
    cftNumber3 = 8,
    cftDateTime = 9,
    cftEuro4 = 10,
};

// Shows the value in the control in the display form of the code and keeps the raw value.
// Conversion errors reach the caller.
void SetControlValue(ui::Control& control, const core::Variant& value, ControlFieldType code);
void SetValueByType(ui::Control& control, ControlFieldType code, const core::Variant& value);
// Rewrites the control's text from its Tag in the display form of the code.
void FormatControlText(ui::Control& control, ControlFieldType code);
// The control's value as an SQL literal ("null" when empty; "" for a control that gives none).
std::string GetControlSQLValue(ui::Control& control, ControlFieldType code);

// Focus-in shows the edit form, focus-out reads what was typed back into Tag and the display form.
void ControlGotFocus(ui::Control& control, ControlFieldType code);
// Traps its errors and shows their description in a message box.
void ControlLostFocus(ui::Control& control, ControlFieldType code);

// Delete on a date field clears it. Always 0.
long ControlKeyDown(ui::Control& control, ControlFieldType code, int keyCode, int shift);
// True when the control holds no valid date and must keep the focus (after telling the user).
bool ValidateDateControl(ui::Control& control, ControlFieldType code);
// The date a date field holds; 1 January 1900 when empty or invalid; Null where it does not apply.
core::Variant GetControlDate(ui::Control& control, ControlFieldType code);

// The masked box's text when nothing has been typed: its mask with every "#" as the prompt char.
std::string EmptyMask(const std::string& mask, const std::string& promptChar);
bool IsDateMask(const std::string& mask);

// Gives the form's controls the font configured in tbConfig (FXFontName of module 3), read over the
// connection given or the component's shared one. The name is looked up once per process, among
// the installed fonts; False when nothing was applied (and on any error).
bool ApplyFontFromConfig(modSQLConnection::ConnectionState& data, ui::Form* form, db::Connection* connection = nullptr);
// Switches the list view's column headers between button style and flat.
void ToggleHeaderButtons(ui::Form& owner, ui::ListView& list);

// Module state: the configured font name, found once per process.
struct ControlsState
{
    std::string fontName;
    void Reset() { fontName.clear(); }
};
ControlsState& State();

} // namespace modControls
