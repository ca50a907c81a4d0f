// A desktop killed half-way through a payment: it connects the policies component to the catalog of
// the connection string on its command line, with the accounting link's login and password, prepares
// its action, answers "ready", and on the line "go" does it. With a stop of 0 or more it stops at that
// statement counted on all its connections from the transfer's insert in the accounting catalog (0:
// right after it; a commit is stopped before) and answers "held": the test kills it there. A stop of
// "lost" lets the first commit after that insert through and loses its answer: the connection reads
// as lost from then on. Run to the end it answers "done <written> <messages>".
//   <connection> <user> <login> <password> <stop> pay <recibo> <instalment> <contacto> <conta> <amount> [<doc>]
//       the payment window of the instalment, amount more collected into the account conta with the
//       document number doc, OK pressed
//   <connection> <user> <login> <password> <stop> undo <recibo> <instalment> <contacto>
//       the payment window of the instalment, "Anular Cobrança" pressed and confirmed
//   <connection> <user> <login> <password> <stop> payout <recibo> <contacto> <seguradora> <conta>
//       the collection window of a receipt paid in one go, its payment from the account conta ticked
//   <connection> <user> <login> <password> <stop> unpay <recibo> <contacto> <seguradora>
//       the same window, the payment's tick cleared
//   <connection> <user> <login> <password> -1 start <catalog> <data source> [<recibo> <instalment> <contacto>]
//       a desktop's first connection of the component (Login of a public class), under the login; then,
//       when named, the payment window of the instalment opened and closed
#include "common/modEncriptSerial.h"
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/Args.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/Driver.h"
#include "platform/winreg/Registry.h"
#include "policies/classes/HostClass.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/payments/frmPlanoPag.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The user answers Yes to every question, reads every message and types the amount to collect.
class YesPrompts : public ui::UnattendedPrompts
{
public:
    std::string amount;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override
    {
        UnattendedPrompts::InputBox(prompt, title, defaultText);
        return amount;
    }
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        UnattendedPrompts::MsgBox(prompt, buttons, title);
        const int set = buttons & 7;
        return set == ui::vbYesNo || set == ui::vbYesNoCancel ? ui::vbYes : ui::vbOK;
    }
};

void ChooseData(ui::ComboBox& list, long data)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.ItemData(i) == data) return ui::testkit::ChooseItem(list, i);
}

} // namespace

