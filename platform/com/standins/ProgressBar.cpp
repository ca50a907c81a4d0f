#include "platform/com/standins/ProgressBar.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/ui/ProgressPrompts.h"

#include <algorithm>

// Besides its log and counters, the stand-in shows its window through the progress prompts in force.
namespace com::standins {

const DispatchTable<ProgressBar>& ProgressBar::Members()
{
    static const DispatchTable<ProgressBar> table{
        Method("Iniciar", &ProgressBar::Iniciar),
        Method("setvalor", &ProgressBar::setvalor),
        Method("terminar", &ProgressBar::terminar),
    };
    return table;
}

void ProgressBar::Iniciar(const core::Variant& steps, const core::Variant& text, const core::Variant& title)
{
    steps_ = core::CLng(steps);
    value_ = 0;
    RecordCall({ProgId, "Iniciar", {ArgText(steps), ArgText(text), ArgText(title)}});
    ui::CurrentProgress().Show(core::CStr(title), core::CStr(text), steps_);
}

void ProgressBar::setvalor(const core::Variant& increment)
{
    // The window never runs past its count.
    value_ = std::min(steps_, value_ + core::CLng(increment));
    RecordCall({ProgId, "setvalor", {ArgText(increment), std::to_string(value_) + "/" + std::to_string(steps_)}});
    ui::CurrentProgress().Step(value_);
}

void ProgressBar::terminar()
{
    RecordCall({ProgId, "terminar", {}});
    ui::CurrentProgress().Close();
}

} // namespace com::standins
