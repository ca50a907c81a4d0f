#include "common/modSQLConnection_Url.h"

#include "common/modErrors.h"
#include "platform/core/Errors.h"
#include "platform/ui/Prompts.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

using namespace core;

namespace modSQLConnection {

namespace {

constexpr std::size_t bufferSize = 1000;

struct Answer
{
    std::string bytes;
};

// Keeps the first bytes of the body, then stops the transfer: nothing beyond them is read.
size_t KeepFirstBytes(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<Answer*>(user);
    const size_t total = size * count;
    const size_t room = bufferSize - answer->bytes.size();
    answer->bytes.append(data, std::min(room, total));
    return answer->bytes.size() >= bufferSize ? 0 : total;
}

bool Fetch(const std::string& address)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) Raise(7, "Não foi possível iniciar o acesso à Internet.");

    Answer answer;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Ombrix Software");
    // Direct access, never through a proxy.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &KeepFirstBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);

    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Opened means the server answered; a body that breaks off afterwards still counts, with
    // whatever bytes arrived.
    const bool stoppedByUs = result == CURLE_WRITE_ERROR && answer.bytes.size() >= bufferSize;
    if (result != CURLE_OK && !stoppedByUs && status == 0) return false;

    // The markers hold no letters, so a byte search is the case-blind one.
    for (const char* marker : {"404 -", "403 -", "505 -", "404.0 -"})
        if (answer.bytes.find(marker) != std::string::npos) return false;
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
