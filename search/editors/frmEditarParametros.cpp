#include "search/editors/frmEditarParametros.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "search/component/Data.h"
#include "search/editors/ListMover.h"
#include "search/engine/UserSets.h"
#include "search/window/frmPesquisar.h"

namespace search {

namespace {

constexpr const char* FormName = "frmEditarParametros";
constexpr int AvailablePicture = 1;
constexpr int ChosenPicture = 2;

void Design(ui::ListView& list, ui::ImageList& pictures)
{
    list.SetView(ui::lvwReport);
    list.SetHideColumnHeaders(true);
    list.SetFullRowSelect(true);
    list.SetLabelEdit(ui::lvwManual);
    list.ColumnHeaders().Add(-1, "", "", 2300);
    list.SetSmallIcons(&pictures);
    list.SetOLEDragMode(ui::ccOLEDragAutomatic);
    list.SetOLEDropMode(ui::ccOLEDropManual);
}

// One item per row: the key "#" + the field name, the caption as text, the field's name where it
// has no caption (a field gone from the search, a Null caption). A row naming no field, or a field
// already listed, is left out.
void Fill(ui::ListView& list, db::Recordset& rs, const char* nameColumn, int picture)
{
    for (; !rs.EOF(); rs.MoveNext()) {
        const core::Variant name = rs[nameColumn].Value();
        if (name.IsNull()) continue;
        const std::string key = "#" + core::CStr(name);
        if (list.ListItems().Exists(key)) continue;
        const core::Variant caption = rs["caption"].Value();
        list.ListItems().Add(-1, key, caption.IsNull() ? core::CStr(name) : core::CStr(caption), 0, picture);
    }
}

} // namespace

frmEditarParametros::frmEditarParametros()
    : SearchEditor(FormName, "Editar layout dos campos de pesquisa", ui::Rect{0, 0, 9510, 6300})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    Band.SetBackColor(ui::vbWindowBackground);
    for (const char* icon : {"document", "check"})
        ImageList1.Add(-1, "", ui::LoadPicture(ui::IconPath(icon)));
    Design(List1, ImageList1);
    Design(List2, ImageList1);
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
        const std::string& user = Data.gExtUser;

        // The user's own rows, when he has any, decide both lists.
        List1.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        bool own = false;
        {
            db::Recordset rs(Data.SqlServer(), UserRowsSQL(UserSet::Parametros, Window().Pesquisa_ID, user, false));
            own = !rs.EOF();
        }
        {
            db::Recordset rs(Data.SqlServer(),
                             AvailableFieldsSQL(UserSet::Parametros, Window().Pesquisa_ID, user, own));
            Fill(List1, rs, "name", AvailablePicture);
        }

        List2.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        db::Recordset rs(Data.SqlServer(), UserRowsSQL(UserSet::Parametros, Window().Pesquisa_ID, user));
        if (rs.EOF()) {
            rs.Close();
            rs.Open(DefaultRowsSQL(UserSet::Parametros, Window().Pesquisa_ID), Data.SqlServer());
        }
        Fill(List2, rs, "descrit", ChosenPicture);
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
    Trap(FormName, "List1_OLEStartDrag", [&] { DragSource = ActiveControl() ? ActiveControl()->Name() : ""; });
}

void frmEditarParametros::List2_OLEStartDrag()
{
    Trap(FormName, "List2_OLEStartDrag", [&] { DragSource = ActiveControl() ? ActiveControl()->Name() : ""; });
}

void frmEditarParametros::List1_OLEDragDrop()
{
    Trap(FormName, "List1_OLEDragDrop", [&] {
        if (DragSource == "List2") Withdraw();
        DragSource.clear();
    });
}

void frmEditarParametros::List2_OLEDragDrop()
{
    Trap(FormName, "List2_OLEDragDrop", [&] {
        if (DragSource == "List1") Offer();
        DragSource.clear();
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
            std::vector<std::string> names;
            const int count = List2.ListItems().Count();
            for (int i = 1; i <= count; ++i)
                names.push_back(List2.ListItems()(i).Key().substr(1));
            frmPesquisar& window = Window();
            SaveUserSets(Data.SqlServer(), window.Pesquisa_ID, Data.gExtUser, {{UserSet::Parametros, names}});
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
