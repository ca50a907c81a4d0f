#pragma once
// Values into SQL text, and small readers of recordset fields.
#include "platform/core/Variant.h"

#include <string>

namespace modData {

// Value kinds of FormatSQLValue and GetField: 1 date, 2 number, 3 text (blank is null),
// 4 text (blank is ''), 5 date and time, 6 search pattern, 7 number.
using SQLValueType = int;

// The SQL literal of the value, ready to be joined into a statement: dates as
// CONVERT(DATETIME,'yyyy-mm-dd hh:nn:ss',102), numbers with "." as decimal sign, texts quoted
// with their apostrophes escaped; "" for an unknown kind. Conversion errors reach the caller.
std::string FormatSQLValue(const core::Variant& value, SQLValueType kind);
// The search component's form: numbers pass the platform's own numeric test, and an
// eight-digit text is no date.
std::string FormatSQLValueSearch(const core::Variant& value, SQLValueType kind);

// Every apostrophe becomes ' + CHAR(39) + ' so the text can stand inside an SQL literal.
// A variable holding an apostrophe is escaped in place as well.
std::string Trtf(std::string& text);
std::string Trtf(const std::string& text);

// The value as text with every find replaced, letters matched without regard to case.
// A Null value raises 94.
std::string ReplaceText(const core::Variant& value, const std::string& find, const std::string& replacement);

} // namespace modData
