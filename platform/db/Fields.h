#pragma once
// The fields of a recordset, by 0-based index or by name without regard to case.
#include "platform/db/Field.h"

#include <memory>
#include <string_view>
#include <vector>

namespace db {

struct FieldMeta;

class Fields
{
public:
    long Count() const { return long(fields_.size()); }
    // Raises 3265 when there is no such field.
    Field& Item(long index);
    Field& Item(std::string_view name);
    Field& operator[](long index) { return Item(index); }
    Field& operator[](std::string_view name) { return Item(name); }
    // nullptr when there is no such field.
    Field* Find(std::string_view name);
    // 0-based index, -1 when there is no such field.
    long IndexOf(std::string_view name) const;

    auto begin() { return fields_.begin(); }
    auto end() { return fields_.end(); }

    // The fields of a result described by meta, read through owner (none for a null meta). The
    // description is kept while the fields are, as they read their names from it.
    void Reset(RecordsetState* owner, std::shared_ptr<const std::vector<FieldMeta>> meta);

private:
    std::shared_ptr<const std::vector<FieldMeta>> meta_;
    std::vector<Field> fields_;
};

} // namespace db
