#pragma once
// Steps every window request of the public classes shares.
#include "platform/com/Args.h"
#include "platform/core/Variant.h"

namespace policies {

// Not connected, or the connection probe failed: the request ends without a word.
bool RequestMayGoOn();

// The host's key as a 32-bit integer; raises 13 for anything else (text, fractions, out of range),
// before the key comes near a statement.
long HostKey(const core::Variant& PKey);

// The host's callback object, or nothing.
core::Variant CallerObject(const com::Optional& Caller);
// An optional 32-bit integer argument; 0 when missing.
long OptionalLong(const com::Optional& value);

// The "Sistema de Segurança" refusals.
void RefuseOpen();
void RefuseCreate();

} // namespace policies
