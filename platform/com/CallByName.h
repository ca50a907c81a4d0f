#pragma once
// Late-bound calls on an object held in a Variant.
#include "platform/com/Args.h"
#include "platform/com/Dispatch.h"
#include "platform/core/Variant.h"

#include <string_view>
#include <utility>

namespace com {

// Nothing raises 91, a Variant without an object 424, an object that cannot be called by name 438.
core::Variant Invoke(const core::Variant& object, std::string_view name, VbCallType kind, Args& args);

// CallByName(obj, "NovoRegisto", vbMethod, "Activos", id): a non-const Variant variable goes by
// reference (id receives what the callee stores), com::Missing leaves an argument out, anything
// else is passed by value.
template <class... A>
core::Variant CallByName(const core::Variant& object, std::string_view name, VbCallType kind, A&&... args)
{
    Args list(std::forward<A>(args)...);
    return Invoke(object, name, kind, list);
}

// True when the object answers calls by name and lists this member (objects that cannot say
// answer true, and the call decides).
bool Supports(const core::Variant& object, std::string_view name);

} // namespace com
