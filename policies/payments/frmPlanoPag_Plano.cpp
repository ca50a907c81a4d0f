// The collection window's brokerage side: the plan list and its popup, the brokerage option, the
// loading of the plan or single-payment fields (moving a receipt back from the insurer), and the
// reset of a plan.
#include "policies/payments/frmPlanoPag.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/ledger/modFechos.h"
#include "policies/payments/frmDetalhes.h"
#include "policies/payments/logic/CollectionClosing.h"
#include "policies/payments/logic/PaymentUnit.h"
#include "policies/payments/logic/PlanList.h"
#include "policies/payments/logic/ReceiptLock.h"

#include <optional>
#include <string>

using core::Variant;
using modData::FormatSQLValue;

namespace policies {

namespace {

bool Missing(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

std::string Euros(const Variant& v) { return core::Format(v, "€ #,##0.00"); }

// The id part of a list key ("#" + p_pagamento_id).
long KeyId(const ui::ListItem& item)
{
    const std::string key = item.Key();
    return core::CLng(Variant(key.size() > 1 ? key.substr(1) : std::string()));
}

} // namespace

// ---- the plan list ----

long frmPlanoPag::SelectedRowId() const
{
    const ui::ListItem* selected = ListView1.SelectedItem();
    if (!selected) core::Raise(core::errObjectVariableNotSet);
    return KeyId(*selected);
}

void frmPlanoPag::Fill_Refresh()
{
    Trap(
        "frmPlanoPag", "Fill_Refresh", false,
        [&] {
            ListView1.ListItems().Clear();
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            core::Currency total;
            {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT tbClientes_Rarireze_Recibos_Pagamentos.*, tbModos_Pagamento.descrit as "
                                 "modo_pag FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT JOIN tbModos_Pagamento ON "
                                 "tbClientes_Rarireze_Recibos_Pagamentos.modo_pag_id = tbModos_Pagamento.modo_pag_id "
                                 "WHERE tbClientes_Rarireze_Recibos_Pagamentos.recibo_id=" +
                                     FormatSQLValue(Recibo_ID, 2));
                for (; !rs.EOF(); rs.MoveNext()) {
                    const payments::PlanLine line = payments::BuildPlanLine(
                        {rs["p_pagamento_id"].Value(), rs["data"].Value(), rs["data_pag"].Value(),
                         rs["modo_pag"].Value(), rs["doc_no"].Value(), rs["valor"].Value(), rs["pago"].Value()});
                    ui::ListRowData row;
                    row.key = line.key;
                    row.text = line.text;
                    row.smallIcon = line.icon;
                    row.subItems.assign(line.subItems.begin(), line.subItems.end());
                    ListView1.ListItems().Add(row);
                    total += line.debt;
                }
            }
            modControls::SetControlValue(FXSum, Variant(total), modControls::cftEuro);
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::ListView1_BeforeLabelEdit(int& cancel) { cancel = 1; }

void frmPlanoPag::ListView1_ItemClick(ui::ListItem&) { vvItemClick = true; }

void frmPlanoPag::ListView1_MouseUp(int Button, int, double, double)
{
    Trap(
        "frmPlanoPag", "ListView1_MouseUp", false,
        [&] {
            if (Button == ui::vbRightButton) {
                const bool onRow = vvItemClick;
                for (ui::Menu* entry : {&mnAbrir, &mnEnviar, &mnReceber})
                    entry->SetEnabled(onRow);
                PopupMenu(mnMenu);
            }
            vvItemClick = false;
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::ListView1_DblClick()
{
    Trap(
        "frmPlanoPag", "ListView1_DblClick", false,
        [&] {
            if (ListView1.ListItems().Count() > 0) mnAbrir_Click();
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::mnAbrir_Click()
{
    Trap(
        "frmPlanoPag", "mnAbrir_Click", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return true;
            vvP_Pagamento_ID = SelectedRowId();
            auto payment = std::make_shared<frmDetalhes>();
            payment->Inactivos = false;
            payment->P_Pagamento_ID = vvP_Pagamento_ID;
            payment->Username = Username;
            payment->Contacto_ID = Contacto_ID;
            payment->OwnerForm = Variant(weak_from_this().lock());
            // Kept while it is open: this window waits disabled for its Reactivate.
            paymentWindow_ = payment;
            payment->Show(ui::vbModeless, this);
            SetEnabled(false);
            return true;
        },
        [&] {
            SetEnabled(true);
            return ErrorTail();
        });
}

void frmPlanoPag::mnInserir_Click()
{
    Trap(
        "frmPlanoPag", "mnInserir_Click", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return true;
            auto payment = std::make_shared<frmDetalhes>();
            payment->Inactivos = HostState.Tabela == "Inactivos";
            payment->P_Pagamento_ID = 0;
            payment->Recibo_ID = Recibo_ID;
            payment->Username = Username;
            payment->Contacto_ID = Contacto_ID;
            payment->Show(ui::vbModeless, nullptr);
            SetEnabled(false);
            ui::WaitWhile([&] { return payment->IsLoaded() && payment->Visible(); });
            SetEnabled(true);
            SetFocus();
            Fill_Plano();
            return true;
        },
        [&] {
            SetEnabled(true);
            return ErrorTail();
        });
}

// ---- the options ----

void frmPlanoPag::PutBackOption(ui::OptionButton& option)
{
    struct Restore
    {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    };
    if (vvPuttingBack) {
        // Already putting an option back: this one is only selected, so two refusals cannot alternate.
        Restore quiet{vvOptionsQuiet, vvOptionsQuiet};
        vvOptionsQuiet = true;
        option.SetValue(true);
        return;
    }
    Restore back{vvPuttingBack, false};
    vvPuttingBack = true;
    option.SetValue(true);
}

void frmPlanoPag::Option2_Click()
{
    if (vvOptionsQuiet) return;
    Trap(
        "frmPlanoPag", "Option2_Click", false,
        [&] {
            SetMousePointer(ui::vbHourglass);
            // Putting the brokerage back restores the stored route: no refusal of a change then.
            if (UserChoosing()) {
                if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
                    SetMousePointer(ui::vbDefault);
                    return false;
                }
                bool settled = false;
                {
                    db::Recordset rs(Data.SqlServer(),
                                     "SELECT * FROM tbClientes_Rarireze_Recibos WHERE pcontas <> 0 AND recibo_id=" +
                                         FormatSQLValue(Recibo_ID, 2));
                    settled = !rs.EOF();
                }
                const char* refusal = nullptr;
                if (settled)
                    refusal = "Não é possível alterar o local de cobrança deste recibo, porque o recibo já está "
                              "liquidado.";
                else if (FXP_Directo_Efectuado.Value() == ui::vbChecked)
                    refusal = "Não é possível alterar o local de cobrança deste recibo, porque o recibo já foi "
                              "cobrado na companhia.";
                if (refusal) {
                    ui::MsgBox(refusal, ui::vbInformation | ui::vbOKOnly, Caption());
                    PutBackOption(Option1);
                    SetMousePointer(ui::vbDefault);
                    return true;
                }
            }
            SetMousePointer(ui::vbHourglass);
            if (Fill_Plano()) {
                FXEPag_Efectuado.SetEnabled(true);
                FXCaixa_ID.SetEnabled(true);
                for (ui::TextBox* box : {&FXEntrada, &FXNum, &FXPrestacao_min}) {
                    box->SetLocked(false);
                    box->SetBackColor(ui::vbWindowBackground);
                }
                FXData_Inicio.SetEnabled(true);
                FXModo_Pagamento.SetLocked(false);
                FXModo_Pagamento.SetBackColor(ui::vbWindowBackground);
                for (ui::Control* c : std::initializer_list<ui::Control*>{&Command2, &Command3, &mnProcessar, &mnApagar})
                    c->SetEnabled(true);
                ListView1.SetBackColor(ui::vbWindowBackground);
                FXSum.SetBackColor(ui::vbWindowBackground);
                FXData_Pag.SetEnabled(false);
                FXRecibo_No.SetEnabled(false);
                FXRecibo_No.SetBackColor(ui::vbButtonFace);
                IgnoringClicks([&] { FXP_Directo_Efectuado.SetValue(ui::vbUnchecked); });
                FXP_Directo_Efectuado.SetEnabled(false);
                LbData_Pag.SetEnabled(false);
                LbRecibo_No.SetEnabled(false);
            } else if (!Option1.Value()) {
                // The move back was not stored: the receipt stays with the insurer.
                PutBackOption(Option1);
            }
            SetMousePointer(ui::vbDefault);
            return true;
        },
        [&] {
            SetMousePointer(ui::vbDefault);
            return ErrorTail();
        });
}

// ---- the brokerage collection state ----

bool frmPlanoPag::DeleteUnpaidRows()
{
    db::Connection& cn = Data.SqlServer();
    const std::string id = FormatSQLValue(Recibo_ID, 2);
    cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id=" + id + " AND ISNULL(pago, 0) = 0");
    db::Recordset rs(cn, "SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                             id);
    return rs.EOF();
}

bool frmPlanoPag::ClearUnpaidPlan()
{
    if (!DeleteUnpaidRows()) return false;
    Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0, pp_prestacao_min = 0, pp_data_inicio = "
               "null, pp_modo_pag = null, p_pagamentos=0 WHERE recibo_id=" +
               FormatSQLValue(Recibo_ID, 2));
    return true;
}

void frmPlanoPag::RouteChangedByOther()
{
    ui::MsgBox("O local de cobrança deste recibo acabou de ser alterado por outro utilizador.", ui::vbInformation,
               Caption());
}

bool frmPlanoPag::SwitchBack(const Variant& tipo, const Variant& reciboNo, const Variant& apoliceNo,
                             const Variant& premioTotal, bool& movedByOther)
{
    db::Connection& cn = Data.SqlServer();
    // Read again under the receipt's lock: two windows moving it back at once move it once.
    const Variant route = payments::LockReceiptRoute(cn, Recibo_ID);
    movedByOther = !Missing(route) && core::CLng(route) == 0;
    if (movedByOther) return true;
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0, p_directo_efectuado = 0, p_directo_data = null, "
               "p_directo_num = null WHERE recibo_id = " +
               FormatSQLValue(Recibo_ID, 2));
    const auto movement = payments::SwitchBackFor(tipo);
    if (!movement) return true;
    // A receipt whose route was read the other way before may already stand on the client's account:
    // it is never put there twice.
    const core::Currency total = Missing(premioTotal) ? core::Currency() : core::CCur(premioTotal);
    if (ClientCarries(*movement, tipo) == total) return true;
    return PostSwitch(*movement, reciboNo, apoliceNo, premioTotal);
}

core::Currency frmPlanoPag::ClientCarries(const payments::SwitchMovement& back, const Variant& tipo)
{
    std::string types = FormatSQLValue(back.tipo, 2);
    if (const auto away = payments::SwitchToInsurerFor(tipo)) types += ", " + FormatSQLValue(away->tipo, 2);
    db::Recordset rs(Data.SqlServer(),
                     "SELECT ISNULL(SUM(debito), 0) - ISNULL(SUM(credito), 0) AS saldo FROM tbContactos_ContasCorrentes "
                     "WHERE related_id = " +
                         FormatSQLValue(Recibo_ID, 2) + " AND contacto_id = " + FormatSQLValue(Contacto_ID, 2) +
                         " AND tipo_id IN (" + types + ")");
    const Variant saldo = rs.EOF() ? Variant() : rs["saldo"].Value();
    const core::Currency debit = Missing(saldo) ? core::Currency() : core::CCur(saldo);
    return back.clientDebit ? debit : core::Currency() - debit;
}

bool frmPlanoPag::PostSwitch(const payments::SwitchMovement& movement, const Variant& reciboNo,
                             const Variant& apoliceNo, const Variant& premioTotal)
{
    const core::Currency amount = Missing(premioTotal) ? core::Currency() : core::CCur(premioTotal);
    modCode::Movement m;
    m.Tipo_ID = movement.tipo;
    m.Related_ID = Recibo_ID;
    m.Descrit = payments::SwitchDescription(movement, reciboNo, apoliceNo);
    if (movement.clientDebit)
        m.Legs = {{Contacto_ID, amount, core::Currency()}, {Seguradora_ID, core::Currency(), amount}};
    else
        m.Legs = {{Contacto_ID, core::Currency(), amount}, {Seguradora_ID, amount, core::Currency()}};
    return modCode::PostMovement(m);
}

bool frmPlanoPag::Fill_Plano()
{
    bool result = true;
    // The modes this loading selects start no generation.
    struct Quiet
    {
        bool& flag;
        bool was;
        ~Quiet() { flag = was; }
    } quiet{vvModosQuiet, vvModosQuiet}, filling{vvCarregandoPlano, vvCarregandoPlano};
    vvModosQuiet = true;
    vvCarregandoPlano = true;
    // Whatever the move back began is rolled back when the unit fails, also on an error.
    std::unique_ptr<db::Transaction> unit;
    Trap(
        "frmPlanoPag", "Fill_Plano", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return true;
            db::Connection& cn = Data.SqlServer();
            db::Recordset rs(cn, "SELECT * FROM vwClientes_Recibos WHERE recibo_id=" + FormatSQLValue(Recibo_ID, 2));
            if (rs.EOF()) return true;
            const Variant tipo = rs["tipo_id"].Value();
            const Variant directo = rs["p_directo"].Value();
            // Any route but 0, an empty one included, is the insurer's.
            const bool withInsurer = Missing(directo) || core::CLng(directo) != 0;
            const auto fail = [&] {
                // Nothing of the move back stays; the caller puts the insurer option back.
                if (unit) unit->Rollback();
                result = false;
                return true;
            };

            if (!payments::IsPlanKind(tipo)) {
                const Variant ppValor = rs["pp_valor"].Value();
                const bool paid = !Missing(ppValor) && core::IsNumeric(ppValor) && core::CDbl(ppValor) != 0;
                IgnoringClicks([&] { FXEPag_Efectuado.SetValue(paid ? ui::vbChecked : ui::vbUnchecked); });
                const ui::Color back = paid ? ui::vbButtonFace : ui::vbWindowBackground;
                if (paid) {
                    modControls::SetControlValue(FXEData_Pagamento, rs["pp_data_inicio"].Value(), modControls::cftDate);
                    modControls::SetControlValue(FXEModo_Pagamento, rs["pp_modo_pag"].Value(), modControls::cftGeneral);
                    modControls::SetControlValue(FXEDocumento, rs["pp_num"].Value(), modControls::cftGeneral);
                } else {
                    modControls::SetControlValue(FXEData_Pagamento, modCode::GetServerDate(), modControls::cftDate);
                    FXEModo_Pagamento.SetListIndex(-1);
                    FXEDocumento.SetText("");
                }
                FXEData_Pagamento.SetEnabled(!paid);
                for (ui::Control* c : std::initializer_list<ui::Control*>{&FXEModo_Pagamento, &FXEDocumento})
                    c->SetEnabled(!paid);
                FXEModo_Pagamento.SetLocked(paid);
                FXEModo_Pagamento.SetBackColor(back);
                FXEDocumento.SetLocked(paid);
                FXEDocumento.SetBackColor(back);
                FXCaixa_ID.SetEnabled(!paid);
                const long kind = Missing(tipo) ? 0 : core::CLng(tipo);
                if ((kind == 3 || kind == 5 || kind == 7 || kind == 8) && withInsurer) {
                    unit = std::make_unique<db::Transaction>(cn, db::Transaction::JoinOrBegin, "frmPlanoPag.Fill_Plano");
                    bool movedByOther = false;
                    if (!SwitchBack(tipo, rs["recibo_no"].Value(), rs["apolice_no"].Value(), rs["premio_total"].Value(),
                                    movedByOther))
                        return fail();
                    unit->Commit();
                    if (movedByOther) RouteChangedByOther();
                }
                return true;
            }

            const Variant ppValor = rs["pp_valor"].Value(), pagamentos = rs["p_pagamentos"].Value();
            const bool storedPlan = !Missing(pagamentos) && core::CDbl(pagamentos) != 0 && !Missing(ppValor) &&
                                    core::CDbl(ppValor) != 0;
            const auto orZero = [](const Variant& v) { return Missing(v) ? 0.0 : core::CDbl(v); };
            if (!storedPlan) {
                const std::optional<std::string> closed =
                    modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0024")
                        ? std::nullopt
                        : payments::ClosedRefusal(modFechos::ClosedDateState(rs["p_directo_data"].Value(), &cn));
                if (closed) {
                    ui::MsgBox(*closed, ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
                    SetMousePointer(ui::vbDefault);
                    result = false;
                    PutBackOption(Option1);
                    return true;
                }
                vvLiquidar = orZero(rs["premio_total"].Value());
                FXLiquidar.SetText(Euros(Variant(vvLiquidar)));
                FXNum.SetText("1");
                vvPrestacao_min = vvLiquidar - vvEntrada;
                FXPrestacao_min.SetText(Euros(Variant(vvPrestacao_min)));
                Variant inicio = rs["data_vencimento"].Value();
                if (Missing(inicio)) inicio = rs["data_emissao"].Value();
                if (Missing(inicio)) inicio = Variant(core::NoDate);
                modControls::SetControlValue(FXData_Inicio, inicio, modControls::cftDate);
                if (FXModo_Pagamento.ListCount() > 0) {
                    const Variant modo = rs["modo_pag_id"].Value();
                    if (Missing(modo))
                        FXModo_Pagamento.SetListIndex(-1);
                    else
                        modControls::SetControlValue(FXModo_Pagamento, modo, modControls::cftGeneral);
                }
            } else {
                vvLiquidar = orZero(ppValor);
                FXLiquidar.SetText(Euros(Variant(vvLiquidar)));
                vvEntrada = orZero(rs["pp_entrada"].Value());
                FXEntrada.SetText(Euros(Variant(vvEntrada)));
                const Variant num = rs["pp_num"].Value();
                FXNum.SetText(Missing(num) ? std::string("1") : core::CStr(num));
                vvPrestacao_min = orZero(rs["pp_prestacao_min"].Value());
                FXPrestacao_min.SetText(Euros(Variant(vvPrestacao_min)));
                modControls::SetControlValue(FXData_Inicio, rs["pp_data_inicio"].Value(), modControls::cftDate);
                const Variant modo = rs["pp_modo_pag"].Value();
                if (!Missing(modo))
                    for (int i = 0; i < FXModo_Pagamento.ListCount(); ++i)
                        if (FXModo_Pagamento.ItemData(i) == core::CLng(modo)) {
                            FXModo_Pagamento.SetListIndex(i);
                            break;
                        }
            }

            // Rows left from an earlier amount (a receipt changed after saving): one instalment of the
            // value to collect, unless a row is paid or there is no mode to give the rows.
            bool regenerate = false;
            if (!storedPlan && !withInsurer && FXModo_Pagamento.ListCount() > 0) {
                db::Recordset rows(cn, "SELECT valor, pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                                           FormatSQLValue(Recibo_ID, 2));
                bool any = false, paid = false;
                core::Currency sum;
                for (; !rows.EOF(); rows.MoveNext()) {
                    any = true;
                    const Variant valor = rows["valor"].Value(), pago = rows["pago"].Value();
                    if (!Missing(pago) && core::CCur(pago) != core::Currency()) paid = true;
                    if (!Missing(valor)) sum += core::CCur(valor);
                }
                const Variant total = rs["premio_total"].Value();
                regenerate = any && !paid && sum != (Missing(total) ? core::Currency() : core::CCur(total));
            }
            bool generate = false;
            if (withInsurer) {
                unit = std::make_unique<db::Transaction>(cn, db::Transaction::JoinOrBegin, "frmPlanoPag.Fill_Plano");
                bool movedByOther = false;
                if (!SwitchBack(tipo, rs["recibo_no"].Value(), rs["apolice_no"].Value(), rs["premio_total"].Value(),
                                movedByOther))
                    return fail();
                // The other user's move made its plan: it is shown as stored.
                generate = !movedByOther && payments::SwitchBackFor(tipo).has_value();
                if (movedByOther) {
                    unit->Commit();
                    unit.reset();
                    RouteChangedByOther();
                    return Fill_Plano(), true;
                }
            }
            See_Locks();
            Fill_Refresh();
            if (generate && !Command2_Click()) return fail();
            if (unit) unit->Commit();
            // Its failure is reported; the receipt stays with the brokerage as loaded.
            if (regenerate) Command2_Click();
            return true;
        },
        [&] {
            if (unit) unit->Rollback();
            result = !unit;
            return ErrorTail();
        });
    return result;
}

bool frmPlanoPag::Limpar_Plano()
{
    bool result = false;
    Trap(
        "frmPlanoPag", "Limpar_Plano", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) {
                result = true;
                return true;
            }
            Option2_Click();
            db::Connection& cn = Data.SqlServer();
            const std::string id = FormatSQLValue(Recibo_ID, 2);
            {
                db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmPlanoPag.Limpar_Plano");
                // A caller's unit took the receipt's lock at its start, before its row.
                if (tx.Owned()) payments::LockReceiptRoute(cn, Recibo_ID);
                if (!ClearUnpaidPlan()) {
                    tx.Rollback();
                    ui::MsgBox("Não é possível apagar o plano, porque já existem pagamentos registados.",
                               ui::vbInformation, Caption());
                    return true;
                }
                tx.Commit();
            }
            Fill_Plano();
            result = true;
            return true;
        },
        [&] { return ErrorTail(); });
    return result;
}

void frmPlanoPag::Command3_Click()
{
    Trap(
        "frmPlanoPag", "Command3_Click", false,
        [&] {
            Limpar_Plano();
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::mnApagar_Click()
{
    Trap(
        "frmPlanoPag", "mnApagar_Click", false,
        [&] {
            Command3_Click();
            return true;
        },
        [&] { return ErrorTail(); });
}

} // namespace policies
