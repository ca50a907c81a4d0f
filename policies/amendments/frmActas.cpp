#include "policies/amendments/frmActas.h"
#include "policies/amendments/frmActas_Email.h"

#include "common/OpenDocument.h"
#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modDirectorios.h"
#include "common/modParentsForm.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RichTextBox.h"
#include "platform/report/Report.h"
#include "policies/amendments/logic/ActaPrintout.h"
#include "policies/documents/logic/modTemplates.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"

#include <filesystem>

using core::Variant;
using modControls::cftDate;
using modControls::cftGeneral;
using modControls::cftText;
using modData::FormatSQLValue;

namespace policies {

namespace {

// The Reactivate code that tells the opener its amendments changed.
constexpr long ReactivateActas = 1;
const std::string ActaCaption = "Acta nº:       ";
const char* const PeopleQuery = "SELECT contacto_id, nome_union FROM vwColaboradores UNION SELECT contacto_id, "
                                "nome_union FROM vwOutsourcing UNION SELECT contacto_id, descrit as nome_union FROM "
                                "tbEmpresas ORDER BY nome_union";

bool Probe(ui::Form* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

bool Present(const Variant& v) { return !v.IsNull() && !v.IsEmpty(); }

bool EmptyDate(const ui::DTPicker& picker)
{
    const Variant v = picker.Value();
    return !v.IsDate() || v.DateValue() == core::NoDate;
}

} // namespace

frmActas::frmActas() : ui::Form("frmActas", "Actas", ui::Rect{0, 0, 11355, 8430})
{
    SetBorderStyle(ui::vbFixedDouble);
    // The header band, as the other windows draw theirs.
    Frame1.SetBorderStyle(0);
    Frame1.SetBackColor(ui::RGB(0, 51, 102));
    Frame1.SetTabStop(false);
    for (ui::Label* label : {&FXCliente, &FXApolice, &FXSeguradora}) {
        label->SetFontBold(true);
        label->SetForeColor(ui::vbWhite);
        label->SetBackStyle(0);
    }
    FXApolice.SetAlignment(1);
    FXSeguradora.SetAlignment(1);
    FXApolice.SetMousePointer(ui::vbArrowQuestion);
    FXActa_ID.SetFontBold(true);
    for (ui::DTPicker* picker : {&FXData_Resolucao, &FXData_Anulacao}) {
        picker->SetFormat(ui::dtpCustom);
        picker->SetCustomFormat("dd-MM-yyyy  HH:mm");
    }
    FXVerified.SetAlignment(1);
    for (ui::Label* label : {&FXCriado, &FXModificado}) label->SetForeColor(0x808080);
    // Picture 1: no document; 2: one is filed.
    ImageList7.Add("", ui::IconPath("scan"));
    ImageList7.Add("", ui::IconPath("document"));
    Toolbar7.SetImageList(&ImageList7);
    Toolbar7.Buttons().Add(-1, "btDigitalizar", "", ui::tbrDefault, 1).SetToolTipText("Digitalização da Acta");
    Toolbar7.SetToolTipText("Abrir Documento");
    Command4.SetVisible(false);
    mnImportarActa.SetVisible(false);

    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    FXApolice.Click = [this] { FXApolice_Click(); };
    FXEstado_ID.Click = [this] { FXEstado_ID_Click(); };
    FXVerified.Click = [this] { FXVerified_Click(); };
    FXResolucao_User_ID.KeyDown = [this](int& k, int) { ClearKey(FXResolucao_User_ID, "FXResolucao_User_ID_KeyDown", k); };
    FXAnulacao_User_ID.KeyDown = [this](int& k, int) { ClearKey(FXAnulacao_User_ID, "FXAnulacao_User_ID_KeyDown", k); };
    FXData_Envio.KeyDown = [this](int& k, int) { ClearKey(FXData_Envio, "FXData_Envio_KeyDown", k); };
    FXData_Resolucao.KeyDown = [this](int& k, int) { ClearKey(FXData_Resolucao, "FXData_Resolucao_KeyDown", k); };
    FXData_Anulacao.KeyDown = [this](int& k, int) { ClearKey(FXData_Anulacao, "FXData_Anulacao_KeyDown", k); };
    QueryUnload = [this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Toolbar7.ButtonClick = [this](ui::ToolbarButton&) { Toolbar7_ButtonClick(); };
    Toolbar7.MouseUp = [this](int button, int shift, double x, double y) { Toolbar7_MouseUp(button, shift, x, y); };
    mnImportarActaSubstituir.Click = [this] { mnImportarActaSubstituir_Click(); };
}

void frmActas::FormAdjust()
{
    Trap("frmActas", "FormAdjust", [&] {
        const bool isNew = NewWindow();
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &FXData_Resolucao, &FXData_Resolucao_Label, &FXResolucao_User_ID, &FXResolucao_User_ID_Label,
                 &FXData_Anulacao, &FXData_Anulacao_Label, &FXAnulacao_User_ID, &FXAnulacao_User_ID_Label})
            c->SetVisible(!isNew);
        FXTipo.SetTop(isNew ? FXData_Resolucao.Top() : 3120);
        FXTipo_Label.SetTop(isNew ? FXData_Resolucao_Label.Top() : 3165);
        FXObs.SetTop(isNew ? FXData_Anulacao.Top() : 3690);
        FXObs.SetHeight(isNew ? 3805 : 2805);
    });
}

void frmActas::Form_Load()
{
    self_ = std::dynamic_pointer_cast<frmActas>(weak_from_this().lock());
    filling_ = true;
    const std::string& user = Data.strCurrentUser;
    Trap(
        "frmActas", "Form_Load", false,
        [&] {
            // Restrictions: held (or unreadable), the feature is hidden.
            const bool noScan = modCheckPermissions::CheckSecurityPolicy(Data, user, "#0071");
            const bool noPrint = modCheckPermissions::CheckSecurityPolicy(Data, user, "#0078");
            const bool noSend = modCheckPermissions::CheckSecurityPolicy(Data, user, "#0079");
            Toolbar7.SetVisible(!noScan);
            // The printout is offered to whoever the restriction does not keep out.
            Command4.SetVisible(!noPrint);
            Command3.SetVisible(!noSend);
            noSend_ = noSend;
            if (noPrint && noSend) {
                FXModificado.SetLeft(Command4.Left());
                FXCriado.SetLeft(Command4.Left());
            }

            FXEstado_ID.Clear();
            if (!Probe(this)) return false;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Actas_Estados");
                for (; !rs.EOF(); rs.MoveNext()) {
                    if (rs["descrit"].Value().IsNull()) continue;
                    FXEstado_ID.AddItem(core::CStr(rs["descrit"].Value()));
                    FXEstado_ID.SetItemData(FXEstado_ID.ListCount() - 1, core::CLng(rs["estado_id"].Value()));
                }
            }
            FXTipo.Clear();
            if (!Probe(this)) return false;
            {
                // A subject without text is skipped, as a state is.
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Actas_Tipos");
                for (; !rs.EOF(); rs.MoveNext()) {
                    if (rs["descrit"].Value().IsNull()) continue;
                    FXTipo.AddItem(core::CStr(rs["descrit"].Value()));
                    FXTipo.SetItemData(FXTipo.ListCount() - 1, core::CLng(rs["tipo_id"].Value()));
                }
            }
            FormAdjust();

            if (NewWindow()) {
                db::Connection& cn = Data.SqlServer();
                db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmActas::Form_Load");
                if (!Probe(this)) return false;
                db::Recordset inserted = cn.Execute(
                    "INSERT INTO tbClientes_Rarireze_Actas (contacto_id, apolice_id, data, data_envio, estado_id, "
                    "created_by, created_date) VALUES (" +
                    std::to_string(Contacto_ID) + "," + std::to_string(Apolice_ID) + ", GETDATE(), GETDATE(),1," +
                    FormatSQLValue(Variant(Username), 4) + ", GETDATE()); SELECT @@Identity as last");
                db::Recordset last(cn, "SELECT @@Identity as last");
                if (last.EOF() || last["last"].Value().IsNull()) return false; // rolled back with the row
                Acta_ID = core::CLng(last["last"].Value());
                tx.Commit();
            }

            if (!Probe(this)) return false;
            long contract = 0;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT cliente, contacto_id, apolice_no, seguradora, seguradora_id, "
                                                   "Apolice_Main_ID FROM vwClientes_Rarireze_Completo WHERE "
                                                   "apolice_id = " +
                                                       std::to_string(Apolice_ID));
                if (!rs.EOF()) {
                    const Variant cliente = rs["cliente"].Value();
                    FXCliente.SetCaption(Present(cliente) ? core::CStr(cliente) : "");
                    FXCliente.SetTag(Present(cliente) ? FXCliente.Tag() : "");
                    if (Present(rs["contacto_id"].Value())) FXCliente.SetTag(core::CStr(rs["contacto_id"].Value()));
                    const Variant numero = rs["apolice_no"].Value();
                    if (!Present(numero)) {
                        FXApolice.SetCaption("");
                        FXApolice.SetTag("");
                    } else {
                        FXApolice.SetCaption("Apólice Nº " + core::CStr(numero));
                        FXApolice.SetTag(core::CStr(numero));
                        Frame1.SetTag(std::to_string(Apolice_ID));
                    }
                    const Variant seguradora = rs["seguradora"].Value();
                    if (!Present(seguradora)) {
                        FXSeguradora.SetCaption("");
                        FXSeguradora.SetTag("");
                    } else {
                        FXSeguradora.SetCaption("Seguradora: " + core::CStr(seguradora));
                        if (Present(rs["seguradora_id"].Value()))
                            FXSeguradora.SetTag(core::CStr(rs["seguradora_id"].Value()));
                    }
                    contract = core::CLng(rs["Apolice_Main_ID"].ValueOr(0));
                }
            }

