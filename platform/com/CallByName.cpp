#include "platform/com/CallByName.h"

#include "platform/com/ComErrors.h"
#include "platform/core/Errors.h"

namespace com {

namespace {
Dispatch* DispatchOf(const core::Variant& object, std::string_view name)
{
    if (!object.IsObject()) RaiseComError(errObjectRequired);
    core::ObjectPtr target = object.ObjectValue();
    if (!target) core::Raise(core::errObjectVariableNotSet);
    auto* dispatch = dynamic_cast<Dispatch*>(target.get());
    if (!dispatch) core::Raise(core::errObjectDoesntSupport, {}, std::string(target->ClassName()) + "." + std::string(name));
    return dispatch;
}
} // namespace

core::Variant Invoke(const core::Variant& object, std::string_view name, VbCallType kind, Args& args)
{
    // Keeps the object alive through the call even if the callee drops the caller's reference.
    core::Variant keep = object;
    return DispatchOf(keep, name)->Invoke(name, kind, args);
}

bool Supports(const core::Variant& object, std::string_view name)
{
    if (!object.IsObject() || object.IsNothing()) return false;
    auto* dispatch = dynamic_cast<Dispatch*>(object.ObjectValue().get());
    return dispatch && dispatch->Supports(name);
}

} // namespace com
