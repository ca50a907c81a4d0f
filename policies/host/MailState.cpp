#include "policies/host/MailState.h"

#include "platform/core/Conversions.h"

namespace policies {

void MailStateData::Reset() { *this = MailStateData{}; }

namespace {
bool Absent(const core::Variant& v) { return v.IsEmpty() || v.IsNull(); }
} // namespace

MailTlsSwitches NoticeTlsSwitches(const core::Variant& fxtls)
{
    if (Absent(fxtls)) return {};
    return {core::CStr(fxtls) != "0", true};
}

MailTlsSwitches AmendmentTlsSwitches(const core::Variant& fxtls)
{
    if (Absent(fxtls)) return {};
    return {core::CStr(fxtls) != "0", core::CDbl(fxtls) != 0};
}

} // namespace policies
