// The collection window's single payment to the client: "Pagamento Efectuado:" registers the payment
// of a refund or indemnity (the current-account movement, the receipt's collection columns and the
// bank transfer) or undoes it, by exactly what was registered.
#include "policies/payments/frmPlanoPag.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/ledger/modFechos.h"
#include "policies/payments/PaymentLink.h"
#include "policies/payments/logic/Payment.h"
#include "policies/payments/logic/PaymentUnit.h"
#include "policies/payments/logic/SinglePayment.h"

using core::Variant;
using modData::FormatSQLValue;
namespace tivane = policies::modSegurosTivaneAccess;

namespace policies {

namespace {

bool Missing(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

bool IsPaid(const Variant& ppValor) { return !Missing(ppValor) && core::IsNumeric(ppValor) && core::CDbl(ppValor) != 0; }

// A list whose choice is required: shown, enabled, with entries and none chosen.
bool ChoiceMissing(ui::ComboBox& list)
{
    return list.Visible() && list.ListCount() > 0 && list.ListIndex() < 0 && list.Enabled();
}

void FocusIfPossible(ui::Control& control)
{
    if (control.Visible() && control.Enabled()) control.SetFocus();
}

// A date the closed-period rule holds, its refusal shown: a closed period, or closings that could not
// be read because the connection failed, which refuse as well but say why.
bool ClosedRefused(const Variant& date, db::Connection& cn)
{
    const modFechos::ClosedState state = modFechos::ClosedDateState(date, &cn);
    if (state == modFechos::ClosedState::Open) return false;
    ui::MsgBox(state == modFechos::ClosedState::Unanswered ? std::string(modFechos::UnansweredText)
                                                           : payments::ClosedPeriodText(),
               ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
    return true;
}

} // namespace

void frmPlanoPag::FXEData_Pagamento_GotFocus()
{
    modControls::ControlGotFocus(FXEData_Pagamento, modControls::cftDate);
}

void frmPlanoPag::FXEData_Pagamento_LostFocus()
{
    modControls::ControlLostFocus(FXEData_Pagamento, modControls::cftDate);
}

void frmPlanoPag::FXEData_Pagamento_Validate(bool& cancel)
{
    cancel = modControls::ValidateDateControl(FXEData_Pagamento, modControls::cftDate);
}

void frmPlanoPag::ShowPagamentoLocked(bool paid)
{
    const ui::Color back = paid ? ui::vbButtonFace : ui::vbWindowBackground;
    FXEData_Pagamento.SetEnabled(!paid);
    FXEModo_Pagamento.SetEnabled(!paid);
    FXEModo_Pagamento.SetBackColor(back);
    FXEDocumento.SetEnabled(!paid);
    FXEDocumento.SetBackColor(back);
    if (!paid) {
        FXEModo_Pagamento.SetLocked(false);
        FXEDocumento.SetLocked(false);
    }
    for (ui::Label* label : {&LbEData_Pagamento, &LbEModo_Pagamento, &LbEDocumento})
        label->SetEnabled(!paid);
    if (FXCaixa_ID.Visible()) {
        FXCaixa_ID.SetEnabled(!paid);
        // The user's own cash box stays shown as fixed.
        FXCaixa_ID.SetBackColor(paid || FXCaixa_ID.Locked() ? ui::vbButtonFace : ui::vbWindowBackground);
    }
}

void frmPlanoPag::ShowPagamentoStored()
{
    bool paid = false;
    {
        db::Recordset rs(Data.SqlServer(),
                         "SELECT pp_valor FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + FormatSQLValue(Recibo_ID, 2));
        paid = !rs.EOF() && IsPaid(rs["pp_valor"].Value());
    }
    IgnoringClicks([&] { FXEPag_Efectuado.SetValue(paid ? ui::vbChecked : ui::vbUnchecked); });
    if (!paid) modControls::SetValueByType(FXEData_Pagamento, modControls::cftDate, modCode::GetServerDate());
    ShowPagamentoLocked(paid);
}

void frmPlanoPag::FXEPag_Efectuado_Click()
{
    if (vvIgnorarClick) return;
    if (!Visible()) return;
    SetMousePointer(ui::vbHourglass);
    const bool registar = FXEPag_Efectuado.Value() == ui::vbChecked;
    // Every path that writes nothing shows what is stored again: the state before the click.
    bool settled = false;
    Trap(
        "frmPlanoPag", "FXEPag_Efectuado_Click", false,
        [&] {
            settled = PagamentoEfectuado(registar);
            return true;
        },
        [&] { return ErrorTail(); });
    if (!settled) IgnoringClicks([&] { FXEPag_Efectuado.SetValue(registar ? ui::vbUnchecked : ui::vbChecked); });
    SetMousePointer(ui::vbDefault);
}

bool frmPlanoPag::PagamentoEfectuado(bool registar)
{
    db::Connection& cn = Data.SqlServer();
    const Variant data = modControls::GetControlDate(FXEData_Pagamento, modControls::cftDate);
    const bool mayChangeClosed = modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0024");
    if (registar) {
        if (FXEData_Pagamento.Visible() && FXEData_Pagamento.Enabled() && core::CDate(data) == core::NoDate) {
            IgnoringClicks([&] { FXEPag_Efectuado.SetValue(ui::vbUnchecked); });
            ui::MsgBox("Indique a data de pagamento.", ui::vbInformation);
            FocusIfPossible(FXEData_Pagamento);
            return false;
        }
        if (ChoiceMissing(FXEModo_Pagamento)) {
            IgnoringClicks([&] { FXEPag_Efectuado.SetValue(ui::vbUnchecked); });
            ui::MsgBox("Indique primeiro o modo de pagamento.", ui::vbInformation);
            FocusIfPossible(FXEModo_Pagamento);
            return false;
        }
        if (ChoiceMissing(FXCaixa_ID)) {
            IgnoringClicks([&] { FXEPag_Efectuado.SetValue(ui::vbUnchecked); });
            ui::MsgBox("Indique primeiro o caixa que pretende movimentar.", ui::vbInformation);
            FocusIfPossible(FXCaixa_ID);
            return false;
        }
        if (!mayChangeClosed && ClosedRefused(data, cn)) return false;
    }
    if (payments::TestAccountingLink(*this) != payments::LinkTest::Ready) return false;

    Variant trfId;
    if (registar) {
        if (FXCaixa_ID.ListIndex() >= 0) {
            const std::string refused =
                tivane::ValidarDataConta(core::CDate(data), FXCaixa_ID.ItemData(FXCaixa_ID.ListIndex()));
            if (!refused.empty()) {
                ui::MsgBox(payments::CashBoxLockedText(refused), ui::vbCritical, payments::CashBoxLockedTitle);
                return false;
            }
        }
    } else {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                 FormatSQLValue(Recibo_ID, 2));
        if (!rs.EOF()) {
            if (!mayChangeClosed && ClosedRefused(rs["pp_data_inicio"].Value(), cn)) return false;
            trfId = rs["trf_id"].Value();
        }
    }

    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
    const std::optional<long> company = payments::CompanyContact(cn);
    if (!company) {
        ui::MsgBox(payments::NoCompanyMessage(
                       registar ? "Não é possível registar o pagamento porque a empresa mediadora não está definida."
                                : "Não é possível anular o pagamento porque a empresa mediadora não está definida."),
                   ui::vbInformation, Caption());
        return false;
    }
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
    payments::SinglePaymentFacts facts;
    {
        db::Recordset rs(cn, "SELECT * FROM vwClientes_Recibos WHERE recibo_id = " + FormatSQLValue(Recibo_ID, 2));
        if (!rs.EOF()) {
            facts.tipoId = rs["tipo_id"].Value();
            facts.reciboNo = rs["recibo_no"].Value();
            facts.apoliceNo = rs["apolice_no"].Value();
            facts.premioTotal = rs["premio_total"].Value();
        }
    }
    facts.anular = !registar;
    facts.reciboId = Recibo_ID;
    facts.cliente = Contacto_ID;
    facts.empresa = *company;
    const core::Currency amount = payments::SinglePaymentAmount(facts.premioTotal);

    // A payment that left through a cash box goes with its transfer; its undo reverses only a
    // transfer the payment made.
    tivane::PaymentTransfer t;
    bool transfer = false;
    if (registar && FXCaixa_ID.Visible() && FXCaixa_ID.ListIndex() >= 0 && FXEModo_Pagamento.ListIndex() >= 0) {
        transfer = true;
        t.Conta_ID = FXCaixa_ID.ItemData(FXCaixa_ID.ListIndex());
        t.Modo_Pag_ID = FXEModo_Pagamento.ItemData(FXEModo_Pagamento.ListIndex());
        t.DataMovimento = core::CDate(data);
        t.Doc_No = FXEDocumento.Text();
    } else if (!registar && FXCaixa_ID.Visible() && !Missing(trfId) && core::IsNumeric(trfId) &&
               core::CLng(trfId) != 0) {
        transfer = true;
        t.Anulacao = true;
        t.DataMovimento = core::CDate(modCode::GetServerDate());
    }
    t.Valor = amount;
    t.Contacto_ID = Contacto_ID;
    t.Tipo = 2;
    t.Related_ID = Recibo_ID;

    const std::string id = FormatSQLValue(Recibo_ID, 2);
    bool stale = false;
    const auto writes = [&]() -> bool {
        return Trap(
            "frmPlanoPag", "FXEPag_Efectuado_Click", false,
            [&] {
                // The import's collection of the receipt sets the same flag after its read under this
                // lock: without it, it would post the payout again once this one commits.
                HoldUntilEnd(cn, ReceiptMoneyLock(Recibo_ID));
                // The stored flag is the statement's condition: a payment registered or undone
                // meanwhile (another window) changes no row, and nothing more is written.
                long changed = 0;
                if (registar)
                    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0, p_directo_efectuado = 0, "
                               "p_directo_data = null, p_directo_num = null, pp_valor = 1, pp_num = " +
                                   FormatSQLValue(Variant(FXEDocumento.Text()), 3) +
                                   ", pp_prestacao_min = null, pp_data_inicio=" +
                                   modControls::GetControlSQLValue(FXEData_Pagamento, modControls::cftDate) +
                                   ", pp_modo_pag = " +
                                   modControls::GetControlSQLValue(FXEModo_Pagamento, modControls::cftGeneral) +
                                   (transfer ? "" : ", trf_id = null") + " WHERE recibo_id = " + id +
                                   " AND pp_valor = 0",
                               &changed);
                else
                    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0, p_directo_efectuado = 0, "
                               "p_directo_data = null, p_directo_num = null, pp_valor = 0, pp_num = null, "
                               "pp_prestacao_min = null, pp_data_inicio = null, pp_modo_pag = null WHERE recibo_id = " +
                                   id + " AND pp_valor <> 0",
                               &changed);
                if (changed == 0) {
                    stale = true;
                    return false;
                }
                auto movement = payments::SinglePaymentMovement(facts);
                if (!movement) return true;
                if (!registar) {
                    // Only what the payment put on the accounts and still stands there is taken off.
                    const core::Currency standing = payments::StandingSinglePayment(cn, facts);
                    if (!(standing > core::Currency())) return true;
                    payments::SetMovementAmount(*movement, standing);
                }
                return modCode::PostMovement(*movement);
            },
            [&] { return ErrorTail(); });
    };
    std::string refusal;
    std::vector<std::string> recovered;
    const bool kept =
        payments::WriteAsOne(cn, writes, transfer ? &t : nullptr, "frmPlanoPag.FXEPag_Efectuado_Click", refusal, &recovered);
    // Payments of the receipt that never committed, undone before this one was written.
    payments::TellRecovered(recovered);
    if (!kept) {
        if (stale) {
            // Nothing was written: the receipt's stored state is shown, and the user told why.
            ShowPagamentoStored();
            ui::MsgBox(registar ? "Não foi possível registar o pagamento deste recibo, porque o seu estado de "
                                  "pagamento foi alterado entretanto ou não permite o registo."
                                : "Não foi possível anular o pagamento deste recibo, porque o seu estado de "
                                  "pagamento foi alterado entretanto.",
                       ui::vbInformation, Caption());
            return true;
        }
        if (!refusal.empty()) {
            IgnoringClicks([&] { FXEPag_Efectuado.SetValue(registar ? ui::vbUnchecked : ui::vbChecked); });
            ui::MsgBox(refusal, ui::vbCritical, payments::TransferRefusedTitle);
        }
        return false;
    }
    if (!registar) modControls::SetValueByType(FXEData_Pagamento, modControls::cftDate, modCode::GetServerDate());
    ShowPagamentoLocked(registar);
    // Kept, and the link asks the user to check something: the account an undo used in place of one
    // the accounting database does not show as this payment's.
    if (!refusal.empty()) ui::MsgBox(refusal, ui::vbInformation, payments::TransferRefusedTitle);
    return true;
}

} // namespace policies
