#include "policies/payments/frmDetalhes.h"

#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modErrors.h"
#include "common/modParentsForm.h"
#include "common/modSQLConnection.h"
#include "db/Migrations.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/accounting/modSegurosTivaneAccess.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/ledger/modFechos.h"
#include "policies/payments/PaymentLink.h"
#include "policies/payments/logic/ClientCredit.h"
#include "policies/payments/logic/Payment.h"
#include "policies/payments/logic/PaymentUnit.h"
#include "policies/payments/logic/PlanGenerator.h"
#include "policies/receipts/frmPlanoPag_Creditos.h"
#include "policies/receipts/logic/Commission.h"

#include <functional>
#include <string>

using core::Currency;
using core::Variant;
using modData::FormatSQLValue;
namespace tivane = policies::modSegurosTivaneAccess;

namespace policies {

namespace {

bool Missing(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// Money as the window compares and writes it: to the cent, halves to even.
Currency Rounded(double v) { return payments::RoundCents(Currency::FromDouble(v)); }

std::string Euros(double v) { return core::Format(Variant(v), "€ #,##0.00"); }

const std::string Paragraph = core::vbLf + core::vbCr + core::vbLf + core::vbCr;

// What the closed-period rule holds of a date, for a user without the right to write into a closed
// period; Open for one who holds it.
modFechos::ClosedState Closing(const Variant& date, db::Connection& cn)
{
    if (modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0024")) return modFechos::ClosedState::Open;
    return modFechos::ClosedDateState(date, &cn);
}

// Closings that could not be read refuse the write as a closed period does, but say why.
void ClosedPeriodRefusal(modFechos::ClosedState state)
{
    if (state == modFechos::ClosedState::Unanswered)
        ui::MsgBox(modFechos::UnansweredText, ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
    else
        ui::MsgBox(payments::ClosedPeriodText(), ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
}

void LinkUnreachable()
{
    ui::MsgBox(payments::LinkUnreachableText(tivane::Tivane.strTivaneLastError), ui::vbInformation);
}

// A catalog that lacks a version of this program lacks what its payments write: nothing is written
// and the user is told who can upgrade it.
bool CatalogOutdated()
{
    const std::string outdated = dbschema::OutdatedCatalogText(Data.SqlServer());
    if (outdated.empty()) return false;
    ui::MsgBox(outdated, ui::vbInformation);
    return true;
}

void AnotherUserPaid()
{
    ui::MsgBox("Não é possivel continuar com a cobrança deste recibo." + Paragraph +
                   "Enquanto tinha este formulário aberto, outro utilizador realizou um pagamento neste recibo." +
                   Paragraph,
               ui::vbInformation, "Cobranças");
}

// A payment's or a cancellation's writes as one unit; a refusal is shown here and leaves refused
// true, and so are the payments of the receipt undone before it and what the link asks the user to
// check of a kept one.
bool WriteAsOne(db::Connection& cn, const std::function<bool()>& writes, const tivane::PaymentTransfer* transfer,
                const char* owner, bool& refused)
{
    std::string refusal;
    std::vector<std::string> recovered;
    const bool kept = payments::WriteAsOne(cn, writes, transfer, owner, refusal, &recovered);
    payments::TellRecovered(recovered);
    refused = !kept && !refusal.empty();
    if (refused) ui::MsgBox(refusal, ui::vbCritical, payments::TransferRefusedTitle);
    if (kept && !refusal.empty()) ui::MsgBox(refusal, ui::vbInformation, payments::TransferRefusedTitle);
    return kept;
}

} // namespace

frmDetalhes::frmDetalhes() : ui::Form("frmDetalhes", "Pagamento", ui::Rect{0, 0, 9885, 4830})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    // The designed size is the window's inside: the buttons sit at its foot.
    SetInsideHeight(Height());
    Frame2.SetBorderStyle(0);
    Frame2.SetBackColor(ui::vbWindowBackground);
    Label5.SetBackStyle(0);
    Label5.SetFontBold(true);
    Label5.SetFontSize(9.75);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("payments-32")));
    Image2.SetPicture(ui::LoadPicture(ui::IconPath("receipt-32")));
    Frame1.SetBorderStyle(0);
    for (ui::TextBox* box : {&FXPrestacao, &FXPago, &FXDivida}) {
        box->SetAlignment(ui::vbRightJustify);
        box->SetLocked(true);
        box->SetBackColor(ui::vbButtonFace);
    }
    // The window opens with its amounts formatted: the locked box shows its raw value only when clicked.
    FXPrestacao.SetTabStop(false);
    Label3.SetFontBold(true);
    FXCredito.SetAlignment(ui::vbRightJustify);
    FXCredito.SetForeColor(ui::RGB(255, 0, 0));
    FXCredito.SetFontBold(true);
    FXCredito.SetVisible(false);
    FXCredito_Label.SetVisible(false);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    FXPrestacao.GotFocus = [this] { FXPrestacao_GotFocus(); };
    FXPrestacao.LostFocus = [this] { FXPrestacao_LostFocus(); };
    FXPrestacao.Validate = [this](bool& cancel) { FXPrestacao_Validate(cancel); };
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] {
        if (const ui::Form* owner = Owner())
            ui::CentreOn(*this, *owner);
    };
}

void frmDetalhes::Form_Load()
{
    Trap("frmDetalhes", "Form_Load", false, [&] {
        FXModo_Pagamento.Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        db::Connection& cn = Data.SqlServer();
        {
            db::Recordset rs(cn, "SELECT * FROM tbModos_Pagamento ORDER BY descrit");
            for (; !rs.EOF(); rs.MoveNext()) {
                FXModo_Pagamento.AddItem(core::CStr(rs["descrit"].ValueOr("")));
                FXModo_Pagamento.SetItemData(FXModo_Pagamento.NewIndex(), core::CLng(rs["modo_pag_id"].Value()));
            }
        }
        const auto loadKind = [&] {
            db::Recordset rs(cn, "SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                     FormatSQLValue(receipt_, 2));
            kindLoaded_ = rs.EOF() ? Variant() : rs["tipo_id"].Value();
        };
        receipt_ = Recibo_ID;
        if (P_Pagamento_ID == 0) {
            loadKind();
            receiptPaidLoaded_ = ReceiptPaid(cn);
            FXData.SetValue(modCode::GetServerDate());
            if (FXModo_Pagamento.ListCount() > 0) FXModo_Pagamento.SetListIndex(0);
            vvValor = vvPago = vvPagoAnterior = 0;
            FXPrestacao.SetText(Euros(0));
            FXPago.SetText(Euros(0));
            FXDoc_No.SetText("");
            return true;
        }
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos where p_pagamento_id=" +
                                 FormatSQLValue(P_Pagamento_ID, 2));
        if (rs.EOF()) return true;
        if (!Missing(rs["recibo_id"].Value())) receipt_ = core::CLng(rs["recibo_id"].Value());
        loadKind();
        receiptPaidLoaded_ = ReceiptPaid(cn);
        const Variant data = rs["data"].Value();
        FXData.SetValue(Missing(data) ? modCode::GetServerDate() : data);
        const Variant modo = rs["modo_pag_id"].Value();
        FXModo_Pagamento.SetListIndex(-1);
        if (!Missing(modo))
            for (int i = 0; i < FXModo_Pagamento.ListCount(); ++i)
                if (FXModo_Pagamento.ItemData(i) == core::CLng(modo)) {
                    FXModo_Pagamento.SetListIndex(i);
                    break;
                }
        const Variant valor = rs["valor"].Value(), pago = rs["pago"].Value(), doc = rs["doc_no"].Value();
        vvValor = Missing(valor) ? 0 : core::CDbl(valor);
        vvPago = vvPagoAnterior = Missing(pago) ? 0 : core::CDbl(pago);
        FXPrestacao.SetText(Euros(vvValor));
        FXPago.SetText(Euros(vvPago));
        FXDoc_No.SetText(Missing(doc) ? std::string() : core::CStr(doc));
        if (vvPago == 0) Command4.SetVisible(false);
        modControls::SetControlValue(FXDivida, Variant(vvValor - vvPago), modControls::cftEuro);
        if (vvValor - vvPago == 0) Command3.SetVisible(false);
        // The cash-account row lies below the summary's frame: hidden with the other payment details,
        // so that no key reaches it until a payment is entered.
        for (ui::Control* c : std::initializer_list<ui::Control*>{&FXData, &FXData_Label, &FXModo_Pagamento,
                                                                  &FXModo_Pagamento_Label, &FXDoc_No, &FXDoc_No_Label,
                                                                  &Command1, &Label3, &FXCaixa_ID, &FXCaixa_ID_Label})
            c->SetVisible(false);
        Command2.SetCaption("&Fechar");
        return true;
    });
    // A payment of the receipt that never committed is undone as the window opens on it.
    if (receipt_ != 0) payments::TellRecoveredTransfers(receipt_);
}

Currency frmDetalhes::ReceiptPaid(db::Connection& cn) const
{
    db::Recordset rs(cn, "SELECT SUM(ISNULL(pago, 0)) AS pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                         "recibo_id = " +
                             FormatSQLValue(receipt_, 2));
    const Variant pago = rs.EOF() ? Variant() : rs["pago"].Value();
    return Missing(pago) ? Currency() : payments::RoundCents(core::CCur(pago));
}

bool frmDetalhes::ReceiptPaidSinceLoaded(db::Connection& cn) const { return ReceiptPaid(cn) != receiptPaidLoaded_; }

bool frmDetalhes::PaidMeanwhile(db::Connection& cn, long row, Currency shown) const
{
    if (row != 0) {
        db::Recordset rs(cn, "SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                                 FormatSQLValue(row, 2));
        if (!rs.EOF()) {
            const Variant pago = rs["pago"].Value();
            return (Missing(pago) ? Currency() : payments::RoundCents(core::CCur(pago))) > shown;
        }
    }
    // The import's collection replaces the receipt's rows by its own paid one.
    return ReceiptPaid(cn) > receiptPaidLoaded_;
}

void frmDetalhes::TellLost(bool paid) const
{
    if (paid)
        AnotherUserPaid();
    else
        ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
}

frmDetalhes::ReceiptNow frmDetalhes::LockReceipt(db::Connection& cn) const
{
    HoldUntilEnd(cn, ReceiptMoneyLock(receipt_));
    db::Recordset rs(cn, "SELECT recibo_id, tipo_id FROM tbClientes_Rarireze_Recibos WITH (UPDLOCK) WHERE recibo_id = " +
                             FormatSQLValue(receipt_, 2));
    if (rs.EOF()) return ReceiptNow::Gone;
    const Variant kind = rs["tipo_id"].Value();
    if (Missing(kind) != Missing(kindLoaded_)) return ReceiptNow::Changed;
    return Missing(kind) || core::CLng(kind) == core::CLng(kindLoaded_) ? ReceiptNow::AsLoaded : ReceiptNow::Changed;
}

double frmDetalhes::Excess() const
{
    if (!FXCredito.Visible() || FXCredito.Tag().empty() || !(FXCredito.Tag() > "0")) return 0;
    const Variant tag(FXCredito.Tag());
    return core::IsNumeric(tag) ? core::CDbl(tag) : 0;
}

void frmDetalhes::Command1_Click()
{
    bool close = false;
    Trap("frmDetalhes", "Command1_Click", false, [&] {
        if (CatalogOutdated()) return true;
        if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0015")) {
            ui::MsgBox("Não tem permissões para cobrar recibos a clientes, contacte o administrador do sistema para "
                       "que este lhe estabeleça as permissões necessárias.",
                       ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
            return true;
        }
        const Variant when = FXData.Value();
        if (vvPago > vvPagoAnterior &&
            core::Format(when, "dd-mm-yyyy") != core::Format(modCode::GetServerDate(), "dd-mm-yyyy") &&
            ui::MsgBox("A data selecionada para o pagamento é diferente da data actual." + core::vbCrLf + core::vbCrLf +
                           "Tem a certeza que pretende registar o pagamento na data selecionada?",
                       ui::vbQuestion | ui::vbYesNo) == ui::vbNo)
            return true;
        if (FXCaixa_ID.ListCount() > 0 && FXCaixa_ID.ListIndex() < 0) {
            ui::MsgBox("Tem de indicar a conta a movimentar para poder continuar.", ui::vbInformation);
            return true;
        }
        if (FXModo_Pagamento.ListCount() > 0 && FXModo_Pagamento.ListIndex() < 0) {
            ui::MsgBox("Tem de indicar o modo de pagamento para poder continuar.", ui::vbInformation);
            return true;
        }
        db::Connection& cn = Data.SqlServer();
        if (const auto closing = Closing(when, cn); closing != modFechos::ClosedState::Open) {
            ClosedPeriodRefusal(closing);
            return true;
        }
        if (FXCaixa_ID.ListIndex() >= 0) {
            const std::string refused =
                tivane::ValidarDataConta(core::CDate(when), FXCaixa_ID.ItemData(FXCaixa_ID.ListIndex()));
            if (!refused.empty()) {
                ui::MsgBox(payments::CashBoxLockedText(refused), ui::vbCritical, payments::CashBoxLockedTitle);
                return true;
            }
        }
        if (payments::TestAccountingLink(*this) != payments::LinkTest::Ready) return true;

        Command1.SetEnabled(false);
        if (Rounded(vvPago) > Rounded(vvPagoAnterior))
            close = RegisterPayment(vvPago, Excess());
        else
            close = SaveDetails();
        return true;
    });
    if (close) {
        OfferCredit(Excess());
        Command1.SetEnabled(true);
        ui::Unload(*this);
        return;
    }
    if (!transferFailed_) Command1.SetEnabled(true);
}

bool frmDetalhes::RegisterPayment(double pago, double excess)
{
    db::Connection& cn = Data.SqlServer();
    const std::optional<long> company = payments::CompanyContact(cn);
    if (!company) {
        ui::MsgBox(payments::NoCompanyMessage(
                       "Não é possível registar o pagamento porque a empresa mediadora não está definida."),
                   ui::vbInformation, Caption());
        return false;
    }
    // Everything received, the excess included: the credit dialog takes the excess off the row again.
    const Currency paid = Rounded(pago) + Rounded(excess);
    const Currency amount = paid - Rounded(vvPagoAnterior);
    const bool transfer = FXCaixa_ID.ListIndex() >= 0 && FXModo_Pagamento.ListIndex() >= 0;
    long id = P_Pagamento_ID;
    bool concurrent = false, changedReceipt = false, paidMeanwhile = false;

    tivane::PaymentTransfer t;
    const auto writes = [&]() -> bool {
        return Trap("frmDetalhes", "Command1_Click", false, [&] {
            // Lost to another user: what is paid now, still under the receipt's lock, says to whom.
            const auto lost = [&] {
                concurrent = true;
                paidMeanwhile = PaidMeanwhile(cn, id, Rounded(vvPagoAnterior));
                return false;
            };
            // A receipt gone since loses its instalments too: the row's own check below says so.
            const ReceiptNow now = LockReceipt(cn);
            if (now == ReceiptNow::Changed) {
                changedReceipt = true;
                return false;
            }
            if (now == ReceiptNow::Gone && id == 0) return lost();
            if (id == 0) {
                // A new row pays the receipt again only if nobody paid it since the window opened (an
                // import collection, for one, replaces the receipt's rows by its own paid row).
                if (ReceiptPaidSinceLoaded(cn)) return lost();
                cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (Recibo_id, contacto_id) VALUES (" +
                           FormatSQLValue(Recibo_ID, 2) + ", " + FormatSQLValue(Contacto_ID, 2) + ")");
                db::Recordset last(cn, "SELECT @@Identity as last");
                if (last.EOF() || Missing(last["last"].Value())) return false;
                id = core::CLng(last["last"].Value());
            }
            t.Related_ID = id;
            Variant tipo, reciboNo, apoliceNo, reciboId;
            {
                db::Recordset rs(
                    cn, "SELECT tbClientes_Rarireze_Recibos_Pagamentos.*, tbClientes_Rarireze_Recibos.recibo_no, "
                        "tbClientes_Rarireze.apolice_no, tbClientes_Rarireze_Recibos.tipo_id, "
                        "tbClientes_Rarireze_Recibos.recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT JOIN "
                        "tbClientes_Rarireze_Recibos ON tbClientes_Rarireze_Recibos_Pagamentos.recibo_id = "
                        "tbClientes_Rarireze_Recibos.recibo_id LEFT JOIN tbClientes_Rarireze ON "
                        "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
                        "tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id=" +
                            FormatSQLValue(id, 2));
                if (rs.EOF()) return lost();
                tipo = rs["tipo_id"].Value();
                reciboNo = rs["recibo_no"].Value();
                apoliceNo = rs["apolice_no"].Value();
                reciboId = rs["recibo_id"].Value();
            }
            long changed = 0;
            // The amount loaded is the row's condition: another user's payment since then changes no row.
            cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET data = " +
                           modControls::GetControlSQLValue(FXData, modControls::cftDate) +
                           ",  data_pag = GETDATE(),  modo_pag_id = " +
                           modControls::GetControlSQLValue(FXModo_Pagamento, modControls::cftGeneral) +
                           ",  valor = " + FormatSQLValue(Variant(Rounded(vvValor)), 2) +
                           ",  pago = " + FormatSQLValue(Variant(paid), 2) +
                           ",  doc_no = " + modControls::GetControlSQLValue(FXDoc_No, modControls::cftText) +
                           (transfer ? "" : ", trf_id = NULL") + "  WHERE p_pagamento_id=" + FormatSQLValue(id, 2) +
                           " AND ISNULL(pago, 0) = " + FormatSQLValue(Variant(Rounded(vvPagoAnterior)), 2),
                       &changed);
            if (changed == 0) return lost();
            if (const auto type = payments::PaymentMovementType(tipo)) {
                modCode::Movement m;
                m.Tipo_ID = *type;
                m.Related_ID = Missing(reciboId) ? 0 : core::CLng(reciboId);
                m.Descrit = payments::PaymentDescription(FXDoc_No.Text(), reciboNo, apoliceNo);
                m.Legs = {{Contacto_ID, Currency(), amount}, {*company, amount, Currency()}};
                if (!modCode::PostMovement(m)) return false;
            }
            return true;
        });
    };

    if (transfer) {
        t.Conta_ID = FXCaixa_ID.ItemData(FXCaixa_ID.ListIndex());
        t.Modo_Pag_ID = FXModo_Pagamento.ItemData(FXModo_Pagamento.ListIndex());
        t.Valor = amount;
        t.Contacto_ID = Contacto_ID;
        t.Tipo = 1;
        t.DataMovimento = core::CDate(FXData.Value());
        t.Doc_No = FXDoc_No.Text();
        t.Recibo_ID = receipt_;
    }
    bool refused = false;
    const bool ok = WriteAsOne(cn, writes, transfer ? &t : nullptr, "frmDetalhes.Command1_Click", refused);
    if (refused) transferFailed_ = true;
    if (!ok) {
        if (changedReceipt) ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
        if (concurrent) TellLost(paidMeanwhile);
        return false;
    }
    P_Pagamento_ID = id;
    return true;
}

bool frmDetalhes::SaveDetails()
{
    db::Connection& cn = Data.SqlServer();
    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
    long id = P_Pagamento_ID;
    bool concurrent = false;
    db::Transaction tx(cn, db::Transaction::Begin, "frmDetalhes.Command1_Click");
    HoldUntilEnd(cn, ReceiptMoneyLock(receipt_));
    if (id != 0) {
        db::Recordset rs(cn, "SELECT tbClientes_Rarireze_Recibos_Pagamentos.*, tbClientes_Rarireze_Recibos.recibo_no, "
                             "tbClientes_Rarireze.apolice_no, tbClientes_Rarireze.tipo_id FROM "
                             "tbClientes_Rarireze_Recibos_Pagamentos LEFT OUTER JOIN tbClientes_Rarireze_Recibos ON "
                             "tbClientes_Rarireze_Recibos_Pagamentos.recibo_id = tbClientes_Rarireze_Recibos.recibo_id "
                             "LEFT OUTER JOIN tbClientes_Rarireze ON tbClientes_Rarireze_Recibos.apolice_id = "
                             "tbClientes_Rarireze.apolice_id WHERE tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id=" +
                                 FormatSQLValue(id, 2));
        if (const auto closing = rs.EOF() ? modFechos::ClosedState::Open : Closing(rs["data_pag"].Value(), cn);
            closing != modFechos::ClosedState::Open) {
            tx.Rollback();
            ClosedPeriodRefusal(closing);
            return false;
        }
    } else {
        // A new row with nothing paid yet: created with its details in the same unit, unless the receipt
        // was paid since the window opened (the new row would ask the client for it again).
        if (ReceiptPaidSinceLoaded(cn)) {
            const bool paid = PaidMeanwhile(cn, 0, Currency());
            tx.Rollback();
            TellLost(paid);
            return false;
        }
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (Recibo_id, contacto_id) VALUES (" +
                   FormatSQLValue(Recibo_ID, 2) + ", " + FormatSQLValue(Contacto_ID, 2) + ")");
        db::Recordset last(cn, "SELECT @@Identity as last");
        id = core::CLng(last["last"].Value());
    }
    long changed = 0;
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET data = " +
                   modControls::GetControlSQLValue(FXData, modControls::cftDate) +
                   ",  modo_pag_id = " + modControls::GetControlSQLValue(FXModo_Pagamento, modControls::cftGeneral) +
                   ",  valor = " + FormatSQLValue(Variant(Rounded(vvValor)), 2) +
                   ",  pago = " + FormatSQLValue(Variant(Rounded(vvPago)), 2) +
                   ",  doc_no = " + modControls::GetControlSQLValue(FXDoc_No, modControls::cftText) +
                   "  WHERE p_pagamento_id = " + FormatSQLValue(id, 2) +
                   " AND ISNULL(pago, 0) = " + FormatSQLValue(Variant(Rounded(vvPagoAnterior)), 2),
               &changed);
    if (changed == 0) concurrent = true;
    if (concurrent) {
        const bool paid = PaidMeanwhile(cn, id, Rounded(vvPagoAnterior));
        tx.Rollback();
        TellLost(paid);
        return false;
    }
    tx.Commit();
    P_Pagamento_ID = id;
    return true;
}

