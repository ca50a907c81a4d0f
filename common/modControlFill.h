#pragma once
// Fills combo and list boxes from SQL: one entry per row, showing one column and carrying another
// (a record id) as the entry's number; and the size of a combo box's drop-down list.
#include <string>

namespace db {
class Connection;
}
namespace ui {
class ComboBox;
class Control;
class Form;
} // namespace ui
namespace modSQLConnection {
struct ConnectionState;
}

namespace modControlFill {

// Fills the combo or list box from the query over the component's shared connection. The named
// columns must exist exactly as spelled; rows with a Null in either are skipped. A query without
// rows, or without the columns, leaves the entries as they were. An empty dataField adds entries
// without numbers. Errors are reported; the entries added by then stay.
void ControlFill(modSQLConnection::ConnectionState& data, ui::Control& control, const std::string& sql,
                 const std::string& displayField, const std::string& dataField);
// The same over the given connection; the list is cleared first only when clearFirst is true (and
// then even when the query gives no rows).
void ControlFillEx(ui::Control& control, const std::string& sql, const std::string& displayField,
                   const std::string& dataField, db::Connection& connection, bool clearFirst);

// Shows visibleRows entries in the drop-down list, widthFactor times as wide as the box.
void SetComboDropDownSize(ui::Form& parent, ui::ComboBox& combo, long visibleRows, float widthFactor);

} // namespace modControlFill
