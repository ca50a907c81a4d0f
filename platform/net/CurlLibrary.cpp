#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

namespace net {

namespace {
// The library's ABI name: what the linker would have recorded.
constexpr const char* LibraryName = "libcurl.so.4";

const CurlLibrary* Load()
{
    void* handle = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto* library = new CurlLibrary;
    bool found = true;
#define LUMENO_CURL_FIND(name)                                                                                         \
    library->name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                      \
    found = found && library->name;
    LUMENO_CURL_FUNCTIONS(LUMENO_CURL_FIND)
#undef LUMENO_CURL_FIND
    if (!found || library->curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        delete library;
        return nullptr;
    }
    return library;
}
} // namespace

const CurlLibrary* OpenCurl()
{
    // Never destroyed: a transfer may end after the program's statics are gone.
    static const CurlLibrary* const library = Load();
    return library;
}

} // namespace net
