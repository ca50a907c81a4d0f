#pragma once
// Leaving a masked date box as a user does, for the windows whose date boxes refuse a text that is
// no date: the box emptied, the digits typed, the focus moved on.
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace policies::testing {

struct DateLeave
{
    ui::MaskEdBox* box;
    std::string typed; // digits only; "" leaves the empty mask
    bool refused;
};

// Each case: a refused text shows the message and keeps the focus in the box (which is emptied
// again for the next case); an accepted one lets leave() move the focus away.
inline void CheckDateLeaves(ui::Form& window, ui::testkit::PromptScript& prompts, const std::vector<DateLeave>& cases,
                            const std::function<void()>& leave)
{
    for (const DateLeave& l : cases) {
        SCOPED_TRACE(l.box->Name() + " " + l.typed);
        ui::testkit::FocusTo(*l.box);
        l.box->SetText(l.box->EmptyText());
        l.box->SetSelStart(0);
        if (!l.typed.empty()) ui::testkit::Type(*l.box, l.typed);
        if (l.refused) prompts.AnswerMsgBox(ui::vbOK, "O valor que introduziu não é uma data válida.");
        leave();
        EXPECT_EQ(window.ActiveControl() == l.box, l.refused);
        if (l.refused) l.box->SetText(l.box->EmptyText());
    }
}

} // namespace policies::testing
