#pragma once
// What a borderless window hands to the window system: its move by a title bar of its own, its
// size from an edge or corner of its own, and the pointer pictures of its own. Tests replace the
// window system to record what was handed over (offscreen there is no window system to do it).
#include "platform/ui/Types.h"

#include <string>

namespace ui {

class Control;
class Form;
class Picture;

// Where a press on a window's frame landed, as the window system numbers it.
enum HitTestCodes : int {
    HTCAPTION = 2,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
};

class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    // Runs the system's own move (HTCAPTION) or size from that edge, as a press on the window's
    // title bar or border would; returns when the system lets go. Other codes do nothing.
    virtual void BeginMoveOrSize(Form& form, int hitTest) = 0;
    // The mouse pointer's place on the screen in pixels; false when it cannot be read.
    virtual bool PointerPosition(int& x, int& y);
};

// The window system in force: the real one unless a test installed another.
WindowSystem& CurrentWindowSystem();
// Installs a window system (not owned) and returns the one it replaces; nullptr restores the real one.
WindowSystem* SetWindowSystem(WindowSystem* system);

// The mouse is no longer held by the control that took it with a press.
void ReleaseCapture();
// The press on the frame: the window system moves or sizes the window from that hit-test code.
void SendNonClientButtonDown(Form& form, int hitTest);

// The control shows the picture as its mouse pointer (the platform's MouseIcon with vbCustom).
void SetMouseIcon(Control& control, const Picture& picture);

} // namespace ui
