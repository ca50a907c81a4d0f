// A second desktop with the policy window's receipt commands and the payment window, for the tests of
// two people at once on one premium receipt: it connects the policies component to the catalog of
// the connection string on its command line (with the login the accounting link uses), answers
// "ready", and runs each line it reads, answering "done <written> <last message>" (written: 1 when
// the command stored its work; the message with its line breaks as blanks):
//   "return <recibo_id> [hold] [from <term>]", "delete <recibo_id> [hold] [from <term>]": "Devolver" /
//       "Eliminar", every question answered Yes, from the window showing the receipt's term (or the term
//       given); with hold, it stops once it has read the receipt's paid instalments;
//   "flag <recibo_id> [from <term>]": "Prémio adicional" toggled, from the window as above;
//   "load <recibo_id>": the receipt's pane as the window loads it (answers "loaded");
//   "save <recibo_id> <total> [hold]": that pane saved with the total changed; with hold, it stops once
//       it has read the row it checks against what it loaded;
//   "list <apolice_id>": the term's receipts as the window lists them (answers "listed");
//   "new <apolice_id> <recibo_no> <total> [hold]": a new premium receipt of that number and total for
//       March to May 2025 typed in the listed term's pane and saved; with hold, it stops once it has
//       looked for the number among the term's receipts;
//   "move <recibo_id> <from term> <to term>": "Transferir para outra Anuidade" from the term shown;
//   "series <apolice_id> <contacto_id>": the term's provisional receipts replaced by one of 100 for
//       2025, answering "done 1 <receipts kept because paid>";
//   "pay <recibo_id> <p_pagamento_id> <contacto_id> [hold]": the payment window of the instalment,
//       its debt paid now and OK pressed; with hold, it stops once it has read the instalment under
//       the receipt's lock.
// A stop answers "held" and goes on at the next line.
#include "common/modEncriptSerial.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/LoadedRows.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/receipts/logic/Provisorios.h"
#include "policies/receipts/logic/ReceiptCommands.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include "db/testing/HoldingSession.h"
#include "db/testing/TestEngine.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using core::Variant;
using namespace policies;
using modRecibos::ReceiptKind;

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

Variant Column(db::Recordset& rs, const char* name) { return rs[name].Value(); }
long Long(const Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : core::CLng(v); }
core::Currency Money(const Variant& v) { return v.IsNull() || v.IsEmpty() ? core::Currency() : core::CCur(v); }
core::DateTime Date(const Variant& v) { return v.IsNull() || v.IsEmpty() ? core::NoDate : core::CDate(v); }
std::string Text(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : core::CStr(v); }

// The stored receipt as the premium pane shows it, with its term's header.
modRecibos::ReceiptValues Pane(long id)
{
    modRecibos::ReceiptValues v;
    db::Recordset rs(Data.SqlServer(),
                     "SELECT r.*, t.seguradora_id AS term_insurer, t.apolice_no, t.apolice_main_id, "
                     "t.data_inicio AS termo_inicio, t.data_termo FROM tbClientes_Rarireze_Recibos r "
                     "JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id WHERE r.recibo_id = " +
                         std::to_string(id));
    v.Recibo_ID = id;
    v.RowTag = 1;
    v.Username = Data.strCurrentUser;
    v.Apolice_ID = Long(Column(rs, "apolice_id"));
    v.Apolice_Main_ID = Long(Column(rs, "apolice_main_id"));
    v.Contacto_ID = Long(Column(rs, "contacto_id"));
    v.Seguradora_ID = Long(Column(rs, "term_insurer"));
    v.Apolice_No = Text(Column(rs, "apolice_no"));
    v.Termo_Inicio = Date(Column(rs, "termo_inicio"));
    v.Termo_Fim = Date(Column(rs, "data_termo"));
    v.Recibo_No = Text(Column(rs, "recibo_no"));
    v.Guia_No = Text(Column(rs, "guia_no"));
    v.Premio_Simples = Money(Column(rs, "premio_simples"));
    v.Premio_Comercial = Money(Column(rs, "premio_comercial"));
    v.Premio_Total = Money(Column(rs, "premio_total"));
    v.Comissao_m = Money(Column(rs, "comissao_m"));
    v.Comissao_c = Money(Column(rs, "comissao_c"));
    v.Comissao_cr = Money(Column(rs, "comissao_cr"));
    v.Comissao = Money(Column(rs, "comissao"));
    v.Data_Emissao = Date(Column(rs, "data_emissao"));
    v.Data_Vencimento = Date(Column(rs, "data_vencimento"));
    v.Data_Resolucao = Date(Column(rs, "data_resolucao"));
    v.Data_Inicio = Date(Column(rs, "data_inicio"));
    v.Data_Fim = Date(Column(rs, "data_fim"));
    return v;
}

