// A desktop with the commission agents of a contract, for the tests of two users acting on one
// contract's agents at once: it connects the policies component to the catalog of the connection
// string on its command line, answers "ready", and runs each line it reads:
//   "list <apolice_main_id>": the agents window of the contract; answers "opened";
//   "remove <comissao_id> [hold]": the agent's row chosen and "Remover" answered Yes; with hold, the
//       removal stops once it has read the row under its lock. Answers "removed" when the row left
//       the list and nothing was said, else "refused" and the last message;
//   "new <apolice_main_id>": one agent's window for a new agent of the contract (the first agent of
//       the list chosen); "open <apolice_main_id> <comissao_id>": the window on that agent's row.
//       Both answer "opened";
//   "save <rate> [hold]": the rate typed (a fraction) and OK pressed; with hold, the save stops once
//       it has read the row or the contract's agents under its lock. Answers "saved" when the window
//       closed, else "refused" and the last message.
#include "common/modControls.h"
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/Driver.h"
#include "policies/agents/frmComissionistas.h"
#include "policies/agents/frmComissionistasDetalhe.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Answers Yes to a question, as the user who meant the command does.
class YesPrompts : public ui::UnattendedPrompts
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        const int answer = UnattendedPrompts::MsgBox(prompt, buttons, title);
        return (buttons & 0x7) == ui::vbYesNo ? ui::vbYes : answer;
    }
};

} // namespace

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
    YesPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    std::shared_ptr<policies::frmComissionistas> list;
    std::shared_ptr<policies::frmComissionistasDetalhe> detail;
    std::cout << "ready" << std::endl;
    const auto said = [&](std::size_t before) {
        std::string text = prompts.Messages().size() > before ? prompts.Messages().back() : "";
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        return text;
    };
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step, option;
        in >> step;
        const std::size_t before = prompts.Messages().size();
        if (step == "list") {
            list = std::make_shared<policies::frmComissionistas>();
            in >> list->Apolice_Main_ID;
            list->Show(ui::vbModeless);
            ui::testkit::ProcessEvents(10);
            std::cout << "opened" << std::endl;
        } else if (step == "remove" && list) {
            std::string id;
            in >> id >> option;
            auto& items = list->ListView1.ListItems();
            items("#" + id).SetSelected(true);
            const int rows = items.Count();
            if (option == "hold")
                dbschema::HoldingSession::HoldAfter() = {"tbContactos.nome_union FROM", "comissao_id ="};
            list->mnRemover_Click();
            const std::string text = said(before);
            std::cout << (text.substr(0, 20) == "Deseja mesmo remover" && items.Count() == rows - 1 ? "removed"
                                                                                                    : "refused " + text)
                      << std::endl;
            ui::Unload(*list);
            list.reset();
        } else if (step == "new" || step == "open") {
            detail = std::make_shared<policies::frmComissionistasDetalhe>();
            in >> detail->Apolice_Main_ID;
            if (step == "open") in >> detail->Comissao_ID;
            detail->Show(ui::vbModeless);
            ui::testkit::ProcessEvents(10);
            std::cout << "opened" << std::endl;
        } else if (step == "save" && detail) {
            double rate = 0;
            in >> rate >> option;
            modControls::SetControlValue(detail->FXComissao, core::Variant(rate), modControls::cftGeneral);
            modControls::FormatControlText(detail->FXComissao, modControls::cftPercent);
            if (option == "hold")
                dbschema::HoldingSession::HoldAfter() = {
                    "SELECT * FROM tbClientes_Rarireze_Comissoes WHERE comissionista_id"};
            detail->Command1_Click();
            ui::testkit::ProcessEvents(10);
            if (!detail->IsLoaded()) {
                std::cout << "saved" << std::endl;
            } else {
                std::cout << "refused " << said(before) << std::endl;
                ui::Unload(*detail);
            }
            detail.reset();
        } else {
            std::cout << "unknown step " << step << std::endl;
        }
    }
    return 0;
}
