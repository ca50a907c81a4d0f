#include "platform/com/standins/ProgressWindow.h"

#include "platform/com/standins/StandInLog.h"

namespace com::standins {

const DispatchTable<ProgressWindow>& ProgressWindow::Members()
{
    static const DispatchTable<ProgressWindow> table{
        Method("Iniciar", &ProgressWindow::Iniciar),
        Method("Passo", &ProgressWindow::Passo),
        Method("Fechar", &ProgressWindow::Fechar),
    };
    return table;
}

void ProgressWindow::Iniciar(core::Variant& steps, core::Variant& text, core::Variant& title, core::Variant& flags)
{
    RecordCall({ProgId, "Iniciar", {ArgText(steps), ArgText(text), ArgText(title), ArgText(flags)}});
}

void ProgressWindow::Passo(core::Variant& increment) { RecordCall({ProgId, "Passo", {ArgText(increment)}}); }

void ProgressWindow::Fechar() { RecordCall({ProgId, "Fechar", {}}); }

} // namespace com::standins
