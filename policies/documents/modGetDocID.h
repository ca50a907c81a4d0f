#pragma once
// The document archive's service for a record's scan button: opens the document the button or the
// record holds, or imports a file into the contact's folder of the archive and links it to the record.
#include "common/modErrors.h"
#include "platform/ui/Form.h"
#include "platform/ui/Toolbar.h"
#include "policies/documents/logic/ArchiveFiling.h"

#include <string>
#include <string_view>

namespace policies::modGetDocID {

// The doc_id of the record's document at the end: the one opened, the one imported, or 0 when the
// record has none, the user declined or cancelled, or the import was refused or failed. TID is the
// record kind (1 contract, 2 receipt, 3 amendment, 4 supplier document, 5 cost, 6 to 8 contacts,
// 9 claim, 10 to 14 insured objects, 15 a payroll sheet). Replace non-zero imports at once, over the
// document the record holds. An empty RegKey becomes "Lumeno". recordFilter, made of numbers by the
// caller (" AND ano = 2025 AND mes = 3"), limits the look-up and the link to one of the master's
// rows (one month's payroll sheet); empty for every row of the master.
long GetDocID(long TID, long Master_ID, long Contacto_ID, const std::string& strFieldName,
              const std::string& strName, ui::Toolbar& ctrlToolbar, const std::string& strOpenFilter,
              ui::Form* mForm, long Replace, std::string& RegKey, long Armazem_ID,
              const std::string& recordFilter = {});

// Tells that an archived file the shell was asked to open is not where its row says.
void MissingFile(const std::string& filename, const std::string& path, const std::string& title);

// Opens a stored document in its folder (the title is that of a failure's window); the shell's
// answer, 2 when the folder holds no such file or the name would lead out of the folder.
long OpenStored(const std::string& path, const std::string& filename, const std::string& title);

// Tells the user why a file could not be filed (the folder or the copy) and keeps the system's own
// text in the error log under the caller's names. Nothing for a filing that did not fail so.
void FilingFailed(const ArchiveFiling::Filed& filed, const modErrors::ErrorSource& source, std::string_view object,
                  std::string_view procedure);

// GetDocID in replace mode: a new file for the record, without a look-up or a question.
long ReplaceDocID(long TID, long Master_ID, long Contacto_ID, const std::string& strFieldName,
                  const std::string& strName, ui::Toolbar& ctrlToolbar, const std::string& strOpenFilter,
                  ui::Form* mForm, std::string& RegKey, long Armazem_ID);

} // namespace policies::modGetDocID
