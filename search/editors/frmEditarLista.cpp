#include "search/editors/frmEditarLista.h"

#include "platform/ui/Picture.h"
#include "search/component/Data.h"
#include "search/editors/FieldLists.h"
#include "search/engine/UserSets.h"
#include "search/window/frmPesquisar.h"

namespace search {

namespace {

constexpr const char* FormName = "frmEditarLista";
constexpr int AvailablePicture = 1;
constexpr int ColumnPicture = 2;
constexpr int SortPicture = 3;

} // namespace

frmEditarLista::frmEditarLista() : SearchEditor(FormName, "Editar layout das colunas", ui::Rect{0, 0, 10395, 6765})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    // The size is the inside's: the buttons stand 105 twips from its bottom and right edges. Only
    // sized here, so that it still opens centred over the search window that shows it.
    const double width = 2 * Width() - ScaleWidth(), height = 2 * Height() - ScaleHeight();
    SetWidth(width);
    SetHeight(height);
    SetKeyPreview(true);
    Band.SetBackColor(ui::vbWhite);
    for (const char* icon : {"document", "check", "down"})
        ImageList1.Add(-1, "", ui::LoadPicture(ui::IconPath(icon)));
    // The column takes the list's inside beside its scroll bar, so that a field's whole name shows.
    DesignFieldList(List1, ImageList1, 2400, true);
    DesignFieldList(List2, ImageList1, 2400, true);
    DesignFieldList(List3, ImageList1, 2000, false);
    Command1.SetFontBold(true);
    Command2.SetFontBold(true);

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    List1.DblClick = [this] { List1_DblClick(); };
    List2.DblClick = [this] { List2_DblClick(); };
    List3.DblClick = [this] { List3_DblClick(); };
    List1.OLEStartDrag = [this] { List1_OLEStartDrag(); };
    List2.OLEStartDrag = [this] { List2_OLEStartDrag(); };
    List1.OLEDragDrop = [this] { List1_OLEDragDrop(); };
    List2.OLEDragDrop = [this] { List2_OLEDragDrop(); };
    List3.OLEDragDrop = [this] { List3_OLEDragDrop(); };
    List1.BeforeLabelEdit = [this](int& cancel) { List1_BeforeLabelEdit(cancel); };
    List2.BeforeLabelEdit = [this](int& cancel) { List2_BeforeLabelEdit(cancel); };
    List3.BeforeLabelEdit = [this](int& cancel) { List3_BeforeLabelEdit(cancel); };
    KeyUp = [this](int& keyCode, int shift) { Form_KeyUp(keyCode, shift); };
}

void frmEditarLista::Form_Load()
{
    Trap(FormName, "Form_Load", [&] {
        // Not placed here: it opens centred over the search window that shows it.
        DragSource.clear();
        // The user's own columns, when he has any, decide the first two lists; his own sort the third.
        if (!LoadAvailableFields(*this, List1, UserSet::List, AvailablePicture)) return;
        if (!LoadSetFields(*this, List2, UserSet::List, ColumnPicture)) return;
        if (!LoadSetFields(*this, List3, UserSet::ListOrder, SortPicture)) return;
        ListsChanged = false;
    });
}

void frmEditarLista::Form_Unload(int& /*Cancel*/)
{
    Trap(FormName, "Form_Unload", [] {});
}

void frmEditarLista::MoveIn()
{
    if (MoveSelectedItem(List1, List2, ColumnPicture)) ListsChanged = true;
}

void frmEditarLista::MoveBack()
{
    ui::ListItem* selected = List2.SelectedItem();
    if (!selected) return;
    ListsChanged = true;
    const std::string caption = selected->Text();
    // A column that leaves the list leaves the sort too.
    for (int i = 1; i <= List3.ListItems().Count(); ++i)
        if (List3.ListItems()(i).Text() == caption) {
            List3.ListItems().Remove(i);
            break;
        }
    MoveSelectedItem(List2, List1, AvailablePicture);
}

void frmEditarLista::AddSortField()
{
    ListsChanged = true;
    ui::ListItem* selected = List2.SelectedItem();
    if (!selected || List3.ListItems().Exists(selected->Key())) return;
    List3.ListItems().Add(-1, selected->Key(), selected->Text(), 0, SortPicture);
}

void frmEditarLista::RemoveSortField()
{
    ui::ListItem* selected = List3.SelectedItem();
    if (!selected) return;
    List3.ListItems().Remove(selected->Key());
    List3.SetSelectedItem(nullptr);
    ListsChanged = true;
}

void frmEditarLista::Command1_Click()
{
    Trap(FormName, "Command1_Click", [&] { MoveIn(); });
}

void frmEditarLista::List1_DblClick()
{
    Trap(FormName, "List1_DblClick", [&] { MoveIn(); });
}

void frmEditarLista::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] { MoveBack(); });
}

void frmEditarLista::List2_DblClick()
{
    Trap(FormName, "List2_DblClick", [&] { MoveBack(); });
}

void frmEditarLista::List3_DblClick()
{
    Trap(FormName, "List3_DblClick", [&] { RemoveSortField(); });
}

void frmEditarLista::List1_OLEStartDrag()
{
    Trap(FormName, "List1_OLEStartDrag", [&] {
        DragSource = DragStartedIn(*this);
        List3.SetOLEDropMode(ui::ccOLEDropNone);
    });
}

void frmEditarLista::List2_OLEStartDrag()
{
    Trap(FormName, "List2_OLEStartDrag", [&] {
        DragSource = DragStartedIn(*this);
        // A field sorts the list once: the sort list refuses a column whose caption it shows.
        bool listed = false;
        if (const ui::ListItem* selected = List2.SelectedItem())
            for (int i = 1; i <= List3.ListItems().Count() && !listed; ++i)
                listed = List3.ListItems()(i).Text() == selected->Text();
        List3.SetOLEDropMode(listed ? ui::ccOLEDropNone : ui::ccOLEDropManual);
    });
}

void frmEditarLista::List1_OLEDragDrop()
{
    Trap(FormName, "List1_OLEDragDrop", [&] {
        if (DroppedFrom(DragSource, "List2")) MoveBack();
    });
}

void frmEditarLista::List2_OLEDragDrop()
{
    Trap(FormName, "List2_OLEDragDrop", [&] {
        if (DroppedFrom(DragSource, "List1")) MoveIn();
    });
}

void frmEditarLista::List3_OLEDragDrop()
{
    // The record stays: only a drop on the first two lists ends it.
    Trap(FormName, "List3_OLEDragDrop", [&] {
        if (DragSource == "List2") AddSortField();
    });
}

void frmEditarLista::List1_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "List1_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmEditarLista::List2_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "List2_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmEditarLista::List3_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "List3_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmEditarLista::Form_KeyUp(int& KeyCode, int /*Shift*/)
{
    Trap(FormName, "Form_KeyUp", [&] {
        if (KeyCode == ui::vbKeyDelete && ActiveControl() == &List3) RemoveSortField();
    });
}

void frmEditarLista::Command3_Click()
{
    Trap(FormName, "Command3_Click", [&] {
        if (ListsChanged) {
            frmPesquisar& window = Window();
            SaveUserSets(Data.SqlServer(), window.Pesquisa_ID, Data.gExtUser,
                         {{UserSet::List, FieldNames(List2)}, {UserSet::ListOrder, FieldNames(List3)}});
            window.Listar(false, 0, "");
        }
        ListsChanged = false;
        ui::Unload(*this);
    });
}

void frmEditarLista::Command4_Click()
{
    Trap(FormName, "Command4_Click", [&] { ui::Unload(*this); });
}

} // namespace search
