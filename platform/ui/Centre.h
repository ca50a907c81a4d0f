#pragma once
// Places a window centred on another, as a dialog opens over the window that asked for it, kept
// inside the screen's work area.
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

#include <algorithm>

namespace ui {

inline void CentreOn(Form& form, const Form& owner)
{
    double left = owner.Left() + (owner.Width() - form.Width()) / 2;
    double top = owner.Top() + (owner.Height() - form.Height()) / 2;
    const Rect area = CurrentPrompts().WorkArea();
    if (area.width >= form.Width() && area.height >= form.Height()) {
        left = std::clamp(left, area.left, area.left + area.width - form.Width());
        top = std::clamp(top, area.top, area.top + area.height - form.Height());
    }
    form.Move(left, top);
}

} // namespace ui
