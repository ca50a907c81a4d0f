#pragma once
// Stand-in for the outside progress window of the search's printed list, created by its class id:
// logs its calls to $LUMENO_HOME/logs/ProgressWindow.log and shows nothing.
#include "platform/com/DispatchTable.h"

namespace com::standins {

class ProgressWindow : public Class<ProgressWindow>
{
public:
    static constexpr const char* ProgId = "ProgressWindow.General";
    static constexpr const char* ClassId = "{6B0E4C2A-53D1-4F7B-9A2E-8C1D5E3F7A90}";
    const char* ClassName() const override { return "ProgressWindow"; }
    static const DispatchTable<ProgressWindow>& Members();

    // In slot order: start, step, close.
    void Iniciar(core::Variant& steps, core::Variant& text, core::Variant& title, core::Variant& flags);
    void Passo(core::Variant& increment);
    void Fechar();
};

} // namespace com::standins
