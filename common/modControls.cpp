#include "common/modControls.h"

#include "common/modControls_Locale.h"
#include "common/modData.h"
#include "common/modErrors.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"

#include <array>

using namespace core;

namespace modControls {

namespace {

constexpr std::array<const char*, 8> dateMasks = {
    "##:##",
    "##-##-####",
    "##-##-##",
    "####-##-##",
    "##-##-#### ##:##",
    "##-##-#### ##:##:##",
    "####-##-## ##:##",
    "####-##-## ##:##:##",
};

bool IsAmountCode(ControlFieldType code)
{
    return code == cftAmount || code == cftEuro || code == cftPercent || code == cftEuro3 || code == cftNumber3 ||
           code == cftEuro4;
}

// The form a numeric value shows in when written from code.
std::string DisplayMask(ControlFieldType code)
{
    switch (code) {
    case cftAmount:
        return "#,##0.00;- #,##0.00";
    case cftEuro:
        return "€ #,##0.00;€ -#,##0.00";
    case cftPercent:
        return "0.00 %";
    case cftEuro3:
        return "€ #,##0.000;€ -#,##0.000";
    case cftNumber3:
        return "#,##0.000;- #,##0.000";
    case cftEuro4:
        return "€ #,##0.0000;€ -#,##0.0000";
    default:
        return {};
    }
}

// The form it shows in once the user has typed it (no blank after the minus of the plain amounts).
std::string TypedMask(ControlFieldType code)
{
    switch (code) {
    case cftAmount:
        return "#,##0.00";
    case cftNumber3:
        return "#,##0.000";
    default:
        return DisplayMask(code);
    }
}

std::string DateMaskOf(ControlFieldType code) { return code == cftDateTime ? "dd-mm-yyyy Hh:Nn:Ss" : "dd-mm-yyyy"; }

bool IsDateCode(ControlFieldType code) { return code == cftDate || code == cftDateTime; }

// Kinds that show an editable text.
struct TextAccess
{
    ui::TextBox* textBox = nullptr;
    ui::MaskEdBox* maskBox = nullptr;
    ui::ComboBox* combo = nullptr;

