// A second desktop with the payment window, for the tests of a payment and an import at once: it
// connects the policies component to the catalog of the connection string on its command line, with
// the login the accounting link uses, answers "ready", and runs each line it reads:
//   "open <recibo_id> <p_pagamento_id> <contacto_id> [<amount> [unpaid]]": the payment window of the
//       instalment row, its whole debt entered as paid now with the payment's date and mode, as "Pagar >>"
//       leaves it; with row 0, a new row of the receipt asking amount, paid in full (with unpaid, nothing
//       paid: OK saves the row's details); answers "opened";
//   "transfer": "Pagar >>" pressed for what the instalment still owes (the amount asked taken as
//       offered), then the first cash box and payment mode chosen where none is, so that the payment
//       goes with its transfer; answers "transfer" and the box's index (-1 when the link offers none);
//   "pay [hold]": OK pressed; answers "paid" when the window wrote and closed, else "refused" and the
//       last message it showed; with hold, it first stops once it has read the instalment inside its
//       unit, answers "held" and goes on at the next line.
#include "common/modEncriptSerial.h"
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/payments/frmDetalhes.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The amount "Pagar >>" asks for is taken as offered.
class PeerPrompts : public ui::UnattendedPrompts
{
public:
    std::string InputBox(const std::string&, const std::string&, const std::string& defaultText) override
    {
        return defaultText;
    }
};

} // namespace

int PeerMain(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <connection string> <user> <login> <password>\n", argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::HoldingSession>(engine.Open(settings)));
        });
    PeerPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    policies::Data.strSQLUser = argv[3];
    policies::Data.strSQLPassword = modEncriptSerial::EncriptSerial(argv[4], policies::Data.texts);
    std::shared_ptr<policies::frmDetalhes> window;
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step;
        in >> step;
        if (step == "open") {
            window = std::make_shared<policies::frmDetalhes>();
            in >> window->Recibo_ID >> window->P_Pagamento_ID >> window->Contacto_ID;
            double amount = 0;
            std::string unpaid;
            in >> amount >> unpaid;
            window->Show(ui::vbModeless);
            if (amount > 0) window->vvValor = amount;
            window->vvPago = unpaid == "unpaid" ? 0 : window->vvValor;
            window->FXData.SetValue(policies::modCode::GetServerDate());
            if (window->FXModo_Pagamento.ListCount() > 0) window->FXModo_Pagamento.SetListIndex(0);
            std::cout << "opened" << std::endl;
        } else if (step == "transfer" && window) {
            window->vvPago = window->vvPagoAnterior;
            window->Command3_Click();
            if (window->FXCaixa_ID.ListIndex() < 0 && window->FXCaixa_ID.ListCount() > 0)
                window->FXCaixa_ID.SetListIndex(0);
            if (window->FXModo_Pagamento.ListIndex() < 0 && window->FXModo_Pagamento.ListCount() > 0)
                window->FXModo_Pagamento.SetListIndex(0);
            std::cout << "transfer " << window->FXCaixa_ID.ListIndex() << std::endl;
        } else if (step == "pay" && window) {
            std::string hold;
            in >> hold;
            // The instalment as the unit reads it again under the receipt's lock.
            if (hold == "hold")
                dbschema::HoldingSession::HoldAfter() = {
                    "tbClientes_Rarireze.apolice_no, tbClientes_Rarireze_Recibos.tipo_id"};
            const std::size_t said = prompts.Messages().size();
            window->Command1_Click();
            if (!window->IsLoaded()) {
                std::cout << "paid" << std::endl;
            } else {
                std::string text = prompts.Messages().size() > said ? prompts.Messages().back() : "";
                for (char& c : text)
                    if (c == '\r' || c == '\n') c = ' ';
                std::cout << "refused " << text << std::endl;
                ui::Unload(*window);
            }
            window.reset();
        } else {
            std::cout << "unknown step " << step << std::endl;
        }
    }
    return 0;
}
