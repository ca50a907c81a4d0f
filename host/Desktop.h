#pragma once
// What the program runs: reads its command line, prepares the demo when asked, opens the session
// and shows the desktop window. The message loop is the caller's.
//
//   lumeno [--demo [--user consulta]]
#include "host/DemoMail.h"
#include "host/HostSession.h"
#include "host/frmNovoCliente.h"
#include "host/frmLumeno.h"
#include "platform/com/LocalServer.h"
#include "platform/com/standins/MailingComposer.h"
#include "platform/com/standins/SmtpStandIns.h"
#include "platform/ui/Timer.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class Desktop
{
public:
    // nullptr when the program must end at once; exitCode then says how.
    static std::unique_ptr<Desktop> Start(const std::vector<std::string>& args, int& exitCode);
    ~Desktop();

    HostSession& Session() { return session_; }
    // What the program ends with once its window is closed: 1 when the demo, prepared after the
    // window was drawn, could not be prepared.
    int ExitCode() const { return exitCode_; }
    frmLumeno& Window() { return window_; }
    // What --demo gives the desktop besides its database: the import's file dialog starts beside the
    // program, where the demo's files lie, without a printer prints become PDF files in the demo's
    // home, and its mail goes to a sink that keeps the messages there.
    void UseDemoFolders();

private:
    explicit Desktop(std::optional<ConnectionSettings> settings);

    void UseDemoPrints();
    // The demo's mail goes to a sink of its own, started by the first send.
    void UseDemoMail();
    // Connects the searches once the window is drawn (their login checks the password), after
    // bringing the demo up to date and looking for its printer when asked; the window's commands
    // wait for it.
    void ConnectLater(bool prepareDemo, bool demoPrints, const std::string& user);

    HostSession session_;
    frmLumeno window_;
    // The client card creates clients through the desktop's own window.
    ClientCreatorInstalled clientCreator_;
    // The mailing composer reads its letters' contracts from the desktop's database.
    com::standins::MailingComposer::Database previousLetters_;
    std::unique_ptr<ui::IdleTask> connect_;
    // Calls to other programs keep the windows live and ask before giving up on a silent server.
    std::unique_ptr<com::RemoteCallWaiter> serverWait_;
    com::RemoteCallWaiter* previousWait_ = nullptr;
    std::unique_ptr<DemoMailSink> demoMail_;
    com::standins::MailServerStarter previousStarter_;
    int exitCode_ = 0;
};

} // namespace host
