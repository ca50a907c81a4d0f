#pragma once
// Base of every object a Variant can hold (windows, recordsets, late-bound objects).
#include <memory>

namespace core {

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;
    // The class name TypeName reports for a Variant holding this object.
    virtual const char* ClassName() const { return "Object"; }
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace core
