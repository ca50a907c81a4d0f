#include "policies/payments/frmPlanoPag_Debitos.h"

#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/payments/CreditDialogs.h"
#include "policies/payments/logic/ClientCredit.h"

namespace policies {

namespace {

void Refuse(const std::string& text, const char* title = "Créditos") { ui::MsgBox(text, ui::vbInformation, title); }

} // namespace

frmPlanoPag_Debitos::frmPlanoPag_Debitos()
    : ui::Form("frmPlanoPag_Debitos", "Debitar a Conta Corrente", ui::Rect{0, 0, 5940, 2100})
{
    SetBorderStyle(ui::vbFixedSingle);
    FXValor.SetAlignment(ui::vbRightJustify);
    FXValor.GotFocus = [this] { modControls::ControlGotFocus(FXValor, modControls::cftEuro); };
    FXValor.LostFocus = [this] { modControls::ControlLostFocus(FXValor, modControls::cftEuro); };
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Resize = [this] { placed_ = payments::CentreOnOwner(*this, placed_); };
}

void frmPlanoPag_Debitos::Command1_Click() { ui::Unload(*this); }

void frmPlanoPag_Debitos::Command2_Click()
{
    bool done = false;
    Trap("frmPlanoPag_Debitos", "Command2_Click", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        if (P_Pagamento_ID < 1) return true;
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
        db::Connection& cn = Data.SqlServer();
        payments::CreditUseBounds bounds = payments::CreditUseLimit(cn, Contacto_ID, Recibo_ID, P_Pagamento_ID);
        payments::CreditUseOutcome outcome = payments::CheckCreditUse(bounds, *amount);
        if (outcome == payments::CreditUseOutcome::Written) {
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmPlanoPag_Debitos.Command2_Click");
            outcome = payments::WriteCreditUse(cn, {Contacto_ID, Recibo_ID, P_Pagamento_ID, *amount}, bounds);
            if (outcome != payments::CreditUseOutcome::Written) {
                tx.Rollback();
            } else {
                tx.Commit();
                done = true;
            }
        }
        switch (outcome) {
        case payments::CreditUseOutcome::NoCredit:
            Refuse("Não existem créditos a favor deste cliente.", "Conta Corrente");
            break;
        case payments::CreditUseOutcome::AboveBalance:
            ui::MsgBox("O saldo máximo disponível na conta corrente é " +
                       core::Format(core::Variant(bounds.balance), "#,##0.00") + ".");
            break;
        case payments::CreditUseOutcome::AboveDebt:
            ui::MsgBox("O valor máximo possivel neste pagamento é de " +
                       core::Format(core::Variant(bounds.debt), "#,##0.00") + ".");
            break;
        case payments::CreditUseOutcome::NoRow: Refuse(payments::RowGoneText()); break;
        default: break;
        }
        return true;
    });
    if (!done) return;
    payments::RefreshMain(Main);
    ui::Unload(*this);
}

} // namespace policies
