#include "search/editors/FieldLists.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "search/component/Data.h"
#include "search/editors/SearchEditor.h"
#include "search/window/frmPesquisar.h"

namespace search {

namespace {

// One row per field: the caption as text, the field's name where it has none (a field gone from
// the search, a Null caption). A row naming no field, or a field already listed, is left out.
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

void DesignFieldList(ui::ListView& list, ui::ImageList& pictures, double width, bool dragSource)
{
    list.SetView(ui::lvwReport);
    list.SetHideColumnHeaders(true);
    list.SetFullRowSelect(true);
    list.SetLabelEdit(ui::lvwManual);
    list.ColumnHeaders().Add(-1, "", "", width);
    list.SetSmallIcons(&pictures);
    list.SetOLEDragMode(dragSource ? ui::ccOLEDragAutomatic : ui::ccOLEDragManual);
    list.SetOLEDropMode(ui::ccOLEDropManual);
}

bool LoadAvailableFields(SearchEditor& editor, ui::ListView& list, UserSet set, int picture)
{
    list.ListItems().Clear();
    if (!modSQLConnection::SQLCheckConnection(Data, &editor).empty()) return false;
    const std::string& user = Data.gExtUser;
    bool own = false;
    {
        db::Recordset rs(Data.SqlServer(), UserRowsSQL(set, editor.Window().Pesquisa_ID, user, false));
        own = !rs.EOF();
    }
    db::Recordset rs(Data.SqlServer(), AvailableFieldsSQL(set, editor.Window().Pesquisa_ID, user, own));
    Fill(list, rs, "name", picture);
    return true;
}

bool LoadSetFields(SearchEditor& editor, ui::ListView& list, UserSet set, int picture)
{
    list.ListItems().Clear();
    if (!modSQLConnection::SQLCheckConnection(Data, &editor).empty()) return false;
    db::Recordset rs(Data.SqlServer(), UserRowsSQL(set, editor.Window().Pesquisa_ID, Data.gExtUser));
    if (rs.EOF()) {
        rs.Close();
        rs.Open(DefaultRowsSQL(set, editor.Window().Pesquisa_ID), Data.SqlServer());
    }
    Fill(list, rs, "descrit", picture);
    return true;
}

std::vector<std::string> FieldNames(ui::ListView& list)
{
    std::vector<std::string> names;
    const int count = list.ListItems().Count();
    for (int i = 1; i <= count; ++i)
        names.push_back(list.ListItems()(i).Key().substr(1));
    return names;
}

bool MoveSelectedItem(ui::ListView& from, ui::ListView& to, int picture)
{
    ui::ListItem* selected = from.SelectedItem();
    if (!selected) return false;
    const std::string key = selected->Key();
    if (!to.ListItems().Exists(key)) {
        ui::ListRowData row;
        row.key = key;
        row.text = selected->Text();
        row.smallIcon = picture;
        if (from.ColumnHeaders().Count() > 1 && to.ColumnHeaders().Count() > 1)
            row.subItems.push_back(selected->SubItems(1));
        ui::ListItem& moved = to.ListItems().Add(row);
        to.SetSelectedItem(&moved);
        moved.EnsureVisible();
    }
    from.ListItems().Remove(key);
    // The view would pass the selection on to a neighbour: the next move waits for a choice.
    from.SetSelectedItem(nullptr);
    return true;
}

std::string NewRowKey(ui::ListView& list)
{
    for (int n = list.ListItems().Count() + 1;; ++n)
        if (const std::string key = "#" + std::to_string(n); !list.ListItems().Exists(key)) return key;
}

bool RowHolds(ui::ListView& list, const std::string& self, int subItem, const std::string& text)
{
    const std::string wanted = core::LCase(core::Trim(text));
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        ui::ListItem& row = list.ListItems()(i);
        if (row.Key() == self) continue;
        const std::string shown = subItem == 0 ? row.Text() : row.SubItems(subItem);
        if (core::LCase(core::Trim(shown)) == wanted) return true;
    }
    return false;
}

std::string DragStartedIn(const SearchEditor& editor)
{
    return editor.ActiveControl() ? editor.ActiveControl()->Name() : "";
}

bool DroppedFrom(std::string& dragSource, const char* source)
{
    const bool from = dragSource == source;
    dragSource.clear();
    return from;
}

} // namespace search
