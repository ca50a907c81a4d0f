#include "search/editors/frmEditarParametros.h"

#include "platform/ui/Picture.h"
#include "search/component/Data.h"
#include "search/editors/FieldLists.h"
#include "search/engine/UserSets.h"
#include "search/window/frmPesquisar.h"

namespace search {

namespace {

constexpr const char* FormName = "frmEditarParametros";
constexpr int AvailablePicture = 1;
constexpr int ChosenPicture = 2;

} // namespace

frmEditarParametros::frmEditarParametros()
    : SearchEditor(FormName, "Editar layout dos campos de pesquisa", ui::Rect{0, 0, 9510, 6300})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    Band.SetBackColor(ui::vbWindowBackground);
    for (const char* icon : {"document", "check"})
        ImageList1.Add(-1, "", ui::LoadPicture(ui::IconPath(icon)));
    // The column takes the list's inside beside its scroll bar, so that a field's whole name shows.
    DesignFieldList(List1, ImageList1, 2400, true);
    DesignFieldList(List2, ImageList1, 2400, true);
    Command1.SetFontBold(true);
    Command2.SetFontBold(true);
    StatusBar1.Move(0, ScaleHeight() - 315, ScaleWidth(), 315);

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    List1.DblClick = [this] { List1_DblClick(); };
    List2.DblClick = [this] { List2_DblClick(); };
    List1.OLEStartDrag = [this] { List1_OLEStartDrag(); };
    List2.OLEStartDrag = [this] { List2_OLEStartDrag(); };
    List1.OLEDragDrop = [this] { List1_OLEDragDrop(); };
    List2.OLEDragDrop = [this] { List2_OLEDragDrop(); };
    List1.ItemClick = [this](ui::ListItem& item) { List1_ItemClick(item); };
    List2.ItemClick = [this](ui::ListItem& item) { List2_ItemClick(item); };
    List1.BeforeLabelEdit = [this](int& cancel) { List1_BeforeLabelEdit(cancel); };
    List2.BeforeLabelEdit = [this](int& cancel) { List2_BeforeLabelEdit(cancel); };
}

void frmEditarParametros::Form_Load()
{
    Trap(FormName, "Form_Load", [&] {
        // Centred on the search window, its owner once shown.
        const frmPesquisar& owner = Window();
        Move(owner.Left() + (owner.Width() - Width()) / 2, owner.Top() + (owner.Height() - Height()) / 2);

        // The user's own rows, when he has any, decide both lists.
        if (!LoadAvailableFields(*this, List1, UserSet::Parametros, AvailablePicture)) return;
        LoadSetFields(*this, List2, UserSet::Parametros, ChosenPicture);
    });
}

void frmEditarParametros::Form_Unload(int& /*Cancel*/)
{
    Trap(FormName, "Form_Unload", [] {});
}

void frmEditarParametros::Offer()
{
    if (MoveSelectedItem(List1, List2, ChosenPicture)) ListsChanged = true;
}

void frmEditarParametros::Withdraw()
{
    if (MoveSelectedItem(List2, List1, AvailablePicture)) ListsChanged = true;
}

void frmEditarParametros::Command1_Click()
{
    Trap(FormName, "Command1_Click", [&] { Offer(); });
}

void frmEditarParametros::List1_DblClick()
{
    Trap(FormName, "List1_DblClick", [&] { Offer(); });
}

void frmEditarParametros::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] { Withdraw(); });
}

void frmEditarParametros::List2_DblClick()
{
    Trap(FormName, "List2_DblClick", [&] { Withdraw(); });
}

void frmEditarParametros::List1_OLEStartDrag()
{
    Trap(FormName, "List1_OLEStartDrag", [&] { DragSource = DragStartedIn(*this); });
}

void frmEditarParametros::List2_OLEStartDrag()
{
    Trap(FormName, "List2_OLEStartDrag", [&] { DragSource = DragStartedIn(*this); });
}

void frmEditarParametros::List1_OLEDragDrop()
{
    Trap(FormName, "List1_OLEDragDrop", [&] {
        if (DroppedFrom(DragSource, "List2")) Withdraw();
    });
}

void frmEditarParametros::List2_OLEDragDrop()
{
    Trap(FormName, "List2_OLEDragDrop", [&] {
        if (DroppedFrom(DragSource, "List1")) Offer();
    });
}

void frmEditarParametros::List1_ItemClick(ui::ListItem& Item)
{
    Trap(FormName, "List1_ItemClick", [&] { List1.SetSelectedItem(&Item); });
}

void frmEditarParametros::List2_ItemClick(ui::ListItem& Item)
{
    Trap(FormName, "List2_ItemClick", [&] { List2.SetSelectedItem(&Item); });
}

void frmEditarParametros::List1_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "List1_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmEditarParametros::List2_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "List2_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmEditarParametros::Command3_Click()
{
    Trap(FormName, "Command3_Click", [&] {
        if (ListsChanged) {
            frmPesquisar& window = Window();
            SaveUserSets(Data.SqlServer(), window.Pesquisa_ID, Data.gExtUser,
                         {{UserSet::Parametros, FieldNames(List2)}});
            window.PRegistryEntry_FillOptions();
        }
        ListsChanged = false;
        ui::Unload(*this);
    });
}

void frmEditarParametros::Command4_Click()
{
    Trap(FormName, "Command4_Click", [&] { ui::Unload(*this); });
}

} // namespace search