            const bool mayChange = modCheckPermissions::CheckObjectSecurity(Data, user, contract, 5, 1);
            if (mayChange) {
                modControlFill::ControlFill(Data, FXResolucao_User_ID, PeopleQuery, "nome_union", "contacto_id");
                modControlFill::ControlFill(Data, FXAnulacao_User_ID, PeopleQuery, "nome_union", "contacto_id");
            } else {
                Command1.SetVisible(false);
                Command2.SetCaption("&Sair");
                FXVerified.SetEnabled(false);
            }

            if (!Probe(this)) return false;
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Actas WHERE acta_id=" +
                                                   std::to_string(Acta_ID));
            if (rs.EOF()) return true;
            FXActa_ID.SetCaption(ActaCaption + core::CStr(rs["acta_id"].Value()));
            FXActa_ID.SetTag(core::CStr(rs["acta_id"].Value()));
            modControls::SetControlValue(FXData, rs["data"].Value(), cftGeneral);
            modControls::SetControlValue(FXData_Envio, rs["data_envio"].Value(), cftGeneral);
            modControls::SetControlValue(FXData_Resolucao, rs["data_resolucao"].Value(), cftGeneral);
            modControls::SetControlValue(FXData_Anulacao, rs["data_anulacao"].Value(), cftGeneral);
            modControls::SetControlValue(FXTipo, rs["tipo"].Value(), cftText);
            modControls::SetControlValue(FXEstado_ID, rs["estado_id"].Value(), cftGeneral);
            const Variant doc = rs["doc_id"].Value();
            Toolbar7.Buttons()(1).SetImage(Present(doc) ? 2 : 1);
            Toolbar7.SetTag(Present(doc) ? core::CStr(doc) : "");
            if (Present(rs["estado_id"].Value())) FXEstado_ID.SetTag(core::CStr(rs["estado_id"].Value()));
            const auto person = [&](ui::ComboBox& list, const char* column) {
                const Variant id = rs[column].Value();
                if (Present(id) && !mayChange)
                    modControlFill::ControlFill(Data, list,
                                                "SELECT contacto_id, nome_union FROM tbContactos WHERE contacto_id = " +
                                                    std::to_string(core::CLng(id)),
                                                "nome_union", "contacto_id");
                modControls::SetControlValue(list, id, cftGeneral);
            };
            person(FXResolucao_User_ID, "resolucao_user_id");
            person(FXAnulacao_User_ID, "anulacao_user_id");
            const Variant obs = rs["obs"].Value();
            if (!Present(obs))
                FXObs.SetText("");
            else
                FXObs.SetTextRTF(core::CStr(obs));
            FXVerified.SetValue(ui::vbUnchecked);
            FXVerified.SetToolTipText("");
            const Variant verified = rs["verified"].Value();
            if (Present(verified) && core::CDbl(verified) != 0) {
                FXVerified.SetValue(ui::vbChecked);
                FXVerified.SetToolTipText("Verificado por " + core::CStr(rs["verified_by"].ValueOr("")) + " (" +
                                          core::Format(rs["verified_date"].Value(), "dd-mm-yyyy Hh:Nn") + ").");
            }
            FXVerified.SetVisible(true);
            const auto audit = [&](const char* what, const char* by, const char* when) {
                std::string text;
                if (Present(rs[by].Value())) {
                    text = std::string(what) + core::CStr(rs[by].Value());
                    if (Present(rs[when].Value())) text += " a " + core::Format(rs[when].Value(), "dd-mm-yyyy Hh:Nn");
                }
                return text;
            };
            FXCriado.SetCaption(audit("Acta criada por ", "created_by", "created_date"));
            FXModificado.SetCaption(audit("Acta modificada por ", "modified_by", "modified_date"));
            return true;
        },
        [&] { return "| acta_id = " + std::to_string(Acta_ID) + "| apolice_id = " + std::to_string(Apolice_ID); });
    filling_ = false;
}

