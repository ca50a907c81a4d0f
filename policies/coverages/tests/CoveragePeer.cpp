// A desktop with the policy window's coverages tab, for the tests of two users acting on one term's
// coverages at once: it connects the policies component to the catalog of the connection string on
// its command line, answers "ready", and runs each line it reads:
//   "term <apolice_id>": the policy window on the term, its coverages tab in front; answers "opened"
//       ("no coverages" when the tree stayed empty);
//   "check <cobertura_id>": the coverage's check turned over in the tree; answers "checked";
//   "save [hold]": the save chain's coverage writer; with hold, it stops once it has read the term's
//       coverages under its lock, answers "held" and goes on at the next line. Answers "saved", or
//       "refused" and the last message it showed.
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/frmApolice.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int PeerMain(int argc, char** argv)
{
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
    std::shared_ptr<policies::frmApolice> window;
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step, option;
        in >> step;
        const std::size_t said = prompts.Messages().size();
        if (step == "term") {
            window = std::make_shared<policies::frmApolice>();
            window->Working = false;
            in >> window->Apolice_ID;
            window->Username = argv[2];
            window->Fill();
            window->Show();
            // The window's start-up steps, run from its timers, done: the steps a user sees before acting.
            ui::testkit::ProcessEventsUntil([&] { return !window->Timer1.Enabled() && !window->Timer2.Enabled(); },
                                            300000);
            for (ui::Timer* t : {&window->Timer1, &window->Timer2, &window->Timer3})
                t->SetEnabled(false);
            ui::testkit::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabCoberturas").Index());
            ui::testkit::ProcessEvents(20);
            window->SetChanged(false);
            std::cout << (window->TreeView1.Nodes().Count() > 0 ? "opened" : "no coverages") << std::endl;
        } else if (step == "check" && window) {
            std::string id;
            in >> id;
            ui::Node& node = window->TreeView1.Nodes()("#" + id);
            node.SetChecked(!node.Checked());
            window->SetCobert_Changed(true);
            std::cout << "checked" << std::endl;
        } else if (step == "save" && window) {
            in >> option;
            if (option == "hold")
                dbschema::HoldingSession::HoldAfter() = {
                    "SELECT * FROM tbClientes_Rarireze_Coberturas WHERE apolice_id"};
            const bool saved = window->Gravar_Coberturas();
            std::string text = prompts.Messages().size() > said ? prompts.Messages().back() : "";
            for (char& c : text)
                if (c == '\r' || c == '\n') c = ' ';
            std::cout << (saved ? "saved" : "refused " + text) << std::endl;
            window->AbortExit = true;
            ui::Unload(*window);
            window.reset();
        } else {
            std::cout << "unknown step " << step << std::endl;
        }
    }
    return 0;
}
