#pragma once
// A file of insurer receipts as the desktop feeds them to the import: fields separated by ";", the
// first line naming fields of the record Recibo (in any letter case), then one receipt per line.
// Values are written as a Portuguese user writes them: dates "dd-mm-yyyy" with an optional
// " hh:nn", numbers with a decimal comma and optional "." grouping, Booleans "Sim"/"Não" or 1/0. A
// field that holds ";" or a double quote is put between double quotes, its quotes doubled; it holds
// no line break, as the insurers' files keep one receipt a line. An empty field leaves the record's
// field as it is.
//
// The text is UTF-8 when it reads as UTF-8, else Windows-1252 (the insurers' usual form); a file
// that begins with the UTF-16 byte-order mark is UTF-16. A file with NUL bytes, or bytes that
// Windows-1252 leaves undefined, is refused; so are the bytes read later when the file changed
// since (reading stops there and says so). The file is read as it goes, a line at a time, so a
// file of any size is read in the same room; a field longer than MaxFieldCharacters refuses its
// line, and a quote still open at the end of its line refuses that line, the next line being read
// as a line of its own. Only a regular file is opened (never a folder, a FIFO or a device).
#include "platform/core/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// The longest field a line may give, in characters: more than any column of the receipt holds.
inline constexpr std::size_t MaxFieldCharacters = 4000;

// Reads a file one receipt line at a time.
class ImportFileReader
{
public:
    explicit ImportFileReader(RecordFields fields);
    ~ImportFileReader();
    ImportFileReader(const ImportFileReader&) = delete;
    ImportFileReader& operator=(const ImportFileReader&) = delete;

    // Opens the file and reads its header; false when the file is refused, Error() saying why.
    bool Open(const std::string& path);
    // The same over a text in memory.
    bool OpenText(std::string_view text);
    // The next receipt line (blank lines are passed over); false at the end of the file.
    bool Next(ImportFileLine& line);
    // Why the file was refused; empty when it was not.
    const std::string& Error() const;
    // The bytes of the file read so far, and the file's size.
    std::uint64_t Position() const;
    std::uint64_t Size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads the text of a file; blank lines are passed over.
ImportFile ParseImportFile(std::string_view text, const RecordFields& fields);
// Reads the file at path; a file that can't be opened is refused with the reason.
ImportFile ReadImportFile(const std::string& path, const RecordFields& fields);

} // namespace host
