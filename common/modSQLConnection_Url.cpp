#include "common/modSQLConnection_Url.h"

#include "common/modErrors.h"
#include "platform/net/HttpFetch.h"
#include "platform/ui/Prompts.h"

namespace modSQLConnection {

namespace {

bool Fetch(const std::string& address)
{
    net::FetchRequest request;
    request.url = address;
    request.userAgent = "Ombrix Software";
    request.limits.maxBytes = 1000;
    const net::FetchResult answer = net::Fetch(request);
    // Opened means the server answered; a body that breaks off afterwards still counts, with
    // whatever bytes arrived.
    if (!answer.complete && answer.status == 0) return false;
    // A server's own error status counts too: not every server's missing-file page holds a marker.
    if (answer.status >= 400) return false;

    // The markers hold no letters, so a byte search is the case-blind one.
    for (const char* marker : {"404 -", "403 -", "505 -", "404.0 -"})
        if (answer.body.find(marker) != std::string::npos) return false;
    return true;
}

} // namespace

bool CheckUrlReachable(const std::string& address)
{
    try {
        return Fetch(address);
    } catch (...) {
        ui::MsgBox(modErrors::CurrentError().description, ui::vbOKOnly);
        return false;
    }
}

} // namespace modSQLConnection