void frmDetalhes::OfferCredit(double excess)
{
    if (!(Rounded(excess) > Currency())) return;
    Trap("frmDetalhes", "Command1_Click", false, [&] {
        auto credito = std::make_shared<frmPlanoPag_Creditos>();
        credito->Main = OwnerForm;
        credito->P_Pagamento_ID = P_Pagamento_ID;
        credito->Contacto_ID = Contacto_ID;
        credito->Label.SetCaption("Enviar valor a crédito do cliente");
        credito->SetCaption("Registar Valor a Crédito");
        modControls::SetControlValue(credito->FXValor, Variant(Rounded(excess)), modControls::cftEuro);
        credito->FXValor.SetLocked(true);
        credito->FXValor.SetBackColor(ui::vbButtonFace);
        credito->Show(ui::vbModal, this);
        return true;
    });
}

void frmDetalhes::Command2_Click() { ui::Unload(*this); }

void frmDetalhes::SetInsideHeight(double twips) { SetHeight(twips + (Height() - ScaleHeight())); }

void frmDetalhes::Command3_Click()
{
    Trap("frmDetalhes", "Command3_Click", false, [&] {
        const Currency remaining = Rounded(vvValor) - Rounded(vvPago);
        const std::string answer =
            ui::InputBox("Indique o valor a cobrar (em Euros):" + Paragraph + "Por exemplo: 320,25",
                         "Registar Cobrança", core::CStr(Variant(remaining)));
        if (answer.empty()) return true;
        // A point or a comma is the decimal sign, whatever the locale says.
        const std::string typed = commission::TypedNumber(answer);
        if (!commission::IsTypedNumber(typed)) {
            ui::MsgBox("O valor que digitou não é válido.", ui::vbCritical, Caption());
            return true;
        }
        const Currency amount = payments::RoundCents(core::CCur(Variant(typed)));
        if (amount <= Currency()) {
            ui::MsgBox("O valor pagamento tem de ser superior a zero.", ui::vbCritical, Caption());
            return true;
        }
        Currency credit;
        if (Rounded(vvValor) >= Rounded(vvPago) + amount) {
            vvPago = (Rounded(vvPago) + amount).ToDouble();
        } else {
            credit = amount - remaining;
            vvPago = vvValor;
        }
        FXPago.SetText(Euros(vvPago));
        FXDoc_No.SetText("");
        FXData.SetValue(modCode::GetServerDate());

        for (ui::Control* c : std::initializer_list<ui::Control*>{&FXData, &FXData_Label, &FXModo_Pagamento,
                                                                  &FXModo_Pagamento_Label, &FXDoc_No, &FXDoc_No_Label,
                                                                  &Command1, &Label3, &FXCaixa_ID, &FXCaixa_ID_Label})
            c->SetVisible(true);
        Command2.SetCaption("&Cancelar");
        SetInsideHeight(7625);
        Frame1.SetHeight(5590);
        Command1.SetTop(6530);
        Command2.SetTop(6530);
        Command3.SetVisible(false);
        Command4.SetVisible(false);
        if (Visible() && Command1.Enabled()) Command1.SetFocus();
        // Even one cent over what remains is the client's credit.
        FXCredito.SetVisible(credit > Currency());
        FXCredito_Label.SetVisible(credit > Currency());
        if (credit > Currency()) {
            modControls::SetControlValue(FXCredito, Variant(credit), modControls::cftEuro);
            FXCredito.SetLocked(true);
            SetHeight(Height() + 665);
            Frame1.SetHeight(Frame1.Height() + 650);
            Command1.SetTop(Command1.Top() + 650);
            Command2.SetTop(Command2.Top() + 650);
        }
        SetTop((ui::Screen.Height() - Height()) / 2);
        FillCashBoxes();
        return true;
    });
}

