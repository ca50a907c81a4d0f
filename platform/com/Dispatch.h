#pragma once
// What an object answers when it is called by name.
#include "platform/com/Args.h"
#include "platform/core/Variant.h"

#include <string_view>

namespace com {

// The kind of a late-bound call, with the platform's values.
enum VbCallType : int {
    vbMethod = 1,
    vbGet = 2,
    vbLet = 4,
    vbSet = 8,
};

// Any object that can be called by name: com::Object, and windows or controls that also serve as
// callback objects (a class may derive from its own base and from this).
class Dispatch
{
public:
    virtual ~Dispatch() = default;
    // Member names compare without regard to case. For vbLet and vbSet the new value is the last
    // argument. An unknown member raises 438.
    virtual core::Variant Invoke(std::string_view name, VbCallType kind, Args& args) = 0;
    // Whether the member exists; events go only to sinks that have their handler.
    virtual bool Supports(std::string_view name) const { return true; }
};

} // namespace com
