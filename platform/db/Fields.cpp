#include "platform/db/Fields.h"

#include "platform/db/DbError.h"
#include "platform/db/tsql/Tokenizer.h"

namespace db {

Field& Fields::Item(long index)
{
    if (index < 0 || index >= long(fields_.size())) RaiseDb(adErrItemNotFound);
    return fields_[std::size_t(index)];
}

Field* Fields::Find(const std::string& name)
{
    for (auto& f : fields_)
        if (tsql::EqualsNoCase(f.Name(), name)) return &f;
    return nullptr;
}

long Fields::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (tsql::EqualsNoCase(fields_[i].Name(), name)) return long(i);
    return -1;
}

Field& Fields::Item(const std::string& name)
{
    if (Field* f = Find(name)) return *f;
    RaiseDb(adErrItemNotFound);
}

} // namespace db
