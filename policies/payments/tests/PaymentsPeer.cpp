// A second desktop for the tests of two people at once on one receipt or one client's credit: it
// connects the policies component to the catalog of the connection string on its command line,
// prepares its action, answers "ready", and on the line "go" does it, answering "done <written>
// <messages> [<the last message since go>]" (written: 1 when the action stored its work, 0 when it
// was refused).
//   plan <recibo> <contacto> <seguradora> <instalments>   the collection window's plan generated anew
//   route <recibo> <contacto> <seguradora> insurer|brokerage  the collection window's route changed
//   clear <recibo> <contacto> <seguradora> -                  the collection window's plan cleared
//   close <recibo> <contacto> <seguradora> -                  the collection window, open since
//                                                     "ready", closed (written: nothing was said)
//   payout <recibo> <contacto> <seguradora> <dd-mm-yyyy> <login> <password>
//                                                     a refund paid to the client in one go (the login
//                                                     and password the accounting link uses)
//   mark <recibo> <contacto> <seguradora> hold|-        "Pagamento efectuado:" of the insurer's
//                                                     collection clicked in the collection window, open
//                                                     since "ready"; with hold it stops once it has read
//                                                     the receipt under its lock
//   use <contacto> <recibo> <instalment> <amount>        the instalment paid from the client's credit
//   move <contacto> <instalment> <origem> <amount> [hold]  part of the instalment's payment to the
//                                                     credit; with hold it stops once it has read the
//                                                     instalment's paid amount under its locks
//   undo <recibo> <instalment> <contacto> hold|-        the payment window's "anular a cobrança" of the
//                                                     instalment, answered Yes; with hold it stops once
//                                                     it has reset the instalment, before it commits
//   return <recibo> hold|-                               the policy window's "Devolver" of the premium,
//                                                     every question answered Yes; with hold it stops
//                                                     once it has read the receipt's paid instalments
//   pay <recibo> <instalment> <contacto> <login> <password> hold|-
//                                                     the payment window of the instalment, its debt
//                                                     paid now and OK pressed; with hold it stops once
//                                                     it has read the instalment under the receipt's lock
// A stop answers "held" and goes on at the next line.
#include "common/modEncriptSerial.h"
#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"
#include "db/testing/WriteCheck.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "platform/db/Recordset.h"
#include "policies/host/modCode.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/payments/frmPlanoPag.h"
#include "policies/payments/logic/ClientCredit.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/receipts/logic/ReceiptCommands.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace pay = policies::payments;

namespace {

// The user answers Yes to every question and reads every message.
class YesPrompts : public ui::UnattendedPrompts
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        UnattendedPrompts::MsgBox(prompt, buttons, title);
        const int set = buttons & 7;
        return set == ui::vbYesNo || set == ui::vbYesNoCancel ? ui::vbYes : ui::vbOK;
    }
};

// The policy window's command context on the premium's row, its term shown.
policies::modRecibos::CommandContext ReceiptRow(long id)
{
    db::Recordset rs(policies::Data.SqlServer(),
                     "SELECT r.apolice_id, r.contacto_id, r.recibo_no, t.apolice_main_id, t.seguradora_id, "
                     "t.apolice_no FROM tbClientes_Rarireze_Recibos r JOIN tbClientes_Rarireze t ON t.apolice_id = "
                     "r.apolice_id WHERE r.recibo_id = " +
                         std::to_string(id));
    const auto number = [&](const char* c) { return core::CLng(rs[c].ValueOr(core::Variant(0L))); };
    const auto text = [&](const char* c) { return core::CStr(rs[c].ValueOr(core::Variant(std::string()))); };
    policies::modRecibos::CommandContext c;
    c.Apolice_ID = number("apolice_id");
    c.Apolice_Main_ID = number("apolice_main_id");
    c.Contacto_ID = number("contacto_id");
    c.Seguradora_ID = number("seguradora_id");
    c.Apolice_No = text("apolice_no");
    c.Caption = "Apólice";
    c.HasRows = true;
    c.RowKey = "#" + std::to_string(id);
    c.RowNumber = text("recibo_no");
    c.RowTag = 1;
    c.ContractUpdate = [](long apolice) { return policies::modCode::ActualizarContrato(apolice, true, nullptr); };
    return c;
}

} // namespace

