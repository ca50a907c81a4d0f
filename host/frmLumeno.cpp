#include "host/frmLumeno.h"

#include "host/HostCallback.h"
#include "host/HostSession.h"
#include "host/LerDefinicao.h"
#include "host/frmDadosBancarios.h"
#include "host/frmEmailTeste.h"
#include "host/frmEscolherRegisto.h"
#include "host/frmImportarRecibos.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace host {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

frmLumeno::frmLumeno(HostSession& session)
    : ui::Form("frmLumeno", "Lumeno", ui::Rect{0, 0, 10800, 7200}), session_(session)
{
    for (const DesktopCommand& command : DesktopCommands()) {
        auto menu =
            std::find_if(mnMenus.begin(), mnMenus.end(), [&](const auto& m) { return m->Caption() == command.menu; });
        if (menu == mnMenus.end()) {
            mnMenus.push_back(
                std::make_unique<ui::Menu>(*this, "mnMenu" + std::to_string(mnMenus.size() + 1), command.menu));
            menu = mnMenus.end() - 1;
        }
        mnComandos.push_back(std::make_unique<ui::Menu>(**menu, command.name, command.caption));
        mnComandos.back()->Click = [this, &command] { RunCommand(command); };
    }

    imgLogo.SetPicture(ui::LoadPicture(ui::IconPath("client-32")));
    ui::Font title;
    title.size = 14;
    title.bold = true;
    lbTitulo.SetFont(title);
    lbTitulo.SetBackStyle(0);
    lbLigacao.SetBackStyle(0);
    lbAjuda.SetBackStyle(0);

    const auto& settings = session_.Settings();
    if (settings) {
        lbLigacao.SetCaption("Base de dados «" + settings->initialCatalog + "» no servidor «" + settings->dataSource +
                             "», utilizador " + settings->user + ".");
    } else {
        lbLigacao.SetCaption("Sem definições de ligação à base de dados. Arranque o programa com «lumeno --demo» para "
                             "usar a base de dados de demonstração.");
    }
    lbAjuda.SetCaption("Abra apólices e pesquisas pelos menus. O que os componentes comunicam ao fechar as suas "
                       "janelas aparece na linha de estado.");

    StatusBar1.AddPanel(-1, "estado", "Pronto.").SetAutoSize(ui::sbrSpring);
    StatusBar1.AddPanel(-1, "utilizador", settings ? "Utilizador: " + settings->user : "Sem ligação").SetWidth(2400);

    mnSair.Click = [this] { ui::Unload(*this); };
    Resize = [this] { Form_Resize(); };
    Paint = [this] { Form_Paint(); };
    tmrPintado.Tick = [this] { Form_Paint(); };
    Form_Resize();
    session_.Callback()->SetWindow(this);
}

frmLumeno::~frmLumeno() { session_.Callback()->SetWindow(nullptr); }

void frmLumeno::Form_Resize()
{
    const double width = std::max(ScaleWidth(), 3000.0);
    StatusBar1.Move(0, std::max(ScaleHeight() - StatusBar1.Height(), 0.0), width, StatusBar1.Height());
    for (ui::Label* label : {&lbTitulo, &lbLigacao, &lbAjuda})
        label->SetWidth(std::max(width - label->Left() - 240, 0.0));
}

void frmLumeno::Form_Paint()
{
    painted_ = true;
    tmrPintado.SetInterval(0);
    auto works = std::move(afterPaint_);
    afterPaint_.clear();
    for (auto& work : works)
        work();
}

void frmLumeno::AfterFirstPaint(std::function<void()> work)
{
    if (painted_) {
        work();
        return;
    }
    afterPaint_.push_back(std::move(work));
    if (!tmrPintado.Running()) tmrPintado.SetInterval(2000);
}

void frmLumeno::ShowStatus(const std::string& text)
{
    StatusBar1.Panels("estado").SetText(core::Format(core::Variant(core::Now()), "Hh:Nn:Ss") + "  " + text);
}

const std::string& frmLumeno::StatusText() const { return StatusBar1.Panels("estado").Text(); }

void frmLumeno::BringForward()
{
    if (WindowState() == ui::vbMinimized) SetWindowState(ui::vbNormal);
    if (!Visible()) return;
    ZOrder(0);
    try {
        SetFocus();
    } catch (const core::RuntimeError&) {
        // A window the system won't activate stays where it is.
    }
}

