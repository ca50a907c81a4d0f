#pragma once
// The platform's Collection: 1-based, optional keys compared without regard to case.
#include "platform/core/Object.h"
#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace core {

class Collection : public Object
{
public:
    const char* ClassName() const override { return "Collection"; }

    // A duplicate key raises 457. before/after are 1-based positions (0 = not given).
    void Add(const Variant& item, const std::string& key = {}, long before = 0, long after = 0);
    // By 1-based index or by key; a missing one raises 5.
    Variant& Item(long index);
    Variant& Item(const std::string& key);
    bool Exists(const std::string& key) const;
    void Remove(long index);
    void Remove(const std::string& key);
    long Count() const { return long(items_.size()); }
    void Clear();

    struct Entry {
        Variant value;
        std::string key;
    };
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    long IndexOfKey(const std::string& key) const;
    std::vector<Entry> items_;
};

} // namespace core
