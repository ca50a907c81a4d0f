#pragma once
// Stand-in for the outside progress window "ProgressBar.General": logs its calls to
// $LUMENO_HOME/logs/ProgressBar.log, keeps the step it has reached and shows its window through the
// progress prompts in force.
#include "platform/com/DispatchTable.h"

namespace com::standins {

class ProgressBar : public Class<ProgressBar>
{
public:
    static constexpr const char* ProgId = "ProgressBar.General";
    const char* ClassName() const override { return "General"; }
    static const DispatchTable<ProgressBar>& Members();

    void Iniciar(const core::Variant& steps, const core::Variant& text, const core::Variant& title);
    void setvalor(const core::Variant& increment);
    void terminar();

    long Steps() const { return steps_; }
    long Value() const { return value_; }

private:
    long steps_ = 0;
    long value_ = 0;
};

} // namespace com::standins
