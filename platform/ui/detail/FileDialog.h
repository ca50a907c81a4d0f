#pragma once
// The Open and Save dialogs of the window system, set up from a dialog request.
#include "platform/ui/Prompts.h"

#include <string>

class QWidget;

namespace ui::detail {

// Shows the dialog and returns the chosen path, "" when cancelled. The request's filter index
// becomes the filter in force when the user chose; a typed name without an extension gets the
// default one; an existing file is confirmed only when the flags ask for it (OFN_OVERWRITEPROMPT).
std::string RunFileDialog(FileDialogOptions& request, bool save);

// The input box: prompt, title and default text; "" when cancelled. Its buttons read "OK" and
// "Cancelar", as the message boxes' do; masked, what is typed shows as bullets.
std::string RunInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                        bool masked = false);

// The message box: the button pressed (vbOK, vbYes, ...). It takes the focus when it shows, so that
// Return answers its default button and Escape its cancel.
int RunMessageBox(const std::string& prompt, int buttons, const std::string& title);

// While a prompt's window is shown it takes the focus from the windows it blocks: raised from a
// timer, or kept on top of all, the window system may leave it behind the window that was active,
// where the keys do not reach it. Another program's window keeps the focus the user gave it.
class FocusKeeper
{
public:
    explicit FocusKeeper(QWidget* window);
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    struct State;
    State* state_;
};

} // namespace ui::detail