ui::Menu* frmLumeno::CommandMenu(const std::string& name) const
{
    for (const auto& m : mnComandos)
        if (m->Name() == name) return m.get();
    return nullptr;
}

void frmLumeno::SetCommandsEnabled(bool enabled)
{
    for (auto& command : mnComandos)
        command->SetEnabled(enabled);
}

void frmLumeno::RunCommand(const DesktopCommand& command)
{
    if (command.request == Request::ReadSetting) {
        // The settings server is no component: it is neither connected nor kept.
        const std::string status = LerDefinicao(command);
        if (!status.empty()) ShowStatus(status);
        return;
    }
    const std::string title = PlainCaption(command);
    std::string message;
    if (command.request == Request::TestMail) {
        if (!session_.Settings())
            ui::MsgBox("Não há definições de ligação à base de dados neste computador. Arranque o programa com "
                       "«lumeno --demo» para usar a base de dados de demonstração.",
                       ui::vbExclamation, title);
        else if (!frmEmailTeste::Open(session_.Settings()->ConnectionString(), message, *this))
            ui::MsgBox(message, ui::vbExclamation, title);
        return;
    }
    if (command.request == Request::Pane) {
        if (!session_.Settings())
            ui::MsgBox("Não há definições de ligação à base de dados neste computador. Arranque o programa com "
                       "«lumeno --demo» para usar a base de dados de demonstração.",
                       ui::vbExclamation, title);
        else if (frmDadosBancarios::Open(command.progId, session_.Settings()->ConnectionString(),
                                         frmDadosBancarios::DemoContacto_ID, message, *this))
            ShowStatus(title + ": contacto " + std::to_string(frmDadosBancarios::DemoContacto_ID) + ".");
        else
            ui::MsgBox(message, ui::vbExclamation, title);
        return;
    }
    // The class first: nobody is asked for a key that can't be used.
    if (session_.Instance(command, message).IsNothing()) {
        ui::MsgBox(message, ui::vbExclamation, title);
        return;
    }
    Outcome outcome;
    switch (command.request) {
    case Request::OpenRecord:
    case Request::PaymentPlan: {
        const std::string text = Trimmed(ui::InputBox(command.prompt, title));
        if (text.empty()) return;
        std::vector<FoundRecord> found;
        try {
            found = session_.FindRecords(command, text);
        } catch (const core::RuntimeError& e) {
            ui::MsgBox("Não foi possível procurar «" + text + "»: " + e.Description(), ui::vbExclamation, title);
            return;
        }
        if (found.empty()) {
            std::string message = command.notFound;
            for (auto at = message.find("{texto}"); at != std::string::npos; at = message.find("{texto}", at))
                message.replace(at, 7, text);
            ui::MsgBox(message, ui::vbExclamation, title);
            return;
        }
        const std::int32_t key =
            found.size() == 1 ? found.front().key : frmEscolherRegisto::Choose(title, text, found, this);
        if (key == 0) return;
        outcome = command.request == Request::PaymentPlan ? session_.PaymentPlan(command, key)
                                                          : session_.OpenRecord(command, key);
        break;
    }
    case Request::NewRecord:
        outcome = session_.NewRecord(command);
        break;
    case Request::Search: {
        const std::string key = Trimmed(ui::InputBox(command.prompt, title));
        if (key.empty()) return;
        outcome = session_.Search(command, key);
        break;
    }
    case Request::BrowseSearch:
        outcome = session_.BrowseSearch(command);
        break;
    case Request::RegistrySearch:
        outcome = session_.RegistrySearch(command);
        break;
    case Request::ImportReceipts:
        // The import writes what the policy window lets only some users write.
        if (!frmImportarRecibos::MayImport([this](const std::string& code) { return session_.Holds(code); })) {
            ui::MsgBox(frmImportarRecibos::NoRights, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
            return;
        }
        frmImportarRecibos::Open(session_.Instance(command, message), importFolder_, *this);
        return;
    case Request::ReadSetting:
        return; // answered above
    case Request::Pane:
        return; // shown above: a pane takes no SQLConnect
    case Request::TestMail:
        return; // shown above: no component is involved
    }
    if (outcome.ok)
        ShowStatus(outcome.text);
    else
        ui::MsgBox(outcome.text, ui::vbExclamation, title);
}

} // namespace host
