#pragma once
// The small window that shows a long operation's progress: its title, a line of text and a bar
// that advances one step at a time. Modeless; the operation closes it when done.
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

#include <memory>
#include <string>

namespace ui {

class ProgressWindow : public Form
{
public:
    ProgressWindow();

    // Shows the window above the active one, at step 0 of steps.
    void Start(const std::string& title, const std::string& text, long steps);
    // The bar at that step (kept within the count).
    void Advance(long value);

    Label lblTexto{*this, "lblTexto", Rect{240, 180, 5400, 495}};
    ProgressBar pbProgresso{*this, "pbProgresso", Rect{240, 780, 5400, 300}};
};

// The progress window of the window system's prompts: at most one operation shows at a time.
void ShowProgressWindow(const std::string& title, const std::string& text, long steps);
void StepProgressWindow(long value);
void CloseProgressWindow();
// The window while it shows; nullptr otherwise.
ProgressWindow* CurrentProgressWindow();

} // namespace ui