void frmActas::FXApolice_Click()
{
    Trap("frmActas", "FXApolice_Click", false, [&] {
        if (Frame1.Tag().empty()) return false;
        if (!Probe(this)) {
            SetMousePointer(ui::vbDefault);
            return false;
        }
        auto view = std::make_shared<db::RecordsetObject>(db::Recordset(
            Data.SqlServer(), "SELECT * FROM vwClientes_Rarireze_Completo WHERE apolice_id = " + Frame1.Tag()));
        if (view->Get().EOF()) return true;
        Variant rs(view);
        SetMousePointer(ui::vbHourglass);
        rarireze_ = Variant(com::CreateObject("Rarireze_Lumn.Rarireze"));
        Variant user = Data.strCurrentUser, password = Data.strCurrentPassword;
        com::CallByName(rarireze_, "Login", com::vbMethod, user, password);
        Variant key = core::CLng(Variant(Frame1.Tag())), table = std::string(), where = std::string(), caller,
                zero1 = 0L, zero2 = 0L, zero3 = 0L;
        com::CallByName(rarireze_, "ObjectOpen", com::vbMethod, rs, key, table, where, caller, zero1, zero2, zero3);
        SetMousePointer(ui::vbDefault);
        return true;
    });
    SetMousePointer(ui::vbDefault);
}

