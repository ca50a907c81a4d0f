#include "policies/receipts/frmReciboNovo_Cliente.h"

#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"

namespace policies {

frmReciboNovo_Cliente::frmReciboNovo_Cliente()
    : ui::Form("frmReciboNovo_Cliente", "Clientes", ui::Rect{0, 0, 8370, 4575})
{
    SetBorderStyle(ui::vbFixedDouble);
    Move((ui::Screen.Width() - Width()) / 2, (ui::Screen.Height() - Height()) / 2);
    Label1.SetFontBold(true);
    ImageList1.Add("", ui::IconPath("client"));
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetSmallIcons(&ImageList1);
    ListView1.ColumnHeaders().Add(-1, "", "Nome", 5200);
    ListView1.ColumnHeaders().Add(-1, "", "Nº Contribuinte", 2400);

    Load = [this] { Cancelar = false; };
    // Without a control box: only the buttons and a double click leave it.
    QueryUnload = [](int& cancel, int unloadMode) {
        if (unloadMode == ui::vbFormControlMenu) cancel = 1;
    };
    Command1.Click = [this] { Hide(); };
    Command2.Click = [this] {
        Cancelar = true;
        Hide();
    };
    ListView1.DblClick = [this] { Hide(); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
}

} // namespace policies
