// The collection window's insurer side: the insurer option with its refusals, the switch of the
// receipt to the insurer with its movement, "Pagamento efectuado:" and the payment date.
#include "policies/payments/frmPlanoPag.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modFechos.h"
#include "policies/payments/logic/CollectionClosing.h"
#include "policies/payments/logic/PaymentUnit.h"
#include "policies/payments/logic/PlanList.h"
#include "policies/payments/logic/ReceiptLock.h"

#include <memory>

using core::Variant;
using modData::FormatSQLValue;

namespace policies {

namespace {

bool Missing(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

bool Probe(ui::Form& form) { return modSQLConnection::SQLCheckConnection(Data, &form).empty(); }

bool Exists(const std::string& sql)
{
    db::Recordset rs(Data.SqlServer(), sql);
    return !rs.EOF();
}

std::string PreSettledCaption(const Variant& now)
{
    return "Pré-liquidação registada a " + core::Format(now, "dd-mm-yyyy");
}

} // namespace

void frmPlanoPag::Option1_Click()
{
    if (vvOptionsQuiet) return;
    Trap(
        "frmPlanoPag", "Option1_Click", false,
        [&] {
            SetMousePointer(ui::vbHourglass);
            const std::string id = FormatSQLValue(Recibo_ID, 2);
            const auto refuse = [&](const char* text) {
                ui::MsgBox(text, ui::vbInformation, Caption());
                PutBackOption(Option2);
                SetMousePointer(ui::vbDefault);
                return true;
            };
            if (!Probe(*this)) {
                SetMousePointer(ui::vbDefault);
                return true;
            }
            if (Exists("SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago<>0 AND recibo_id=" + id))
                return refuse("Não é possível registar a cobrança deste recibo através da companhia de seguros, porque "
                              "este cliente já efectou pagamentos à mediadora. Remova primeiro esses pagamentos.");
            // Putting the insurer back restores the stored route: no refusal of a change then.
            if (UserChoosing()) {
                if (!Probe(*this)) {
                    SetMousePointer(ui::vbDefault);
                    return true;
                }
                if (Exists("SELECT * FROM tbClientes_Rarireze_Recibos WHERE pcontas <> 0 AND recibo_id=" + id))
                    return refuse("Não é possível alterar o local de cobrança deste recibo, porque o recibo já está "
                                  "liquidado.");
            }
            if (!Probe(*this)) {
                SetMousePointer(ui::vbDefault);
                return true;
            }
            if (Exists("SELECT * FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 2 AND recibo_id = " + id))
                return refuse("Não é possível registar a cobrança através da companhia de seguros, porque é um recibo "
                              "antecipado.");

            if (!Limpar_Plano()) {
                PutBackOption(Option2);
                SetMousePointer(ui::vbDefault);
                return true;
            }
            if (!Fill_Directo()) {
                // Nothing of the switch was stored: the receipt stays with the brokerage.
                if (Option1.Value()) PutBackOption(Option2);
                SetMousePointer(ui::vbDefault);
                return true;
            }
            for (ui::TextBox* box : {&FXEntrada, &FXNum, &FXPrestacao_min}) {
                box->SetLocked(true);
                box->SetBackColor(ui::vbButtonFace);
            }
            FXData_Inicio.SetEnabled(false);
            FXModo_Pagamento.SetLocked(true);
            FXModo_Pagamento.SetBackColor(ui::vbButtonFace);
            for (ui::Control* c : std::initializer_list<ui::Control*>{&Command2, &Command3, &mnApagar, &mnProcessar})
                c->SetEnabled(false);
            ListView1.SetBackColor(ui::vbButtonFace);
            FXSum.SetBackColor(ui::vbButtonFace);
            // Its handler would undo a payment to the client: the window only shows the box cleared.
            IgnoringClicks([&] { FXEPag_Efectuado.SetValue(ui::vbUnchecked); });
            FXEPag_Efectuado.SetEnabled(false);
            FXCaixa_ID.SetEnabled(false);
            modControls::SetControlValue(FXEData_Pagamento, Variant(core::NoDate), modControls::cftDate);
            FXEData_Pagamento.SetEnabled(false);
            FXEModo_Pagamento.SetEnabled(false);
            FXEModo_Pagamento.SetBackColor(ui::vbButtonFace);
            FXEModo_Pagamento.SetListIndex(-1);
            FXEDocumento.SetEnabled(false);
            FXEDocumento.SetBackColor(ui::vbButtonFace);
            FXEDocumento.SetText("");
            for (ui::Label* label : {&LbEData_Pagamento, &LbEModo_Pagamento, &LbEDocumento})
                label->SetEnabled(false);
            FXP_Directo_Efectuado.SetEnabled(true);
            SetMousePointer(ui::vbDefault);
            return true;
        },
        [&] {
            SetMousePointer(ui::vbDefault);
            return ErrorTail();
        });
}

bool frmPlanoPag::Fill_Directo()
{
    bool result = false;
    // Begun here or joined: a caller's unit is the caller's to commit or roll back.
    std::unique_ptr<db::Transaction> unit;
    Trap(
        "frmPlanoPag", "Fill_Directo", false,
        [&] {
            if (!Probe(*this)) return true;
            db::Connection& cn = Data.SqlServer();
            const std::string id = FormatSQLValue(Recibo_ID, 2);
            Variant efectuado, data, num, tipo, directo, ppValor, premio, reciboNo, apoliceNo;
            {
                db::Recordset rs(cn, "SELECT * FROM vwClientes_Recibos WHERE recibo_id=" + id);
                if (rs.EOF()) {
                    result = true;
                    return true;
                }
                efectuado = rs["p_directo_efectuado"].Value();
                data = rs["p_directo_data"].Value();
                num = rs["p_directo_num"].Value();
                tipo = rs["tipo_id"].Value();
                directo = rs["p_directo"].Value();
                ppValor = rs["pp_valor"].Value();
                premio = rs["premio_total"].Value();
                reciboNo = rs["recibo_no"].Value();
                apoliceNo = rs["apolice_no"].Value();
            }

            // The stored state, shown without the handler's rule and writes.
            const bool done = payments::DirectoDone(efectuado);
            directoDoneShown_ = done;
            const bool was = FXP_Directo_Efectuado.Value() == ui::vbChecked;
            IgnoringClicks([&] { FXP_Directo_Efectuado.SetValue(done ? ui::vbChecked : ui::vbUnchecked); });
            if (done != was) done ? ShowDirectoDone() : ShowDirectoPending();
            modControls::SetControlValue(FXData_Pag, done ? data : Variant::Null(), modControls::cftDate);
            modControls::SetControlValue(FXRecibo_No, done ? num : Variant::Null(), modControls::cftGeneral);

            if (!Missing(directo) && core::CLng(directo) != 0) {
                result = true;
                return true;
            }
            // An empty route is the insurer's; one that an older writer left on the client's account
            // is moved to the insurer as a 0 is, so that the books say what the route says.
            if (Missing(directo)) {
                const auto back = payments::SwitchBackFor(tipo);
                if (!back || ClientCarries(*back, tipo) == core::Currency()) {
                    result = true;
                    return true;
                }
            }
            const long kind = Missing(tipo) ? 0 : core::CLng(tipo);
            const bool planKind = kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 9 || kind == 10;
            const bool refund = kind == 3 || kind == 7, claim = kind == 5 || kind == 8;
            if (!planKind && !refund && !claim) {
                result = true;
                return true;
            }
            if ((refund || claim) && (Missing(ppValor) || core::CDbl(ppValor) != 0)) {
                const std::string first =
                    refund ? "Não foi possível registar o recebimento do cliente através da companhia porque o recibo "
                             "já foi pago ao cliente pela mediadora."
                           : "Não foi possível registar a cobrança através da companhia de seguros porque o recibo já "
                             "foi pago ao cliente pela mediadora.";
                ui::MsgBox(first + core::vbLf + core::vbCr + core::vbLf + core::vbCr +
                               "Solução: o pagamento efectuado tem de ser anulado antes de registar o recebimento "
                               "directo através da companhia.",
                           ui::vbInformation, "Recibos de Estorno");
                PutBackOption(Option2);
                return true;
            }
            unit = std::make_unique<db::Transaction>(cn, db::Transaction::JoinOrBegin, "frmPlanoPag.Fill_Directo");
            // Read again under the receipt's lock: two windows moving it to the insurer at once move it
            // once. Moved already, the window shows it with the insurer.
            const Variant route = payments::LockReceiptRoute(cn, Recibo_ID);
            if (!Missing(route) && core::CLng(route) != 0) {
                unit->Commit();
                RouteChangedByOther();
                result = true;
                return true;
            }
            // The plan was cleared in a unit of its own: a payment recorded since (an import's
            // collection) keeps the receipt with the brokerage.
            if (planKind && !Missing(directo) &&
                Exists("SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago<>0 AND recibo_id=" + id)) {
                unit->Rollback();
                ui::MsgBox("Não é possível registar a cobrança deste recibo através da companhia de seguros, porque "
                           "este cliente já efectou pagamentos à mediadora. Remova primeiro esses pagamentos.",
                           ui::vbInformation, Caption());
                return true;
            }
            // Moved without the insurer option's clearing of the plan: the unpaid plan goes here. A row
            // paid meanwhile survives the conditioned delete and keeps the receipt where it is.
            if (planKind && Missing(directo) && !ClearUnpaidPlan()) {
                unit->Rollback();
                return true;
            }
            const std::string update = "UPDATE tbClientes_Rarireze_Recibos SET p_directo = 1 WHERE recibo_id = " + id;
            if (planKind) cn.Execute(update);
            if (const auto movement = payments::SwitchToInsurerFor(tipo))
                if (!PostSwitch(*movement, reciboNo, apoliceNo, premio)) {
                    unit->Rollback();
                    return true;
                }
            if (!planKind) cn.Execute(update);
            unit->Commit();
            result = true;
            return true;
        },
        [&] { return ErrorTail(); });
    return result;
}

void frmPlanoPag::ShowDirectoDone()
{
    const Variant now = modCode::GetServerDate();
    modControls::SetValueByType(FXData_Pag, modControls::cftDate, now);
    FXData_Pag.SetEnabled(true);
    FXRecibo_No.SetEnabled(true);
    FXRecibo_No.SetBackColor(ui::vbWindowBackground);
    LbData_Pag.SetEnabled(true);
    LbRecibo_No.SetEnabled(true);
    FXdata_pre_liquidacao.SetValue(ui::vbChecked);
    FXdata_pre_liquidacao_Label.SetCaption(PreSettledCaption(now));
}

void frmPlanoPag::ShowDirectoPending()
{
    modControls::SetValueByType(FXData_Pag, modControls::cftDate, Variant(core::NoDate));
    FXData_Pag.SetEnabled(false);
    FXRecibo_No.SetEnabled(false);
    FXRecibo_No.SetBackColor(ui::vbButtonFace);
    LbData_Pag.SetEnabled(false);
    LbRecibo_No.SetEnabled(false);
    FXdata_pre_liquidacao.SetValue(ui::vbUnchecked);
    FXdata_pre_liquidacao_Label.SetVisible(false);
}

void frmPlanoPag::FXP_Directo_Efectuado_Click()
{
    if (vvIgnorarClick) return;
    Trap(
        "frmPlanoPag", "FXP_Directo_Efectuado_Click", false,
        [&] {
            SetMousePointer(ui::vbHourglass);
            db::Connection& cn = Data.SqlServer();
            const std::string id = FormatSQLValue(Recibo_ID, 2);
            const bool done = FXP_Directo_Efectuado.Value() == ui::vbChecked;
            const bool closedRule = !done && Visible() && !vvLoading;
            const auto putBack = [&] {
                SetMousePointer(ui::vbDefault);
                IgnoringClicks([&] { FXP_Directo_Efectuado.SetValue(done ? ui::vbUnchecked : ui::vbChecked); });
            };
            if (closedRule && !Probe(*this)) {
                SetMousePointer(ui::vbDefault);
                return true;
            }
            // Read again under the receipt's lock: the mark is written only while the receipt stands
            // with the insurer and marked as this window shows it.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmPlanoPag.FXP_Directo_Efectuado_Click");
            const Variant route = payments::LockReceiptRoute(cn, Recibo_ID);
            Variant stored, date;
            {
                db::Recordset rs(cn, "SELECT p_directo_efectuado, p_directo_data FROM tbClientes_Rarireze_Recibos "
                                     "WHERE recibo_id = " +
                                         id);
                if (!rs.EOF()) {
                    stored = rs["p_directo_efectuado"].Value();
                    date = rs["p_directo_data"].Value();
                }
            }
            const bool withBrokerage = !route.IsNull() && (route.IsEmpty() || core::CLng(route) == 0);
            if (withBrokerage || (directoDoneShown_ && payments::DirectoDone(stored) != *directoDoneShown_)) {
                tx.Rollback();
                putBack();
                ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
                return true;
            }
            if (closedRule && !modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0024")) {
                if (const auto refusal = payments::ClosedRefusal(modFechos::ClosedDateState(date, &cn))) {
                    tx.Rollback();
                    ui::MsgBox(*refusal, ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
                    putBack();
                    return true;
                }
            }
            if (done) {
                ShowDirectoDone();
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo_efectuado = 1, data_pre_liquidacao = "
                           "GETDATE() WHERE recibo_id = " +
                           id);
            } else {
                ShowDirectoPending();
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo_efectuado = 0, data_pre_liquidacao = null "
                           "WHERE recibo_id = " +
                           id);
            }
            tx.Commit();
            directoDoneShown_ = done;
            SetMousePointer(ui::vbDefault);
            return true;
        },
        [&] {
            SetMousePointer(ui::vbDefault);
            return ErrorTail();
        });
}

void frmPlanoPag::FXData_Pag_GotFocus() { modControls::ControlGotFocus(FXData_Pag, modControls::cftDate); }

void frmPlanoPag::FXData_Pag_LostFocus() { modControls::ControlLostFocus(FXData_Pag, modControls::cftDate); }

void frmPlanoPag::FXData_Pag_Validate(bool& cancel)
{
    cancel = modControls::ValidateDateControl(FXData_Pag, modControls::cftDate);
}

} // namespace policies
