#include "platform/ui/testing/ProgressScript.h"

#include <utility>

namespace ui::testkit {

ProgressScript::ProgressScript() : previous_(SetProgressPrompts(this)) {}

ProgressScript::~ProgressScript() { SetProgressPrompts(previous_); }

void ProgressScript::Record(Call call)
{
    calls_.push_back(std::move(call));
    if (OnCall) OnCall(calls_.back());
}

void ProgressScript::Show(const std::string& title, const std::string& text, long steps)
{
    Record(Call{"Show", title, text, steps});
}

void ProgressScript::Step(long value) { Record(Call{"Step", {}, {}, value}); }

void ProgressScript::Close() { Record(Call{"Close", {}, {}, 0}); }

} // namespace ui::testkit
