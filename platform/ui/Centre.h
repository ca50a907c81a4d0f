#pragma once
// Places a window centred on another, as a dialog opens over the window that asked for it.
#include "platform/ui/Form.h"

namespace ui {

inline void CentreOn(Form& form, const Form& owner)
{
    form.Move(owner.Left() + (owner.Width() - form.Width()) / 2, owner.Top() + (owner.Height() - form.Height()) / 2);
}

} // namespace ui
