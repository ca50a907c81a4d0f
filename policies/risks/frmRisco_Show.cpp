// Showing an insured object: its kind's panel with the lookups filled once, the stored values and
// notes, and the link frame of the selected row. Nothing of the object shown before survives, and a
// show that stops early leaves nothing half-loaded that could be saved into the new object.
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modFormDataOperations.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

// The lookup lists of the panels, filled in this order and each only while it is empty.
struct Lookup
{
    long kind;
    const char* combo;
    const char* sql;
    const char* id;
};
const Lookup Lookups[] = {
    {1, "FX1Marca_id", "SELECT * FROM tbClientes_Rarireze_Bem_Automovel_Marcas ORDER BY descrit", "marca_id"},
    {1, "FX1Combustivel_id", "SELECT * FROM tbClientes_Rarireze_Bem_Automovel_Combustivel ORDER BY descrit",
     "combustivel_id"},
    {1, "FX1Mes_id", "SELECT * FROM tbMeses", "mes_id"},
    {1, "FX1Tipo_id", "Select * from tbClientes_Rarireze_Bem_Automovel_Tipos ORDER BY descrit", "tipo_id"},
    {2, "FX2utilizacao_id", "SELECT * FROM tbClientes_Rarireze_Bem_Barco_Utilizacao ORDER BY descrit", "utilizacao_id"},
    {2, "FX2zona_naveg_id", "SELECT * FROM tbClientes_Rarireze_Bem_Barco_ZonaNaveg ORDER BY descrit", "zona_naveg_id"},
    {2, "FX2tipo_id", "SELECT * FROM tbClientes_Rarireze_Bem_Barco_Tipos ORDER BY descrit", "tipo_id"},
    {3, "FX3Tipo_id", "SELECT * FROM tbClientes_Rarireze_Bem_Imovel_Tipos ORDER BY descrit", "tipo_id"},
    {3, "FX3tipo_construcao_id", "SELECT * FROM tbClientes_Rarireze_Bem_Imovel_Construcao ORDER BY descrit",
     "tipo_construcao_id"},
    {3, "FX3tipo_separacao_pisos_id", "SELECT * FROM tbClientes_Rarireze_Bem_Imovel_Separacao_Pisos ORDER BY descrit",
     "tipo_separacao_pisos_id"},
    {3, "FX3tipo_cobertura_id", "SELECT * FROM tbClientes_Rarireze_Bem_Imovel_Cobertura ORDER BY descrit",
     "tipo_cobertura_id"},
    {4, "FX4sexo_id", "SELECT * FROM tbSexos ORDER BY descrit", "sexo_id"},
    {5, "FX5Tipo_Obj", "SELECT * FROM tbClientes_Rarireze_Bem_Outro_Tipos ORDER BY descrit", "tipo_id"},
    {6, "FX6Marca_id", "SELECT * FROM tbClientes_Rarireze_Bem_Moto_Marcas ORDER BY descrit", "marca_id"},
    {6, "FX6Mes_id", "SELECT * FROM tbMeses", "mes_id"},
    {6, "FX6Combustivel_id", "SELECT * FROM tbClientes_Rarireze_Bem_Moto_Combustivel ORDER BY descrit",
     "combustivel_id"},
};
constexpr const char* SubtypeSql = "SELECT * FROM tbClientes_Rarireze_Bem_Automovel_Subtipos WHERE tipo_id =";

// The subtypes of the selected vehicle type, none selected. The list is emptied first, so that a
// type without subtypes never keeps another type's.
void FillSubtypes(ui::ComboBox& type, ui::ComboBox& subtype)
{
    modControlFill::ControlFillEx(subtype,
                                  SubtypeSql + std::to_string(type.ItemData(type.ListIndex())) + " ORDER BY descrit",
                                  "descrit", "subtipo_id", Data.SqlServer(), true);
}

// The capital box beside which the capital-breakdown button stands.
const char* CapitalBox(long kind)
{
    static const char* boxes[] = {"",
                                  "FX1Valor_Seguro",
                                  "FX2Valor_Seguro",
                                  "FX3valor_recheio",
                                  "FX4Valor_Seguro",
                                  "FX5Valor_Seguro",
                                  "FX6Valor_Seguro"};
    return kind >= 1 && kind <= 6 ? boxes[kind] : "";
}

long LinkOf(const ui::ListItem& item) { return core::CLng(Variant(item.Key().substr(1))); }

} // namespace

void frmRisco::PlaceCapitais()
{
    if (CurrentKind < 1 || CurrentKind > 6) return;
    const ui::Control* box = PanelControl(CapitalBox(CurrentKind));
    if (!box) return;
    const ui::Frame& frame = KindFrame(CurrentKind);
    FXCapitais.Move(frame.Left() + box->Left() + box->Width() + 45, frame.Top() + box->Top(), FXCapitais.Width(),
                    FXCapitais.Height());
    FXCapitais.ZOrder(0);
}

void frmRisco::EmptyShown(long kind, bool enabled)
{
    FormatInProgress = true;
    if (risks::IsKind(kind)) {
        ClearPanel(kind);
        KindFrame(kind).SetEnabled(enabled);
    }
    FXObs.SetText("");
    FXObs.SetEnabled(enabled);
    modControls::SetControlValue(FXExcluido, Variant(0L), modControls::cftGeneral);
    modControls::SetControlValue(FXData, Variant::Null(), modControls::cftDate);
    modControls::SetControlValue(FXExcluido_Data, Variant::Null(), modControls::cftDate);
    FXExcluido_Data.SetEnabled(false);
    FXExcluido_Data.SetBackColor(ui::vbButtonFace);
    Frame2.SetEnabled(enabled);
    FormatInProgress = false;
}

