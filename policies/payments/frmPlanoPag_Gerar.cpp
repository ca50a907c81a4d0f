// The collection window's plan: generated from the plan fields, and regenerated whenever a plan
// field is left changed.
#include "policies/payments/frmPlanoPag.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/payments/logic/PlanGenerator.h"
#include "policies/payments/logic/ReceiptLock.h"
#include "policies/receipts/logic/Commission.h"

#include <cmath>

using core::Variant;
using modData::FormatSQLValue;

namespace policies {

namespace {

// A plan field is locked when it wears the button-face colour.
bool LockedField(const ui::Control& c) { return c.BackColor() == ui::vbButtonFace; }

// The number of instalments typed: a whole number, or none.
std::optional<long> WholeNumber(const std::string& text)
{
    const std::string typed = commission::TypedNumber(text);
    if (!core::IsNumeric(Variant(typed))) return std::nullopt;
    const double v = core::CDbl(Variant(typed));
    if (v != std::floor(v) || v < 0 || v > 1e6) return std::nullopt;
    return long(v);
}

} // namespace

void frmPlanoPag::QuietModes(const std::function<void()>& change)
{
    struct Restore
    {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{vvModosQuiet, vvModosQuiet};
    vvModosQuiet = true;
    change();
}

bool frmPlanoPag::Command2_Click()
{
    // A generation started inside another (a mode chosen by the window's own code) does nothing.
    if (vvGerando) return true;
    struct Restore
    {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{vvGerando};
    vvGerando = true;
    bool ok = false;
    Trap(
        "frmPlanoPag", "Command2_Click", false,
        [&] {
            if (FXModo_Pagamento.ListIndex() < 0 && FXModo_Pagamento.ListCount() > 0)
                QuietModes([&] { FXModo_Pagamento.SetListIndex(0); });
            if (FXModo_Pagamento.ListIndex() < 0) {
                ui::MsgBox("Não foi possivel processar o Plano de Pagamentos porque não existem modos de pagamento "
                           "disponíveis.",
                           ui::vbInformation | ui::vbOKOnly, Caption());
                ok = true;
                return true;
            }
            db::Connection& cn = Data.SqlServer();
            const std::string id = FormatSQLValue(Recibo_ID, 2);
            {
                db::Recordset rs(cn, "SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                     "pago <> 0 AND recibo_id = " +
                                         id);
                if (!rs.EOF()) {
                    ok = true;
                    PaidElsewhere();
                    return true;
                }
            }
            SetMousePointer(ui::vbHourglass);
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
                SetMousePointer(ui::vbDefault);
                return false;
            }
            const auto n = WholeNumber(FXNum.Text());
            if (!n || *n < 1 || *n > 12) core::Raise(core::errTypeMismatch);
            // Joins the caller's unit (the move back from the insurer): the caller ends it.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmPlanoPag.Command2_Click");
            // Two people generating one plan take turns: the second replaces the first's rows. A
            // caller's unit took the receipt's lock at its start, before its row.
            if (tx.Owned()) payments::LockReceiptRoute(cn, Recibo_ID);
            // A row left means another user paid it since the check above: the plan stays as it is.
            if (!DeleteUnpaidRows()) {
                tx.Rollback();
                SetMousePointer(ui::vbDefault);
                PaidElsewhere();
                return true;
            }
            payments::PlanInput input;
            input.liquidar = core::Currency::FromDouble(vvLiquidar);
            input.entrada = core::Currency::FromDouble(vvEntrada);
            input.instalments = *n;
            input.prestacaoMin = core::Currency::FromDouble(vvPrestacao_min);
            input.start = core::CDate(modControls::GetControlDate(FXData_Inicio, modControls::cftDate));
            const std::string modo = FormatSQLValue(FXModo_Pagamento.ItemData(FXModo_Pagamento.ListIndex()), 2);
            for (const payments::PlanRow& row : payments::GeneratePlan(input))
                cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, "
                           "modo_pag_id, valor, pago) VALUES ( " +
                           id + ", " + FormatSQLValue(Contacto_ID, 2) + ", CONVERT(DATETIME,'" +
                           core::Format(Variant(row.date), "yyyy-mm-dd") + " 0:00:00',102), " + modo + ", " +
                           FormatSQLValue(Variant(row.valor), 2) + ", 0)");
            cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = " +
                       FormatSQLValue(Variant(payments::RoundCents(input.liquidar)), 2) +
                       ", pp_entrada = " + FormatSQLValue(Variant(payments::RoundCents(input.entrada)), 2) +
                       " , p_directo=0 , p_pagamentos = 1, pp_num = " + FormatSQLValue(Variant(*n), 2) +
                       ", pp_prestacao_min = " + FormatSQLValue(Variant(payments::RoundCents(input.prestacaoMin)), 2) +
                       ", pp_data_inicio = " + modControls::GetControlSQLValue(FXData_Inicio, modControls::cftDate) +
                       " , pp_modo_pag = " + modo + ",p_directo_data=null,p_directo_num=null WHERE recibo_id=" + id);
            tx.Commit();
            ok = true;
            Fill_Plano();
            SetMousePointer(ui::vbDefault);
            return true;
        },
        [&] {
            SetMousePointer(ui::vbDefault);
            return ErrorTail();
        });
    return ok;
}

