#pragma once
// Whether a component library or a server program is registered in the current home as registering
// it again would leave it, so that a program starting up registers only what is missing or out of date.
//
// A registration leaves a stamp in the home's registry: the file's size and modification time and
// the classes it wrote. It is current while the file is unchanged, every class still points at the
// file, and, for a program, the bus's activation file says what --regserver writes.
#include "platform/com/ClassRegistry.h"

#include <string>
#include <vector>

namespace com {

// server: "InprocServer32" (a library) or "LocalServer32" (a program); path as registered (absolute).
bool RecordRegistration(const std::string& path, const std::string& server, const std::vector<ClassInfo>& classes);
bool RegistrationCurrent(const std::string& path);

} // namespace com
