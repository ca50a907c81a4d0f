#include "policies/lifecycle/Progresso.h"

#include "platform/com/Com.h"

namespace policies {

void Progresso::Iniciar(long steps, const std::string& text, const std::string& title)
{
    window_ = core::Variant(com::CreateObject("ProgressBar.General"));
    com::CallByName(window_, "Iniciar", com::vbMethod, steps, text, title);
}

void Progresso::Passo() { com::CallByName(window_, "setvalor", com::vbMethod, 1); }

void Progresso::Terminar()
{
    if (window_.IsEmpty()) return;
    try {
        com::CallByName(window_, "terminar", com::vbMethod);
    } catch (...) {
    }
    window_ = core::Variant();
}

} // namespace policies
