// A desktop with the renewal dialog, for the tests of two users renewing one term at once: it
// connects the policies component to the catalog of the connection string on its command line,
// answers "ready", and runs each line it reads:
//   "open <apolice_id>": the renewal dialog of the term, as the renew command opens it (without the
//       policy window behind it); answers "opened";
//   "renew [hold]": Renovar pressed; with hold, the renewal stops once it has counted the contract's
//       later terms, answers "held" and goes on at the next line. Answers "renewed" when the dialog
//       renewed and closed, else "refused" and the last message it showed.
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "platform/ui/Prompts.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/lifecycle/frmRenovacao.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    dbschema::CheckPeerWrites(argv[0]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <connection string> <user>\n", argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::HoldingSession>(engine.Open(settings)));
        });
    ui::UnattendedPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    std::shared_ptr<policies::frmRenovacao> dialog;
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step, option;
        in >> step;
        if (step == "open") {
            dialog = std::make_shared<policies::frmRenovacao>();
            in >> dialog->Apolice_ID;
            dialog->Show(ui::vbModeless);
            std::cout << "opened" << std::endl;
        } else if (step == "renew" && dialog) {
            in >> option;
            if (option == "hold") dbschema::HoldingSession::HoldAfter() = {"COUNT(", "data_inicio"};
            const std::size_t said = prompts.Messages().size();
            dialog->Command1_Click();
            if (!dialog->IsLoaded()) {
                std::cout << "renewed" << std::endl;
            } else {
                std::string text = prompts.Messages().size() > said ? prompts.Messages().back() : "";
                for (char& c : text)
                    if (c == '\r' || c == '\n') c = ' ';
                std::cout << "refused " << text << std::endl;
                ui::Unload(*dialog);
            }
            dialog.reset();
        } else {
            std::cout << "unknown step " << step << std::endl;
        }
    }
    return 0;
}