void frmActas::FXEstado_ID_Click()
{
    Trap("frmActas", "FXEstado_ID_Click", false, [&] {
        if (!Visible() || FXEstado_ID.ListIndex() < 0) return false;
        const long chosen = FXEstado_ID.ItemData(FXEstado_ID.ListIndex());
        // A row stored without a state has no stored state: 3 and 4 fill their fields.
        if (!FXEstado_ID.Tag().empty() && chosen == core::CLng(Variant(FXEstado_ID.Tag()))) return false;
        ui::ComboBox* list = chosen == 3 ? &FXResolucao_User_ID : chosen == 4 ? &FXAnulacao_User_ID : nullptr;
        ui::DTPicker* date = chosen == 3 ? &FXData_Resolucao : chosen == 4 ? &FXData_Anulacao : nullptr;
        if (!list) return true;
        if (list->ListIndex() < 0) {
            if (!Probe(this)) return false;
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbUsers WHERE descrit = " +
                                                   FormatSQLValue(Variant(Data.strCurrentUser), 3));
            if (!rs.EOF()) modControls::SetControlValue(*list, rs["contacto_id"].Value(), cftGeneral);
        }
        if (EmptyDate(*date)) {
            const Variant now = modCode::GetServerDate();
            if (now.IsDate()) date->SetValue(now);
        }
        return true;
    });
}

