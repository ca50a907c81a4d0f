#include "platform/db/pg/PqLibrary.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <dlfcn.h>
#include <string>

namespace db::pg {

namespace {
// The library's ABI name: what the linker would have recorded.
constexpr const char* LibraryName = "libpq.so.5";

struct Loaded
{
    PqLibrary library;
    std::string error; // empty when every entry point was found
};

Loaded Load()
{
    Loaded out;
    void* handle = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        out.error = why ? why : LibraryName;
        return out;
    }
#define LUMENO_PQ_FIND(name)                                                                                           \
    out.library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                   \
    if (!out.library.name && out.error.empty()) out.error = std::string(LibraryName) + ": " #name;
    LUMENO_PQ_FUNCTIONS(LUMENO_PQ_FIND)
#undef LUMENO_PQ_FIND
    return out;
}
} // namespace

const PqLibrary& Pq()
{
    // Never destroyed: sessions may close after the program's statics are gone.
    static const Loaded& loaded = *new Loaded(Load());
    if (!loaded.error.empty())
        throw DbError(errProviderFailure, "Não foi possível carregar a biblioteca do PostgreSQL (" + loaded.error + ").");
    return loaded.library;
}

} // namespace db::pg
