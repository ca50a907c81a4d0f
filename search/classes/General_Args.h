#pragma once
// How the entry points of General read their optional arguments.
#include "platform/com/Args.h"
#include "platform/core/Conversions.h"

#include <string>

namespace search::args {

inline bool Given(const com::Optional& value) { return !value.IsMissing(); }

// The argument's text; "" for an Empty or Null value.
inline std::string TextOf(const com::Optional& value)
{
    const core::Variant& v = value.Value();
    return v.IsEmpty() || v.IsNull() ? std::string() : core::CStr(v);
}

// "= True": a Boolean True or -1.
inline bool IsTrue(const core::Variant& value)
{
    if (value.IsEmpty() || value.IsNull() || value.IsObject()) return false;
    if (value.VarType() != core::vbBoolean && !core::IsNumeric(value)) return false;
    return core::CDbl(value) == -1;
}

inline long LongOr0(const com::Optional& value) { return Given(value) ? core::CLng(value.Value()) : 0; }

} // namespace search::args
