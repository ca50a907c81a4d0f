#pragma once
// Binds the controls of a window to the columns of one table row by name: a control named prefix +
// column ("FX3Morada" with "FX3" is the column morada) is written by SaveFormData and filled by
// LoadFormData, each value read or shown as the column's SQL type calls for. The operations join
// whatever transaction the caller holds and return their error text instead of reporting it.
#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace db {
class Recordset;
}
namespace ui {
class Form;
}
namespace modSQLConnection {
struct ConnectionState;
}

namespace modFormDataOperations {

// The suite's notes control (ucVxObs) as the reader fills it: rich text from a text column, plain
// text from any other.
class NotesControl
{
public:
    virtual ~NotesControl() = default;
    virtual void SetTextRTF(const std::string& rtf) = 0;
    virtual void SetText(const std::string& text) = 0;
};

// A column name and the name of its SQL type ("varchar", "money", "smalldatetime"...).
struct FieldType
{
    std::string campo;
    std::string tipo;
};

struct FormDataState
{
    // The notes binding: the control of that Name is bound to that column whatever the prefix.
    std::string strObsControlName;
    std::string strObsFieldName;
    // The column list last read for a table or SELECT (which one is not recorded).
    std::optional<std::vector<FieldType>> rsFieldTypes;
    void Reset()
    {
        strObsControlName.clear();
        strObsFieldName.clear();
        rsFieldTypes.reset();
    }
};
FormDataState& State();

inline constexpr const char* NoFieldsToSave = "Não foram encontrados campos(Fields) para gravar.";

// Writes the bound controls into the row: an INSERT when keyValue is 0 (or Empty), after which
// keyValue holds the new identity; otherwise an UPDATE of the row with that key (and that second
// key, when a second key column is given). "" on success, NoFieldsToSave when no bound control
// gives a value, else "Error Number = n | Description = text".
std::string SaveFormData(modSQLConnection::ConnectionState& data, ui::Form& window, const std::string& table,
                         const std::string& keyColumn, core::Variant& keyValue, const std::string& prefix,
                         const std::string& secondKeyColumn = {}, const core::Variant& secondKeyValue = {});

// Fills the lookup lists (combo and list boxes with DataMember and DataField), then the bound
// controls from the row of the table (or of a SELECT without its own WHERE) whose key equals
// keyValue. When recordset is given it receives the recordset read, open on that row. "" on
// success (also when no row matches or nothing is bound), else the error text.
std::string LoadFormData(modSQLConnection::ConnectionState& data, ui::Form& window, const std::string& source,
                         const std::string& keyColumn, const core::Variant& keyValue, db::Recordset* recordset,
                         const std::string& prefix, const std::string& secondKeyColumn = {},
                         const core::Variant& secondKeyValue = {});

// True when the recordset is open and has a field of that name (any case).
bool FieldExists(db::Recordset* recordset, const std::string& name);
// True when the column (any case) is in the kept column list, read for the source when none is
// kept. False on any failure.
bool LoadFieldTypes(modSQLConnection::ConnectionState& data, const std::string& source, const std::string& column);
// The SQL type name of the column in the source, read afresh; "" when not found or on failure.
std::string GetFieldType(modSQLConnection::ConnectionState& data, const std::string& source, const std::string& column);

} // namespace modFormDataOperations
