#pragma once
// The platform's App object.
#include <string>

namespace ui {

class Form;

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

// A program's message loop: waits for the window system's events and delivers them until the
// window is unloaded.
void RunMessageLoop(const Form& mainWindow);

} // namespace ui
