#pragma once
// One column of a recordset's current row. Null is a state of the value: Value() gives Null,
// ValueOr(fallback) the fallback instead. Reading at BOF or EOF raises 3021, which is not Null.
#include "platform/core/Variant.h"
#include "platform/db/Constants.h"

#include <cstddef>
#include <string>

namespace db {

struct RecordsetState;

class Field
{
public:
    const std::string& Name() const { return *name_; }
    core::Variant Value() const;
    core::Variant ValueOr(const core::Variant& fallback) const;
    bool IsNull() const { return Value().IsNull(); }
    // Sets the value of the current row (begins an edit) or of the row being added.
    void SetValue(const core::Variant& value);
    core::Variant OriginalValue() const;

    DataTypeEnum Type() const;
    long DefinedSize() const;
    // Length in bytes of the current value (texts counted in the platform's single-byte characters).
    long ActualSize() const;
    int Precision() const;
    int NumericScale() const;

    // name: kept alive by the fields' description (see Fields).
    Field(RecordsetState* owner, std::size_t index, const std::string* name) : owner_(owner), index_(index), name_(name) {}

private:
    RecordsetState* owner_;
    std::size_t index_;
    const std::string* name_;
};

} // namespace db
