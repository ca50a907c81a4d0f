#pragma once
// The mail objects of the component's last send, shared by the cancellation notice and the
// amendment e-mail: the SMTP client, the message, the sender's address, the recipient added last
// and the attachment added last. Each send puts its new objects here, releasing the previous
// ones; nothing else reads them.
#include "platform/core/Variant.h"

namespace policies {

struct MailStateData
{
    core::Variant MailClient;
    core::Variant MailMessage;
    core::Variant MailFrom;
    core::Variant MailRecipient;
    core::Variant MailAttachment;

    void Reset();
};

inline MailStateData MailState;

// The client's two TLS switches (first: TLS required; second: STARTTLS when offered) as each
// sender derives them from the "FXTLS" setting of module 451 (Empty when it has no row).
struct MailTlsSwitches
{
    bool first = false;
    bool second = false;
    bool operator==(const MailTlsSwitches&) const = default;
};
// The cancellation notice: first when present and not "0"; second whenever present.
// Both senders, when absent: both off without a login, and with one (login: a user name is set)
// STARTTLS when offered, which sends the login only over TLS and refuses a server without it.
MailTlsSwitches NoticeTlsSwitches(const core::Variant& fxtls, bool login);
// The amendment e-mail: first when it differs from "0" as text; second when it differs from 0 as
// a number (a text that is no number raises 13).
MailTlsSwitches AmendmentTlsSwitches(const core::Variant& fxtls, bool login);

} // namespace policies
