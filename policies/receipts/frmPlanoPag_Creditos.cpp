#include "policies/receipts/frmPlanoPag_Creditos.h"

#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "db/Migrations.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/payments/CreditDialogs.h"
#include "policies/payments/logic/ClientCredit.h"

namespace policies {

namespace {

void Refuse(const std::string& text) { ui::MsgBox(text, ui::vbInformation, "Créditos"); }

} // namespace

frmPlanoPag_Creditos::frmPlanoPag_Creditos()
    : ui::Form("frmPlanoPag_Creditos", "Registar Valor a Crédito", ui::Rect{0, 0, 5940, 2520})
{
    SetBorderStyle(ui::vbFixedSingle);
    FXValor.SetAlignment(ui::vbRightJustify);
    // The reason is chosen first: the amount comes proposed, shown in euros.
    const int amountTab = FXValor.TabIndex();
    FXValor.SetTabIndex(FXOrigem_ID.TabIndex());
    FXOrigem_ID.SetTabIndex(amountTab);
    FXValor.GotFocus = [this] { modControls::ControlGotFocus(FXValor, modControls::cftEuro); };
    FXValor.LostFocus = [this] { modControls::ControlLostFocus(FXValor, modControls::cftEuro); };
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Load = [this] { Form_Load(); };
    Resize = [this] { placed_ = payments::CentreOnOwner(*this, placed_); };
}

void frmPlanoPag_Creditos::Form_Load()
{
    modControlFill::ControlFill(Data, FXOrigem_ID, "SELECT * FROM tbClientes_Creditos_Caixa_Origens ORDER BY descrit",
                                "descrit", "origem_id");
}

void frmPlanoPag_Creditos::Command1_Click() { ui::Unload(*this); }

void frmPlanoPag_Creditos::Command2_Click()
{
    bool done = false;
    Trap("frmPlanoPag_Creditos", "Command2_Click", false, [&] {
        if (P_Pagamento_ID < 1) return true;
        if (FXOrigem_ID.ListIndex() < 0) {
            Refuse("Tem de indicar um motivo para o registo do crédito.");
            if (Visible()) FXOrigem_ID.SetFocus();
            return true;
        }
        const std::optional<core::Currency> amount = payments::AmountInBox(*this, FXValor);
        if (!amount || !(*amount > core::Currency())) {
            Refuse(amount ? "Tem de indicar um valor posítivo para o montante a movimentar."
                          : "Tem de indicar um valor válido no montante a movimentar.");
            if (Visible()) FXValor.SetFocus();
            return true;
        }
        payments::TakeClient(Main, Contacto_ID);
        if (Contacto_ID == 0) {
            Refuse("Não foi possível registar este registo porque não foi encontrada a conta corrente deste cliente.");
            return true;
        }
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        db::Connection& cn = Data.SqlServer();
        // The move lowers the payment's goes, which an old catalog does not keep.
        if (const std::string outdated = dbschema::OutdatedCatalogText(cn); !outdated.empty()) {
            Refuse(outdated);
            return true;
        }
        payments::CreditOutcome outcome = payments::CheckCredit(payments::RowPaid(cn, P_Pagamento_ID), *amount);
        if (outcome == payments::CreditOutcome::Written) {
            const long recibo = payments::InstalmentReceipt(cn, P_Pagamento_ID);
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmPlanoPag_Creditos.Command2_Click");
            outcome = payments::WriteCredit(
                cn, {Contacto_ID, P_Pagamento_ID, FXOrigem_ID.ItemData(FXOrigem_ID.ListIndex()), *amount, recibo});
            if (outcome != payments::CreditOutcome::Written) {
                tx.Rollback();
            } else {
                tx.Commit();
                done = true;
            }
        }
        if (outcome == payments::CreditOutcome::NoPayment)
            Refuse("Este registo do plano de pagamentos não tem qualquer pagamento associado.");
        else if (outcome == payments::CreditOutcome::AbovePayment)
            Refuse("O valor que pretende creditar na conta corrente é superior ao pagamento registado.");
        else if (outcome == payments::CreditOutcome::NoRow)
            Refuse(payments::RowGoneText());
        return true;
    });
    if (!done) return;
    payments::RefreshMain(Main);
    ui::Unload(*this);
}

} // namespace policies
