#pragma once
// The choice the desktop offers when what a user typed names several records (two contracts under
// one policy number, a receipt number two insurers use): one line each, newest first.
#include "host/HostSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"

#include <string>
#include <vector>

namespace host {

class frmEscolherRegisto : public ui::Form
{
public:
    frmEscolherRegisto(const std::string& title, const std::string& texto, const std::vector<FoundRecord>& records);

    // Shows the choice modally over the owner; the key chosen, 0 when the user cancelled.
    static std::int32_t Choose(const std::string& title, const std::string& texto,
                               const std::vector<FoundRecord>& records, ui::Form* owner);

    ui::Label lbTexto{*this, "lbTexto", ui::Rect{240, 180, 9600, 495}};
    ui::ListBox lstRegistos{*this, "lstRegistos", ui::Rect{240, 720, 9600, 2400}};
    ui::CommandButton cmdAbrir{*this, "cmdAbrir", ui::Rect{6840, 3300, 1440, 405}, "&Abrir"};
    ui::CommandButton cmdCancelar{*this, "cmdCancelar", ui::Rect{8400, 3300, 1440, 405}, "&Cancelar"};

    std::int32_t Chosen = 0;

private:
    void cmdAbrir_Click();

    std::vector<FoundRecord> records_;
};

} // namespace host