int PeerMain(int argc, char** argv)
{
    const std::vector<std::string> a(argv, argv + argc);
    if (a.size() < 4) {
        std::fprintf(stderr, "usage: %s <connection string> <user> <action> <arguments>...\n", argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::HoldingSession>(engine.Open(settings)));
        });
    YesPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(a[1], a[2]);
    const auto number = [&](std::size_t i) { return std::stol(a.at(i)); };
    const auto money = [&](std::size_t i) { return core::CCur(core::Variant(a.at(i))); };

    std::function<bool()> action;
    std::shared_ptr<policies::frmPlanoPag> window;
    const bool payout = a[3] == "payout" && a.size() == 10;
    if (payout) {
        policies::Data.strSQLUser = a[8];
        policies::Data.strSQLPassword = modEncriptSerial::EncriptSerial(a[9], policies::Data.texts);
    }
    if (((a[3] == "plan" || a[3] == "route" || a[3] == "clear" || a[3] == "close" || a[3] == "mark") &&
         a.size() == 8) ||
        payout) {
        window = std::make_shared<policies::frmPlanoPag>();
        window->Recibo_ID = number(4);
        window->Contacto_ID = number(5);
        window->Seguradora_ID = number(6);
        window->Username = a[2];
        window->Show(ui::vbModeless);
        ui::testkit::ProcessEvents(5);
    }
    if (a[3] == "route" && a.size() == 8) {
        const bool insurer = a[7] == "insurer";
        action = [&, insurer] {
            ui::testkit::Click(insurer ? window->Option1 : window->Option2);
            return (insurer ? window->Option1 : window->Option2).Value();
        };
    } else if (payout) {
        const std::string date = a[7];
        action = [&, date] {
            window->FXEData_Pagamento.SetText(date);
            if (window->FXEModo_Pagamento.ListCount() > 0) ui::testkit::ChooseItem(window->FXEModo_Pagamento, 0);
            if (window->FXCaixa_ID.ListCount() > 0) ui::testkit::ChooseItem(window->FXCaixa_ID, 0);
            const std::size_t said = prompts.Messages().size();
            ui::testkit::Click(window->FXEPag_Efectuado);
            return prompts.Messages().size() == said && window->FXEPag_Efectuado.Value() == ui::vbChecked;
        };
    } else if (a[3] == "mark" && a.size() == 8) {
        const bool held = a[7] == "hold";
        action = [&, held] {
            if (held)
                dbschema::HoldingSession::HoldAfter() = {
                    "SELECT p_directo_efectuado, p_directo_data FROM tbClientes_Rarireze_Recibos"};
            const int before = window->FXP_Directo_Efectuado.Value();
            const std::size_t said = prompts.Messages().size();
            ui::testkit::Click(window->FXP_Directo_Efectuado);
            return prompts.Messages().size() == said && window->FXP_Directo_Efectuado.Value() != before;
        };
    } else if (a[3] == "close" && a.size() == 8) {
        action = [&] {
            window->OwnerForm = core::Variant();
            const std::size_t said = prompts.Messages().size();
            ui::Unload(*window);
            return prompts.Messages().size() == said;
        };
    } else if (a[3] == "clear" && a.size() == 8) {
        action = [&] {
            window->Command3_Click();
            return window->ListView1.ListItems().Count() == 0;
        };
    } else if (a[3] == "plan" && a.size() == 8) {
        const std::string instalments = a[7];
        action = [&, instalments] {
            window->FXNum.SetText(instalments);
            bool cancel = false;
            window->FXNum_Validate(cancel); // the minimum instalment for that number
            return !cancel && window->Command2_Click();
        };
    } else if (a[3] == "use" && a.size() == 8) {
        action = [&] {
            db::Transaction tx(policies::Data.SqlServer(), "payments_peer");
            pay::CreditUseBounds bounds;
            if (pay::WriteCreditUse(policies::Data.SqlServer(), {number(4), number(5), number(6), money(7)}, bounds) !=
                pay::CreditUseOutcome::Written)
                return false;
            tx.Commit();
            return true;
        };
    } else if (a[3] == "move" && (a.size() == 8 || a.size() == 9)) {
        const bool held = a.size() == 9 && a[8] == "hold";
        action = [&, held] {
            if (held)
                dbschema::HoldingSession::HoldAfter() = {
                    "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id"};
            const long recibo = pay::InstalmentReceipt(policies::Data.SqlServer(), number(5));
            db::Transaction tx(policies::Data.SqlServer(), "payments_peer");
            if (pay::WriteCredit(policies::Data.SqlServer(), {number(4), number(5), number(6), money(7), recibo}) !=
                pay::CreditOutcome::Written)
                return false;
            tx.Commit();
            return true;
        };
    } else if (a[3] == "return" && a.size() == 6) {
        const long id = number(4);
        const bool held = a[5] == "hold";
        action = [id, held] {
            if (held) dbschema::HoldingSession::HoldAfter() = {"FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago>0"};
            return policies::modRecibos::Devolver(policies::modRecibos::ReceiptKind::Premio, ReceiptRow(id)).Done;
        };
    } else if (a[3] == "undo" && a.size() == 8) {
        auto undo = std::make_shared<policies::frmDetalhes>();
        undo->Recibo_ID = number(4);
        undo->P_Pagamento_ID = number(5);
        undo->Contacto_ID = number(6);
        undo->Show(ui::vbModeless);
        const bool held = a[7] == "hold";
        action = [undo, held] {
            if (held)
                dbschema::HoldingSession::HoldAfter() = {
                    "SELECT Count(*) as num FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id"};
            undo->Command4_Click();
            const bool undone = !undo->IsLoaded();
            if (undo->IsLoaded()) ui::Unload(*undo);
            return undone;
        };
    } else if (a[3] == "pay" && a.size() == 10) {
        policies::Data.strSQLUser = a[7];
        policies::Data.strSQLPassword = modEncriptSerial::EncriptSerial(a[8], policies::Data.texts);
        auto payment = std::make_shared<policies::frmDetalhes>();
        payment->Recibo_ID = number(4);
        payment->P_Pagamento_ID = number(5);
        payment->Contacto_ID = number(6);
        payment->Show(ui::vbModeless);
        const bool held = a[9] == "hold";
        action = [payment, held] {
            payment->vvPago = payment->vvValor;
            payment->FXData.SetValue(policies::modCode::GetServerDate());
            if (payment->FXModo_Pagamento.ListCount() > 0) payment->FXModo_Pagamento.SetListIndex(0);
            if (held)
                dbschema::HoldingSession::HoldAfter() = {
                    "tbClientes_Rarireze_Recibos.recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT JOIN"};
            payment->Command1_Click();
            const bool paid = !payment->IsLoaded();
            if (payment->IsLoaded()) ui::Unload(*payment);
            return paid;
        };
    } else {
        std::fprintf(stderr, "unknown action\n");
        return 2;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "go") return 1;
    bool written = false;
    const std::size_t before = prompts.Messages().size();
    try {
        written = action();
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 1;
    }
    std::string last = prompts.Messages().size() > before ? " " + prompts.Messages().back() : std::string();
    for (char& c : last)
        if (c == '\r' || c == '\n') c = ' ';
    std::cout << "done " << (written ? 1 : 0) << " " << prompts.Messages().size() << last << std::endl;
    if (window) {
        window->OwnerForm = core::Variant();
        ui::Unload(*window);
    }
    return 0;
}
