// Loading the insured-risk window: font, menus, rights, placement, holder, list and state caption.
#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

// Where the policy window keeps its last placement, which this window takes over.
constexpr const char* PlacementKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno\\CLT\\Rarireze";

} // namespace

void frmRisco::Form_Load()
{
    self_ = std::dynamic_pointer_cast<frmRisco>(weak_from_this().lock());
    // The class Bens shows its window object again and again: each load starts clean, so that a
    // close reports only what this opening saved.
    HasSaved = false;
    ChangedValue = false;
    for (bool& flag : flags_)
        flag = false;
    CurrentKind = 0;
    CurrentBem_ID = 0;
    ShownLink_ID = 0;
    Descrit2.SetCaption("Nova");
    Trap(
        "frmRisco", "Form_Load", false,
        [&] {
            modControls::ApplyFontFromConfig(Data, this);
            if (modControls::State().fontName.empty()) modControls::State().fontName = "MS Sans Serif";
            FrmMenus = std::make_shared<frmApolice_Menus>();
            FrmMenus->MainRisco = this;
            if (modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0088")) {
                for (const char* key : {"btNovoBem", "btEliminarBem", "btImprimir"})
                    Toolbar1.Buttons()(key).SetVisible(false);
            }
            LastWidth = static_cast<long>(core::Round(Width(), 0));
            LastHeight = static_cast<long>(core::Round(Height(), 0));
            PlaceWindow();
            ui::DoEvents();
            Fill_Descrit();
            Fill_Bens(0);
            if (Apolice_ID != 0) {
                if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
                StateCaption();
            }
            if (Apolice_Link_ID != 0) {
                const std::string key = "#" + std::to_string(Apolice_Link_ID);
                auto& items = ListView4.ListItems();
                for (int i = 1; i <= items.Count(); ++i) {
                    ui::ListItem& item = items(i);
                    if (item.Key() != key) continue;
                    SelectAndShow(item);
                    break;
                }
            }
            modControls::ToggleHeaderButtons(*this, ListView1);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::PlaceWindow()
{
    const Variant left = modRegistry::ObterValorDWORD(PlacementKey, "Left");
    const Variant top = modRegistry::ObterValorDWORD(PlacementKey, "Top");
    const Variant width = modRegistry::ObterValorDWORD(PlacementKey, "Width");
    const Variant height = modRegistry::ObterValorDWORD(PlacementKey, "Height");
    const ui::Rect work = ui::Screen.WorkArea();
    const long workPx = work.height > 0 ? static_cast<long>(work.height / ui::Screen.TwipsPerPixelY()) : -1;
    const auto place =
        risks::RiskPlacement(left, top, width, height, ui::Screen.Width(), ui::Screen.Height(), workPx);
    if (!place) return;
    Move(place->left, place->top, place->width, place->height);
}

void frmRisco::StateCaption()
{
    db::Recordset rs(Data.SqlServer(),
                     "SELECT tipo_id, nvigor, apolice_no, motivo_reprovacao FROM tbClientes_Rarireze WHERE apolice_id = " +
                         std::to_string(Apolice_ID));
    if (rs.EOF()) return;
    Descrit2.SetCaption(risks::StateCaption(Descrit2.Caption(), rs["tipo_id"].Value(), rs["nvigor"].Value(),
                                            rs["apolice_no"].Value(), rs["motivo_reprovacao"].Value()));
}

} // namespace policies
