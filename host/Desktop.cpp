#include "host/Desktop.h"

#include "host/DemoSetup.h"
#include "platform/com/LocalServer.h"
#include "platform/com/standins/StandIns.h"
#include "platform/report/Report.h"
#include "platform/ui/App.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Timer.h"

#include <cstdlib>
#include <iostream>

namespace host {

namespace {
void Usage(std::ostream& out)
{
    out << "Utilização: lumeno [--demo [--user UTILIZADOR]]\n"
           "  --demo  cria (ou actualiza) a base de dados de demonstração e as definições de ligação e abre o\n"
           "          ambiente de trabalho sobre ela. Sem LUMENO_HOME, a demonstração fica numa pasta sua\n"
           "          ("
        << DemoHome()
        << ").\n"
           "  --user  entra na demonstração como outro utilizador: «"
        << DemoViewer << "» vê as restrições de um utilizador de consulta.\n";
}
// A call waiting for another program: the windows go on answering, and past the timeout the user
// chooses between waiting again and giving up (the call then fails with 462).
class DesktopServerWait : public com::RemoteCallWaiter
{
public:
    void Pump() override { ui::DoEvents(); }
    bool WaitAgain() override
    {
        return ui::MsgBox("O servidor não responde", ui::vbRetryCancel | ui::vbExclamation) == ui::vbRetry;
    }
};
} // namespace

Desktop::Desktop(std::optional<ConnectionSettings> settings)
    : session_(std::move(settings)), window_(session_),
      clientCreator_([this] { return session_.Settings() ? session_.Settings()->ConnectionString() : std::string(); },
                     window_),
      serverWait_(std::make_unique<DesktopServerWait>())
{
    previousWait_ = com::SetRemoteCallWaiter(serverWait_.get());
    previousLetters_ = com::standins::MailingComposer::InstallDatabase(
        [this] { return session_.Settings() ? session_.Settings()->ConnectionString() : std::string(); });
}

Desktop::~Desktop()
{
    if (demoMail_) com::standins::SetMailServerStarter(std::move(previousStarter_));
    com::standins::MailingComposer::InstallDatabase(std::move(previousLetters_));
    com::SetRemoteCallWaiter(previousWait_);
}

std::unique_ptr<Desktop> Desktop::Start(const std::vector<std::string>& args, int& exitCode)
{
    bool demo = false;
    std::string user;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--demo") {
            demo = true;
        } else if (a == "--user" && i + 1 < args.size()) {
            user = args[++i];
        } else if (a == "--help" || a == "-h") {
            Usage(std::cout);
            exitCode = 0;
            return nullptr;
        } else {
            std::cerr << "lumeno: opção desconhecida: " << a << "\n";
            Usage(std::cerr);
            exitCode = 2;
            return nullptr;
        }
    }
    if (!user.empty() && !demo) {
        std::cerr << "lumeno: --user só serve com --demo\n";
        Usage(std::cerr);
        exitCode = 2;
        return nullptr;
    }
    // Everything below reads $LUMENO_HOME anew: the demo's home must be in place first.
    if (demo) setenv("LUMENO_HOME", DemoHome().c_str(), 1);
    com::standins::RegisterStandIns();
    ui::App.SetTitle("Lumeno");
    // A demo already in place is brought up to date once its window is drawn: the checks of its
    // logins' passwords take a while. A new one is made before anything is shown.
    const bool prepareLater = demo && DemoInPlace(user);
    if (demo && !prepareLater) {
        DemoReport report = PrepareDemo();
        (report.ok ? std::cout : std::cerr) << report.message << std::flush;
        if (!report.ok) {
            exitCode = 1;
            return nullptr;
        }
    } else {
        // The components of this build serve this home, as the demo's do (a demo brought up to date
        // later has them from the start too).
        std::cout << RegisterComponents().message << std::flush;
    }
    std::optional<ConnectionSettings> settings = ConnectionSettings::Read();
    if (!user.empty()) {
        settings = DemoSettingsFor(user);
        if (!settings) {
            std::cerr << "lumeno: a demonstração não tem o utilizador «" << user << "».\n";
            exitCode = 2;
            return nullptr;
        }
    }
    std::unique_ptr<Desktop> desktop(new Desktop(std::move(settings)));
    // The demo's file of receipts lies beside the program.
    if (demo) desktop->window_.SetImportFolder(ui::App.Path());
    if (demo) desktop->UseDemoMail();
    desktop->Window().Show();
    // The searches are connected from the start (the policy windows only log in before theirs), once
    // the window is on screen: their login checks the password, which takes a while. The demo's
    // printer is looked for then too: asking for the default printer loads the print system.
    if (demo || desktop->Session().Settings()) desktop->ConnectLater(prepareLater, demo, user);
    exitCode = 0;
    return desktop;
}

void Desktop::UseDemoFolders()
{
    window_.SetImportFolder(ui::App.Path());
    UseDemoPrints();
    UseDemoMail();
}

void Desktop::UseDemoMail()
{
    if (demoMail_) return;
    demoMail_ = std::make_unique<DemoMailSink>([this](const std::string& text) {
        std::cout << text << "\n" << std::flush;
        window_.ShowStatus(text);
    });
    previousStarter_ = com::standins::SetMailServerStarter(
        [this](const std::string& host, long port) { demoMail_->BeforeSend(host, port); });
}

void Desktop::UseDemoPrints()
{
    // Without a printer the demo's prints become PDF files in its home, where they can be read.
    if (report::PrintToFolder().empty() && !report::HasDefaultPrinter()) {
        const std::string prints = DemoHome() + "/Impressoes";
        setenv("LUMENO_PRINT_TO", prints.c_str(), 1);
        std::cout << "Sem impressora: as impressões da demonstração ficam em " << prints << ".\n" << std::flush;
    }
}

void Desktop::ConnectLater(bool prepareDemo, bool demoPrints, const std::string& user)
{
    window_.SetCommandsEnabled(false);
    bool drawn = false;
    connect_ = std::make_unique<ui::IdleTask>([this, drawn, prepareDemo, demoPrints, user]() mutable {
        // Started once the window's first frame is painted; one more turn of the message loop hands
        // it to the screen before the work below holds the loop.
        if (!drawn) return drawn = true;
        if (demoPrints) UseDemoPrints();
        if (prepareDemo) {
            DemoReport report = PrepareDemo();
            (report.ok ? std::cout : std::cerr) << report.message << std::flush;
            if (!report.ok) {
                // As when the demo can't be prepared before the window: the program ends.
                exitCode_ = 1;
                ui::Unload(window_);
                return false;
            }
            // A lost password was replaced: the settings as they are now.
            session_.UseSettings(user.empty() ? ConnectionSettings::Read() : DemoSettingsFor(user));
        }
        // A login that fails is told when a command asks for the search, as before.
        if (session_.Settings()) session_.ConnectSearch();
        window_.SetCommandsEnabled(true);
        // A catalog the program's upgrade has not reached is named once, as the desktop logs in.
        if (const std::string outdated = session_.OutdatedCatalog(); !outdated.empty())
            ui::MsgBox(outdated, ui::vbInformation);
        return false;
    });
    // A window manager maps the window some turns of the loop after it is shown: work started
    // before its first frame would leave it black meanwhile.
    window_.AfterFirstPaint([this] { connect_->Start(); });
}

} // namespace host
