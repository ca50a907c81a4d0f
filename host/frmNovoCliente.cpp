#include "host/frmNovoCliente.h"

#include "common/modData.h"
#include "platform/com/Com.h"
#include "platform/com/standins/ClientCardViewer.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"

#include <functional>
#include <utility>

namespace host {

using core::Variant;
using com::standins::ClientCardViewer;

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

frmNovoCliente::frmNovoCliente(std::string connectionString, Variant caller)
    : ui::Form("frmNovoCliente", Title, ui::Rect{0, 0, 6720, 2280}), connectionString_(std::move(connectionString)),
      caller_(std::move(caller))
{
    SetBorderStyle(ui::vbFixedDouble);
    cmdCriar.SetDefault(true);
    cmdCancelar.SetCancel(true);
    cmdCriar.Click = [this] { cmdCriar_Click(); };
    cmdCancelar.Click = [this] { ui::Unload(*this); };
    Unload = [this](int&) {
        caller_ = Variant();
        ui::ReleaseLater(std::move(self_));
    };
}

std::shared_ptr<frmNovoCliente> frmNovoCliente::Open(const std::string& connectionString, const std::string& texto,
                                                     const Variant& caller, ui::Form& desktop)
{
    std::shared_ptr<frmNovoCliente> window(new frmNovoCliente(connectionString, caller));
    window->self_ = window;
    window->FXNome.SetText(Trimmed(texto));
    // Over the window that asked, which it answers; never behind it.
    ui::Form* owner = &desktop;
    if (caller.IsObject() && !caller.IsNothing())
        if (auto asking = caller.ObjectAs<ui::Form>(); asking && asking->IsLoaded() && asking->Visible())
            owner = asking.get();
    window->Show(ui::vbModeless, owner);
    window->FXNome.SetFocus();
    return window;
}

long frmNovoCliente::Gravar(const std::string& nome, const std::string& contribuinte) const
{
    db::Connection cn;
    cn.Open(connectionString_);
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmNovoCliente.Gravar");
    cn.Execute("INSERT INTO tbContactos (nome_union, genero_id, nif) VALUES (" + modData::FormatSQLValue(nome, 3) +
               ", 1, " + modData::FormatSQLValue(contribuinte, 3) + ")");
    long id = 0;
    {
        db::Recordset rs(cn, "SELECT @@Identity as last");
        id = core::CLng(rs["last"].Value());
    }
    cn.Execute("INSERT INTO tbClientes (contacto_id) VALUES (" + modData::FormatSQLValue(id, 2) + ")");
    tx.Commit();
    return id;
}

void frmNovoCliente::cmdCriar_Click()
{
    const std::string nome = Trimmed(FXNome.Text());
    if (nome.empty()) {
        ui::MsgBox("Tem de indicar o nome do cliente.", ui::vbExclamation, Title);
        FXNome.SetFocus();
        return;
    }
    long id = 0;
    try {
        id = Gravar(nome, Trimmed(FXContribuinte.Text()));
    } catch (const core::RuntimeError& e) {
        ui::MsgBox("Não foi possível criar o cliente: " + e.Description(), ui::vbCritical, Title);
        return;
    }
    // Closed first: the asking window takes the focus when it is told.
    const Variant caller = caller_;
    ui::Unload(*this);
    if (caller.IsObject() && !caller.IsNothing()) {
        Variant key(id), flag(0L);
        try {
            com::CallByName(caller, "RemoteKey", com::vbMethod, key, flag);
        } catch (const core::RuntimeError&) {
            // The client exists; a window that can no longer be told finds it by a search.
        }
    }
}

ClientCreatorInstalled::ClientCreatorInstalled(std::function<std::string()> connectionString, ui::Form& desktop)
{
    ClientCardViewer::InstallClientCreator([connectionString = std::move(connectionString),
                                            &desktop](const ClientCardViewer::NovoClientePedido& pedido) {
        frmNovoCliente::Open(connectionString(), pedido.Texto, pedido.Caller, desktop);
    });
}

ClientCreatorInstalled::~ClientCreatorInstalled() { ClientCardViewer::InstallClientCreator({}); }

} // namespace host
