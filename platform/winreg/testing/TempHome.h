#pragma once
// A fresh machine for one test: $LUMENO_HOME is a new temporary folder for the object's lifetime
// and $LUMENO_DESKTOP its "Desktop" subfolder; the folder is removed and the variables restored
// after.
#include <optional>
#include <string>

namespace winreg {

class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The temporary $LUMENO_HOME.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::optional<std::string> savedHome_;
    std::optional<std::string> savedDesktop_;
};

} // namespace winreg