int PeerMain(int argc, char** argv)
{
    const std::vector<std::string> a(argv, argv + argc);
    if (a.size() < 7) {
        std::fprintf(stderr, "usage: %s <connection> <user> <login> <password> <stop> <action> <arguments>...\n",
                     argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::HoldingSession>(engine.Open(settings)));
        });
    YesPrompts prompts;
    policies::testing::ResetComponent();
    // A desktop starting connects the component itself.
    if (a[6] != "start") policies::testing::ConnectComponent(a[1], a[2]);
    policies::Data.strSQLUser = a[3];
    policies::Data.strSQLPassword = modEncriptSerial::EncriptSerial(a[4], policies::Data.texts);
    const bool loseCommit = a[5] == "lost";
    const int stop = loseCommit ? 1000 : std::stoi(a[5]);
    const std::string& action = a[6];
    const auto number = [&](std::size_t i) { return std::stol(a.at(i)); };

    std::function<bool()> act;
    std::shared_ptr<policies::frmDetalhes> payment;
    std::shared_ptr<policies::frmPlanoPag> collection;
    if ((action == "pay" && (a.size() == 12 || a.size() == 13)) || (action == "undo" && a.size() == 10)) {
        payment = std::make_shared<policies::frmDetalhes>();
        payment->Recibo_ID = number(7);
        payment->P_Pagamento_ID = number(8);
        payment->Contacto_ID = number(9);
        payment->Show(ui::vbModeless);
        ui::testkit::ProcessEvents(5);
        if (action == "pay") {
            const long conta = number(10);
            prompts.amount = a[11];
            const std::string doc = a.size() == 13 ? a[12] : std::string();
            act = [&payment, conta, doc] {
                // "Pagar >>", the amount typed, then the account chosen and OK.
                payment->Command3_Click();
                if (!doc.empty()) payment->FXDoc_No.SetText(doc);
                if (payment->FXModo_Pagamento.ListCount() > 0) ui::testkit::ChooseItem(payment->FXModo_Pagamento, 0);
                ChooseData(payment->FXCaixa_ID, conta);
                payment->Command1_Click();
                return !payment->IsLoaded();
            };
        } else {
            act = [&payment] {
                payment->Command4_Click();
                return !payment->IsLoaded();
            };
        }
    } else if ((action == "payout" && a.size() == 11) || (action == "unpay" && a.size() == 10)) {
        collection = std::make_shared<policies::frmPlanoPag>();
        collection->Recibo_ID = number(7);
        collection->Contacto_ID = number(8);
        collection->Seguradora_ID = number(9);
        collection->Username = a[2];
        collection->Show(ui::vbModeless);
        ui::testkit::ProcessEvents(5);
        const bool tick = action == "payout";
        const long conta = tick ? number(10) : 0;
        act = [&collection, &prompts, tick, conta] {
            if (tick) {
                collection->FXEData_Pagamento.SetText(core::Format(policies::modCode::GetServerDate(), "dd-mm-yyyy"));
                if (collection->FXEModo_Pagamento.ListCount() > 0)
                    ui::testkit::ChooseItem(collection->FXEModo_Pagamento, 0);
                ChooseData(collection->FXCaixa_ID, conta);
            }
            const std::size_t said = prompts.Messages().size();
            ui::testkit::Click(collection->FXEPag_Efectuado);
            return prompts.Messages().size() == said && (collection->FXEPag_Efectuado.Value() == ui::vbChecked) == tick;
        };
    } else if (action == "start" && (a.size() == 9 || a.size() == 12)) {
        act = [&a, &payment, &number] {
            // The settings a desktop logs the component in with: the login as its service account.
            const std::string scrambled = modEncriptSerial::EncriptSerial(a[4], policies::Data.texts);
            const std::pair<const char*, std::string> settings[] = {{"dtSecurityInfo", "False"},
                                                                    {"dtUser", a[3]},
                                                                    {"dtPassword", scrambled},
                                                                    {"dtInitialCatalog", a[7]},
                                                                    {"dtDataSource", a[8]}};
            winreg::HKEY key = 0;
            if (winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", &key) !=
                winreg::ERROR_SUCCESS)
                return false;
            for (const auto& [name, value] : settings) {
                const auto bytes = winreg::StringData(value);
                winreg::RegSetValueEx(key, name, 0, winreg::REG_SZ, bytes.data(), winreg::DWORD(bytes.size()));
            }
            winreg::RegCloseKey(key);
            com::Args login;
            login.AddValue(core::Variant(a[3]));
            login.AddValue(core::Variant(scrambled));
            const bool connected = policies::ClassLogin("Rarireze", com::Optional(login, 0), com::Optional(login, 1));
            if (a.size() == 12) {
                payment = std::make_shared<policies::frmDetalhes>();
                payment->Recibo_ID = number(9);
                payment->P_Pagamento_ID = number(10);
                payment->Contacto_ID = number(11);
                payment->Show(ui::vbModeless);
                ui::testkit::ProcessEvents(5);
            }
            return connected;
        };
    } else {
        std::fprintf(stderr, "unknown action\n");
        return 2;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go") return 1;
    if (stop >= 0) {
        dbschema::HoldingSession::HoldFrom() = "INSERT INTO tbContas_Bancarias_Transferencias";
        dbschema::HoldingSession::HoldAt() = stop;
        dbschema::HoldingSession::LoseCommitReply() = loseCommit;
    }
    bool written = false;
    try {
        written = act();
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 1;
    }
    std::string said;
    for (const std::string& m : prompts.Messages())
        said += " | " + m;
    for (char& c : said)
        if (c == '\r' || c == '\n') c = ' ';
    std::cout << "done " << (written ? 1 : 0) << " " << prompts.Messages().size() << said << std::endl;
    if (payment && payment->IsLoaded()) ui::Unload(*payment);
    if (collection) {
        collection->OwnerForm = core::Variant();
        ui::Unload(*collection);
    }
    return 0;
}
