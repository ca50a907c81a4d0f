#include "platform/ui/ProgressPrompts.h"

namespace ui {

namespace {

class NoProgress : public ProgressPrompts
{
public:
    void Show(const std::string&, const std::string&, long) override {}
    void Step(long) override {}
    void Close() override {}
};

ProgressPrompts* current = nullptr;
ProgressPrompts& (*defaultFactory)() = nullptr;

} // namespace

ProgressPrompts& CurrentProgress()
{
    if (current) return *current;
    if (defaultFactory) return defaultFactory();
    static NoProgress none;
    return none;
}

ProgressPrompts* SetProgressPrompts(ProgressPrompts* prompts)
{
    ProgressPrompts* previous = current;
    current = prompts;
    return previous;
}

void SetDefaultProgressPrompts(ProgressPrompts& (*factory)()) { defaultFactory = factory; }

} // namespace ui
