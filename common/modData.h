#pragma once
// Values into SQL text, and small readers of recordset fields.
#include "common/modErrors.h"
#include "platform/core/Variant.h"

#include <string>

namespace db {
class Recordset;
}

namespace modData {

// Value kinds of FormatSQLValue and GetField: 1 date, 2 number, 3 text (blank is null),
// 4 text (blank is ''), 5 date and time, 6 search pattern, 7 number.
using SQLValueType = int;
// Display kinds of ListField: 1 date, 2 amount, 3 raw text, 4 euro amount, 5 percentage,
// 6 whole number, 7 date and time, 8 ISO date.
using ListFieldType = int;

// The SQL literal of the value, ready to be joined into a statement: dates as
// CONVERT(DATETIME,'yyyy-mm-dd hh:nn:ss',102), numbers with "." as decimal sign, texts quoted
// with their apostrophes escaped; "" for an unknown kind. Conversion errors reach the caller.
std::string FormatSQLValue(const core::Variant& value, SQLValueType kind);
// The search component's form: numbers pass the platform's own numeric test, and an
// eight-digit text is no date.
std::string FormatSQLValueSearch(const core::Variant& value, SQLValueType kind);
// A text to be found as it is inside a LIKE pattern: "%", "_" and "[" stand for themselves. The
// apostrophes are left to Trtf.
std::string LikeText(const std::string& text);

// Every apostrophe becomes ' + CHAR(39) + ' so the text can stand inside an SQL literal.
// A variable holding an apostrophe is escaped in place as well.
// A table or column name that comes from data, as T-SQL reads one name: "[name]". A name that is
// empty or holds "]" could end the brackets early and is refused (error 5).
std::string SQLIdentifier(const std::string& name);

std::string Trtf(std::string& text);
std::string Trtf(const std::string& text);

// The value as text with every find replaced, letters matched without regard to case.
// A Null value raises 94.
std::string ReplaceText(const core::Variant& value, const std::string& find, const std::string& replacement);

// The typed value of a field of the current row (names without regard to case). A missing field
// gives 01-01-1900 for kind 1, 0 for kind 2, "" for kind 3 and Empty otherwise; a Null text field
// gives "null". Dates are read from date texts, ddmmyyyy or ddmmyy (20yy); numbers with either
// decimal sign, inHundredths dividing a whole number by 100. Errors are reported under the
// component's texts; then Empty.
core::Variant GetField(const std::string& fieldName, db::Recordset& rs, SQLValueType kind, bool inHundredths,
                       const modErrors::ErrorSource& component);
// True when the recordset has such a field. Errors are reported under the component's texts; then False.
bool CheckField(db::Recordset& rs, const std::string& fieldName, const modErrors::ErrorSource& component);
// The field of the current row as a list shows it; " " for a missing or Null field, "" for an
// unknown kind. Errors are reported under the component's texts; then "".
std::string ListField(db::Recordset& rs, const std::string& fieldName, ListFieldType kind,
                      const modErrors::ErrorSource& component);

} // namespace modData