void frmPlanoPag::PaidElsewhere()
{
    // The screen shows what is stored: the number of instalments typed was never kept, and the
    // paid row locks the fields. A generation run by the plan's loading was asked by nobody: it
    // only refreshes the list, which shows the payment.
    if (vvCarregandoPlano) {
        See_Locks();
        Fill_Refresh();
    } else {
        ui::MsgBox("Não é possível apagar o plano, porque já existem pagamentos registados.", ui::vbInformation,
                   Caption());
        Fill_Plano();
    }
}

void frmPlanoPag::mnProcessar_Click()
{
    Trap(
        "frmPlanoPag", "mnProcessar_Click", false,
        [&] {
            Command2_Click();
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::RegenerateWhenChanged(const std::string& text)
{
    if (text != vvValorAnterior) Command2_Click();
}

void frmPlanoPag::RecomputeMinimum(long instalments)
{
    vvPrestacao_min =
        payments::MinimumInstalment(core::Currency::FromDouble(vvLiquidar), core::Currency::FromDouble(vvEntrada),
                                    instalments)
            .ToDouble();
    FXPrestacao_min.SetText(core::Format(Variant(vvPrestacao_min), "€ #,##0.00"));
}

void frmPlanoPag::FXData_Inicio_GotFocus()
{
    modControls::ControlGotFocus(FXData_Inicio, modControls::cftDate);
    vvValorAnterior = FXData_Inicio.Text();
}

void frmPlanoPag::FXData_Inicio_Validate(bool& cancel)
{
    cancel = modControls::ValidateDateControl(FXData_Inicio, modControls::cftDate);
}

void frmPlanoPag::FXData_Inicio_LostFocus()
{
    Trap(
        "frmPlanoPag", "FXData_Inicio_LostFocus", false,
        [&] {
            modControls::ControlLostFocus(FXData_Inicio, modControls::cftDate);
            RegenerateWhenChanged(FXData_Inicio.Text());
            vvValorAnterior = FXData_Inicio.Text();
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXEntrada_GotFocus()
{
    vvValorAnterior = FXEntrada.Text();
    if (LockedField(FXEntrada)) return;
    FXEntrada.SetText(core::CStr(Variant(vvEntrada)));
    FXEntrada.SetSelStart(0);
    FXEntrada.SetSelLength(core::Len(FXEntrada.Text()));
}

void frmPlanoPag::FXEntrada_Validate(bool& cancel)
{
    Trap(
        "frmPlanoPag", "FXEntrada_Validate", false,
        [&] {
            if (LockedField(FXEntrada)) return true;
            const std::string typed = commission::TypedNumber(FXEntrada.Text());
            if (!core::IsNumeric(Variant(typed))) {
                ui::MsgBox("Tem de indicar um valor válido para a entrada inicial.", ui::vbInformation, Caption());
                cancel = true;
                return true;
            }
            const double v = core::CDbl(Variant(typed));
            if (v < 0) {
                ui::MsgBox("Tem de indicar um valor válido e superior a zero para a entrada inicial.",
                           ui::vbInformation, Caption());
                cancel = true;
            }
            if (!(v < vvLiquidar)) {
                ui::MsgBox("Tem de indicar um valor para a entrada inicial inferior ao valor a liquidar.",
                           ui::vbInformation, Caption());
                cancel = true;
            }
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXEntrada_LostFocus()
{
    Trap(
        "frmPlanoPag", "FXEntrada_LostFocus", false,
        [&] {
            if (!LockedField(FXEntrada)) {
                vvEntrada = core::CDbl(Variant(commission::TypedNumber(FXEntrada.Text())));
                FXEntrada.SetText(core::Format(Variant(vvEntrada), "€ #,##0.00"));
                const auto n = WholeNumber(FXNum.Text());
                if (n && *n >= 1) RecomputeMinimum(*n);
            }
            RegenerateWhenChanged(FXEntrada.Text());
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXNum_GotFocus()
{
    vvValorAnterior = FXNum.Text();
    if (LockedField(FXNum)) return;
    FXNum.SetSelStart(0);
    FXNum.SetSelLength(core::Len(FXNum.Text()));
}

void frmPlanoPag::FXNum_Validate(bool& cancel)
{
    Trap(
        "frmPlanoPag", "FXNum_Validate", false,
        [&] {
            if (LockedField(FXNum)) return true;
            const auto n = WholeNumber(FXNum.Text());
            if (!n || *n < 1) {
                ui::MsgBox("Tem de indicar um valor válido para o nº de prestações.", ui::vbInformation, Caption());
                cancel = true;
                return true;
            }
            if (*n > 12) {
                ui::MsgBox("O número máximo de prestações possivel é de 12.", ui::vbInformation, Caption());
                FXNum.SetText("12");
                RecomputeMinimum(12);
                return true;
            }
            RecomputeMinimum(*n);
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXNum_LostFocus()
{
    Trap(
        "frmPlanoPag", "FXNum_LostFocus", false,
        [&] {
            RegenerateWhenChanged(FXNum.Text());
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXPrestacao_min_GotFocus()
{
    vvValorAnterior = FXPrestacao_min.Text();
    if (LockedField(FXPrestacao_min)) return;
    modControls::ControlGotFocus(FXPrestacao_min, modControls::cftEuro);
    FXPrestacao_min.SetText(core::Format(Variant(vvPrestacao_min), "#.##0,00"));
}

void frmPlanoPag::FXPrestacao_min_Validate(bool& cancel)
{
    Trap(
        "frmPlanoPag", "FXPrestacao_min_Validate", false,
        [&] {
            if (LockedField(FXPrestacao_min) || FXPrestacao_min.Text().empty()) return true;
            const std::string typed = commission::TypedNumber(FXPrestacao_min.Text());
            if (!core::IsNumeric(Variant(typed))) {
                ui::MsgBox("Tem de indicar um valor válido a Prestação Mínima.", ui::vbInformation, Caption());
                cancel = true;
                return true;
            }
            const float v = float(core::CDbl(Variant(typed)));
            const float liquidar = float(vvLiquidar);
            if (v < 0 || (liquidar > 0 && liquidar < v)) {
                ui::MsgBox("A Prestação Mínima tem de ser superior a 0 (zero) e inferior ao valor a cobrar.",
                           ui::vbInformation, Caption());
                cancel = true;
            }
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXPrestacao_min_LostFocus()
{
    Trap(
        "frmPlanoPag", "FXPrestacao_min_LostFocus", false,
        [&] {
            if (LockedField(FXPrestacao_min)) return true;
            modControls::ControlLostFocus(FXPrestacao_min, modControls::cftEuro);
            vvPrestacao_min = core::CDbl(Variant(FXPrestacao_min.Tag()));
            RegenerateWhenChanged(FXPrestacao_min.Text());
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXModo_Pagamento_GotFocus() { vvValorAnterior = FXModo_Pagamento.Text(); }

void frmPlanoPag::FXModo_Pagamento_Click()
{
    if (vvModosQuiet) return;
    Trap(
        "frmPlanoPag", "FXModo_Pagamento_Click", false,
        [&] {
            RegenerateWhenChanged(FXModo_Pagamento.Text());
            vvValorAnterior = FXModo_Pagamento.Text();
            return true;
        },
        [&] { return ErrorTail(); });
}

} // namespace policies
