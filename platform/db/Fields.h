#pragma once
// The fields of a recordset, by 0-based index or by name without regard to case.
#include "platform/db/Field.h"

#include <deque>
#include <string>

namespace db {

class Fields
{
public:
    long Count() const { return long(fields_.size()); }
    // Raises 3265 when there is no such field.
    Field& Item(long index);
    Field& Item(const std::string& name);
    Field& operator[](long index) { return Item(index); }
    Field& operator[](const std::string& name) { return Item(name); }
    // nullptr when there is no such field.
    Field* Find(const std::string& name);
    // 0-based index, -1 when there is no such field.
    long IndexOf(const std::string& name) const;

    auto begin() { return fields_.begin(); }
    auto end() { return fields_.end(); }

    void Reset(std::deque<Field> fields) { fields_ = std::move(fields); }

private:
    std::deque<Field> fields_;
};

} // namespace db
