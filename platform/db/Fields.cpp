#include "platform/db/Fields.h"

#include "platform/db/DbError.h"
#include "platform/db/RowSet.h"
#include "platform/db/tsql/Tokenizer.h"

#include <cstdint>
#include <cstring>

namespace db {

namespace {
// Case-blind equality of names of the same length, most names turned away eight bytes at a time:
// two bytes equal without regard to case are equal once their 0x20 bit is set, and names equal byte
// for byte need no second look.
bool SameName(std::string_view a, std::string_view b)
{
    constexpr std::uint64_t kCase = 0x2020202020202020u;
    std::uint64_t differ = 0;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if ((x | kCase) != (y | kCase)) return false;
        differ |= x ^ y;
    }
    for (; i < a.size(); ++i) {
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
        differ |= std::uint64_t(std::uint8_t(a[i] ^ b[i]));
    }
    return differ == 0 || tsql::EqualsNoCase(a, b);
}
} // namespace

Field& Fields::Item(long index)
{
    if (index < 0 || index >= long(fields_.size())) RaiseDb(adErrItemNotFound);
    return fields_[std::size_t(index)];
}

Field* Fields::Find(std::string_view name)
{
    for (auto& f : fields_)
        if (f.Name().size() == name.size() && SameName(f.Name(), name)) return &f;
    return nullptr;
}

long Fields::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].Name().size() == name.size() && SameName(fields_[i].Name(), name)) return long(i);
    return -1;
}

Field& Fields::Item(std::string_view name)
{
    if (Field* f = Find(name)) return *f;
    RaiseDb(adErrItemNotFound);
}

void Fields::Reset(RecordsetState* owner, std::shared_ptr<const std::vector<FieldMeta>> meta)
{
    fields_.clear();
    meta_ = std::move(meta);
    if (!meta_) return;
    fields_.reserve(meta_->size());
    for (std::size_t i = 0; i < meta_->size(); ++i) fields_.emplace_back(owner, i, &(*meta_)[i].name);
}

} // namespace db
