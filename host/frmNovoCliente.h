#pragma once
// The desktop's client creator: when a component asks the client card to create a client, a small
// window asks for the client's name and taxpayer number, writes the contact and the client on the
// desktop's catalog and tells the asking window the new contact's id (RemoteKey).
#include "platform/core/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

#include <functional>
#include <memory>
#include <string>

namespace host {

class frmNovoCliente : public ui::Form
{
public:
    // Shows the window for the caller, the name filled with the text the user searched for; owned by
    // the caller's window when the caller is a shown window, by desktop otherwise.
    static std::shared_ptr<frmNovoCliente> Open(const std::string& connectionString, const std::string& texto,
                                                const core::Variant& caller, ui::Form& desktop);

    ui::Label lbNome{*this, "lbNome", ui::Rect{240, 300, 1680, 255}, "Nome:"};
    ui::TextBox FXNome{*this, "FXNome", ui::Rect{1980, 240, 4380, 315}};
    ui::Label lbContribuinte{*this, "lbContribuinte", ui::Rect{240, 720, 1680, 255}, "Nº Contribuinte:"};
    ui::TextBox FXContribuinte{*this, "FXContribuinte", ui::Rect{1980, 660, 1815, 315}};
    ui::CommandButton cmdCriar{*this, "cmdCriar", ui::Rect{3240, 1320, 1500, 405}, "&Criar"};
    ui::CommandButton cmdCancelar{*this, "cmdCancelar", ui::Rect{4860, 1320, 1500, 405}, "&Cancelar"};

    static constexpr const char* Title = "Novo Cliente";

private:
    frmNovoCliente(std::string connectionString, core::Variant caller);
    void cmdCriar_Click();
    // The new contact's id; raises on a database error.
    long Gravar(const std::string& nome, const std::string& contribuinte) const;

    std::string connectionString_;
    core::Variant caller_;
    std::shared_ptr<frmNovoCliente> self_;
};

// Makes the window the client card's client creator while the object lives; desktop owns the
// windows of callers that are not shown windows themselves.
class ClientCreatorInstalled
{
public:
    ClientCreatorInstalled(std::function<std::string()> connectionString, ui::Form& desktop);
    ~ClientCreatorInstalled();
    ClientCreatorInstalled(const ClientCreatorInstalled&) = delete;
    ClientCreatorInstalled& operator=(const ClientCreatorInstalled&) = delete;
};

} // namespace host
