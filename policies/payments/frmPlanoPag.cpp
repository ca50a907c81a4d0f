#include "policies/payments/frmPlanoPag.h"

#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/Args.h"
#include "platform/com/CallByName.h"
#include "platform/com/DispatchTable.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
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
#include "policies/ledger/modFechos.h"
#include "policies/payments/PaymentLink.h"
#include "policies/payments/logic/CollectionClosing.h"
#include "policies/payments/logic/PaymentUnit.h"
#include "policies/payments/logic/ReceiptLock.h"

using core::Variant;
using modData::FormatSQLValue;

namespace policies {

namespace {

// The code of Reactivate that tells the policy window its receipt's collection may have changed.
constexpr long ReactivatePlano = 6;

// Two line breaks, as this window's messages join their parts.
const std::string Breaks = core::vbLf + core::vbCr + core::vbLf + core::vbCr;

const char* const Seguranca = "Sistema de Segurança";

std::string M1()
{
    return "Não é possivel guardar as alterações efectuadas!" + Breaks +
           "Este registo foi bloqueado porque a data de pagamento é inferior à data de fecho do período de "
           "laboração." +
           Breaks +
           "Não tem permissões para alterar registos dentro do periodo de fecho, contacte o administrador do sistema "
           "para que este lhe estabeleça as permissões necessárias.";
}

std::string M2()
{
    return "Não é possivel guardar as alterações efectuadas!" + Breaks +
           "Não pode definir a data de pagamento inferior à data de fecho do período de laboração.";
}

bool IsSet(const Variant& v) { return v.IsObject() && !v.IsNothing(); }

} // namespace

frmPlanoPag::frmPlanoPag() : ui::Form("frmPlanoPag", "Cobrança de Recibos", ui::Rect{0, 0, 11310, 7860})
{
    SetBorderStyle(ui::vbFixedDouble);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("payments-32")));
    Image2.SetPicture(ui::LoadPicture(ui::IconPath("receipt-32")));
    Label10.SetTag("Cobrança do Recibo: ");
    Label10.SetBackStyle(0);
    // Dark on the white band, so that the receipt number reads.
    Label10.SetForeColor(ui::RGB(0, 51, 102));
    Label10.SetFontName("Arial");
    Label10.SetFontSize(9);
    Label10.SetFontBold(true);
    Option2.SetValue(true);
    for (ui::MaskEdBox* date : {&FXData_Pag, &FXData_Inicio, &FXEData_Pagamento})
        date->SetFormat("dd-mm-yyyy");

    Frame_Recebimentos.SetBorderStyle(0);
    Frame_Pagamentos.SetBorderStyle(0);
    FXLiquidar.SetLocked(true);
    FXLiquidar.SetBackColor(ui::vbButtonFace);
    FXLiquidar.SetAlignment(ui::vbRightJustify);
    FXEntrada.SetLocked(true);
    FXEntrada.SetAlignment(ui::vbRightJustify);
    FXNum.SetAlignment(ui::vbCenter);
    FXPrestacao_min.SetAlignment(ui::vbRightJustify);
    FXSum.SetLocked(true);
    FXSum.SetAlignment(ui::vbRightJustify);
    Command2.SetVisible(false);
    Command3.SetVisible(false);
    ListView1_Frame.SetBorderStyle(1);
    ListView1.SetView(ui::lvwReport);
    // Picture 1: something still due; 2: settled.
    ImageList1.Add("", ui::IconPath("estado-p1"));
    ImageList1.Add("", ui::IconPath("check"));
    ListView1.SetSmallIcons(&ImageList1);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, double>>{
             {"Data", 1550}, {"Pagamento", 1250}, {"Modo Pagamento", 1700}, {"Documento", 1600},
             {"Valor a Pagar", 1400}, {"Valor Pago", 1400}, {"Em Dívida", 1400}})
        ListView1.ColumnHeaders().Add(-1, "", caption, width);

    FXdata_pre_liquidacao.SetToolTipText("Quando um recibo está registado como pré-liquidado,  é assumido com "
                                         "regularizado ao Segurador, mas ainda com prestação de contas pendente.");
    FXdata_pre_liquidacao_Label.SetForeColor(ui::vbGrayText);
    FXdata_pre_liquidacao_Label.SetVisible(false);

    mnMenu.SetVisible(false);
    for (ui::Menu* m : {&mnInserir, &mnBar2, &mnProcessar, &mnApagar})
        m->SetVisible(false);

    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    // Centred on the window that owns it, known once it is shown; on the screen without one.
    Resize = [this] {
        if (placed_) return;
        placed_ = true;
        if (const ui::Form* owner = Owner())
            ui::CentreOn(*this, *owner);
        else
            Move((ui::Screen.Width() - Width()) / 2, (ui::Screen.Height() - Height()) / 2);
    };
    Command1.Click = [this] { Command1_Click(); };
    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    ListView1.BeforeLabelEdit = [this](int& cancel) { ListView1_BeforeLabelEdit(cancel); };
    ListView1.ItemClick = [this](ui::ListItem& item) { ListView1_ItemClick(item); };
    ListView1.MouseUp = [this](int button, int shift, double x, double y) { ListView1_MouseUp(button, shift, x, y); };
    // A key that moved the highlight clicked its row too: each click tells afresh whether it hit one.
    ListView1.MouseDown = [this](int, int, double, double) { vvItemClick = false; };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    mnAbrir.Click = [this] { mnAbrir_Click(); };
    mnInserir.Click = [this] { mnInserir_Click(); };
    mnEnviar.Click = [this] { mnEnviar_Click(); };
    mnReceber.Click = [this] { mnReceber_Click(); };
    mnApagar.Click = [this] { mnApagar_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    mnProcessar.Click = [this] { mnProcessar_Click(); };
    FXData_Inicio.GotFocus = [this] { FXData_Inicio_GotFocus(); };
    FXData_Inicio.Validate = [this](bool& cancel) { FXData_Inicio_Validate(cancel); };
    FXData_Inicio.LostFocus = [this] { FXData_Inicio_LostFocus(); };
    FXEntrada.GotFocus = [this] { FXEntrada_GotFocus(); };
    FXEntrada.Validate = [this](bool& cancel) { FXEntrada_Validate(cancel); };
    FXEntrada.LostFocus = [this] { FXEntrada_LostFocus(); };
    FXNum.GotFocus = [this] { FXNum_GotFocus(); };
    FXNum.Validate = [this](bool& cancel) { FXNum_Validate(cancel); };
    FXNum.LostFocus = [this] { FXNum_LostFocus(); };
    FXPrestacao_min.GotFocus = [this] { FXPrestacao_min_GotFocus(); };
    FXPrestacao_min.Validate = [this](bool& cancel) { FXPrestacao_min_Validate(cancel); };
    FXPrestacao_min.LostFocus = [this] { FXPrestacao_min_LostFocus(); };
    FXModo_Pagamento.GotFocus = [this] { FXModo_Pagamento_GotFocus(); };
    FXModo_Pagamento.Click = [this] { FXModo_Pagamento_Click(); };
    FXP_Directo_Efectuado.Click = [this] { FXP_Directo_Efectuado_Click(); };
    FXData_Pag.GotFocus = [this] { FXData_Pag_GotFocus(); };
    FXData_Pag.LostFocus = [this] { FXData_Pag_LostFocus(); };
    FXData_Pag.Validate = [this](bool& cancel) { FXData_Pag_Validate(cancel); };
    FXEPag_Efectuado.Click = [this] { FXEPag_Efectuado_Click(); };
    FXEData_Pagamento.GotFocus = [this] { FXEData_Pagamento_GotFocus(); };
    FXEData_Pagamento.LostFocus = [this] { FXEData_Pagamento_LostFocus(); };
    FXEData_Pagamento.Validate = [this](bool& cancel) { FXEData_Pagamento_Validate(cancel); };
    FXdata_pre_liquidacao.Click = [this] { FXdata_pre_liquidacao_Click(); };
}

