#pragma once
// The platform's Clipboard object (text only).
#include <string>

namespace ui {

class ClipboardObject
{
public:
    void Clear() const;
    std::string GetText() const;
    void SetText(const std::string& text) const;
};

inline const ClipboardObject Clipboard;

} // namespace ui