void frmRisco::StopShow(long kind)
{
    // Nothing half-loaded may be marked or saved into the new object or its link.
    EmptyShown(kind, false);
    ShownLink_ID = 0;
    for (bool& flag : flags_)
        flag = false;
    SetChanged(false);
}

void frmRisco::ShowBem(long bem_id, long kind)
{
    if (bem_id == 0) return;
    Trap(
        "frmRisco", "ShowBem", false,
        [&] {
            CurrentBem_ID = bem_id;
            CurrentKind = kind;
            auto& binding = modFormDataOperations::State();
            binding.strObsControlName = FXObs.Name();
            binding.strObsFieldName = "obs";
            FXCapitais.SetVisible(false);
            if (ListView4.ListItems().Count() == 0) return true;
            const bool known = risks::IsKind(kind);
            EmptyShown(kind, true);
            if (known) {
                for (const Lookup& l : Lookups) {
                    if (l.kind != kind) continue;
                    auto* combo = dynamic_cast<ui::ComboBox*>(PanelControl(l.combo));
                    if (combo && combo->ListCount() == 0) modControlFill::ControlFill(Data, *combo, l.sql, "descrit", l.id);
                }
                for (long k = 1; k <= 7; ++k)
                    if (k != kind) KindFrame(k).SetVisible(false);
                KindFrame(kind).SetVisible(true);
                if (kind != risks::ATVar) {
                    FXCapitais.SetVisible(true);
                    PlaceCapitais();
                }
                flags_[kind] = false;
                db::Recordset rs;
                FormatInProgress = true;
                const std::string failure =
                    modFormDataOperations::LoadFormData(Data, *this, risks::KindTable(kind), "bem_id", Variant(bem_id),
                                                        &rs, "FX" + std::to_string(kind));
                FormatInProgress = false;
                if (!failure.empty()) {
                    StopShow(kind);
                    ui::MsgBox("Erro: " + failure, ui::vbInformation | ui::vbOKOnly);
                    return true;
                }
                if (rs.State() != db::adStateOpen || rs.EOF()) {
                    StopShow(kind);
                    return true;
                }
                FormatInProgress = true;
                if (kind == risks::Automovel) {
                    // The subtypes are exactly those of the shown vehicle's type: none without one.
                    auto& type = dynamic_cast<ui::ComboBox&>(*PanelControl("FX1Tipo_id"));
                    auto& subtype = dynamic_cast<ui::ComboBox&>(*PanelControl("FX1Subtipo_id"));
                    if (type.ListIndex() >= 0) {
                        FillSubtypes(type, subtype);
                        modControls::SetControlValue(subtype, rs["subtipo_id"].Value(), modControls::cftGeneral);
                    } else {
                        subtype.Clear();
                    }
                }
                // Amounts read in the euro form they are typed in, not the column's three decimals.
                for (const PanelField& f : PanelFields())
                    if (f.kind == kind && f.type == modControls::cftEuro)
                        if (ui::Control* amount = PanelControl(f.name)) modControls::FormatControlText(*amount, f.type);
                if (kind == risks::ATVar) {
                    for (const char* rate : {"FX7taxa_comercial", "FX7fat", "FX7inem", "FX7selo"})
                        modControls::FormatControlText(*PanelControl(rate), modControls::cftPercent);
                }
                FormatInProgress = false;
                if (kind == risks::ATVar) Fill_Folha_Ferias();
            }
            FXObs.SetVisible(true);
            FXObs_Label.SetVisible(true);
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
                StopShow(kind);
                return false;
            }
            LoadLinkFrame();
            SetChanged(false);
            return true;
        },
        [&] { return ErrorText(); });
    FormatInProgress = false;
}

void frmRisco::LoadLinkFrame()
{
    ui::ListItem* selected = ListView4.SelectedItem();
    // The link whose object is shown: the save writes this one, whatever row is selected by then.
    ShownLink_ID = selected ? LinkOf(*selected) : 0;
    db::Recordset rs(Data.SqlServer(),
                     "SELECT excluido, excluido_data, data FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                         std::to_string(ShownLink_ID));
    if (rs.EOF()) return;
    modControls::SetControlValue(FXExcluido, rs["excluido"].Value(), modControls::cftGeneral);
    if (FXExcluido.Value() != 0) {
        FXExcluido_Data.SetEnabled(true);
        modControls::SetControlValue(FXExcluido_Data, rs["excluido_data"].Value(), modControls::cftDate);
        FXExcluido_Data.SetBackColor(ui::vbWindowBackground);
    } else {
        FXExcluido_Data.SetEnabled(false);
        modControls::SetControlValue(FXExcluido_Data, Variant::Null(), modControls::cftDate);
        FXExcluido_Data.SetBackColor(ui::vbButtonFace);
    }
    modControls::SetControlValue(FXData, rs["data"].Value(), modControls::cftDate);
    Frame2.SetVisible(true);
}

void frmRisco::FX1Tipo_id_Click()
{
    // A type set while an object is shown is the stored one: the show fills its subtypes itself.
    if (!Visible() || FormatInProgress) return;
    SetChanged(true);
    Trap("frmRisco", "FX1Tipo_id_Click", [&] {
        auto& type = dynamic_cast<ui::ComboBox&>(*PanelControl("FX1Tipo_id"));
        if (type.ListIndex() == -1) return;
        FillSubtypes(type, dynamic_cast<ui::ComboBox&>(*PanelControl("FX1Subtipo_id")));
    });
}

} // namespace policies
