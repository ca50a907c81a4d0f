// A desktop with the renewal dialog, the policy window's delete, cancellation and holder's change,
// and the suspension dialog, for the tests of two users acting on one term at once: it connects the
// policies component to the catalog of the connection string on its command line, answers "ready",
// and runs each line it reads:
//   "open <apolice_id>": the renewal dialog of the term, as the renew command opens it (without the
//       policy window behind it); answers "opened";
//   "renew [hold]": Renovar pressed; with hold, the renewal stops once it has counted the contract's
//       later terms, answers "held" and goes on at the next line. Answers "renewed" when the dialog
//       renewed and closed, else "refused" and the last message it showed;
//   "term <apolice_id>": the policy window on the term; answers "opened";
//   "delete [hold]": "Eliminar Apólice" in that window, its question answered Yes; with hold, the
//       delete stops once it has counted the contract's terms under its lock. Answers "deleted" when
//       the window closed, else "refused" and the last message;
//   "suspend <apolice_id>": the dialog of a new suspension of the term; answers "opened";
//   "suspension <apolice_id> <suspensao_id> end|correct": the recorded suspension opened from the
//       term's history, to end it (reactivation) or to correct its reason; answers "opened", whether
//       the suspension it read was "open" or "ended", and the reason it read;
//   "ok [hold]": the suspension dialog confirmed; with hold, it stops once it has read the term's
//       state (a new suspension) or the suspension again (a recorded one) under the term's lock.
//       Answers "suspended" (new) or "done" when nothing was said, else "refused" and the last
//       message;
//   "save <comercial_id> [hold]": the sales person chosen in the policy window and the term saved;
//       with hold, the save stops once it has read the contract's agents under its lock. Answers
//       "saved" or "refused" and the last message;
//   "inplace <contacto_id> [hold]": the holder's change of the policy window's term, in place, to
//       that contact; with hold, it stops once it has counted the term's receipts under its lock.
//       Answers "changed" when the dialog closed, else "refused" and the last message;
//   "inforce [hold]": "Converter para Apólice em Vigor" in the policy window, its question answered
//       Yes; with hold, it stops once it has asked again under its lock whether the term is the
//       contract's latest. Answers "done" when nothing was said after the question, else "refused"
//       and the last message;
//   "cancel [hold]": the cancellation of the policy window's term, its question answered Yes; with
//       hold, it stops once it has read the term again under its lock. Answers "cancelled" or
//       "refused" and the last message.
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/lifecycle/frmAlterarTomador.h"
#include "policies/lifecycle/frmRarirezEuspensa.h"
#include "policies/lifecycle/frmRenovacao.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/modCode_Window.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Stops after the n-th statement holding a text: of reads that begin alike, the one a writer makes
// under its lock.
class NthHold : public dbschema::HoldingSession
{
public:
    using HoldingSession::HoldingSession;
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static int& Skip()
    {
        static int skip = 0;
        return skip;
    }
    static void At(const std::string& text, int nth)
    {
        Text() = text;
        Skip() = nth;
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (Skip() > 0 && text.find(Text()) != std::string_view::npos && --Skip() == 0) HoldAfter() = {Text()};
        return HoldingSession::Execute(text, parameters, onRows, forUpdate);
    }
};

// The delete counts the contract's terms after two checks that begin alike: the third time is the
// count it deletes by, under its lock.
constexpr const char* TermsCounted = "SELECT Count(*) as num FROM tbClientes_Rarireze WHERE apolice_main_id";
// Putting a term in force asks whether it is the contract's latest before its question and again
// under its lock.
constexpr const char* LatestAskedAgain = "SELECT * FROM vwClientes_Rarireze_Historico_Simples";
// The cancellation reads the term again under its lock, holding its row.
constexpr const char* TermReadAgain =
    "SELECT tipo_id, seguradora_id, apolice_no FROM tbClientes_Rarireze WITH (UPDLOCK)";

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

std::string Said(const YesPrompts& prompts, std::size_t before)
{
    std::string text = prompts.Messages().size() > before ? prompts.Messages().back() : "";
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

} // namespace