void frmDetalhes::FillCashBoxes()
{
    if (tivane::TivaneEmpresaID(Variant(true), Data.strSQLUser, Data.strSQLPassword).empty()) {
        if (!tivane::Tivane.strTivaneLastError.empty()) {
            LinkUnreachable();
        } else {
            FXCaixa_ID.SetVisible(false);
            FXCaixa_ID_Label.SetVisible(false);
        }
        return;
    }
    modControlFill::ControlFillEx(FXCaixa_ID,
                                  "SELECT conta_id, descrit FROM tbContas_Bancarias WHERE descrit <> 'Ombrix' ORDER BY "
                                  "descrit",
                                  "descrit", "conta_id", tivane::Tivane.cnTivane, true);
    if (tivane::Tivane.cnTivane.State() != 0) tivane::Tivane.cnTivane.Close();
    FXCaixa_ID.SetVisible(true);
    FXCaixa_ID_Label.SetVisible(true);
    {
        db::Recordset rs(Data.SqlServer(),
                         "SELECT conta_id FROM tbUsers WHERE descrit = " + FormatSQLValue(Variant(Data.strCurrentUser), 3));
        if (!rs.EOF() && !Missing(rs["conta_id"].Value()))
            modControls::SetControlValue(FXCaixa_ID, rs["conta_id"].Value(), modControls::cftGeneral);
    }
    if (FXCaixa_ID.ListIndex() >= 0) {
        FXCaixa_ID.SetLocked(true);
        FXCaixa_ID.SetBackColor(ui::vbButtonFace);
    }
    if (!FXCredito.Visible()) {
        FXCaixa_ID.SetTop(FXCredito.Top());
        FXCaixa_ID_Label.SetTop(FXCredito_Label.Top());
    }
}