    explicit TextAccess(ui::Control& control)
        : textBox(dynamic_cast<ui::TextBox*>(&control)), maskBox(dynamic_cast<ui::MaskEdBox*>(&control)),
          combo(dynamic_cast<ui::ComboBox*>(&control))
    {
    }
    bool Any() const { return textBox || maskBox || combo; }
    std::string Text() const
    {
        if (textBox) return textBox->Text();
        if (maskBox) return maskBox->Text();
        if (combo) return combo->Text();
        return {};
    }
    void SetText(const std::string& text) const
    {
        if (textBox)
            textBox->SetText(text);
        else if (maskBox)
            maskBox->SetText(text);
        else if (combo)
            combo->SetText(text);
    }
    void SelectAll() const
    {
        const long length = Len(Text());
        if (textBox) {
            textBox->SetSelStart(0);
            textBox->SetSelLength(length);
        } else if (maskBox) {
            maskBox->SetSelStart(0);
            maskBox->SetSelLength(length);
        } else if (combo) {
            combo->SetSelStart(0);
            combo->SetSelLength(length);
        }
    }
};

bool Numeric(const Variant& value) { return !value.IsNull() && IsNumeric(value); }

// Whether a text reads as a date under the locale.
bool ReadsAsDate(const std::string& text) { return IsDate(Variant(text)); }

// Selects the first entry whose number equals a numeric value, or whose text equals any other;
// without a match the selection stays.
template <class List> void SelectByValue(List& list, const Variant& value)
{
    if (value.IsNull()) return;
    if (Numeric(value)) {
        for (int i = 0; i < list.ListCount(); ++i)
            if (Variant(list.ItemData(i)) == value) return list.SetListIndex(i);
        return;
    }
    const std::string text = CStr(value);
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return list.SetListIndex(i);
}

void SelectByText(ui::ComboBox& combo, const std::string& text)
{
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == text) return combo.SetListIndex(i);
}

// The text-box rules, shared by the masked box outside its date masks.
void SetTextValue(ui::Control& control, const TextAccess& box, const Variant& value, ControlFieldType code)
{
    if (value.IsNull()) {
        box.SetText("");
        control.SetTag("");
        return;
    }
    switch (code) {
    case cftGeneral:
        if (Numeric(value)) control.SetTag(CStr(value));
        box.SetText(CStr(value));
        return;
    case cftDate:
    case cftDateTime:
        control.SetTag("");
        box.SetText(Format(Variant(CStr(value)), DateMaskOf(code)));
        return;
    case cftText:
        control.SetTag("");
        box.SetText(CStr(value));
        return;
    case cftWholeNumber:
        control.SetTag(CStr(value));
        box.SetText(CStr(Variant(CLng(value))));
        return;
    default:
        if (IsAmountCode(code)) {
            control.SetTag(CStr(value));
            FormatControlText(control, code);
        }
        return;
    }
}

void SetLabelValue(ui::Label& label, const Variant& value, ControlFieldType code)
{
    if (value.IsNull()) {
        label.SetCaption("");
        label.SetTag("");
        return;
    }
    switch (code) {
    case cftGeneral:
        if (Numeric(value)) label.SetTag(CStr(value));
        label.SetCaption(CStr(value));
        return;
    case cftDate:
    case cftDateTime:
        label.SetTag("");
        label.SetCaption(Format(Variant(CStr(value)), DateMaskOf(code)));
        return;
    case cftText:
        label.SetTag("");
        label.SetCaption(CStr(value));
        return;
    case cftWholeNumber:
        label.SetTag(CStr(value));
        label.SetCaption(Numeric(value) ? CStr(Variant(CLng(value))) : CStr(value));
        return;
    default:
        if (IsAmountCode(code)) {
            label.SetTag(CStr(value));
            label.SetCaption(Format(Variant(label.Tag()), DisplayMask(code)));
        }
        return;
    }
}

// A text box's literal from its text and Tag.
std::string TextSQLValue(const std::string& text, const std::string& tag, ControlFieldType code)
{
    if (text.empty()) return "null";
    if (code == cftGeneral) {
        if (tag.empty() || !IsNumeric(Variant(tag))) return "'" + modData::Trtf(text) + "'";
        return Replace(modData::Trtf(tag), ",", ".");
    }
    if (IsDateCode(code)) return modData::FormatSQLValue(Variant(text), 1);
    if (code == cftText) return modData::FormatSQLValue(Variant(text), 3);
    if (code == cftWholeNumber || IsAmountCode(code)) return modData::FormatSQLValue(Variant(tag), 2);
    return {};
}

// The locale's decimal separator for what the user typed with either.
std::string WithLocaleSeparator(const std::string& text)
{
    // Both signs: a number with grouping (as the field shows it), read the way the literal reads it,
    // so that 1.234,5 is not turned into the unreadable 1,234,5.
    if (text.find(',') != std::string::npos && text.find('.') != std::string::npos) return LocaleNumberText(text);
    if (GetDecimalSeparator() != ",") return ReplaceChar(Variant(text), ",", ".");
    return ReplaceChar(Variant(text), ".", ",");
}

void LostFocus(ui::Control& control, ControlFieldType code)
{
    TextAccess box(control);
    if (code == cftText) {
        if (box.combo && box.combo->Style() != ui::vbComboDropdownList) {
            const std::string text = box.combo->Text();
            if (Trim(text).empty())
                box.combo->SetListIndex(-1);
            else
                SelectByText(*box.combo, text);
        } else if (!box.combo && !dynamic_cast<ui::ListBox*>(&control)) {
            control.SetTag("");
        }
        return;
    }
    if (!box.Any()) return;
    std::string text = box.Text();
    if (text.empty()) return;
    if (code == cftPercent) {
        // As the amounts: "3.5" is 3,5 %, never a grouped 35.
        text = WithLocaleSeparator(text);
        if (!IsNumeric(Variant(text))) text = "0";
        control.SetTag(CStr(Variant(CSng(Variant(text)) / 100.0f)));
        box.SetText(Format(Variant(control.Tag()), TypedMask(code)));
    } else if (code == cftWholeNumber) {
        if (!IsNumeric(Variant(text))) text = "0";
        control.SetTag(CStr(Variant(CLng(Variant(WithLocaleSeparator(text))))));
        box.SetText(control.Tag());
    } else if (IsAmountCode(code)) {
        if (!IsNumeric(Variant(text))) text = "0";
        control.SetTag(WithLocaleSeparator(text));
        box.SetText(Format(Variant(control.Tag()), TypedMask(code)));
    }
}

} // namespace

ControlsState& State()
{
    static ControlsState state;
    return state;
}

std::string EmptyMask(const std::string& mask, const std::string& promptChar) { return Replace(mask, "#", promptChar); }

bool IsDateMask(const std::string& mask)
{
    for (const char* m : dateMasks)
        if (mask == m) return true;
    return false;
}

