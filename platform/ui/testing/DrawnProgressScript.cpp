#include "platform/ui/testing/DrawnProgressScript.h"

#include "platform/ui/ProgressWindow.h"

namespace ui::testkit {

DrawnProgressScript::~DrawnProgressScript() { CloseProgressWindow(); }

void DrawnProgressScript::Show(const std::string& title, const std::string& text, long steps)
{
    ShowProgressWindow(title, text, steps);
    ProgressScript::Show(title, text, steps);
}

void DrawnProgressScript::Step(long value)
{
    StepProgressWindow(value);
    ProgressScript::Step(value);
}

void DrawnProgressScript::Close()
{
    CloseProgressWindow();
    ProgressScript::Close();
}

} // namespace ui::testkit
