#include "policies/host/MailState.h"

#include "platform/core/Conversions.h"

namespace policies {

void MailStateData::Reset() { *this = MailStateData{}; }

namespace {
bool Absent(const core::Variant& v) { return v.IsEmpty() || v.IsNull(); }
// No stated mode: a login never goes over a connection without TLS.
MailTlsSwitches Unstated(bool login) { return {false, login}; }
} // namespace

MailTlsSwitches NoticeTlsSwitches(const core::Variant& fxtls, bool login)
{
    if (Absent(fxtls)) return Unstated(login);
    return {core::CStr(fxtls) != "0", true};
}

MailTlsSwitches AmendmentTlsSwitches(const core::Variant& fxtls, bool login)
{
    if (Absent(fxtls)) return Unstated(login);
    return {core::CStr(fxtls) != "0", core::CDbl(fxtls) != 0};
}

} // namespace policies
