#include "platform/core/Collection.h"

#include "platform/core/Errors.h"
#include "platform/core/Strings.h"

namespace core {

void Collection::Add(const Variant& item, const std::string& key, long before, long after)
{
    if (before != 0 && after != 0) Raise(errInvalidProcedureCall);
    if (!key.empty() && IndexOfKey(key) >= 0) Raise(errKeyAlreadyAssociated);
    std::size_t at = items_.size();
    if (before != 0) {
        if (before < 1 || before > Count()) Raise(errInvalidProcedureCall);
        at = std::size_t(before - 1);
    } else if (after != 0) {
        if (after < 1 || after > Count()) Raise(errInvalidProcedureCall);
        at = std::size_t(after);
    }
    items_.insert(items_.begin() + long(at), Entry{item, key});
}

Variant& Collection::Item(long index)
{
    if (index < 1 || index > Count()) Raise(errInvalidProcedureCall);
    return items_[std::size_t(index - 1)].value;
}

Variant& Collection::Item(const std::string& key)
{
    const long i = IndexOfKey(key);
    if (i < 0) Raise(errInvalidProcedureCall);
    return items_[std::size_t(i)].value;
}

bool Collection::Exists(const std::string& key) const { return IndexOfKey(key) >= 0; }

void Collection::Remove(long index)
{
    if (index < 1 || index > Count()) Raise(errInvalidProcedureCall);
    items_.erase(items_.begin() + (index - 1));
}

void Collection::Remove(const std::string& key)
{
    const long i = IndexOfKey(key);
    if (i < 0) Raise(errInvalidProcedureCall);
    items_.erase(items_.begin() + i);
}

void Collection::Clear() { items_.clear(); }

long Collection::IndexOfKey(const std::string& key) const
{
    if (key.empty()) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].key.empty() && StrComp(items_[i].key, key, vbTextCompare) == 0) return long(i);
    return -1;
}

} // namespace core
