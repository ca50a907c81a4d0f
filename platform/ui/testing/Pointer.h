#pragma once
// The pointer as a person moves it, through the window system: the press lands on whatever
// control lies at that point of the window, and that control keeps the moves and the release
// until the button comes up. Points are in twips from the given control's top-left corner and
// may lie outside it.
#include "platform/ui/Types.h"

namespace ui {
class Control;
} // namespace ui

namespace ui::testkit {

void PressAt(Control& control, double x, double y, int button = vbLeftButton);
// Moves with the buttons as they stand (none down: a plain hover).
void MoveTo(Control& control, double x, double y);
void ReleaseAt(Control& control, double x, double y, int button = vbLeftButton);
void ClickAt(Control& control, double x, double y, int button = vbLeftButton);
// Presses at (x, y), moves there + (dx, dy) in that many even steps, and releases at the end.
void Drag(Control& control, double x, double y, double dx, double dy, int steps = 4, int button = vbLeftButton);

} // namespace ui::testkit