void frmActas::ClearKey(ui::Control& control, const char* procedure, int keyCode)
{
    if (keyCode != ui::vbKeyDelete) return;
    Trap("frmActas", procedure, [&] { modControls::SetControlValue(control, Variant::Null(), cftGeneral); });
}

void frmActas::FXVerified_Click()
{
    if (filling_) return;
    Trap.Bare("frmActas", "FXVerified_Click", false, [&] {
        db::Connection& cn = Data.SqlServer();
        if (FXVerified.Value() != ui::vbChecked) {
            cn.Execute("UPDATE tbClientes_Rarireze_Actas SET verified = 0, verified_by = null, verified_date = null "
                       "WHERE acta_id = " +
                       std::to_string(Acta_ID));
            FXVerified.SetToolTipText("");
            return true;
        }
        if (Acta_ID == 0) {
            ui::MsgBox("Tem de gravar primeiro a acta para poder efectuar a verificação.", ui::vbInformation);
            filling_ = true;
            FXVerified.SetValue(ui::vbUnchecked);
            filling_ = false;
            return false;
        }
        cn.Execute("UPDATE tbClientes_Rarireze_Actas SET verified = 1, verified_by = " +
                   FormatSQLValue(Variant(Data.strCurrentUser), 3) + ", verified_date = GETDATE() WHERE acta_id = " +
                   std::to_string(Acta_ID));
        FXVerified.SetToolTipText("Verificado por " + Data.strCurrentUser + " (" +
                                  core::Format(Variant(core::Now()), "dd-mm-yyyy Hh:Nn") + ").");
        return true;
    });
}

bool frmActas::Gravar()
{
    return Trap("frmActas", "Gravar", false, [&] {
        const auto refuse = [&](const char* text, ui::Control& field) {
            ui::MsgBox(text, ui::vbInformation, Caption());
            if (Visible()) field.SetFocus();
            return false;
        };
        if (EmptyDate(FXData_Envio)) return refuse("Tem de preencher o campo data efeito.", FXData_Envio);
        if (EmptyDate(FXData)) return refuse("Tem de preencher o campo de data da acta.", FXData);
        if (FXEstado_ID.ListIndex() < 0) return refuse("Tem de indicar o estado da acta.", FXEstado_ID);
        if (!Probe(this)) return false;
        db::Connection& cn = Data.SqlServer();
        long contract = 0;
        {
            db::Recordset rs(cn, "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                     std::to_string(Apolice_ID));
            if (!rs.EOF()) contract = core::CLng(rs["apolice_main_id"].ValueOr(0L));
        }
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, contract, 5, 1)) {
            ui::MsgBox("Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema "
                       "para que este lhe estabeleça as permissões necessárias.",
                       ui::vbSystemModal | ui::vbCritical, "Sistema de Segurança");
            return false;
        }
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmActas::Gravar");
        if (!Probe(this)) return false;
        // The notes' stored content is rich text full of backslashes and quotes: it goes in as a literal.
        const std::string obs = FXObs.Text().empty() ? "null" : FormatSQLValue(Variant(FXObs.TextRTF()), 4);
        cn.Execute("UPDATE tbClientes_Rarireze_Actas SET data = " + modControls::GetControlSQLValue(FXData, cftDate) +
                   ", data_envio = " + modControls::GetControlSQLValue(FXData_Envio, cftDate) +
                   ", data_anulacao = " + modControls::GetControlSQLValue(FXData_Anulacao, cftDate) +
                   ", data_resolucao = " + modControls::GetControlSQLValue(FXData_Resolucao, cftDate) +
                   ", tipo = " + FormatSQLValue(Variant(FXTipo.Text()), 3) +
                   ", estado_id = " + modControls::GetControlSQLValue(FXEstado_ID, cftGeneral) +
                   ", modified_by = " + FormatSQLValue(Variant(Data.strCurrentUser), 3) +
                   ", modified_date = GETDATE(), resolucao_user_id = " +
                   modControls::GetControlSQLValue(FXResolucao_User_ID, modControls::cftWholeNumber) +
                   ", anulacao_user_id = " +
                   modControls::GetControlSQLValue(FXAnulacao_User_ID, modControls::cftWholeNumber) + ", obs = " + obs +
                   " WHERE acta_id = " + std::to_string(Acta_ID));
        tx.Commit();
        IsNew = false;
        return true;
    });
}

