#pragma once
// A file of insurer receipts as the desktop feeds them to the import: UTF-8 text, fields separated
// by ";", the first line naming fields of the record Recibo (in any letter case), then one receipt
// per line. Values are written as a Portuguese user writes them: dates "dd-mm-yyyy" with an
// optional " hh:nn", numbers with a decimal comma and optional "." grouping, Booleans "Sim"/"Não"
// or 1/0. A field that holds ";" or a double quote is put between double quotes, its quotes doubled.
// An empty field leaves the record's field as it is.
#include "platform/core/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// The kind of the record's field of that name, in any letter case (vbLong, vbCurrency, vbDouble,
// vbDate, vbString or vbBoolean); nullopt when the record has no such field.
using RecordFields = std::function<std::optional<core::VbVarType>(const std::string& name)>;

// The fields of a record object as it answers for them: a property read by name, its value's kind.
RecordFields FieldsOf(const core::Variant& record);

struct ImportFileLine
{
    int line = 0; // where the receipt starts in the file, from 1
    // The fields the line gives, named as the header names them, with values of the field's kind.
    std::vector<std::pair<std::string, core::Variant>> values;
    // Why the line can't be imported as it is written; empty when it can.
    std::string error;
};

struct ImportFile
{
    // Why the whole file was refused; empty when it was read.
    std::string error;
    std::vector<ImportFileLine> lines;
};

// Reads the text of a file; blank lines are passed over.
ImportFile ParseImportFile(std::string_view text, const RecordFields& fields);
// Reads the file at path; a file that can't be opened is refused with the reason.
ImportFile ReadImportFile(const std::string& path, const RecordFields& fields);

} // namespace host
