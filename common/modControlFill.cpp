#include "common/modControlFill.h"

#include "common/modErrors.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

using namespace core;

namespace modControlFill {

namespace {

constexpr modErrors::ErrorSource texts{"ControlFill", "ControlFill"};

// The combo or list box behind a control; anything else raises 13.
struct Entries
{
    ui::ComboBox* combo;
    ui::ListBox* list;

    explicit Entries(ui::Control& control)
        : combo(dynamic_cast<ui::ComboBox*>(&control)), list(dynamic_cast<ui::ListBox*>(&control))
    {
        if (!combo && !list) Raise(errTypeMismatch);
    }
    void Clear() const { combo ? combo->Clear() : list->Clear(); }
    void Add(const std::string& text, const Variant& data) const
    {
        if (combo) {
            combo->AddItem(text);
            if (!data.IsEmpty()) combo->SetItemData(combo->NewIndex(), CLng(data));
        } else {
            list->AddItem(text);
            if (!data.IsEmpty()) list->SetItemData(list->NewIndex(), CLng(data));
        }
    }
};

bool HasColumn(db::Recordset& rs, const std::string& name)
{
    for (db::Field& f : rs.Fields())
        if (f.Name() == name) return true;
    return false;
}

void AddRows(const Entries& entries, db::Recordset& rs, const std::string& displayField, const std::string& dataField)
{
    for (; !rs.EOF(); rs.MoveNext()) {
        const Variant shown = rs[displayField].Value();
        const Variant number = dataField.empty() ? Variant() : rs[dataField].Value();
        if (shown.IsNull() || number.IsNull()) continue;
        // The entry goes in first: a number that cannot be read stops the fill after it.
        entries.Add(CStr(shown), number);
    }
}

void Report(const char* procedure)
{
    const modErrors::TrappedError e = modErrors::CurrentError();
    if (Trim(e.description).empty()) return;
    modErrors::ReportBareError(texts, "modControlFill", procedure, e.number, e.description);
}

} // namespace

void ControlFill(modSQLConnection::ConnectionState& data, ui::Control& control, const std::string& sql,
                 const std::string& displayField, const std::string& dataField)
{
    try {
        const Entries entries(control);
        db::Recordset rs(data.SqlServer(), sql);
        if (rs.EOF()) return;
        if (!HasColumn(rs, displayField) || (!dataField.empty() && !HasColumn(rs, dataField))) return;
        entries.Clear();
        AddRows(entries, rs, displayField, dataField);
    } catch (...) {
        Report("ControlFill");
    }
}

void ControlFillEx(ui::Control& control, const std::string& sql, const std::string& displayField,
                   const std::string& dataField, db::Connection& connection, bool clearFirst)
{
    try {
        const Entries entries(control);
        db::Recordset rs(connection, sql);
        if (clearFirst) entries.Clear();
        if (rs.EOF()) return;
        if (!HasColumn(rs, displayField) || (!dataField.empty() && !HasColumn(rs, dataField))) return;
        AddRows(entries, rs, displayField, dataField);
    } catch (...) {
        Report("ControlFillEx");
    }
}

void SetComboDropDownSize(ui::Form&, ui::ComboBox& combo, long visibleRows, float widthFactor)
{
    try {
        const double top = combo.Top();
        const double left = combo.Left();
        const long widthPx = CLng(Variant(combo.Width())) / CLng(Variant(double(ui::TwipsPerPixel)));
        combo.SetVisibleRows(int(visibleRows));
        combo.SetDropDownWidth(double(CLng(Variant(widthFactor * float(widthPx)))) * ui::TwipsPerPixel);
        combo.Move(left, top);
        combo.Refresh();
    } catch (...) {
    }
}

} // namespace modControlFill
