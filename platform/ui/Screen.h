#pragma once
// The platform's Screen object: size in twips, mouse pointer, the active window, the fonts.
#include "platform/ui/Types.h"

#include <string>
#include <vector>

namespace ui {

class Form;

class ScreenObject
{
public:
    double Width() const;
    double Height() const;
    double TwipsPerPixelX() const { return TwipsPerPixel; }
    double TwipsPerPixelY() const { return TwipsPerPixel; }
    // The desktop's working area in twips (the screen less its panels).
    Rect WorkArea() const;

    int MousePointer() const;
    void SetMousePointer(int pointer) const;

    // The window of the system that is active, nullptr when none is.
    Form* ActiveForm() const;

    // Names of the fonts installed, in the window system's order.
    std::vector<std::string> Fonts() const;
    int FontCount() const;
};

inline const ScreenObject Screen;

} // namespace ui
