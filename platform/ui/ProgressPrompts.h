#pragma once
// The progress window of one long operation, beside the prompts: shown with its title, text and
// step count at step 0, moved to a step, closed. Tests install a script instead; without the window
// layer it shows nothing.
#include <string>

namespace ui {

class ProgressPrompts
{
public:
    virtual ~ProgressPrompts() = default;
    virtual void Show(const std::string& title, const std::string& text, long steps) = 0;
    virtual void Step(long value) = 0;
    virtual void Close() = 0;
};

// The progress prompts in force: those a test installed, else the window layer's, else none.
ProgressPrompts& CurrentProgress();
// Installs progress prompts (not owned) and returns the ones they replace; nullptr restores the default.
ProgressPrompts* SetProgressPrompts(ProgressPrompts* prompts);
// The window layer installs its progress window as the default when it is loaded.
void SetDefaultProgressPrompts(ProgressPrompts& (*factory)());

} // namespace ui
