#pragma once
// "Enviar email de teste…": an administrator checks the mail settings of module 451 by sending a
// short message, through the SMTP component's classes, to an address he types. The window shows
// the server and the sender it will use (never the password) and keeps itself until closed.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <map>
#include <memory>
#include <string>

namespace host {

class frmEmailTeste : public ui::Form
{
public:
    // Reads the mail settings and shows the window; nullptr with the reason in message when the
    // database can't be read.
    static std::shared_ptr<frmEmailTeste> Open(const std::string& connectionString, std::string& message,
                                               ui::Form& owner);

    ui::Label lbDestino{*this, "lbDestino", ui::Rect{240, 300, 1800, 300}, "Endereço de destino:"};
    ui::TextBox FXDestino{*this, "FXDestino", ui::Rect{2100, 240, 4260, 315}};
    ui::Label lbDefinicoes{*this, "lbDefinicoes", ui::Rect{240, 840, 6120, 1140}};
    ui::CommandButton cmdEnviar{*this, "cmdEnviar", ui::Rect{3240, 2160, 1500, 420}, "&Enviar"};
    ui::CommandButton cmdFechar{*this, "cmdFechar", ui::Rect{4860, 2160, 1500, 420}, "&Fechar"};

    static constexpr const char* Subject = "Lumeno: email de teste";

private:
    explicit frmEmailTeste(std::string connectionString);
    // The rows of tbConfig of module 451, by name (a later row wins); raises on a database error.
    std::map<std::string, std::string> ReadSettings() const;
    void ShowSettings(const std::map<std::string, std::string>& settings);
    void cmdEnviar_Click();
    void Form_Unload(int& cancel);

    std::string connectionString_;
    std::shared_ptr<frmEmailTeste> self_;
};

} // namespace host
