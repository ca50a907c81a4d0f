#include "search/print/frmImprimir_UserDef.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "search/component/Data.h"
#include "search/editors/FieldLists.h"
#include "search/engine/UserSets.h"
#include "search/print/Listagem.h"
#include "search/window/frmPesquisar.h"

namespace search {

namespace {

constexpr const char* FormName = "frmImprimir_UserDef";
constexpr int AvailablePicture = 1;
constexpr int ColumnPicture = 2;
constexpr int SortPicture = 3;

// A list of captions that carries each field's print width as a hidden sub-item.
void DesignWidthList(ui::ListView& list, ui::ImageList& pictures)
{
    DesignFieldList(list, pictures, 2600, true);
    list.ColumnHeaders().Add(-1, "", "", 0);
}

// A field shows its caption, or its name when it has none.
std::string FieldCaption(const core::Variant& caption, const core::Variant& name)
{
    const std::string text = caption.IsNull() ? std::string() : core::CStr(caption);
    return text.empty() ? core::CStr(name) : text;
}

} // namespace

frmImprimir_UserDef::frmImprimir_UserDef()
    : SearchEditor(FormName, "Editar layout impressão", ui::Rect{0, 0, 11670, 7500})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    SetKeyPreview(true);
    Band.SetBackColor(ui::vbWhite);
    for (const char* icon : {"document", "check", "down"})
        ImageList1.Add(-1, "", ui::LoadPicture(ui::IconPath(icon)));
    DesignWidthList(List1, ImageList1);
    DesignWidthList(List2, ImageList1);
    DesignFieldList(List3, ImageList1, 2200, false);
    Command1.SetFontBold(true);
    Command2.SetFontBold(true);
    for (ui::TextBox* box : {&esp_disp, &esp_util}) {
        box->SetLocked(true);
        box->SetAlignment(ui::vbCenter);
        box->SetBorderStyle(ui::vbBSNoneControl);
    }
    esp_disp.SetText(std::to_string(PrintLayout::PageWidth));
    esp_util.SetText("0");
    for (ui::ProgressBar* gauge : {&ProgressBar1, &ProgressBar2}) {
        gauge->SetOrientation(ui::ccOrientationVertical);
        gauge->SetMax(double(PrintLayout::PageWidth));
    }
    StatusBar1.AddPanel().SetWidth(5800);
    StatusBar1.AddPanel().SetAutoSize(ui::sbrSpring);

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    List1.Click = [this] { List1_Click(); };
    List2.Click = [this] { List2_Click(); };
    List1.ItemClick = [this](ui::ListItem&) { List1_ItemClick(); };
    List2.ItemClick = [this](ui::ListItem&) { List2_ItemClick(); };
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

void frmImprimir_UserDef::ShowSpace()
{
    esp_disp.SetText(std::to_string(space.available));
    esp_util.SetText(std::to_string(space.used));
    ProgressBar1.SetValue(double(PrintLayout::Space::Gauge(space.available)));
    ProgressBar2.SetValue(double(PrintLayout::Space::Gauge(space.used)));
}

void frmImprimir_UserDef::Form_Load()
{
    Trap(FormName, "Form_Load", [&] {
        if (const ui::Form* owner = Owner())
            ui::CentreOn(*this, *owner);
        loaded_ = false;
        space = {};
        ShowSpace();
        DragSource.clear();
        const long P = Window().Pesquisa_ID;
        const std::string& user = Data.gExtUser;

        List1.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        bool own = false;
        {
            db::Recordset rs(Data.SqlServer(), PrintLayout::UserColumnsTestSQL(P, user));
            own = !rs.EOF();
        }
        {
            db::Recordset rs(Data.SqlServer(), PrintLayout::AvailableFieldsSQL(P, user, own));
            for (; !rs.EOF(); rs.MoveNext()) {
                const std::string key = "#" + core::CStr(rs["name"].Value());
                if (List1.ListItems().Exists(key)) continue;
                ui::ListItem& item = List1.ListItems().Add(
                    -1, key, FieldCaption(rs["caption"].Value(), rs["name"].Value()), 0, AvailablePicture);
                item.SetSubItems(1, PrintLayout::WidthText(rs["width_print_user"].Value(), rs["width_print"].Value()));
            }
        }

        List2.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        {
            db::Recordset rs(Data.SqlServer(), PrintLayout::UserColumnsSQL(P, user));
            if (rs.EOF()) {
                rs.Close();
                rs.Open(PrintLayout::DefaultColumnsSQL(P, user), Data.SqlServer());
            }
            for (; !rs.EOF(); rs.MoveNext()) {
                if (rs["caption"].Value().IsNull()) continue;
                // A field stored twice is listed once.
                const std::string key = "#" + core::CStr(rs["descrit"].Value());
                if (List2.ListItems().Exists(key)) continue;
                const std::string width =
                    PrintLayout::WidthText(rs["width_print_user"].Value(), rs["width_print"].Value());
                ui::ListItem& item = List2.ListItems().Add(
                    -1, key, FieldCaption(rs["caption"].Value(), rs["descrit"].Value()), 0, ColumnPicture);
                item.SetSubItems(1, width);
                space.Load(PrintLayout::ItemWidth(width));
                ShowSpace();
            }
        }

        List3.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        db::Recordset rs(Data.SqlServer(), PrintLayout::UserSortSQL(P, user));
        if (rs.EOF()) {
            rs.Close();
            rs.Open(PrintLayout::DefaultSortSQL(P), Data.SqlServer());
        }
        for (; !rs.EOF(); rs.MoveNext()) {
            if (rs["caption"].Value().IsNull()) continue;
            const std::string key = "#" + core::CStr(rs["descrit"].Value());
            if (List3.ListItems().Exists(key)) continue;
            List3.ListItems().Add(-1, key, FieldCaption(rs["caption"].Value(), rs["descrit"].Value()), 0, SortPicture);
        }
        loaded_ = true;
    });
}

void frmImprimir_UserDef::Form_Unload(int& /*Cancel*/)
{
    Trap(FormName, "Form_Unload", [] {});
}

void frmImprimir_UserDef::Select()
{
    ui::ListItem* selected = List1.SelectedItem();
    if (!selected) return;
    if (!space.Take(PrintLayout::ItemWidth(selected->SubItems(1)))) {
        ui::MsgBox(PrintLayout::NoRoomText, ui::vbInformation | ui::vbOKOnly);
        return;
    }
    ShowSpace();
    MoveSelectedItem(List1, List2, ColumnPicture);
}

void frmImprimir_UserDef::GiveBack()
{
    ui::ListItem* selected = List2.SelectedItem();
    if (!selected) return;
    space.GiveBack(PrintLayout::ItemWidth(selected->SubItems(1)));
    ShowSpace();
    const std::string caption = selected->Text();
    // A field no longer printed no longer sorts the printout.
    for (int i = List3.ListItems().Count(); i >= 1; --i)
        if (List3.ListItems()(i).Text() == caption) List3.ListItems().Remove(i);
    MoveSelectedItem(List2, List1, AvailablePicture);
}

void frmImprimir_UserDef::AddSortField()
{
    ui::ListItem* selected = List2.SelectedItem();
    if (!selected || List3.ListItems().Exists(selected->Key())) return;
    List3.ListItems().Add(-1, selected->Key(), selected->Text(), 0, SortPicture);
}

void frmImprimir_UserDef::RemoveSortField()
{
    ui::ListItem* selected = List3.SelectedItem();
    if (!selected) return;
    List3.ListItems().Remove(selected->Key());
    List3.SetSelectedItem(nullptr);
}

void frmImprimir_UserDef::ShowField(ui::ListView& list)
{
    ui::ListItem* selected = list.SelectedItem();
    if (!selected) return;
    StatusBar1.Panels(1).SetText("Campo:  " + selected->Key().substr(1));
    StatusBar1.Panels(2).SetText("Dimensão: (" + selected->SubItems(1) + ")");
}

void frmImprimir_UserDef::Command1_Click() { Trap(FormName, "Command1_Click", [&] { Select(); }); }
void frmImprimir_UserDef::List1_DblClick() { Trap(FormName, "List1_DblClick", [&] { Select(); }); }
void frmImprimir_UserDef::Command2_Click() { Trap(FormName, "Command2_Click", [&] { GiveBack(); }); }
void frmImprimir_UserDef::List2_DblClick() { Trap(FormName, "List2_DblClick", [&] { GiveBack(); }); }
void frmImprimir_UserDef::List3_DblClick() { Trap(FormName, "List3_DblClick", [&] { RemoveSortField(); }); }
void frmImprimir_UserDef::List1_Click() { Trap(FormName, "List1_Click", [&] { ShowField(List1); }); }
void frmImprimir_UserDef::List1_ItemClick() { Trap(FormName, "List1_ItemClick", [&] { ShowField(List1); }); }
void frmImprimir_UserDef::List2_Click() { Trap(FormName, "List2_Click", [&] { ShowField(List2); }); }
void frmImprimir_UserDef::List2_ItemClick() { Trap(FormName, "List2_ItemClick", [&] { ShowField(List2); }); }

void frmImprimir_UserDef::List1_OLEStartDrag()
{
    Trap(FormName, "List1_OLEStartDrag", [&] {
        DragSource = DragStartedIn(*this);
        List3.SetOLEDropMode(ui::ccOLEDropNone);
    });
}

void frmImprimir_UserDef::List2_OLEStartDrag()
{
    Trap(FormName, "List2_OLEStartDrag", [&] {
        DragSource = DragStartedIn(*this);
        bool listed = false;
        if (const ui::ListItem* selected = List2.SelectedItem())
            for (int i = 1; i <= List3.ListItems().Count() && !listed; ++i)
                listed = List3.ListItems()(i).Text() == selected->Text();
        List3.SetOLEDropMode(listed ? ui::ccOLEDropNone : ui::ccOLEDropManual);
    });
}

void frmImprimir_UserDef::List1_OLEDragDrop()
{
    Trap(FormName, "List1_OLEDragDrop", [&] {
        if (DroppedFrom(DragSource, "List2")) GiveBack();
    });
}

void frmImprimir_UserDef::List2_OLEDragDrop()
{
    Trap(FormName, "List2_OLEDragDrop", [&] {
        if (DroppedFrom(DragSource, "List1")) Select();
    });
}

void frmImprimir_UserDef::List3_OLEDragDrop()
{
    Trap(FormName, "List3_OLEDragDrop", [&] {
        if (DragSource == "List2") AddSortField();
    });
}

void frmImprimir_UserDef::List1_BeforeLabelEdit(int& Cancel) { Trap(FormName, "List1_BeforeLabelEdit", [&] { Cancel = 1; }); }
void frmImprimir_UserDef::List2_BeforeLabelEdit(int& Cancel) { Trap(FormName, "List2_BeforeLabelEdit", [&] { Cancel = 1; }); }
void frmImprimir_UserDef::List3_BeforeLabelEdit(int& Cancel) { Trap(FormName, "List3_BeforeLabelEdit", [&] { Cancel = 1; }); }

void frmImprimir_UserDef::Form_KeyUp(int& KeyCode, int /*Shift*/)
{
    Trap(FormName, "Form_KeyUp", [&] {
        if (KeyCode == ui::vbKeyDelete && ActiveControl() == &List3) RemoveSortField();
    });
}

bool frmImprimir_UserDef::SavePrints()
{
    return Trap(FormName, "SavePrints", [&] {
        if (!loaded_) return;
        SaveUserSets(Data.SqlServer(), Window().Pesquisa_ID, Data.gExtUser,
                     {{UserSet::Print, FieldNames(List2)}, {UserSet::PrintOrder, FieldNames(List3)}});
    });
}

void frmImprimir_UserDef::Command3_Click()
{
    try {
        SetMousePointer(ui::vbHourglass);
        const bool stored = SavePrints();
        SetMousePointer(ui::vbDefault);
        // A layout that could not be stored stays on screen.
        if (stored) ui::Unload(*this);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        ReportBareError(FormName, "Command3_Click");
    }
}

void frmImprimir_UserDef::Command4_Click()
{
    try {
        SetMousePointer(ui::vbHourglass);
        SavePrints();
        frmPesquisar& window = Window();
        if (window.ListView1.ListItems().Count() == 0) {
            ui::MsgBox("Não foram selecionados registos para imprimir.", ui::vbInformation, "Imprimir");
        } else {
            ListagemInputs in;
            in.window = &window;
            in.probeWindow = this;
            in.pesquisaId = window.Pesquisa_ID;
            in.tableName = window.Combo5.Text();
            // The rows of the criteria the window lists now, the ones its totals come from.
            in.criteria = window.strWhere;
            in.forcedWhere = window.PForcedWhere;
            in.sortTables = ListagemSQL::PrintOrderTables();
            in.caption = Capt;
            if (auto report = ListagemJob(in)) report::ShowPreview(std::move(report));
        }
        SetMousePointer(ui::vbDefault);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        ReportPrintError(FormName, "Command4_Click");
    }
}

void frmImprimir_UserDef::Command5_Click()
{
    Trap(FormName, "Command5_Click", [&] { ui::Unload(*this); });
}

} // namespace search
