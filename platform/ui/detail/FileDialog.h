#pragma once
// The Open and Save dialogs of the window system, set up from a dialog request.
#include "platform/ui/Prompts.h"

#include <string>

namespace ui::detail {

// Shows the dialog and returns the chosen path, "" when cancelled. The request's filter index
// becomes the filter in force when the user chose; a typed name without an extension gets the
// default one; an existing file is confirmed only when the flags ask for it (OFN_OVERWRITEPROMPT).
std::string RunFileDialog(FileDialogOptions& request, bool save);

// The input box: prompt, title and default text; "" when cancelled. Its buttons read "OK" and
// "Cancelar", as the message boxes' do; masked, what is typed shows as bullets.
std::string RunInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                        bool masked = false);

} // namespace ui::detail
