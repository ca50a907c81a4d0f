#pragma once
// The platform's App object.
#include <string>

namespace ui {

class AppObject
{
public:
    const std::string& Title() const;
    void SetTitle(std::string title) const;
    // The folder of the running program, without a trailing separator.
    std::string Path() const;
    std::string EXEName() const;
};

inline const AppObject App;

} // namespace ui
