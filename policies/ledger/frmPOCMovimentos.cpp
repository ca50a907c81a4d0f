#include "policies/ledger/frmPOCMovimentos.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <string>

using core::Variant;

namespace policies {

frmPOCMovimentos::frmPOCMovimentos() : ui::Form("frmPOCMovimentos", "Lançamentos no SNC", ui::Rect{0, 0, 12540, 6075})
{
    SetBorderStyle(ui::vbFixedSingle);
    // The design size is the inside of the window; the frame comes on top.
    Move(0, 0, 2 * 12540 - ScaleWidth(), 2 * 6075 - ScaleHeight());
    ImageList1.Add("", ui::IconPath("receipt"));
    ListView1.SetSmallIcons(&ImageList1);
    ListView1.SetFullRowSelect(true);
    auto& columns = ListView1.ColumnHeaders();
    columns.Add(-1, "", "Data", 2550);
    columns.Add(-1, "", "Conta", 3750);
    columns.Add(-1, "", "Descrição", 2900);
    columns.Add(-1, "", "Débito", 1500, ui::lvwColumnRight);
    columns.Add(-1, "", "Crédito", 1500, ui::lvwColumnRight);
    FXSaldo.SetAlignment(ui::vbRightJustify);
    FXSaldo.SetFont(ui::Font{"MS Sans Serif", 8.25, true});
    Label1.SetAlignment(ui::vbRightJustify);

    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
    ListView1.ColumnClick = [this](ui::ColumnHeader& column) { ListView1_ColumnClick(column); };
    ListView1.BeforeLabelEdit = [this](int& cancel) { ListView1_BeforeLabelEdit(cancel); };
}

std::shared_ptr<frmPOCMovimentos> frmPOCMovimentos::Open(const core::Variant& main, ui::Form* owner, long Related_ID)
{
    if (Related_ID == 0) return nullptr;
    auto viewer = std::make_shared<frmPOCMovimentos>();
    viewer->self_ = viewer;
    viewer->Main = main;
    viewer->Related_ID = Related_ID;
    viewer->Show(ui::vbModeless, owner);
    return viewer;
}

void frmPOCMovimentos::Form_Load()
{
    // Opens centred on its owner.
    if (ui::Form* owner = Owner())
        ui::CentreOn(*this, *owner);

    // Only reads: an error leaves whatever transaction the shared connection holds to its owner.
    Trap(
        "frmPOCMovimentos", "Form_Load", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            db::Recordset rs(Data.SqlServer(),
                             "SELECT vwPOC_Lancamentos_Details.diario_id, vwPOC_Lancamentos_Details.related_id, "
                             "vwPOC_Lancamentos_Details.lancamento_id, vwPOC_Lancamentos_Details.data, "
                             "vwPOC_Lancamentos_Details.subcodigo_descrit, vwPOC_Lancamentos_Details.descrit, "
                             "vwPOC_Lancamentos_Details.debito, vwPOC_Lancamentos_Details.credito FROM "
                             "vwPOC_Lancamentos_Details WHERE related_id = " +
                                 modData::FormatSQLValue(Variant(Related_ID), 2) + " ORDER BY data");
            for (; !rs.EOF(); rs.MoveNext()) {
                const std::string key = "#" + core::CStr(rs["diario_id"].Value());
                ListView1.ListItems().Add(-1, key, modData::ListField(rs, "data", 7, ComponentTexts), 0, 1);
                ui::ListItem& item = ListView1.ListItems()(key);
                item.SetSubItems(1, modData::ListField(rs, "subcodigo_descrit", 3, ComponentTexts));
                item.SetSubItems(2, modData::ListField(rs, "descrit", 3, ComponentTexts));
                item.SetSubItems(3, modData::ListField(rs, "debito", 4, ComponentTexts));
                item.SetSubItems(4, modData::ListField(rs, "credito", 4, ComponentTexts));
                if (!rs["debito"].IsNull()) saldo_ += core::CCur(rs["debito"].Value());
                if (!rs["credito"].IsNull()) saldo_ -= core::CCur(rs["credito"].Value());
            }
            rs.Close();
            modControls::SetControlValue(FXSaldo, Variant(saldo_), modControls::cftEuro);

            rs.Open("SELECT created_date FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                        modData::FormatSQLValue(Variant(Related_ID), 2),
                    Data.SqlServer());
            if (!rs.EOF() && !rs["created_date"].IsNull())
                modControls::SetControlValue(
                    Label2, Variant("Recibo criado a " + core::Format(rs["created_date"].Value(), "dd-mm-yyyy Hh:Nn:Ss")),
                    modControls::cftText);
            rs.Close();
            return true;
        },
        [this] { return "| Related_ID = " + std::to_string(Related_ID); });
}

void frmPOCMovimentos::ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader)
{
    // One order for every column, flipped on each click.
    ListView1.SetSortKey(ColumnHeader.Index() - 1);
    ListView1.SetSortOrder(1 - ListView1.SortOrder());
    ListView1.SetSorted(true);
}

void frmPOCMovimentos::ListView1_BeforeLabelEdit(int& Cancel) { Cancel = 1; }

} // namespace policies
