#include "platform/com/Object.h"

#include "platform/core/Errors.h"

namespace com {

core::Variant Object::Invoke(std::string_view name, VbCallType, Args&)
{
    core::Raise(core::errObjectDoesntSupport, {}, std::string(ClassName()) + "." + std::string(name));
}

} // namespace com
