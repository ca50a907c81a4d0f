// The link frame of the object shown (inclusion and exclusion dates, the exclusion box) and the
// capital-breakdown button. Nothing here writes to the database: the save does.
#include "common/modControls.h"
#include "platform/core/Conversions.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/frmRisco_Capitais.h"

using core::Variant;

namespace policies {

void frmRisco::WireLinkFrame()
{
    for (ui::MaskEdBox* date : {&FXData, &FXExcluido_Data}) {
        ui::MaskEdBox& box = *date;
        const std::string name = box.Name();
        box.SetMaxLength(10);
        box.Change = [this] { PanelChange(); };
        box.GotFocus = [&box] { modControls::ControlGotFocus(box, modControls::cftDate); };
        box.KeyUp = [&box, name](int& keyCode, int shift) {
            Trap("frmRisco", name + "_KeyUp", [&] { modControls::ControlKeyDown(box, modControls::cftDate, keyCode, shift); });
        };
        box.LostFocus = [&box] { modControls::ControlLostFocus(box, modControls::cftDate); };
        box.Validate = [&box, name](bool& cancel) {
            Trap("frmRisco", name + "_Validate",
                 [&] { cancel = modControls::ValidateDateControl(box, modControls::cftDate); });
        };
    }
    FXExcluido.Click = [this] { FXExcluido_Click(); };
    FXCapitais.ButtonClick = [this](ui::ToolbarButton&) { FXCapitais_ButtonClick(); };
}

void frmRisco::FXExcluido_Click()
{
    if (!Visible()) return;
    Trap("frmRisco", "FXExcluido_Click", [&] {
        Toolbar1.Buttons()(1).SetImage(7);
        if (FXExcluido.Value() != 0) {
            FXExcluido_Data.SetEnabled(true);
            modControls::SetControlValue(FXExcluido_Data, modCode::GetServerDate(), modControls::cftGeneral);
            FXExcluido_Data.SetBackColor(ui::vbWindowBackground);
        } else {
            FXExcluido_Data.SetEnabled(false);
            modControls::SetControlValue(FXExcluido_Data, Variant::Null(), modControls::cftGeneral);
            FXExcluido_Data.SetBackColor(ui::vbButtonFace);
        }
    });
}

void frmRisco::FXCapitais_ButtonClick()
{
    Trap("frmRisco", "FXCapitais_ButtonClick", [&] {
        if (ListView4.ListItems().Count() == 0) return;
        auto breakdown = std::make_shared<frmRisco_Capitais>();
        breakdown->Main = std::dynamic_pointer_cast<frmRisco>(weak_from_this().lock());
        // The capital box of the first panel shown, in the kinds' order.
        static const std::pair<long, const char*> boxes[] = {
            {1, "FX1Valor_Seguro"}, {2, "FX2Valor_Seguro"}, {3, "FX3valor_recheio"},
            {4, "FX4Valor_Seguro"}, {5, "FX5Valor_Seguro"}, {6, "FX6Valor_Seguro"},
        };
        for (const auto& [kind, name] : boxes) {
            if (!KindFrame(kind).Visible()) continue;
            breakdown->obTextBox = dynamic_cast<ui::TextBox*>(PanelControl(name));
            break;
        }
        if (const ui::ListItem* selected = ListView4.SelectedItem())
            breakdown->ID = core::CLng(Variant(selected->Key().substr(1)));
        breakdown->Show(ui::vbModeless, this);
    });
}

} // namespace policies