void SetControlValue(ui::Control& control, const Variant& value, ControlFieldType code)
{
    if (dynamic_cast<ui::TextBox*>(&control)) return SetTextValue(control, TextAccess(control), value, code);
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) {
        if (combo->Style() == ui::vbComboDropdownList) {
            if (value.IsNull()) return combo->SetListIndex(-1);
            return SelectByValue(*combo, value);
        }
        if (combo->Style() == ui::vbComboSimple || code == cftText) {
            if (value.IsNull()) return combo->SetText("");
            const std::string shown = CStr(value);
            combo->SetText(shown);
            return SelectByText(*combo, shown);
        }
        return SelectByValue(*combo, value);
    }
    if (auto* picker = dynamic_cast<ui::DTPicker*>(&control)) {
        if (!value.IsNull() && ReadsAsDate(CStr(value)))
            picker->SetValue(Variant(CDate(value)));
        else
            picker->SetValue(Variant(NoDate));
        return;
    }
    if (auto* month = dynamic_cast<ui::MonthView*>(&control)) {
        month->SetValue(!value.IsNull() && ReadsAsDate(CStr(value)) ? CDate(value) : NoDate);
        return;
    }
    if (auto* mask = dynamic_cast<ui::MaskEdBox*>(&control)) {
        if (IsDateMask(mask->Mask()) && (code == cftGeneral || IsDateCode(code))) {
            const std::string empty = EmptyMask(mask->Mask(), mask->PromptChar());
            if (value.IsNull()) {
                if (mask->Text() != empty) mask->SetText(empty);
            } else if (ReadsAsDate(CStr(value))) {
                mask->SetText(Format(Variant(CDate(value)), mask->Format()));
            } else {
                mask->SetText(CStr(value));
            }
            return;
        }
        return SetTextValue(control, TextAccess(control), value, code);
    }
    if (auto* check = dynamic_cast<ui::CheckBox*>(&control)) {
        check->SetValue(Numeric(value) && CLng(value) != 0 ? ui::vbChecked : ui::vbUnchecked);
        return;
    }
    if (auto* option = dynamic_cast<ui::OptionButton*>(&control)) {
        option->SetValue(Numeric(value) && CLng(value) != 0);
        return;
    }
    if (auto* label = dynamic_cast<ui::Label*>(&control)) return SetLabelValue(*label, value, code);
    if (auto* list = dynamic_cast<ui::ListBox*>(&control)) {
        if (!Numeric(value)) return list->SetListIndex(-1);
        return SelectByValue(*list, value);
    }
}

void SetValueByType(ui::Control& control, ControlFieldType code, const Variant& value)
{
    SetControlValue(control, value, code);
}

void FormatControlText(ui::Control& control, ControlFieldType code)
{
    if (control.Tag().empty()) return;
    TextAccess box(control);
    if (IsAmountCode(code))
        box.SetText(Format(Variant(control.Tag()), DisplayMask(code)));
    else if (code == cftWholeNumber)
        box.SetText(control.Tag());
}

std::string GetControlSQLValue(ui::Control& control, ControlFieldType code)
{
    if (auto* text = dynamic_cast<ui::TextBox*>(&control)) return TextSQLValue(text->Text(), text->Tag(), code);
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) {
        if (combo->Style() == ui::vbComboDropdownList)
            return combo->ListIndex() < 0 ? "null" : std::to_string(combo->ItemData(combo->ListIndex()));
        if (combo->Text().empty()) return "null";
        if (combo->Style() == ui::vbComboSimple || code == cftText)
            return modData::FormatSQLValue(Variant(combo->Text()), 3);
        if (combo->ListIndex() < 0) return "null";
        return modData::FormatSQLValue(Variant(combo->ItemData(combo->ListIndex())), 2);
    }
    if (auto* list = dynamic_cast<ui::ListBox*>(&control))
        return list->ListIndex() < 0 ? "null" : std::to_string(list->ItemData(list->ListIndex()));
    if (auto* picker = dynamic_cast<ui::DTPicker*>(&control)) {
        const Variant value = picker->Value();
        if (value.IsDate() && value.DateValue() == NoDate) return "null";
        return modData::FormatSQLValue(value, 5);
    }
    if (auto* month = dynamic_cast<ui::MonthView*>(&control)) {
        if (month->Value() == NoDate) return "null";
        return modData::FormatSQLValue(Variant(month->Value()), 5);
    }
    if (auto* bar = dynamic_cast<ui::Toolbar*>(&control))
        return !bar->Tag().empty() && IsNumeric(Variant(bar->Tag())) ? bar->Tag() : "null";
    if (auto* mask = dynamic_cast<ui::MaskEdBox*>(&control)) {
        const std::string text = mask->Text();
        if (IsDateMask(mask->Mask()) && mask->Mask() != "##-##-##" && (code == cftGeneral || IsDateCode(code))) {
            if (text != EmptyMask(mask->Mask(), mask->PromptChar()) && ReadsAsDate(text))
                return modData::FormatSQLValue(Variant(CDate(Variant(text))), 5);
            return "null";
        }
        return TextSQLValue(text, mask->Tag(), code);
    }
    if (auto* check = dynamic_cast<ui::CheckBox*>(&control)) return check->Value() != 0 ? "1" : "0";
    if (auto* option = dynamic_cast<ui::OptionButton*>(&control)) return option->Value() ? "1" : "0";
    if (auto* label = dynamic_cast<ui::Label*>(&control)) {
        const std::string& tag = label->Tag();
        if (label->Caption().empty() && tag.empty()) return "null";
        const std::string& source = tag.empty() ? label->Caption() : tag;
        if (code == cftGeneral) {
            if (tag.empty()) return "'" + modData::Trtf(label->Caption()) + "'";
            return Replace(modData::Trtf(tag), ",", ".");
        }
        if (IsDateCode(code)) return modData::FormatSQLValue(Variant(source), 1);
        if (code == cftWholeNumber || IsAmountCode(code)) return modData::FormatSQLValue(Variant(source), 2);
        if (code == cftText) return modData::FormatSQLValue(Variant(source), 3);
        return {};
    }
    return {};
}