void frmActas::Command1_Click()
{
    Trap("frmActas", "Command1_Click", [&] {
        if (!Probe(this)) return;
        if (!Gravar()) return;
        const long state = FXEstado_ID.ItemData(FXEstado_ID.ListIndex());
        const bool opening = state == 1 || state == 2;
        if (!Probe(this)) return;
        Variant counter;
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM tbClientes_Rarireze_Actas WHERE acta_id = " + std::to_string(Acta_ID));
            if (rs.EOF()) {
                ui::Unload(*this);
                return;
            }
            counter = rs[opening ? "email_intro" : "email_closed"].Value();
        }
        // Without the send right nothing is offered: the sending window is closed to the user.
        if (noSend_ || (Present(counter) && core::CDbl(counter) != 0)) {
            ui::Unload(*this);
            return;
        }
        std::string title, first;
        if (!opening) {
            title = "Relatório de Encerramento de Acta?";
            first = "Ainda não foi enviado o relatório de encerramento de acta.";
        } else if (counter.IsNull() || counter.IsEmpty()) {
            title = "Relatório de Abertura de Acta?";
            first = "Ainda não foi enviado o relatório de abertura da acta.";
        } else {
            title = "Relatório de Abertura?";
            first = "Ainda não foi enviado o relatório de abertura ao cliente.";
        }
        if (ui::MsgBox(first + "\n\r\n\rDeseja enviar por email este relatório agora?", ui::vbQuestion | ui::vbYesNo,
                       title) == ui::vbYes)
            Command3_Click();
        else
            ui::Unload(*this);
    });
}

void frmActas::DeleteNew()
{
    // At once: no probe, no question, no transaction of its own.
    Data.SqlServer().Execute("DELETE FROM tbClientes_Rarireze_Actas WHERE acta_id=" + std::to_string(Acta_ID));
    IsNew = false;
}

void frmActas::Command2_Click()
{
    Trap("frmActas", "Command2_Click", [&] {
        if (IsNew) DeleteNew();
        ui::Unload(*this);
    });
}

void frmActas::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box is a Cancel: a new amendment left there would count among the pending matters.
    if (unloadMode != ui::vbFormControlMenu || !IsNew) return;
    if (!Trap("frmActas", "Command2_Click", [&] { DeleteNew(); })) cancel = 1;
}

void frmActas::Command3_Click()
{
    Trap("frmActas", "Command3_Click", [&] {
        if (!Gravar()) return;
        if (Apolice_ID != 0 && !Probe(this)) return;
        if (Acta_ID < 1) return;
        auto mail = std::make_shared<frmActas_Email>();
        mail->Main = std::dynamic_pointer_cast<frmActas>(weak_from_this().lock());
        mail->Acta_ID = Acta_ID;
        mail->Show(ui::vbModeless, this);
    });
}

std::string frmActas::StringRTF(const std::string& text)
{
    return Trap.Bare("frmActas", "StringRTF", std::string(), [&] { return ui::RtfFragmentOfPlainText(text); });
}

