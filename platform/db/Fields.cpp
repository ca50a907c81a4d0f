#include "platform/db/Fields.h"

#include "platform/db/DbError.h"
#include "platform/db/RowSet.h"
#include "platform/db/tsql/Tokenizer.h"

namespace db {

Field& Fields::Item(long index)
{
    if (index < 0 || index >= long(fields_.size())) RaiseDb(adErrItemNotFound);
    return fields_[std::size_t(index)];
}

Field* Fields::Find(std::string_view name)
{
    for (auto& f : fields_)
        if (tsql::EqualsNoCase(f.Name(), name)) return &f;
    return nullptr;
}

long Fields::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (tsql::EqualsNoCase(fields_[i].Name(), name)) return long(i);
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
