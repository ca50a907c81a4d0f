#include "platform/winreg/testing/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace winreg {

namespace {
std::optional<std::string> Get(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}
} // namespace

TempHome::TempHome() : savedHome_(Get("LUMENO_HOME")), savedDesktop_(Get("LUMENO_DESKTOP"))
{
    // No digits in the name: the archive finds a contact's folder by the first place its id
    // appears in a path, and a random "1" in the home would be found before the contact's.
    const std::string stem = std::filesystem::temp_directory_path().string() + "/lumeno-test-";
    for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
        std::string pattern = stem + "XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary LUMENO_HOME");
        if (pattern.find_first_of("0123456789", stem.size()) == std::string::npos)
            path_ = pattern;
        else
            ::rmdir(pattern.c_str());
    }
    if (path_.empty()) throw std::runtime_error("cannot create a temporary LUMENO_HOME");
    ::setenv("LUMENO_HOME", path_.c_str(), 1);
    ::setenv("LUMENO_DESKTOP", (path_ + "/Desktop").c_str(), 1);
}

TempHome::~TempHome()
{
    Restore("LUMENO_HOME", savedHome_);
    Restore("LUMENO_DESKTOP", savedDesktop_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace winreg