std::string frmActas::DoReport(std::string& fileName)
{
    std::string written = "False";
    SetMousePointer(ui::vbHourglass);
    Trap.Bare("frmActas", "DoReport", false, [&] {
        std::string text = modTemplates::GetTemplate(Data, "Acta.doc", 1, true, 0);
        if (text.empty()) {
            ui::MsgBox("Não foi possível encontrar o modelo de impressão Acta.doc.", ui::vbInformation, "Impressões");
            return false;
        }
        text = modTemplates::PrintEmpresa(Data, text, 1, false);
        text = modTemplates::PrintUserData(Data, text, 1);
        if (fileName.empty()) {
            // Where prints are gathered as files (the demo without a printer), the printout goes too.
            const std::filesystem::path folder =
                !report::PrintToFolder().empty()
                    ? std::filesystem::path(report::PrintToFolder())
                    : std::filesystem::path(modDirectorios::GetSpecialFolderPath(modDirectorios::CSIDL_DESKTOP)) /
                          "Reports";
            fileName = (folder / "Acta.doc").string();
        }
        // A folder that cannot be made is told with the printout that could not be written.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ignored);
        if (!Probe(this)) return false;
        db::Connection& cn = Data.SqlServer();
        const auto userName = amendments::ReadUserName(cn, Data.strCurrentUser);
        if (!FXSeguradora.Tag().empty() && !Probe(this)) return false;
        const amendments::Insurer insurer = amendments::ReadInsurer(cn, FXSeguradora.Tag());
        const amendments::ActaFields fields{FXActa_ID.Tag(),     FXTipo.Text(),   FXObs.Text(),
                                            FXCliente.Caption(), FXApolice.Tag(), FXData_Envio.Value()};
        text = amendments::MergeActa(text, userName, insurer, modCode::GetServerDate(), fields,
                                     [this](const std::string& value) { return StringRTF(value); });
        if (amendments::DocumentInUse(fileName)) {
            ui::MsgBox("Tem uma impressão aberta. Feche esse ficheiro antes de iniciar uma nova impressão.",
                       ui::vbSystemModal | ui::vbInformation, "Impressões");
            return false;
        }
        // Opened only when whole: the writer leaves nothing when the disk cuts it short.
        const bool printed = report::PrintAndTell(
            [&] {
                report::WritePrintFile(fileName, amendments::DocumentBytes(text));
                return fileName;
            },
            false);
        if (printed) written = fileName;
        return printed;
    });
    SetMousePointer(ui::vbDefault);
    return written;
}

void frmActas::Command4_Click()
{
    Trap("frmActas", "Command4_Click", [&] {
        std::string fileName;
        const std::string written = DoReport(fileName);
        // The shell opens the document by itself: no working folder or owner window to pass.
        if (written != "False") common::OpenDocument(written, "Impressões");
    });
}

void frmActas::Form_Unload(int&)
{
    if (Visible()) {
        if (CallbackClass.IsObject() && !CallbackClass.IsNothing()) {
            try {
                Variant id = Acta_ID;
                if (clCurrentIndex != 0) {
                    Variant index = clCurrentIndex, object = clCurrentObject, related = clLast_Related_ID;
                    com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, id, index, object, related);
                } else {
                    com::CallByName(CallbackClass, "RemoteKey", com::vbMethod, id);
                }
            } catch (...) {
                // The host's callback failing changes nothing here.
            }
        }
        if (OwnerForm.IsObject() && !OwnerForm.IsNothing()) {
            try {
                com::CallByName(OwnerForm, "Reactivate", com::vbMethod, Variant(ReactivateActas),
                                Variant(weak_from_this().lock()));
            } catch (...) {
            }
        }
    }
    // Kept through its own unload: letting go of its opener may end the opener.
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    rarireze_ = Variant();
    MainClass = Variant();
    CallbackClass = Variant();
    OwnerForm = Variant();
    if (frmParent) modParentsForm::SetToDeletion(frmParent);
}

} // namespace policies
