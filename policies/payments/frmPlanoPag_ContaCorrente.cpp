// The collection window's popup entries on the client's credit: part of a paid row moved to it, and a
// row paid from it, each through its dialog.
#include "policies/payments/frmPlanoPag.h"

#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/payments/frmPlanoPag_Debitos.h"
#include "policies/payments/logic/ClientCredit.h"
#include "policies/receipts/frmPlanoPag_Creditos.h"

using core::Variant;

namespace policies {

void frmPlanoPag::mnEnviar_Click()
{
    Trap(
        "frmPlanoPag", "mnEnviar_Click", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return true;
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            const long row = SelectedRowId();
            const core::Currency proposed = payments::ProposedCredit(Data.SqlServer(), Recibo_ID, row);
            if (!(proposed > core::Currency())) {
                ui::MsgBox("Este registo não tem qualquer pagamento associado.", ui::vbInformation, "Créditos");
                return true;
            }
            auto credito = std::make_shared<frmPlanoPag_Creditos>();
            credito->Main = Variant(weak_from_this().lock());
            credito->P_Pagamento_ID = row;
            credito->Label.SetCaption("Enviar valor a crédito do cliente");
            credito->SetCaption("Registar Valor a Crédito");
            modControls::SetControlValue(credito->FXValor, Variant(proposed), modControls::cftEuro);
            credito->Show(ui::vbModal, this);
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::mnReceber_Click()
{
    Trap(
        "frmPlanoPag", "mnReceber_Click", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return true;
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            db::Connection& cn = Data.SqlServer();
            if (!(payments::CreditBalance(cn, Contacto_ID) > core::Currency())) {
                ui::MsgBox("Não existem créditos a favor deste cliente.", ui::vbInformation, "Conta Corrente");
                return true;
            }
            const long row = SelectedRowId();
            const payments::CreditUseBounds bounds = payments::CreditUseLimit(cn, Contacto_ID, Recibo_ID, row);
            if (!(bounds.limit > core::Currency())) {
                ui::MsgBox("Não foi possível determinar um intervalo de valores válido para esta operação.",
                           ui::vbInformation, "Créditos");
                return true;
            }
            auto debito = std::make_shared<frmPlanoPag_Debitos>();
            debito->Main = Variant(weak_from_this().lock());
            debito->P_Pagamento_ID = row;
            debito->Contacto_ID = Contacto_ID;
            debito->Recibo_ID = Recibo_ID;
            modControls::SetControlValue(debito->FXValor, Variant(bounds.limit), modControls::cftEuro);
            debito->Show(ui::vbModal, this);
            return true;
        },
        [&] { return ErrorTail(); });
}

} // namespace policies