std::string frmPlanoPag::ErrorTail() const
{
    return "| Recibo_id = " + std::to_string(Recibo_ID) + " | contacto_id = " + std::to_string(Contacto_ID);
}

void frmPlanoPag::IgnoringClicks(const std::function<void()>& change)
{
    struct Restore
    {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{vvIgnorarClick};
    vvIgnorarClick = true;
    change();
}

void frmPlanoPag::Form_Load()
{
    self_ = std::dynamic_pointer_cast<frmPlanoPag>(weak_from_this().lock());
    struct Loading
    {
        bool& flag;
        ~Loading() { flag = false; }
    } loading{vvLoading};
    vvLoading = true;
    Trap(
        "frmPlanoPag", "Form_Load", false,
        [&] {
            modControls::ApplyFontFromConfig(Data, this);
            modControlFill::SetComboDropDownSize(*this, FXEModo_Pagamento, 15, 2.0f);
            FXModo_Pagamento.Clear();
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            db::Connection& cn = Data.SqlServer();
            {
                db::Recordset rs(cn, "SELECT * FROM tbModos_Pagamento ORDER BY descrit");
                for (; !rs.EOF(); rs.MoveNext()) {
                    const Variant descrit = rs["descrit"].Value();
                    if (descrit.IsNull()) continue;
                    const long id = core::CLng(rs["modo_pag_id"].Value());
                    FXModo_Pagamento.AddItem(core::CStr(descrit));
                    FXModo_Pagamento.SetItemData(FXModo_Pagamento.NewIndex(), id);
                    FXEModo_Pagamento.AddItem(core::CStr(descrit));
                    FXEModo_Pagamento.SetItemData(FXEModo_Pagamento.NewIndex(), id);
                }
            }
            vvEntrada = 0;
            FXEntrada.SetText(core::Format(Variant(vvEntrada), "€ #,##0.00"));

            Variant tipo, directo, reciboNo, preLiquidacao;
            {
                db::Recordset rs(cn, "SELECT tipo_id, p_directo, recibo_no, data_pre_liquidacao FROM "
                                     "tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                         FormatSQLValue(Recibo_ID, 2));
                if (rs.EOF()) {
                    modControls::ToggleHeaderButtons(*this, ListView1);
                    return true;
                }
                tipo = rs["tipo_id"].Value();
                directo = rs["p_directo"].Value();
                reciboNo = rs["recibo_no"].Value();
                preLiquidacao = rs["data_pre_liquidacao"].Value();
            }
            if (!reciboNo.IsNull()) Label10.SetCaption(Label10.Tag() + core::CStr(reciboNo));
            const bool plano = payments::IsPlanKind(tipo);
            Frame_Recebimentos.SetVisible(plano);
            Frame_Pagamentos.SetVisible(!plano);

            if (!directo.IsNull() && core::CLng(directo) == 0) {
                Option2_Click();
                See_Locks();
                if (!Option2.Value()) Option2.SetValue(true);
            } else {
                Option1.SetValue(true);
                if (FXEData_Pagamento.Enabled() &&
                    core::CDate(modControls::GetControlDate(FXEData_Pagamento, modControls::cftDate)) == core::NoDate)
                    modControls::SetControlValue(FXEData_Pagamento, modCode::GetServerDate(), modControls::cftDate);
            }

            if (preLiquidacao.IsNull()) {
                FXdata_pre_liquidacao.SetValue(ui::vbUnchecked);
                FXdata_pre_liquidacao_Label.SetVisible(false);
            } else {
                FXdata_pre_liquidacao.SetValue(ui::vbChecked);
                FXdata_pre_liquidacao_Label.SetVisible(true);
                FXdata_pre_liquidacao_Label.SetCaption("Pré-liquidação registada a " +
                                                       core::Format(preLiquidacao, "dd-mm-yyyy"));
            }

            if (!plano && !FillCaixas()) return true;
            modControls::ToggleHeaderButtons(*this, ListView1);
            return true;
        },
        [&] { return ErrorTail(); });
    // A payment of the receipt that never committed is undone as the window opens on it.
    if (Recibo_ID != 0) payments::TellRecoveredTransfers(Recibo_ID);
}

bool frmPlanoPag::FillCaixas()
{
    namespace link = modSegurosTivaneAccess;
    const std::string found = link::TivaneEmpresaID(Variant(true), Data.strSQLUser, Data.strSQLPassword);
    if (found.empty()) {
        if (!link::Tivane.strTivaneLastError.empty()) {
            ui::MsgBox(payments::LinkUnreachableText(link::Tivane.strTivaneLastError), ui::vbInformation);
            return false;
        }
        FXCaixa_ID.SetVisible(false);
        FXCaixa_ID_Label.SetVisible(false);
        return true;
    }
    // The link's connection is only this window's while it reads the accounts.
    struct CloseLink
    {
        ~CloseLink() { modSQLConnection::CloseQuietly(link::Tivane.cnTivane); }
    } closeLink;
    modControlFill::ControlFillEx(FXCaixa_ID,
                                  "SELECT conta_id, descrit FROM tbContas_Bancarias WHERE descrit <> 'Ombrix' ORDER "
                                  "BY descrit",
                                  "descrit", "conta_id", link::Tivane.cnTivane, true);
    if (FXEPag_Efectuado.Value() == ui::vbChecked) {
        FXCaixa_ID.SetEnabled(false);
        FXCaixa_ID.SetBackColor(ui::vbButtonFace);
        Variant trf;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT trf_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                                   FormatSQLValue(Recibo_ID, 2));
            if (!rs.EOF()) trf = rs["trf_id"].Value();
        }
        if (!trf.IsNull() && !trf.IsEmpty() && core::CLng(trf) != 0) {
            Variant origem;
            {
                db::Recordset rs(link::Tivane.cnTivane,
                                 "SELECT origem_id FROM tbContas_Bancarias_Transferencias WHERE trf_id =" +
                                     FormatSQLValue(trf, 2));
                if (!rs.EOF()) origem = rs["origem_id"].Value();
            }
            // After the accounting database is put back from a copy, the number may be another payment's.
            if (!origem.IsNull() && !origem.IsEmpty() && core::CLng(origem) != -1 &&
                link::TransferIsTheRows(2, Recibo_ID, core::CLng(trf), false))
                modControls::SetControlValue(FXCaixa_ID, origem, modControls::cftGeneral);
        }
    } else {
        FXCaixa_ID.SetVisible(true);
        FXCaixa_ID_Label.SetVisible(true);
        db::Recordset rs(Data.SqlServer(),
                         "SELECT conta_id FROM tbUsers WHERE descrit = " + FormatSQLValue(Data.strCurrentUser, 3));
        if (!rs.EOF() && !rs["conta_id"].Value().IsNull()) {
            modControls::SetControlValue(FXCaixa_ID, rs["conta_id"].Value(), modControls::cftGeneral);
            // The user's own account is the one moved.
            if (FXCaixa_ID.ListIndex() >= 0) {
                FXCaixa_ID.SetLocked(true);
                FXCaixa_ID.SetBackColor(ui::vbButtonFace);
            }
        }
    }
    return true;
}

