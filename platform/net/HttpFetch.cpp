#include "platform/net/HttpFetch.h"

#include "platform/net/CurlLibrary.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace net {

namespace {

struct Sink {
    std::size_t limit;
    std::string& body;
    bool truncated = false;
};

// Keeps the body up to the limit; a byte beyond it stops the transfer, so a large answer is never
// waited for.
size_t Keep(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t total = size * count;
    const size_t room = sink->limit - sink->body.size();
    if (total <= room) {
        sink->body.append(data, total);
        return total;
    }
    sink->body.append(data, room);
    sink->truncated = true;
    return 0;
}

} // namespace

FetchResult Fetch(const FetchRequest& request)
{
    FetchResult result;
    if (!OpenCurl()) {
        result.error = "libcurl could not be loaded";
        return result;
    }
    std::unique_ptr<CURL, decltype(&::curl_easy_cleanup)> curl(Curl().curl_easy_init(), Curl().curl_easy_cleanup);
    if (!curl) {
        result.error = "libcurl could not start a transfer";
        return result;
    }

    Sink sink{request.limits.maxBytes, result.body};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    Curl().curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    if (!request.userAgent.empty()) Curl().curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
    // Direct access: the proxy variables of the environment are not used.
    Curl().curl_easy_setopt(c, CURLOPT_PROXY, "");
    Curl().curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    Curl().curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.limits.maxRedirects);
    Curl().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(request.limits.connectTimeout.count()));
    Curl().curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(request.limits.totalTimeout.count()));
    Curl().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    Curl().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    Curl().curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Keep);
    Curl().curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);

    const CURLcode code = Curl().curl_easy_perform(c);
    Curl().curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    result.truncated = sink.truncated;
    result.complete = code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.truncated);
    if (!result.complete) result.error = error[0] ? error : Curl().curl_easy_strerror(code);
    return result;
}

} // namespace net
