#pragma once
// The message boxes of the shared modules, through the window layer's prompts.
#include <string>

namespace common {

inline constexpr int vbOKOnly = 0;

// Shows the message under the component's own title; returns the button pressed.
int MsgBox(const std::string& prompt, int buttons);

} // namespace common
