#pragma once
// The desktop's contact window for bank details: it embeds the bank-details pane, created by
// ProgID, for the demo contact with the desktop's connection, as the suite's contact windows do,
// and shows the server's date the pane answers. The window keeps itself until it is closed.
#include "platform/core/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class frmDadosBancarios : public ui::Form
{
public:
    // The contact of the demo data the window shows.
    static constexpr std::int32_t DemoContacto_ID = 1;

    // Creates the pane of progId, connects it with connectionString and shows the window owned by
    // owner; nullptr with the reason in message when the pane or the connection can't be had.
    static std::shared_ptr<frmDadosBancarios> Open(const std::string& progId, const std::string& connectionString,
                                                   std::int32_t contactoId, std::string& message, ui::Form& owner);

    ~frmDadosBancarios() override;

    ui::Label lbContacto{*this, "lbContacto", ui::Rect{240, 180, 6690, 300}};
    // The pane is placed at {240, 600}.
    core::Variant ucVxInfBanco1;
    ui::Label lbData{*this, "lbData", ui::Rect{240, 3240, 6690, 300}};
    ui::CommandButton cmdData{*this, "cmdData", ui::Rect{240, 3660, 2700, 420}, "Ler &data do servidor"};
    ui::CommandButton cmdAlterado{*this, "cmdAlterado", ui::Rect{3060, 3660, 2700, 420}, "&Marcar como alterado"};
    ui::Label lbAlterado{*this, "lbAlterado", ui::Rect{240, 4200, 6690, 300}, "Sem alterações."};

    // The pane's events, through the window's sink.
    void ucVxInfBanco1_Changed();
    void ucVxInfBanco1_Error(core::Variant& ErrNumber, core::Variant& ErrDescription);

private:
    frmDadosBancarios();
    void cmdData_Click();
    void cmdAlterado_Click();
    void Form_Unload(int& cancel);

    std::shared_ptr<core::Object> sink_;
    std::shared_ptr<frmDadosBancarios> self_;
    int changes_ = 0;
};

} // namespace host
