#include "host/frmDadosBancarios.h"

#include "platform/com/Com.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/ConnectionObject.h"
#include "platform/ui/UserControl.h"

namespace host {

namespace {

// Hands the pane's events to the window while it lives.
class PaneEvents : public com::Class<PaneEvents>
{
public:
    explicit PaneEvents(frmDadosBancarios& window) : window_(window) {}
    static const com::DispatchTable<PaneEvents>& Members()
    {
        static const com::DispatchTable<PaneEvents> table{
            com::Method("Changed", &PaneEvents::Changed),
            com::Method("Error", &PaneEvents::Error),
        };
        return table;
    }
    void Changed() { window_.ucVxInfBanco1_Changed(); }
    void Error(core::Variant& ErrNumber, core::Variant& ErrDescription)
    {
        window_.ucVxInfBanco1_Error(ErrNumber, ErrDescription);
    }

private:
    frmDadosBancarios& window_;
};

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

} // namespace

frmDadosBancarios::frmDadosBancarios() : ui::Form("frmDadosBancarios", "Dados bancários", ui::Rect{0, 0, 7410, 5100})
{
    cmdData.Click = [this] { cmdData_Click(); };
    cmdAlterado.Click = [this] { cmdAlterado_Click(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

frmDadosBancarios::~frmDadosBancarios()
{
    // The pane's controls live on this window: the pane goes first.
    ucVxInfBanco1 = core::Variant();
}

std::shared_ptr<frmDadosBancarios> frmDadosBancarios::Open(const std::string& progId,
                                                           const std::string& connectionString, std::int32_t contactoId,
                                                           std::string& message, ui::Form& owner)
{
    core::Variant pane;
    try {
        pane = core::Variant(com::CreateObject(progId));
    } catch (const core::RuntimeError& e) {
        message = e.Number() == com::errCantCreateObject
                      ? "O componente " + Quoted(progId) +
                            " não está registado neste computador, pelo que os dados "
                            "bancários ainda não estão disponíveis."
                      : "Não foi possível criar o componente " + Quoted(progId) + ": " + e.Description();
        return nullptr;
    }
    auto control = pane.ObjectAs<ui::UserControl>();
    if (!control) {
        message = "O componente " + Quoted(progId) + " não é um controlo que uma janela possa conter.";
        return nullptr;
    }
    auto cn = std::make_shared<db::ConnectionObject>();
    try {
        cn->Get().Open(connectionString);
    } catch (const core::RuntimeError& e) {
        message = "Não foi possível ligar à base de dados: " + e.Description();
        return nullptr;
    }

    std::shared_ptr<frmDadosBancarios> window(new frmDadosBancarios());
    window->self_ = window;
    window->ucVxInfBanco1 = pane;
    window->sink_ = std::make_shared<PaneEvents>(*window);
    control->Events().Advise(window->sink_);
    control->Site(*window, "ucVxInfBanco1", 240, 600);
    window->lbContacto.SetCaption("Contacto n.º " + std::to_string(contactoId));

    // As a contact window hands the pane its record: the contact, not new, not inactive.
    core::Variant id = contactoId, isNew = false, dataServer = cn, inactive = false;
    com::CallByName(pane, "Fill", com::vbMethod, id, isNew, dataServer, inactive);
    window->cmdData_Click();
    window->Show(ui::vbModeless, &owner);
    return window;
}

void frmDadosBancarios::cmdData_Click()
{
    const core::Variant date = com::CallByName(ucVxInfBanco1, "GetDate", com::vbMethod);
    lbData.SetCaption(date.IsNull() ? "Data do servidor: indisponível."
                                    : "Data do servidor: " + core::Format(date, "dd-mm-yyyy Hh:Nn:Ss"));
}

void frmDadosBancarios::cmdAlterado_Click()
{
    core::Variant changed = true;
    com::CallByName(ucVxInfBanco1, "ControlChanged", com::vbLet, changed);
}

void frmDadosBancarios::ucVxInfBanco1_Changed()
{
    ++changes_;
    lbAlterado.SetCaption("Alterado (" + std::to_string(changes_) + (changes_ == 1 ? " vez)." : " vezes)."));
}

void frmDadosBancarios::ucVxInfBanco1_Error(core::Variant& ErrNumber, core::Variant& ErrDescription)
{
    lbAlterado.SetCaption(core::CStr(ErrDescription));
}

void frmDadosBancarios::Form_Unload(int& cancel) { ui::ReleaseLater(std::move(self_)); }

} // namespace host
