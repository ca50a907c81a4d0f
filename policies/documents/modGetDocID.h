#pragma once
// The document archive's service for a record's document button: opens the document the button
// holds, or imports a file into the contact's folder of the archive and attaches it to the record.
#include "platform/ui/Form.h"
#include "platform/ui/Toolbar.h"

#include <string>

namespace policies::modGetDocID {

// The document id the button holds at the end: the one opened, the one imported, or 0 when nothing
// was imported. Kinds 10 to 14 are the insured objects (vehicle, motorcycle, boat, property,
// person) and 15 a payroll sheet of a variable-premium object; masterId is the bem_id. Replace
// non-zero imports at once, over the document the record holds. recordFilter, made of numbers by
// the caller (" AND ano = 2025 AND mes = 3"), limits the look-up and the attach to one of the
// master's rows; empty for every row of the master.
long GetDocID(long kind, long masterId, long contactoId, const std::string& fieldName, const std::string& caption,
              ui::Toolbar& toolbar, const std::string& openFilter, ui::Form* window, long replace,
              const std::string& keyName, long apoliceMainId, const std::string& recordFilter = {});

// GetDocID with replace: a new file for the column, without a look-up or a question.
long ReplaceDocID(long kind, long masterId, long contactoId, const std::string& fieldName, const std::string& caption,
                  ui::Toolbar& toolbar, const std::string& openFilter, ui::Form* window, const std::string& keyName,
                  long apoliceMainId);

} // namespace policies::modGetDocID
