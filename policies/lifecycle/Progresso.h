#pragma once
// The outside progress window of one lifecycle operation ("ProgressBar.General"): started with its
// step count, text and title, advanced one step at a time, and closed once, whether the operation
// runs to its end or fails.
#include "platform/core/Variant.h"

#include <string>

namespace policies {

class Progresso
{
public:
    Progresso() = default;
    ~Progresso() { Terminar(); }
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    void Iniciar(long steps, const std::string& text, const std::string& title);
    void Passo();
    // Closes the window when it is shown; an error in closing it is not the operation's.
    void Terminar();

private:
    core::Variant window_;
};

} // namespace policies
