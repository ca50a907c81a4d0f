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

    // The shown entries' captions of each popup menu raised so far, in order.
    const std::vector<std::vector<std::string>>& PopupEntries() const { return popupEntries_; }

private:
    std::vector<std::vector<std::string>> popupEntries_;
};

} // namespace ui::testkit
