// The term's date boxes and the cancellation reason: marking the window changed, selecting on
// entry, clearing with Delete and refusing text that is not a date. Nothing here reads or writes
// the database; the save checks the dates against each other.
#include "policies/policy_window/frmApolice.h"

#include "common/modControls.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateTime.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

void frmApolice::WireDates()
{
    // The two boxes that clear on key down clear before the key's own editing; the others after it,
    // and only when the text is still a date then.
    const struct
    {
        ui::MaskEdBox* box;
        bool keyDown;
    } boxes[] = {
        {&FXData_Inicio, false},       {&FXData_Termo, false},     {&FXData_Contrato, false},
        {&FXData_Envio_Cliente, true}, {&FXData_Reprovacao, true},
    };
    for (const auto& b : boxes) {
        ui::MaskEdBox& box = *b.box;
        const std::string name = box.Name();
        // Every handler traps its errors: an error here must not end the window.
        const auto trapped = [this](const std::string& procedure, const auto& body) {
            Trap(
                "frmApolice", procedure, false, [&] { return body(), true; }, [&] { return ErrorText(); });
        };
        box.Change = [this] {
            if (Visible()) SetChanged(true);
        };
        box.GotFocus = [&box, name, trapped] {
            trapped(name + "_GotFocus", [&] { modControls::ControlGotFocus(box, modControls::cftDate); });
        };
        auto key = [&box, trapped, procedure = name + (b.keyDown ? "_KeyDown" : "_KeyUp")](int& keyCode, int shift) {
            trapped(procedure, [&] { modControls::ControlKeyDown(box, modControls::cftDate, keyCode, shift); });
        };
        if (b.keyDown)
            box.KeyDown = key;
        else
            box.KeyUp = key;
        box.Validate = [&box, name, trapped](bool& Cancel) {
            trapped(name + "_Validate", [&] { Cancel = modControls::ValidateDateControl(box, modControls::cftDate); });
        };
        box.LostFocus = [&box, name, trapped] {
            trapped(name + "_LostFocus", [&] { modControls::ControlLostFocus(box, modControls::cftDate); });
        };
    }

    // The cancellation date is cleared to the no-date date, which the save writes as null.
    FXAnulacao_Data.Change = [this] {
        if (Visible()) SetChanged(true);
    };
    FXAnulacao_Data.KeyUp = [this](int& keyCode, int shift) { FXAnulacao_Data_KeyUp(keyCode, shift); };
    // A text that is not a date is refused as in the other date boxes, never saved as no date.
    FXAnulacao_Data.Validate = [this](bool& Cancel) {
        Trap(
            "frmApolice", "FXAnulacao_Data_Validate", false,
            [&] { return Cancel = modControls::ValidateDateControl(FXAnulacao_Data, modControls::cftDate), true; },
            [&] { return ErrorText(); });
    };
    FXAnulacao_Motivo.Change = [this] { SetChanged(true); };
    FXAnulacao_Motivo.Click = [this] { SetChanged(true); };
}

void frmApolice::FXAnulacao_Data_KeyUp(int keyCode, int shift)
{
    if (keyCode != ui::vbKeyDelete || shift != 0) return;
    Trap(
        "frmApolice", "FXAnulacao_Data_KeyUp", false,
        [&] {
            const Variant date = modControls::GetControlDate(FXAnulacao_Data, modControls::cftDate);
            if (core::CDate(date) != core::NoDate)
                modControls::SetValueByType(FXAnulacao_Data, modControls::cftDate, Variant(core::NoDate));
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
