#pragma once
// libcurl, opened the first time a transfer needs it rather than with every program that links the
// network layer: it brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH) that a
// desktop sending no mail would otherwise load, and set up, at every start.
//
// The option setters are reached through a pointer, where curl's type-checking macros can't follow.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace net {

#define LUMENO_CURL_FUNCTIONS(X)                                                                                       \
    X(curl_easy_cleanup)                                                                                               \
    X(curl_easy_getinfo)                                                                                               \
    X(curl_easy_init)                                                                                                  \
    X(curl_easy_perform)                                                                                               \
    X(curl_easy_setopt)                                                                                                \
    X(curl_easy_strerror)                                                                                              \
    X(curl_global_init)                                                                                                \
    X(curl_mime_addpart)                                                                                               \
    X(curl_mime_data)                                                                                                  \
    X(curl_mime_encoder)                                                                                               \
    X(curl_mime_filedata)                                                                                              \
    X(curl_mime_filename)                                                                                              \
    X(curl_mime_free)                                                                                                  \
    X(curl_mime_headers)                                                                                               \
    X(curl_mime_init)                                                                                                  \
    X(curl_mime_subparts)                                                                                              \
    X(curl_mime_type)                                                                                                  \
    X(curl_slist_append)                                                                                               \
    X(curl_slist_free_all)

// The entry points the transfers call, named as libcurl names them.
struct CurlLibrary
{
#define LUMENO_CURL_MEMBER(name) decltype(&::name) name = nullptr;
    LUMENO_CURL_FUNCTIONS(LUMENO_CURL_MEMBER)
#undef LUMENO_CURL_MEMBER
};

// libcurl, opened and globally set up on the first call; nullptr when it can't be.
const CurlLibrary* OpenCurl();
// The library once OpenCurl has answered it.
inline const CurlLibrary& Curl() { return *OpenCurl(); }

} // namespace net
