#pragma once
// Places a window centred on another, as a dialog opens over the window that asked for it, kept
// inside the screen's work area.
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

#include <algorithm>

namespace ui {

// The window a dialog is seen over: its owner, or, for a hidden owner window (one a component
// makes to stand for its caller's window), the first shown window that owns it; none when no
// owner is shown.
inline const Form* ShownOwner(const Form& owner)
{
    const Form* shown = &owner;
    for (int depth = 0; shown && (!shown->Visible() || shown->WindowState() == vbMinimized); ++depth)
        shown = depth < 16 ? shown->Owner() : nullptr;
    return shown;
}

// Centred over the shown owner, or on the work area when no owner is shown.
inline void CentreOn(Form& form, const Form& owner)
{
    const Rect area = CurrentPrompts().WorkArea();
    const Form* over = ShownOwner(owner);
    const Rect on = over ? Rect{over->Left(), over->Top(), over->Width(), over->Height()} : area;
    double left = on.left + (on.width - form.Width()) / 2;
    double top = on.top + (on.height - form.Height()) / 2;
    if (area.width >= form.Width() && area.height >= form.Height()) {
        left = std::clamp(left, area.left, area.left + area.width - form.Width());
        top = std::clamp(top, area.top, area.top + area.height - form.Height());
    }
    form.Move(left, top);
}

} // namespace ui