void frmDetalhes::FXPrestacao_GotFocus()
{
    Trap("frmDetalhes", "FXPrestacao_GotFocus", false, [&] {
        FXPrestacao.SetText(core::CStr(Variant(Rounded(vvValor))));
        FXPrestacao.SetSelStart(0);
        FXPrestacao.SetSelLength(core::Len(FXPrestacao.Text()));
        return true;
    });
}

void frmDetalhes::FXPrestacao_LostFocus()
{
    Trap("frmDetalhes", "FXPrestacao_LostFocus", false, [&] {
        const std::string typed = commission::TypedNumber(FXPrestacao.Text());
        if (commission::IsTypedNumber(typed)) vvValor = Rounded(core::CDbl(Variant(typed))).ToDouble();
        FXPrestacao.SetText(Euros(vvValor));
        return true;
    });
}

void frmDetalhes::FXPrestacao_Validate(bool& cancel)
{
    Trap("frmDetalhes", "FXPrestacao_Validate", false, [&] {
        const std::string typed = commission::TypedNumber(FXPrestacao.Text());
        std::string refusal;
        if (!commission::IsTypedNumber(typed)) {
            refusal = "Tem de indicar um valor válido para a prestação mensal.";
        } else {
            const Currency value = Rounded(core::CDbl(Variant(typed)));
            if (value <= Currency())
                refusal = "Tem de indicar um valor superior a zero para a prestação mensal.";
            else if (vvPago > 0 && value < Rounded(vvPago))
                refusal = "Tem de indicar um valor superior ao montante já pago (" + FXPago.Text() +
                          ") para a prestação mensal.";
        }
        if (!refusal.empty()) {
            ui::MsgBox(refusal, ui::vbInformation, Caption());
            cancel = true;
        }
        return true;
    });
}