// The policy window's command context on the receipt's row, its term shown.
modRecibos::CommandContext Context(long id, long shownTerm = 0)
{
    const modRecibos::ReceiptValues v = Pane(id);
    modRecibos::CommandContext c;
    c.Apolice_ID = shownTerm ? shownTerm : v.Apolice_ID;
    c.Apolice_Main_ID = v.Apolice_Main_ID;
    c.Contacto_ID = v.Contacto_ID;
    c.Seguradora_ID = v.Seguradora_ID;
    c.Apolice_No = v.Apolice_No;
    c.Caption = "Apólice";
    c.HasRows = true;
    c.RowKey = "#" + std::to_string(id);
    c.RowNumber = v.Recibo_No;
    c.RowTag = 1;
    c.ContractUpdate = [](long apolice) { return modCode::ActualizarContrato(apolice, true, nullptr); };
    return c;
}

} // namespace

int PeerMain(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <connection string> <user> [<login> <password>]\n", argv[0]);
        return 2;
    }
    dbschema::BackendWrap wrap(
        dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
            return std::unique_ptr<db::Session>(std::make_unique<dbschema::HoldingSession>(engine.Open(settings)));
        });
    YesPrompts prompts;
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    if (argc == 5) {
        Data.strSQLUser = argv[3];
        Data.strSQLPassword = modEncriptSerial::EncriptSerial(argv[4], Data.texts);
    }
    LoadedRows loaded = ReceiptColumns();
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string step, option;
        long id = 0;
        in >> step >> id;
        const std::size_t said = prompts.Messages().size();
        bool written = false;
        auto hold = [&](std::vector<std::string> after) {
            if (option == "hold") dbschema::HoldingSession::HoldAfter() = std::move(after);
        };
        if (step == "return" || step == "delete" || step == "flag") {
            long shown = 0;
            for (std::string word; in >> word;)
                if (word == "from")
                    in >> shown;
                else
                    option = word;
            hold({"FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago>0"});
            const modRecibos::CommandContext c = Context(id, shown);
            written = (step == "return"   ? modRecibos::Devolver(ReceiptKind::Premio, c)
                       : step == "delete" ? modRecibos::Eliminar(ReceiptKind::Premio, c)
                                          : modRecibos::AlternarAdicional(c))
                          .Done;
        } else if (step == "load") {
            loaded.Load(Data.SqlServer(), "recibo_id", id);
            std::cout << "loaded" << std::endl;
            continue;
        } else if (step == "save") {
            long total = 0;
            in >> total >> option;
            hold({"motivo_devolucao", "WITH (UPDLOCK)"});
            modRecibos::ReceiptValues v = Pane(id);
            v.Premio_Total = core::Currency(total);
            v.Loaded = &loaded;
            const modRecibos::WriteResult r = modRecibos::Write(
                ReceiptKind::Premio, v, [&] { modCode::ActualizarContrato(v.Apolice_ID, true, nullptr); });
            written = r.Saved;
            if (!r.ChangedByAnother.empty()) prompts.MsgBox(r.ChangedByAnother, ui::vbInformation, "");
        } else if (step == "list") {
            loaded.Load(Data.SqlServer(), "apolice_id", id);
            std::cout << "listed" << std::endl;
            continue;
        } else if (step == "new") {
            // id: the term; the pane of a new receipt filled as the user types it.
            std::string number;
            long total = 0;
            in >> number >> total >> option;
            hold({"SELECT recibo_id, tipo_id FROM", "recibo_no_converted ="});
            modRecibos::ReceiptValues v;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " +
                                                       std::to_string(id));
                v.Apolice_ID = id;
                v.Apolice_Main_ID = Long(Column(rs, "apolice_main_id"));
                v.Contacto_ID = Long(Column(rs, "contacto_id"));
                v.Seguradora_ID = Long(Column(rs, "seguradora_id"));
                v.Apolice_No = Text(Column(rs, "apolice_no"));
                v.Termo_Inicio = Date(Column(rs, "data_inicio"));
                v.Termo_Fim = Date(Column(rs, "data_termo"));
            }
            v.IsNew = true;
            v.NewTipo = 1;
            v.RowTag = 1;
            v.Username = Data.strCurrentUser;
            v.Recibo_No = number;
            v.Premio_Comercial = core::Currency(90);
            v.Premio_Total = core::Currency(total);
            v.Data_Emissao = v.Data_Inicio = core::DateSerial(2025, 3, 1);
            v.Data_Vencimento = core::DateSerial(2025, 3, 20);
            v.Data_Resolucao = core::DateSerial(2025, 4, 20);
            v.Data_Fim = core::DateSerial(2025, 5, 31);
            v.Loaded = &loaded;
            const modRecibos::WriteResult r = modRecibos::Write(
                ReceiptKind::Premio, v, [&] { modCode::ActualizarContrato(v.Apolice_ID, true, nullptr); });
            written = r.Saved;
            if (!r.ChangedByAnother.empty()) prompts.MsgBox(r.ChangedByAnother, ui::vbInformation, "");
        } else if (step == "move") {
            long from = 0, to = 0;
            in >> from >> to;
            written =
                modRecibos::Transferir(ReceiptKind::Premio, Context(id, from), std::to_string(to), "outra", {}).Done;
        } else if (step == "series") {
            // id: the term; one provisional receipt of 100 for its year, collected by the brokerage.
            modRecibos::ProvisionalTerm term;
            term.Apolice_ID = id;
            in >> term.Contacto_ID;
            term.Username = Data.strCurrentUser;
            modRecibos::AnnualAmounts annual;
            annual.Premio_Simples = annual.Premio_Comercial = annual.Premio_Total = core::Currency(100);
            const auto kept = modRecibos::WriteProvisionalSeries(
                term,
                modRecibos::ProvisionalSeries(0, core::DateSerial(2025, 1, 1), core::DateSerial(2025, 12, 31), annual));
            std::cout << "done " << (kept ? 1 : 0) << " " << kept.value_or(-1) << std::endl;
            continue;
        } else if (step == "pay") {
            auto window = std::make_shared<frmDetalhes>();
            window->Recibo_ID = id;
            in >> window->P_Pagamento_ID >> window->Contacto_ID >> option;
            window->Show(ui::vbModeless);
            window->vvPago = window->vvValor;
            window->FXData.SetValue(modCode::GetServerDate());
            if (window->FXModo_Pagamento.ListCount() > 0) window->FXModo_Pagamento.SetListIndex(0);
            hold({"tbClientes_Rarireze_Recibos.recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT JOIN"});
            window->Command1_Click();
            written = !window->IsLoaded();
            if (window->IsLoaded()) ui::Unload(*window);
        } else {
            std::cout << "unknown step " << step << std::endl;
            continue;
        }
        dbschema::HoldingSession::HoldAfter().clear();
        std::string text = prompts.Messages().size() > said ? prompts.Messages().back() : "";
        for (char& ch : text)
            if (ch == '\r' || ch == '\n') ch = ' ';
        std::cout << "done " << (written ? 1 : 0) << (text.empty() ? "" : " " + text) << std::endl;
    }
    return 0;
}