int PeerMain(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <connection string> <user>\n", argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<NthHold>(engine.Open(settings)));
        });
    YesPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    std::shared_ptr<policies::frmRenovacao> dialog;
    std::shared_ptr<policies::frmApolice> window;
    std::shared_ptr<policies::frmRarirezEuspensa> suspension;
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step, option;
        in >> step;
        const std::size_t said = prompts.Messages().size();
        if (step == "open") {
            dialog = std::make_shared<policies::frmRenovacao>();
            in >> dialog->Apolice_ID;
            dialog->Show(ui::vbModeless);
            std::cout << "opened" << std::endl;
        } else if (step == "renew" && dialog) {
            in >> option;
            if (option == "hold") dbschema::HoldingSession::HoldAfter() = {"COUNT(", "data_inicio"};
            dialog->Command1_Click();
            if (!dialog->IsLoaded()) {
                std::cout << "renewed" << std::endl;
            } else {
                std::cout << "refused " << Said(prompts, said) << std::endl;
                ui::Unload(*dialog);
            }
            dialog.reset();
        } else if (step == "term") {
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
            window->SetChanged(false);
            std::cout << "opened" << std::endl;
        } else if (step == "delete" && window) {
            in >> option;
            if (option == "hold") NthHold::At(TermsCounted, 3);
            window->mnEliminarApolice_Click();
            if (!window->IsLoaded()) {
                std::cout << "deleted" << std::endl;
            } else {
                std::cout << "refused " << Said(prompts, said) << std::endl;
                window->AbortExit = true;
                ui::Unload(*window);
            }
            window.reset();
        } else if (step == "save" && window) {
            long comercial = 0;
            in >> comercial >> option;
            window->FXComercial_id.Clear();
            window->FXComercial_id.AddItem("Comercial");
            window->FXComercial_id.SetItemData(0, comercial);
            window->FXComercial_id.SetListIndex(0);
            window->SetChanged(true);
            if (option == "hold")
                dbschema::HoldingSession::HoldAfter() = {
                    "SELECT comissionista_id FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id"};
            const bool saved = window->Gravar();
            std::cout << (saved ? "saved" : "refused " + Said(prompts, said)) << std::endl;
            window->AbortExit = true;
            ui::Unload(*window);
            window.reset();
        } else if (step == "inplace" && window) {
            auto change = std::make_shared<policies::frmAlterarTomador>();
            change->OwnerForm = window;
            change->Apolice_ID = window->Apolice_ID;
            change->Show(ui::vbModeless);
            long holder = 0;
            in >> holder >> option;
            change->FXNovoTomador.SetTag(std::to_string(holder));
            change->FXNaoAnular.SetValue(1);
            if (option == "hold")
                dbschema::HoldingSession::HoldAfter() = {"SELECT COUNT(*) as no FROM tbClientes_Rarireze_Recibos"};
            change->Command1_Click();
            std::cout << (change->IsLoaded() ? "refused " + Said(prompts, said) : std::string("changed")) << std::endl;
            if (change->IsLoaded()) ui::Unload(*change);
            window->AbortExit = true;
            ui::Unload(*window);
            window.reset();
        } else if (step == "inforce" && window) {
            in >> option;
            if (option == "hold") NthHold::At(LatestAskedAgain, 2);
            window->mnConverterVigor_Click();
            // Its question is the last thing it says when it put the term in force.
            const std::string text = Said(prompts, said);
            const bool asked = text == "Deseja converter esta apólice para o estado em vigor?";
            std::cout << (asked ? std::string("done") : "refused " + text) << std::endl;
            window->AbortExit = true;
            ui::Unload(*window);
            window.reset();
        } else if (step == "cancel" && window) {
            in >> option;
            if (option == "hold") NthHold::At(TermReadAgain, 1);
            const bool cancelled =
                policies::modCode::AnularApolice(window->Apolice_ID, window->Apolice_Main_ID, window->Contacto_ID,
                                                 window.get(), false, false, "Pedido do cliente", core::ZeroDate);
            std::cout << (cancelled ? std::string("cancelled") : "refused " + Said(prompts, said)) << std::endl;
            window->AbortExit = true;
            ui::Unload(*window);
            window.reset();
        } else if (step == "suspension" || step == "suspend") {
            suspension = std::make_shared<policies::frmRarirezEuspensa>();
            in >> suspension->Apolice_ID;
            std::string what;
            if (step == "suspension") in >> suspension->Suspensao_ID >> what;
            suspension->Contacto_ID = 1;
            suspension->WantToFinalize = what == "end";
            suspension->Show(ui::vbModeless);
            if (step == "suspend") {
                std::cout << "opened" << std::endl;
                continue;
            }
            // What it read, as the window shows it: an open suspension is ended under its reactivation
            // caption, and corrected with its end closed to the user.
            const bool ended = suspension->WantToFinalize ? suspension->Caption() != "Reactivação da Apólice"
                                                          : suspension->FXData_Fim.Enabled();
            std::cout << "opened " << (ended ? "ended " : "open ") << suspension->FXMotivo.Text() << std::endl;
            if (what == "correct") suspension->FXMotivo.SetText("Corrigido");
        } else if (step == "ok" && suspension) {
            in >> option;
            const bool recorded = suspension->Suspensao_ID != 0;
            if (option == "hold")
                dbschema::HoldingSession::HoldAfter() = {
                    recorded ? "SELECT data_inicio, data_fim, motivo FROM tbClientes_Rarireze_Suspensoes"
                             : "SELECT apolice_id, tipo_id FROM tbClientes_Rarireze"};
            suspension->Command1_Click();
            const std::string text = Said(prompts, said);
            std::cout << (text.empty() ? (recorded ? "done" : "suspended") : "refused " + text) << std::endl;
            if (suspension->IsLoaded()) ui::Unload(*suspension);
            suspension.reset();
        } else {
            std::cout << "unknown step " << step << std::endl;
        }
    }
    return 0;
}
