#pragma once
// A recordset handed over in a late-bound call (a host's list, a search's rows): the object a
// Variant holds. The receiver works on the same recordset and leaves its position where it finds.
#include "platform/core/Object.h"
#include "platform/db/Recordset.h"

#include <utility>

namespace db {

class RecordsetObject : public core::Object
{
public:
    RecordsetObject() = default;
    explicit RecordsetObject(Recordset recordset) : recordset_(std::move(recordset)) {}
    const char* ClassName() const override { return "Recordset"; }

    Recordset& Get() { return recordset_; }

private:
    Recordset recordset_;
};

} // namespace db