void frmPlanoPag::See_Locks()
{
    Trap(
        "frmPlanoPag", "See_Locks", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            bool paid = false;
            {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago<>0 AND recibo_id=" +
                                     FormatSQLValue(Recibo_ID, 2));
                paid = !rs.EOF();
            }
            const ui::Color back = paid ? ui::vbButtonFace : ui::vbWindowBackground;
            for (ui::TextBox* box : {&FXEntrada, &FXNum, &FXPrestacao_min}) {
                box->SetLocked(paid);
                box->SetBackColor(back);
            }
            FXData_Inicio.SetEnabled(!paid);
            FXModo_Pagamento.SetLocked(paid);
            FXModo_Pagamento.SetBackColor(back);
            for (ui::Control* c : std::initializer_list<ui::Control*>{&Command2, &Command3, &mnApagar, &mnProcessar})
                c->SetEnabled(!paid);
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::FXdata_pre_liquidacao_Click()
{
    Trap(
        "frmPlanoPag", "FXdata_pre_liquidacao_Click", false,
        [&] {
            if (FXdata_pre_liquidacao.Value() == ui::vbChecked) {
                FXdata_pre_liquidacao_Label.SetVisible(true);
                FXdata_pre_liquidacao_Label.SetCaption("Pré-liquidação registada a " +
                                                       core::Format(modCode::GetServerDate(), "dd-mm-yyyy"));
            } else {
                FXdata_pre_liquidacao_Label.SetVisible(false);
            }
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::Command1_Click() { ui::Unload(*this); }

bool frmPlanoPag::CloseWrites()
{
    bool handBack = true;
    Trap(
        "frmPlanoPag", "Form_Unload", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            if (!Option1.Value() && !Option2.Value()) return true;
            const bool insurer = Option1.Value();
            db::Connection& cn = Data.SqlServer();
            const std::string id = FormatSQLValue(Recibo_ID, 2);
            const bool ticked = FXdata_pre_liquidacao.Value() == ui::vbChecked;
            // The receipt is read again under its lock, and written only while it stands where this
            // window shows it: another user who moved it to the brokerage, or an import that paid it
            // out, since the window was loaded keeps what they stored.
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmPlanoPag");
            payments::ShownCollection shown;
            shown.insurer = insurer;
            shown.storedRoute = payments::LockReceiptRoute(cn, Recibo_ID);
            if (shown.storedRoute.IsEmpty()) return true;
            payments::PreSettlement pre;
            bool insurerWrite = false, brokerageWrite = false, lockedM1 = false;
            if (insurer) {
                {
                    db::Recordset rs(cn, "SELECT p_directo_data, data_pre_liquidacao, tipo_id, p_directo_efectuado FROM "
                                         "tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                             id);
                    if (rs.EOF()) return true;
                    pre = payments::DecidePreSettlement(ticked, rs["data_pre_liquidacao"].Value());
                    shown.tipoId = rs["tipo_id"].Value();
                    shown.directoDone = directoDoneShown_;
                    shown.storedDone = rs["p_directo_efectuado"].Value();
                }
                if (!payments::StandsAsShown(shown)) {
                    tx.Rollback();
                    ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
                    return true;
                }
                payments::InsurerClosingFacts facts;
                facts.mayChangeClosed = modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0024");
                if (!facts.mayChangeClosed) {
                    if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
                    db::Recordset rs(cn, "SELECT p_directo_data, p_directo_num, p_directo_efectuado FROM "
                                         "tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                             id);
                    facts.rowFound = !rs.EOF();
                    if (facts.rowFound) {
                        facts.storedDate = rs["p_directo_data"].Value();
                        facts.storedEfectuado = rs["p_directo_efectuado"].Value();
                        facts.newDate = core::CDate(modControls::GetControlDate(FXData_Pag, modControls::cftDate));
                        facts.ticked = FXP_Directo_Efectuado.Value() == ui::vbChecked;
                        facts.lastClosing = modFechos::LastClosedDate(&cn);
                        // Closings that could not be read refuse the write, saying why.
                        if (facts.lastClosing == modFechos::FailedClosingDate()) {
                            tx.Rollback();
                            ui::MsgBox(modFechos::UnansweredText, ui::vbSystemModal | ui::vbCritical, Seguranca);
                            return true;
                        }
                    }
                }
                // Decided before anything is written: a refused date leaves the receipt as it was.
                switch (payments::DecideInsurerClosing(facts)) {
                case payments::InsurerClosing::RefusedM2:
                    tx.Rollback();
                    ui::MsgBox(M2(), ui::vbSystemModal | ui::vbCritical, Seguranca);
                    handBack = false;
                    return true;
                case payments::InsurerClosing::LockedM1:
                    lockedM1 = true;
                    break;
                case payments::InsurerClosing::Write:
                    insurerWrite = true;
                    break;
                case payments::InsurerClosing::Skip:
                    break;
                }
            } else {
                db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id);
                if (rs.EOF()) return true;
                shown.tipoId = rs["tipo_id"].Value();
                if (!payments::StandsAsShown(shown)) {
                    rs.Close();
                    tx.Rollback();
                    ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
                    return true;
                }
                pre = payments::DecidePreSettlement(ticked, rs["data_pre_liquidacao"].Value());
                brokerageWrite = payments::IsPlanKind(rs["tipo_id"].Value());
            }

            if (pre == payments::PreSettlement::Set)
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET data_pre_liquidacao = GETDATE() WHERE recibo_id = " +
                           id);
            else if (pre == payments::PreSettlement::Clear)
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET data_pre_liquidacao = null WHERE recibo_id = " + id);
            if (insurerWrite)
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo=1, p_directo_efectuado = " +
                           modControls::GetControlSQLValue(FXP_Directo_Efectuado, modControls::cftGeneral) +
                           ", p_directo_data= " + modControls::GetControlSQLValue(FXData_Pag, modControls::cftDate) +
                           ", p_directo_num=" + modControls::GetControlSQLValue(FXRecibo_No, modControls::cftGeneral) +
                           ", pp_valor = 0, pp_num=null, pp_prestacao_min=null, pp_modo_pag = null, "
                           "pp_data_inicio=null WHERE recibo_id=" +
                           id);
            if (brokerageWrite)
                cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0 WHERE recibo_id = " + id);
            tx.Commit();
            // Shown once the receipt's lock is given back: the user reads it while others go on.
            if (lockedM1) ui::MsgBox(M1(), ui::vbSystemModal | ui::vbCritical, Seguranca);
            return true;
        },
        [&] { return ErrorTail(); });
    return handBack;
}

void frmPlanoPag::HandBack(int& cancel)
{
    if (!IsSet(OwnerForm)) {
        // The host's class waits while the window is visible, then unloads it.
        cancel = 1;
        Hide();
        return;
    }
    Trap(
        "frmPlanoPag", "Form_Unload", false,
        [&] {
            const Variant owner = OwnerForm;
            com::CallByName(owner, "Reactivate", com::vbMethod, Variant(ReactivatePlano),
                            Variant(weak_from_this().lock()));
            if (auto* form = dynamic_cast<ui::Form*>(owner.ObjectValue().get()))
                if (form->Visible() && form->Enabled()) form->SetFocus();
            return true;
        },
        [&] { return ErrorTail(); });
}

void frmPlanoPag::Form_Unload(int& cancel)
{
    if (Visible()) {
        if (!CloseWrites()) {
            // The user corrects the date; the opener stays where it is.
            cancel = 1;
            return;
        }
        HandBack(cancel);
        if (cancel) return;
    }
    ui::ReleaseLater(weak_from_this().lock());
    if (paymentWindow_) ui::ReleaseLater(std::move(paymentWindow_));
    self_.reset();
    OwnerForm = Variant();
}

void frmPlanoPag::Reactivate(ui::Form*)
{
    // The payment window is closing: it lives on until its unload is over.
    if (paymentWindow_) ui::ReleaseLater(std::move(paymentWindow_));
    Trap(
        "frmPlanoPag", "Reactivate", false,
        [&] {
            SetEnabled(true);
            See_Locks();
            Fill_Plano();
            ui::ListItem* match = nullptr;
            for (int i = 1; i <= ListView1.ListItems().Count(); ++i) {
                ui::ListItem& item = ListView1.ListItems()(i);
                const std::string key = item.Key();
                const std::string digits = key.size() > 1 && key[0] == '#' ? key.substr(1) : std::string();
                if (!digits.empty() && core::IsNumeric(Variant(digits)) &&
                    core::CLng(Variant(digits)) == vvP_Pagamento_ID) {
                    match = &item;
                    break;
                }
            }
            if (match)
                match->SetSelected(true);
            else if (ui::ListItem* selected = ListView1.SelectedItem())
                selected->SetSelected(false);
            return true;
        },
        [&] {
            SetMousePointer(ui::vbDefault);
            return ErrorTail();
        });
}

Variant frmPlanoPag::Invoke(std::string_view name, com::VbCallType kind, com::Args& args)
{
    const std::string n = com::FoldAscii(name);
    if (kind == com::vbMethod && n == "REACTIVATE") {
        ui::Form* closing = nullptr;
        if (args.Count() > 0 && !args.IsMissing(0) && args[0].IsObject() && !args[0].IsNothing())
            closing = dynamic_cast<ui::Form*>(args[0].ObjectValue().get());
        Reactivate(closing);
        return Variant();
    }
    if (kind == com::vbMethod && n == "FILL_REFRESH") {
        Fill_Refresh();
        return Variant();
    }
    if (n == "CONTACTO_ID") {
        if (kind == com::vbLet && args.Count() > 0) {
            Contacto_ID = core::CLng(args[args.Count() - 1]);
            return Variant();
        }
        if (kind == com::vbGet || kind == com::vbMethod) return Variant(Contacto_ID);
    }
    core::Raise(core::errObjectDoesntSupport, {}, std::string(ClassName()) + "." + std::string(name));
}

bool frmPlanoPag::Supports(std::string_view name) const
{
    const std::string n = com::FoldAscii(name);
    return n == "REACTIVATE" || n == "FILL_REFRESH" || n == "CONTACTO_ID";
}

} // namespace policies
