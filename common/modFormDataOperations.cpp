#include "common/modFormDataOperations.h"

#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modErrors.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"

using namespace core;
using modControls::ControlFieldType;

namespace modFormDataOperations {

namespace {

enum class Group { None, Text, Date, Money, Whole, Exact, Floating };

Group GroupOf(const std::string& tipo)
{
    for (const char* t : {"varchar", "nvarchar", "char", "nchar", "text", "ntext"})
        if (tipo == t) return Group::Text;
    if (tipo == "smalldatetime" || tipo == "datetime") return Group::Date;
    if (tipo == "money" || tipo == "smallmoney") return Group::Money;
    if (tipo == "int" || tipo == "bigint" || tipo == "smallint") return Group::Whole;
    if (tipo == "numeric" || tipo == "decimal") return Group::Exact;
    if (tipo == "real" || tipo == "float") return Group::Floating;
    return Group::None;
}

bool IsPercentColumn(const std::string& column) { return InStr(column, "_perc", vbTextCompare) > 0; }

// The code a bound control is read with for a column of that type; -1 leaves the column out.
ControlFieldType WriteCode(const std::string& tipo, const std::string& column)
{
    switch (GroupOf(tipo)) {
    case Group::Text:
        return modControls::cftText;
    case Group::Date:
        return tipo == "smalldatetime" ? modControls::cftDate : modControls::cftDateTime;
    case Group::Money:
        return tipo == "money" ? modControls::cftEuro3 : modControls::cftEuro;
    case Group::Whole:
        return modControls::cftAmount;
    case Group::Exact:
        return modControls::cftNumber3;
    case Group::Floating:
        return IsPercentColumn(column) ? modControls::cftPercent : modControls::cftNumber3;
    default:
        return -1;
    }
}

// The SQL type name of a column, from the type the data layer describes the statement's column with.
std::string TypeNameOf(db::Field& field)
{
    switch (field.Type()) {
    case db::adBoolean:
        return "bit";
    case db::adTinyInt:
    case db::adUnsignedTinyInt:
        return "tinyint";
    case db::adSmallInt:
        return "smallint";
    case db::adInteger:
        return "int";
    case db::adBigInt:
        return "bigint";
    case db::adCurrency:
        return field.Precision() == 10 ? "smallmoney" : "money";
    case db::adNumeric:
        return "numeric";
    case db::adDecimal:
        return "decimal";
    case db::adDouble:
        return "float";
    case db::adSingle:
        return "real";
    case db::adDBTimeStamp:
        return field.Precision() == 16 ? "smalldatetime" : "datetime";
    case db::adDate:
        return "datetime";
    case db::adChar:
        return "char";
    case db::adVarChar:
        return "varchar";
    case db::adLongVarChar:
        return "text";
    case db::adWChar:
        return "nchar";
    case db::adVarWChar:
        return "nvarchar";
    case db::adLongVarWChar:
        return "ntext";
    case db::adGUID:
        return "uniqueidentifier";
    case db::adBinary:
        return "binary";
    case db::adVarBinary:
        return "varbinary";
    case db::adLongVarBinary:
        return "image";
    default:
        return "";
    }
}

bool IsSelect(const std::string& source) { return InStr(source, "SELECT ", vbTextCompare) > 0; }

// The columns of a table or of a SELECT's result, as the data layer describes the statement: no
// rows are read, and nothing is created on the server.
std::vector<FieldType> ReadColumnTypes(modSQLConnection::ConnectionState& data, const std::string& source)
{
    const std::string probe = IsSelect(source) ? source + " WHERE 1 = 0" : "SELECT * FROM " + source + " WHERE 1 = 0";
    db::Recordset rs(data.SqlServer(), probe);
    std::vector<FieldType> list;
    for (db::Field& f : rs.Fields())
        list.push_back(FieldType{f.Name(), TypeNameOf(f)});
    return list;
}

// The type of a column in the kept list (any case); "" when absent.
std::string KeptType(const std::string& column)
{
    const auto& kept = State().rsFieldTypes;
    if (!kept) return "";
    const std::string wanted = LCase(column);
    for (const FieldType& f : *kept)
        if (LCase(f.campo) == wanted) return f.tipo;
    return "";
}

bool StartsWithPrefix(const std::string& name, const std::string& prefix)
{
    return Len(name) > Len(prefix) && LCase(Left(name, Len(prefix))) == LCase(prefix);
}

// The column a control is bound to; "" when it is not bound.
std::string BoundColumn(const ui::Control& control, const std::string& prefix)
{
    const FormDataState& s = State();
    if (!Trim(s.strObsControlName).empty() && !Trim(s.strObsFieldName).empty() && control.Name() == s.strObsControlName)
        return s.strObsFieldName;
    if (StartsWithPrefix(control.Name(), prefix)) return LCase(Mid(control.Name(), Len(prefix) + 1));
    return "";
}

// A key value as a literal: a number only when it is one, anything else a quoted text.
std::string KeyLiteral(const Variant& value)
{
    return IsNumeric(value) ? modData::FormatSQLValue(value, 2) : modData::FormatSQLValue(value, 3);
}

std::string ErrorText(const modErrors::TrappedError& e) { return modErrors::NumberedText(e.number, e.description); }

// The connection probe's failure as the operations' error text.
std::string ProbeFailure(const std::string& answer) { return modErrors::NumberedText(errObjectClosed, answer); }

bool Numeric(const Variant& value) { return !value.IsNull() && IsNumeric(value); }

void FillNotes(NotesControl& notes, const Variant& value, const std::string& tipo, const std::string& column)
{
    const Group group = GroupOf(tipo);
    if (group == Group::None) return;
    if (value.IsNull()) return notes.SetText("");
    switch (group) {
    case Group::Text:
        return notes.SetTextRTF(CStr(value));
    case Group::Date:
        return notes.SetText(Format(value, tipo == "smalldatetime" ? "dd-mm-yyyy Hh:Nn" : "dd-mm-yyyy"));
    case Group::Money:
        return notes.SetText(Format(value, "#,##0.00"));
    case Group::Whole:
        return notes.SetText(Format(value, "#,##0"));
    case Group::Floating:
        return notes.SetText(Format(value, IsPercentColumn(column) ? "0.000%" : "#,##0.000"));
    default:
        return notes.SetText(CStr(value));
    }
}

// Shows a column's value in a bound control by the kind of control and the column's type.
void FillControl(ui::Control& control, const Variant& value, const std::string& tipo, const std::string& column)
{
    if (auto* bar = dynamic_cast<ui::Toolbar*>(&control)) {
        const bool document = Numeric(value) && CLng(value) != 0;
        bar->Buttons()(1).SetImage(document ? 2 : 1);
        bar->SetTag(document ? CStr(value) : std::string());
        return;
    }
    if (auto* notes = dynamic_cast<NotesControl*>(&control)) return FillNotes(*notes, value, tipo, column);

    const Group group = GroupOf(tipo);
    if (group == Group::None) return;
    auto* combo = dynamic_cast<ui::ComboBox*>(&control);
    const bool asText = dynamic_cast<ui::TextBox*>(&control) || dynamic_cast<ui::Label*>(&control) ||
                        dynamic_cast<ui::MaskEdBox*>(&control) || (combo && combo->Style() != ui::vbComboDropdownList);
    const bool asDate = dynamic_cast<ui::DTPicker*>(&control) || dynamic_cast<ui::MonthView*>(&control);
    const bool asList = (combo && combo->Style() == ui::vbComboDropdownList) || dynamic_cast<ui::ListBox*>(&control);
    const bool asCheck = dynamic_cast<ui::CheckBox*>(&control) != nullptr;
    using namespace modControls;

    if (asText) {
        ControlFieldType code = cftText;
        switch (group) {
        case Group::Date:
            code = tipo == "smalldatetime" ? cftDate : cftDateTime;
            break;
        case Group::Money:
            code = tipo == "money" ? cftEuro3 : cftEuro;
            break;
        case Group::Whole:
            code = cftWholeNumber;
            break;
        case Group::Exact:
            code = cftAmount;
            break;
        case Group::Floating:
            code = IsPercentColumn(column) ? cftPercent : cftNumber3;
            break;
        default:
            break;
        }
        return SetControlValue(control, value, code);
    }
    if (asDate) {
        if (group == Group::Text) return SetControlValue(control, Numeric(value) ? value : Null, cftDate);
        const bool withTime = tipo == "datetime" || tipo == "money" || group == Group::Floating;
        return SetControlValue(control, value, withTime ? cftDateTime : cftDate);
    }
    if (asCheck) {
        if (group == Group::Text)
            return SetControlValue(control, Variant(Numeric(value) ? CLng(value) : 0), cftGeneral);
        return SetControlValue(control, value, cftGeneral);
    }
    if (asList) {
        if (group == Group::Text)
            return SetControlValue(control, Numeric(value) ? Variant(CLng(value)) : Null, cftGeneral);
        return SetControlValue(control, value, cftGeneral);
    }
}

// Fills every combo and list box that names a lookup table (or SELECT) and its id column.
void FillLookups(modSQLConnection::ConnectionState& data, ui::Form& window)
{
    for (ui::Control* control : window.Controls()) {
        std::string member, field;
        if (auto* combo = dynamic_cast<ui::ComboBox*>(control)) {
            member = Trim(combo->DataMember());
            field = Trim(combo->DataField());
        } else if (auto* list = dynamic_cast<ui::ListBox*>(control)) {
            member = Trim(list->DataMember());
            field = Trim(list->DataField());
        } else {
            continue;
        }
        if (member.empty() || field.empty()) continue;
        const std::string sql = IsSelect(member) ? member : "SELECT " + field + ", descrit FROM " + member;
        modControlFill::ControlFill(data, *control, sql, "descrit", field);
    }
}

} // namespace

FormDataState& State()
{
    static FormDataState state;
    return state;
}

bool FieldExists(db::Recordset* recordset, const std::string& name)
{
    if (!recordset || recordset->State() != db::adStateOpen) return false;
    const std::string wanted = LCase(name);
    for (db::Field& f : recordset->Fields())
        if (LCase(f.Name()) == wanted) return true;
    return false;
}

bool LoadFieldTypes(modSQLConnection::ConnectionState& data, const std::string& source, const std::string& column)
{
    try {
        if (!modSQLConnection::SQLCheckConnection(data, nullptr).empty()) return false;
        auto& kept = State().rsFieldTypes;
        if (!kept) {
            kept = ReadColumnTypes(data, source);
            if (kept->empty()) {
                kept.reset();
                return false;
            }
        }
        const std::string wanted = LCase(column);
        for (const FieldType& f : *kept)
            if (LCase(f.campo) == wanted) return true;
        return false;
    } catch (...) {
        return false;
    }
}

std::string GetFieldType(modSQLConnection::ConnectionState& data, const std::string& source, const std::string& column)
{
    try {
        auto& kept = State().rsFieldTypes;
        kept.reset();
        std::vector<FieldType> list = ReadColumnTypes(data, source);
        if (list.empty()) return "";
        kept = std::move(list);
        return KeptType(column);
    } catch (...) {
        return "";
    }
}

std::string SaveFormData(modSQLConnection::ConnectionState& data, ui::Form& window, const std::string& table,
                         const std::string& keyColumn, Variant& keyValue, const std::string& prefix,
                         const std::string& secondKeyColumn, const Variant& secondKeyValue)
{
    auto& kept = State().rsFieldTypes;
    kept.reset();
    try {
        const bool isNew = keyValue == Variant(0);
        std::vector<std::string> columns, values, assignments;
        for (ui::Control* control : window.Controls()) {
            const std::string column = BoundColumn(*control, prefix);
            if (column.empty()) continue;
            if (!LoadFieldTypes(data, table, column)) continue;
            const ControlFieldType code = WriteCode(KeptType(column), column);
            if (code < 0) continue;
            const std::string literal = modControls::GetControlSQLValue(*control, code);
            if (literal.empty()) continue;
            if (isNew) {
                columns.push_back(column);
                values.push_back(literal);
            } else {
                assignments.push_back(column + " = " + literal);
            }
        }
        if (columns.empty() && assignments.empty()) {
            kept.reset();
            return NoFieldsToSave;
        }
        db::Connection& cn = data.SqlServer();
        if (isNew) {
            const std::string probe = modSQLConnection::SQLCheckConnection(data, nullptr);
            if (!probe.empty()) {
                kept.reset();
                return ProbeFailure(probe);
            }
            cn.Execute("INSERT INTO " + table + "(" + Join(columns, ", ") + ") VALUES (" + Join(values, ", ") + ")");
            db::Recordset identity(cn, "SELECT @@Identity as last");
            if (!identity.EOF() && !identity["last"].IsNull()) {
                const Variant last = identity["last"].Value();
                std::string keyType = KeptType(keyColumn);
                if (keyType.empty()) keyType = GetFieldType(data, table, keyColumn);
                keyValue = GroupOf(keyType) == Group::Text ? Variant(CStr(last)) : Variant(CLng(last));
            }
        } else {
            std::string sql = "UPDATE " + table + " SET " + Join(assignments, ", ") + " WHERE " + keyColumn + " = " +
                              KeyLiteral(keyValue);
            if (!secondKeyColumn.empty()) sql += " AND " + secondKeyColumn + " = " + KeyLiteral(secondKeyValue);
            cn.Execute(sql);
        }
        kept.reset();
        return "";
    } catch (...) {
        kept.reset();
        return ErrorText(modErrors::CurrentError());
    }
}

std::string LoadFormData(modSQLConnection::ConnectionState& data, ui::Form& window, const std::string& source,
                         const std::string& keyColumn, const Variant& keyValue, db::Recordset* recordset,
                         const std::string& prefix, const std::string& secondKeyColumn, const Variant& secondKeyValue)
{
    FormDataState& s = State();
    s.rsFieldTypes.reset();
    try {
        std::vector<std::string> columns;
        for (ui::Control* control : window.Controls())
            if (StartsWithPrefix(control->Name(), prefix))
                columns.push_back(LCase(Mid(control->Name(), Len(prefix) + 1)));

        FillLookups(data, window);

        const std::string probe = modSQLConnection::SQLCheckConnection(data, nullptr);
        if (!probe.empty()) return ProbeFailure(probe);
        if (columns.empty()) return "";

        std::string condition = " WHERE " + keyColumn + " = " + KeyLiteral(keyValue);
        if (!secondKeyColumn.empty()) condition += " AND " + secondKeyColumn + " = " + KeyLiteral(secondKeyValue);
        std::string sql;
        if (IsSelect(source)) {
            sql = source + condition;
        } else {
            sql = "SELECT " + Join(columns, ", ") + ", " + keyColumn;
            if (!secondKeyColumn.empty()) sql += ", " + secondKeyColumn;
            if (!s.strObsFieldName.empty()) sql += ", " + s.strObsFieldName;
            sql += " FROM " + source + condition;
        }
        db::Recordset rs(data.SqlServer(), sql);

        if (!rs.EOF()) {
            // One reading of the source's column types serves every control.
            try {
                s.rsFieldTypes = ReadColumnTypes(data, source);
            } catch (...) {
                s.rsFieldTypes.reset();
            }
            for (ui::Control* control : window.Controls()) {
                const std::string column = BoundColumn(*control, prefix);
                if (column.empty() || !FieldExists(&rs, column)) continue;
                FillControl(*control, rs[column].Value(), KeptType(column), column);
            }
        }
        if (recordset) *recordset = std::move(rs);
        s.rsFieldTypes.reset();
        return "";
    } catch (...) {
        s.rsFieldTypes.reset();
        return ErrorText(modErrors::CurrentError());
    }
}

} // namespace modFormDataOperations
