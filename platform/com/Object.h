#pragma once
// Base of the classes that are created by ProgID and called by name. Derive through com::Class
// (DispatchTable.h) to list the members in one table.
#include "platform/com/Dispatch.h"
#include "platform/core/Object.h"

namespace com {

class Object : public core::Object, public Dispatch
{
public:
    // No members: every call raises 438.
    core::Variant Invoke(std::string_view name, VbCallType kind, Args& args) override;
    bool Supports(std::string_view name) const override { return false; }
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace com