void frmDetalhes::Command4_Click()
{
    bool close = false;
    Trap("frmDetalhes", "Command4_Click", false, [&] {
        if (CatalogOutdated()) return true;
        if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0008")) {
            ui::MsgBox("Não tem permissões para alterar o plano de pagamentos de recibos, contacte o administrador do "
                       "sistema para que este lhe estabeleça as permissões necessárias.",
                       ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
            return true;
        }
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return true;
        db::Connection& cn = Data.SqlServer();
        Variant reciboId = 0L, reciboNo, tipo, trfId, dataPag;
        {
            db::Recordset rs(cn, "SELECT tbClientes_Rarireze_Recibos_Pagamentos.*, tbClientes_Rarireze_Recibos.recibo_no, "
                                 "tbClientes_Rarireze_Recibos.tipo_id FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT "
                                 "JOIN tbClientes_Rarireze_Recibos ON tbClientes_Rarireze_Recibos_Pagamentos.recibo_id = "
                                 "tbClientes_Rarireze_Recibos.recibo_id WHERE "
                                 "tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id=" +
                                     FormatSQLValue(P_Pagamento_ID, 2));
            if (!rs.EOF()) {
                if (!Missing(rs["recibo_id"].Value())) reciboId = rs["recibo_id"].Value();
                reciboNo = rs["recibo_no"].Value();
                trfId = rs["trf_id"].Value();
                dataPag = rs["data_pag"].Value();
                tipo = rs["tipo_id"].Value();
                if (Missing(tipo)) {
                    ui::MsgBox("Erro: não foi possível determinar o tipo do recibo.");
                    return true;
                }
                if (const auto closing = Closing(rs["data_pag"].Value(), cn); closing != modFechos::ClosedState::Open) {
                    ClosedPeriodRefusal(closing);
                    return true;
                }
            }
        }
        if (ui::MsgBox("Pretende mesmo anular a cobrança deste recibo?", ui::vbYesNo | ui::vbQuestion, Caption()) ==
            ui::vbNo)
            return true;
        Variant pago;
        {
            db::Recordset rs(cn, "SELECT tbClientes_Rarireze_Recibos_Pagamentos.pago FROM "
                                 "tbClientes_Rarireze_Recibos_Pagamentos WHERE p_pagamento_id = " +
                                     FormatSQLValue(P_Pagamento_ID, 2));
            if (!rs.EOF()) pago = rs["pago"].Value();
        }
        const payments::CollectionReversal reversal = payments::ReverseCollection(pago, tipo, reciboNo, trfId);
        vvPagoAnterior = reversal.amount.ToDouble();
        if (reversal.amount <= Currency()) {
            close = true;
            return true;
        }
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return true;
        const std::optional<long> company = payments::CompanyContact(cn);
        if (!company) {
            ui::MsgBox(payments::NoCompanyMessage(
                           "Não é possível anular a cobrança deste recibo porque a empresa mediadora não está definida."),
                       ui::vbInformation, Caption());
            return true;
        }
        // What of the payment came from the client's credit goes back to the credit; the rest was
        // cash, and only a transfer the payment made is reversed.
        const Currency credit = payments::CreditHeldByRow(cn, P_Pagamento_ID, reversal.amount);
        const Currency cash = reversal.amount - credit;
        bool transfer = false;
        // A payment made in goes keeps each go's transfer, even when its last go made none.
        const bool transferred = reversal.transfer || tivane::TransfersToReverse(1, P_Pagamento_ID) > Currency();
        if (transferred && cash > Currency()) {
            if (!tivane::TivaneEmpresaID(Variant(true), Data.strSQLUser, Data.strSQLPassword).empty()) {
                if (tivane::Tivane.cnTivane.State() != 0) tivane::Tivane.cnTivane.Close();
                transfer = true;
            } else if (!tivane::Tivane.strTivaneLastError.empty()) {
                LinkUnreachable();
                return true;
            }
        }

        bool concurrent = false, paidMeanwhile = false;
        const auto writes = [&]() -> bool {
            return Trap("frmDetalhes", "Command4_Click", false, [&] {
                HoldUntilEnd(cn, ReceiptMoneyLock(core::CLng(reciboId)));
                // A row another user moved to another receipt since is written under that one's lock too.
                const long now = payments::InstalmentReceipt(cn, P_Pagamento_ID);
                if (now != 0 && now != core::CLng(reciboId)) HoldUntilEnd(cn, ReceiptMoneyLock(now));
                long changed = 0;
                // The amount read is the row's condition: the reset removes exactly what is reversed.
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET data = " +
                               modControls::GetControlSQLValue(FXData, modControls::cftDate) +
                               ",  data_pag = null,  modo_pag_id =" +
                               modControls::GetControlSQLValue(FXModo_Pagamento, modControls::cftGeneral) +
                               ",  valor =" + FormatSQLValue(Variant(Rounded(vvValor)), 2) +
                               ",  pago = 0,  doc_no = null WHERE p_pagamento_id = " + FormatSQLValue(P_Pagamento_ID, 2) +
                               " AND ISNULL(pago, 0) = " + FormatSQLValue(pago, 2),
                           &changed);
                if (changed == 0 || payments::CreditHeldByRow(cn, P_Pagamento_ID, reversal.amount) != credit) {
                    concurrent = true;
                    paidMeanwhile = PaidMeanwhile(cn, P_Pagamento_ID,
                                                  Missing(pago) ? Currency() : payments::RoundCents(core::CCur(pago)));
                    return false;
                }
                if (reversal.movementType && cash > Currency()) {
                    modCode::Movement m;
                    m.Tipo_ID = *reversal.movementType;
                    m.Related_ID = core::CLng(reciboId);
                    m.Descrit = reversal.description;
                    m.Legs = {{Contacto_ID, cash, Currency()}, {*company, Currency(), cash}};
                    if (!modCode::PostMovement(m)) return false;
                }
                if (credit > Currency() &&
                    !payments::RestoreCredit(cn, Contacto_ID, core::CLng(reciboId), P_Pagamento_ID, credit))
                    return false;
                if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
                long rows = 0;
                {
                    db::Recordset rs(cn, "SELECT Count(*) as num FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                         "recibo_id = " +
                                             FormatSQLValue(reciboId, 2));
                    if (!rs.EOF()) rows = core::CLng(rs["num"].ValueOr(0L));
                }
                if (rows == 0)
                    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0, pp_prestacao_min = 0, "
                               "pp_data_inicio = null, pp_modo_pag = null, p_pagamentos=0 WHERE recibo_id=" +
                               FormatSQLValue(reciboId, 2));
                return true;
            });
        };

        tivane::PaymentTransfer t;
        if (transfer) {
            t.Anulacao = true;
            t.Valor = cash;
            t.Contacto_ID = Contacto_ID;
            t.Tipo = 1;
            t.DataMovimento = core::CDate(modCode::GetServerDate());
            t.Related_ID = P_Pagamento_ID;
            t.Recibo_ID = core::CLng(reciboId);
            t.Data_Pag = dataPag;
        }
        bool refused = false;
        if (!WriteAsOne(cn, writes, transfer ? &t : nullptr, "frmDetalhes.Command4_Click", refused)) {
            if (concurrent) TellLost(paidMeanwhile);
            return true;
        }
        close = true;
        return true;
    });
    if (close) ui::Unload(*this);
}

void frmDetalhes::Form_Unload(int&)
{
    if (Visible()) {
        if (CallbackClass.IsObject() && !CallbackClass.IsNothing() && clCurrentIndex != 0) {
            try {
                Variant id = P_Pagamento_ID, index = clCurrentIndex, object = clCurrentObject,
                        related = clLast_Related_ID;
                com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, id, index, object, related);
            } catch (...) {
            }
        }
        if (OwnerForm.IsObject() && !OwnerForm.IsNothing()) {
            try {
                com::CallByName(OwnerForm, "Reactivate", com::vbMethod, Variant(weak_from_this().lock()));
            } catch (...) {
            }
        }
    }
    if (frmParent) modParentsForm::SetToDeletion(frmParent);
}

} // namespace policies