void ControlGotFocus(ui::Control& control, ControlFieldType code)
{
    TextAccess box(control);
    if (code == cftDate) {
        if (box.textBox || box.maskBox) box.SelectAll();
        return;
    }
    if (code == cftText) return box.SelectAll();
    if (code != cftWholeNumber && !IsAmountCode(code)) return;
    if (!box.Any()) return;
    if (control.Tag().empty()) {
        control.SetTag("");
        box.SetText("");
        return;
    }
    const Variant raw(control.Tag());
    switch (code) {
    case cftPercent:
        // Single precision, as the raw value was written: 0,125 edits as 12,5.
        box.SetText(CStr(Variant(CSng(raw) * 100.0f)));
        break;
    case cftWholeNumber:
        control.SetTag(CStr(Variant(CLng(raw))));
        box.SetText(control.Tag());
        break;
    case cftEuro3:
    case cftNumber3:
        box.SetText(CStr(Variant(Round(CDbl(raw), 3))));
        break;
    case cftEuro4:
        box.SetText(CStr(Variant(Round(CDbl(raw), 4))));
        break;
    default:
        box.SetText(control.Tag());
        break;
    }
    box.SelectAll();
}

void ControlLostFocus(ui::Control& control, ControlFieldType code)
{
    try {
        LostFocus(control, code);
    } catch (...) {
        ui::MsgBox(modErrors::CurrentError().description, ui::vbOKOnly);
    }
}

long ControlKeyDown(ui::Control& control, ControlFieldType code, int keyCode, int shift)
{
    if (!IsDateCode(code) || keyCode != ui::vbKeyDelete || shift != 0) return 0;
    if (auto* text = dynamic_cast<ui::TextBox*>(&control)) {
        if (ReadsAsDate(text->Text()) && text->Enabled() && !text->Locked()) text->SetText("");
    } else if (auto* mask = dynamic_cast<ui::MaskEdBox*>(&control)) {
        const std::string empty = EmptyMask(mask->Mask(), mask->PromptChar());
        if (ReadsAsDate(mask->Text()) && mask->Enabled() && !mask->Locked() && mask->Text() != empty)
            mask->SetText(empty);
    }
    return 0;
}

bool ValidateDateControl(ui::Control& control, ControlFieldType code)
{
    if (!IsDateCode(code)) return false;
    if (auto* text = dynamic_cast<ui::TextBox*>(&control)) {
        // An emptied date box is no date to refuse: Delete empties it and it is written as null.
        if (text->Text().empty() || ReadsAsDate(text->Text())) return false;
    } else if (auto* mask = dynamic_cast<ui::MaskEdBox*>(&control)) {
        if (mask->Text() == EmptyMask(mask->Mask(), mask->PromptChar()) || ReadsAsDate(mask->Text())) return false;
    } else {
        return false;
    }
    ui::MsgBox("O valor que introduziu não é uma data válida.", ui::vbInformation + ui::vbOKOnly);
    return true;
}

Variant GetControlDate(ui::Control& control, ControlFieldType code)
{
    if (!IsDateCode(code)) return Null;
    if (auto* text = dynamic_cast<ui::TextBox*>(&control))
        return ReadsAsDate(text->Text()) ? Variant(CDate(Variant(text->Text()))) : Variant(NoDate);
    if (auto* mask = dynamic_cast<ui::MaskEdBox*>(&control)) {
        const std::string shown = mask->Text();
        if (shown != EmptyMask(mask->Mask(), mask->PromptChar()) && ReadsAsDate(shown))
            return Variant(CDate(Variant(shown)));
        return Variant(NoDate);
    }
    return Null;
}

void ToggleHeaderButtons(ui::Form&, ui::ListView& list) { list.SetHeaderButtons(!list.HeaderButtons()); }

} // namespace modControls
