#pragma once
// The prompt script of window tests: modal windows run the script's action, popup menus choose the
// script's entry, and pending window events are delivered.
#include "platform/ui/testing/ScriptedPrompts.h"

namespace ui::testkit {

class PromptScript : public ScriptedPrompts
{
public:
    void ShowModal(Form& form, Form* owner) override;
    Menu* PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu) override;
    void DoEvents() override;
};

} // namespace ui::testkit
