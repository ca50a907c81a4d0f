// The system and commercial verification of the premium, refund and claim receipts against the
// insurers' control guides, and the display of a receipt's verification when its pane shows it.
// Each click writes at once, statement by statement, outside the window's save chain. One
// algorithm serves the three panes; VerificationPane holds what differs between them.
#include "common/modCheckPermissions.h"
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
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmApoliceVerificacoes.h"
#include "policies/receipts/logic/ReceiptDateChecks.h"

#include <memory>

using core::Variant;

namespace policies {

namespace {

bool Probe(frmApolice& w) { return modSQLConnection::SQLCheckConnection(Data, &w).empty(); }

std::function<std::string()> Details(frmApolice& w)
{
    return [&w] {
        return "| apolice_id = " + std::to_string(w.Apolice_ID) + "| contacto_id = " + std::to_string(w.Contacto_ID) +
               " | Apolice_no = " + w.FXapolice_no.Text() + " | Recibo_no (premio) = " + w.RcRecibo_No.Text() +
               " | Recibo_no (estorno) = " + w.EsRecibo_No.Text() + " | Recibo_no (sinistro) = " + w.SnRecibo_No.Text();
    };
}

long KeyId(const ui::ListItem& row) { return core::CLng(Variant(row.Key().substr(1))); }

// What differs between the panes that verify a receipt; the rest is one algorithm.
struct VerificationPane
{
    ui::CheckBox& system;
    ui::CheckBox& commercial;
    ui::TextBox& number;
    ui::ListView& list;
    std::string systemProcedure, commercialProcedure;
    // The system box: the refusal of an empty number, and whether it moves the focus to the number.
    std::string emptyNumberRefusal;
    bool focusNumber;
    // The system box: the receipt's dates are checked before it is verified.
    bool dateTests;
    // The system box: a probe before the guide lookup, and before verifying on a guide line.
    bool settingProbes;
    // The system box: when clearing, the probe runs before the first test (else after the question).
    bool clearingProbeFirst;
    // The commercial box: a probe at entry, and before the guide lookup.
    bool commercialProbeAtEntry, commercialProbeBeforeLookup;
    // The pane's receipt list (0 premiums, 1 refunds, 2 claims).
    int which;
};

VerificationPane PremiumVerification(frmApolice& w)
{
    return {w.RcRecibo_Verified,
            w.RcRecibo_Comercial_Verified,
            w.RcRecibo_No,
            w.ListView1,
            "RcRecibo_Verified_Click",
            "RcRecibo_Comercial_Verified_Click",
            "Não pode verificar o recibo sem indicar o número de recibo.",
            true,
            true,
            true,
            false,
            true,
            true,
            0};
}

VerificationPane RefundVerification(frmApolice& w)
{
    return {w.EsRecibo_Verified,
            w.EsRecibo_Comercial_Verified,
            w.EsRecibo_No,
            w.ListView3,
            "EsRecibo_Verified_Click",
            "EsRecibo_Comercial_Verified_Click",
            "Não pode verificar o recibo sem indicar um número.",
            false,
            false,
            false,
            true,
            false,
            true,
            1};
}

VerificationPane ClaimVerification(frmApolice& w)
{
    return {w.SnRecibo_Verified,
            w.SnRecibo_Comercial_Verified,
            w.SnRecibo_No,
            w.ListView5,
            "SnRecibo_Verified_Click",
            "SnRecibo_Comercial_Verified_Click",
            "Não pode verificar o recibo sem indicar um número.",
            false,
            false,
            true,
            false,
            true,
            false,
            2};
}

void SetBox(frmApolice& w, ui::CheckBox& box, int value)
{
    w.Recibos.SettingCheckBox = true;
    box.SetValue(value);
    w.Recibos.SettingCheckBox = false;
}

void FocusIfReachable(ui::Control& box)
{
    if (box.Visible() && box.Enabled()) box.SetFocus();
}

const char* const TitleRefusal = "Verificação de Recibos";
const char* const TitleQuestion = "Verificação de Recibo";

void Refuse(const std::string& text)
{
    ui::MsgBox(text, ui::vbCritical + ui::vbOKOnly + ui::vbSystemModal, TitleRefusal);
}

bool Ask(const std::string& text, int defaultButton = ui::vbDefaultButton1)
{
    return ui::MsgBox(text, ui::vbQuestion + ui::vbYesNo + defaultButton, TitleQuestion) == ui::vbYes;
}

std::string Stamp(const Variant& when) { return core::Format(when, "dd-mm-yyyy Hh:Nn"); }

bool NotBlankNorZero(const std::string& text)
{
    const std::string t = core::Trim(text);
    return !t.empty() && t != "0";
}

// The text of a row's sub-item, empty where the list has no such column.
std::string SubItem(const ui::ListItem& row, int index)
{
    try {
        return row.SubItems(index);
    } catch (const core::RuntimeError&) {
        return {};
    }
}

void SetSubItem(ui::ListItem& row, int index, const std::string& text)
{
    try {
        row.SetSubItems(index, text);
    } catch (const core::RuntimeError&) {
    }
}

ui::ListItem& SelectedRow(ui::ListView& list)
{
    ui::ListItem* row = list.SelectedItem();
    if (!row) core::Raise(core::errObjectVariableNotSet);
    return *row;
}

// The first row's guia_detail_id of a lookup, 0 without a row.
long FirstLine(const std::string& sql)
{
    db::Recordset rs(Data.SqlServer(), sql);
    if (rs.EOF()) return 0;
    const Variant id = rs["guia_detail_id"].Value();
    return id.IsNull() ? 0 : core::CLng(id);
}

// Statements run one by one; the handler notes that something reached the database.
bool& Wrote()
{
    static bool wrote = false;
    return wrote;
}

void Execute(const std::string& sql)
{
    Data.SqlServer().Execute(sql);
    Wrote() = true;
}

std::string Text(const Variant& v) { return v.IsNull() ? std::string() : core::CStr(v); }

// The receipt-level record of a verification (columns prefixed "recibo_" or "recibo_comercial_"),
// written unless another user already recorded it; sub-items from the first given.
void VerifyOnReceipt(frmApolice& w, ui::CheckBox& box, ui::ListItem& row, long reciboId, const std::string& prefix,
                     int firstSubItem)
{
    const std::string id = modData::FormatSQLValue(Variant(reciboId), 2);
    {
        db::Recordset rs(Data.SqlServer(), "SELECT " + prefix + "verified, " + prefix + "verified_by, " + prefix +
                                               "verified_date FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id);
        if (!rs.EOF()) {
            const Variant verified = rs[prefix + "verified"].Value();
            if (!verified.IsNull() && core::CDbl(verified) != 0) {
                const std::string byText = Text(rs[prefix + "verified_by"].Value());
                const Variant date = rs[prefix + "verified_date"].Value();
                const std::string dateText = date.IsNull() ? "" : Stamp(date);
                box.SetToolTipText("Verificado por " + byText + ", sem guia associada (" + dateText + ").|");
                SetSubItem(row, firstSubItem, "1");
                SetSubItem(row, firstSubItem + 1, byText);
                SetSubItem(row, firstSubItem + 2, dateText);
            }
        }
    }
    if (core::Trim(box.ToolTipText()).empty()) {
        const std::string user = Data.strCurrentUser;
        Execute("UPDATE tbClientes_Rarireze_Recibos SET " + prefix + "verified = 1, " + prefix +
                "verified_by = " + modData::FormatSQLValue(Variant(user), 3) + ", " + prefix +
                "verified_date = GETDATE() WHERE recibo_id = " + id);
        box.SetToolTipText("Verificado por " + user + ", sem guia associada (" + Stamp(modCode::GetServerDate()) + ").");
        SetSubItem(row, firstSubItem, "1");
        SetSubItem(row, firstSubItem + 1, user);
        SetSubItem(row, firstSubItem + 2, Stamp(modCode::GetServerDate()));
    }
    w.HasSaved = true;
}

std::string GuideLineTooltip() { return "Verificado por " + Data.strCurrentUser + " (" + Stamp(Variant(core::Now())) + ")."; }

// Removes a verification (columns prefix…verified, _by, _date) from the receipt when its row carries
// one, else from the receipt's control-guide line; False when neither holds it.
bool RemoveVerification(frmApolice& w, ui::CheckBox& box, ui::ListItem& row, long reciboId, const std::string& prefix,
                        int firstSubItem)
{
    if (NotBlankNorZero(SubItem(row, firstSubItem))) {
        Execute("UPDATE tbClientes_Rarireze_Recibos SET " + prefix + "verified = 0, " + prefix + "verified_by = null, " +
                prefix + "verified_date = null WHERE recibo_id = " + modData::FormatSQLValue(Variant(reciboId), 2));
        box.SetToolTipText("");
        for (int i = firstSubItem; i <= firstSubItem + 2; ++i)
            SetSubItem(row, i, "");
        w.HasSaved = true;
        return true;
    }
    const long line = FirstLine("SELECT guia_detail_id FROM tbGuias_Details WHERE recibo_id = " +
                                std::to_string(w.CurrentRecibo_ID));
    if (line == 0) return false;
    Execute("UPDATE tbGuias_Details SET " + prefix + "verified = 0, " + prefix + "verified_by = null, " + prefix +
            "verified_date = null WHERE guia_detail_id = " + std::to_string(line));
    box.SetToolTipText("");
    w.HasSaved = true;
    return true;
}

core::DateTime BoxDate(ui::Control& box) { return core::CDate(modControls::GetControlDate(box, modControls::cftDate)); }

// The premium receipt's date warnings, one at a time; False when the user stopped at one (the
// focus then goes to the box concerned).
bool DatesAccepted(frmApolice& w)
{
    receipts::ReceiptDates d;
    d.Emissao = BoxDate(w.RcData_Emissao);
    d.Vencimento = BoxDate(w.RcData_Vencimento);
    d.Resolucao = BoxDate(w.RcData_Resolucao);
    d.Inicio = BoxDate(w.RcData_Inicio);
    d.Fim = BoxDate(w.RcData_Fim);
    d.TermInicio = BoxDate(w.FXData_Inicio);
    d.TermFim = BoxDate(w.FXData_Termo);
    const auto serverNow = [] { return core::CDate(modCode::GetServerDate()); };
    for (int from = 0;;) {
        const auto warning = receipts::FirstDateWarning(d, serverNow, from);
        if (!warning) return true;
        if (ui::MsgBox(receipts::DateWarningPrompt(*warning), ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2,
                       TitleRefusal) == ui::vbYes) {
            from = warning->check + 1;
            continue;
        }
        ui::Control* const boxes[] = {&w.RcData_Emissao, &w.RcData_Vencimento, &w.RcData_Resolucao, &w.RcData_Inicio,
                                      &w.RcData_Fim};
        FocusIfReachable(*boxes[static_cast<int>(warning->box)]);
        return false;
    }
}

// Verifies the receipt on guide line `line`; False when it stopped without writing.
bool VerifyOnLine(frmApolice& w, const VerificationPane& v, long line, long reciboId)
{
    db::Recordset rs(Data.SqlServer(), "SELECT recibo_id, recibo_no FROM tbGuias_Details WHERE guia_detail_id = " +
                                           std::to_string(line));
    if (rs.EOF() || rs["recibo_no"].Value().IsNull()) return false;
    // A line that carries another receipt is only moved to this one when the user says so.
    const Variant linked = rs["recibo_id"].Value();
    if (!linked.IsNull() && core::CLng(linked) != reciboId &&
        !Ask("Esta linha da Guia de Controlo está associada a outro recibo.\r\n\r\nDeseja associá-la a este recibo?",
             ui::vbDefaultButton2))
        return false;
    const std::string set = "UPDATE tbGuias_Details SET recibo_verified = 1, recibo_verified_by = " +
                            modData::FormatSQLValue(Variant(Data.strCurrentUser), 3) +
                            ", recibo_verified_date = GETDATE(), recibo_id = " +
                            modData::FormatSQLValue(Variant(reciboId), 2);
    if (core::Trim(core::CStr(rs["recibo_no"].Value())) == core::Trim(v.number.Text())) {
        Execute(set + " WHERE guia_detail_id = " + std::to_string(line));
    } else {
        if (!Ask("O número de recibo não coincide com o número registado na Guia de Controlo.\r\n\r\n"
                 "Deseja registar a verificação do recibo na mesma?\r\n\r\n"
                 "O número registado na Guia de Controlo será substituído."))
            return false;
        Execute(set + ", recibo_no = " + modControls::GetControlSQLValue(v.number, modControls::cftText) +
                " WHERE guia_detail_id = " + std::to_string(line));
    }
    v.system.SetToolTipText(GuideLineTooltip());
    w.HasSaved = true;
    return true;
}

void SystemVerifiedClick(frmApolice& w, const VerificationPane& v)
{
    if (w.Recibos.SettingCheckBox || w.Recibos.ShowInProgress) return;
    const int clicked = v.system.Value();
    // Puts the box back to its state before the click.
    const auto restore = [&] { SetBox(w, v.system, clicked != 0 ? 0 : 1); };
    // The pane's receipt is the one verified, with the pane's number and dates: never another row's.
    if (!w.ShownReceiptIsHighlighted(v.which)) return restore();
    bool done = false;
    Wrote() = false;
    Trap(
        "frmApolice", v.systemProcedure, false,
        [&] {
            if (!Probe(w)) return false;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, w.Apolice_Main_ID, 5, 1)) {
                ui::MsgBox("Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema "
                           "para que este lhe estabeleça as permissões necessárias.",
                           ui::vbCritical + ui::vbOKOnly + ui::vbSystemModal, "Sistema de Segurança");
                restore();
                return done = true;
            }
            ui::ListItem& row = SelectedRow(v.list);
            const long reciboId = KeyId(row);
            const bool empty = core::Trim(v.number.Text()).empty();
            if (clicked != 0) {
                if (empty) {
                    Refuse(v.emptyNumberRefusal);
                    if (v.focusNumber) FocusIfReachable(v.number);
                    restore();
                    return done = true;
                }
                if (v.dateTests && !DatesAccepted(w)) {
                    restore();
                    return done = true;
                }
                if (v.settingProbes && !Probe(w)) return false;
                long line = FirstLine(
                    "SELECT guia_detail_id FROM tbGuias_Details LEFT JOIN tbGuias ON tbGuias_Details.guia_id = "
                    "tbGuias.guia_id WHERE (recibo_id is null AND recibo_no = " +
                    modControls::GetControlSQLValue(v.number, modControls::cftText) +
                    " AND (recibo_verified = 0 OR recibo_verified is null) AND tbGuias.seguradora_id = " +
                    modControls::GetControlSQLValue(w.FXSeguradora_ID, modControls::cftGeneral) +
                    ") OR recibo_id = " + std::to_string(reciboId));
                if (line == 0) {
                    if (w.FXSeguradora_ID.ListIndex() < 0) core::Raise(core::errInvalidProcedureCall);
                    auto chooser = std::make_shared<frmApoliceVerificacoes>();
                    chooser->Seguradora_ID = w.FXSeguradora_ID.ItemData(w.FXSeguradora_ID.ListIndex());
                    chooser->State_ID = 1;
                    chooser->ReciboChave = frmApoliceVerificacoes::ReceiptKey(v.number.Text());
                    ui::Load(*chooser);
                    if (chooser->ListView1.ListItems().Count() == 0) {
                        chooser->Hide();
                        ui::Unload(*chooser);
                        VerifyOnReceipt(w, v.system, row, reciboId, "recibo_", 30);
                        return done = true;
                    }
                    chooser->Show(ui::vbModal, &w);
                    const bool cancelled = chooser->Cancelar;
                    line = cancelled ? 0 : chooser->Guia_Detail_ID;
                    ui::Unload(*chooser);
                    if (line == 0) {
                        restore();
                        return done = true;
                    }
                }
                if (v.settingProbes && !Probe(w)) return false;
                if (!VerifyOnLine(w, v, line, reciboId)) restore();
                return done = true;
            }
            if (v.clearingProbeFirst && !Probe(w)) return false;
            if (empty) {
                Refuse("Não pode alterar as verificações deste contrato sem indicar um número para o recibo.");
                restore();
                return done = true;
            }
            if (NotBlankNorZero(SubItem(row, 33))) {
                Refuse("Não pode alterar a verificação de sistema deste recibo sem primeiro remover a verificação "
                       "comercial.");
                restore();
                return done = true;
            }
            if (!Ask("Tem a certeza que pretende remover a verificação deste recibo?")) {
                restore();
                return done = true;
            }
            if (!v.clearingProbeFirst && !Probe(w)) return false;
            if (!RemoveVerification(w, v.system, row, reciboId, "recibo_", 30)) restore();
            return done = true;
        },
        Details(w));
    // A failed probe or an error that wrote nothing leaves the box as the receipt stands.
    if (!done && !Wrote()) restore();
}

void CommercialVerifiedClick(frmApolice& w, const VerificationPane& v)
{
    if (w.Recibos.SettingCheckBox || w.Recibos.ShowInProgress) return;
    const int clicked = v.commercial.Value();
    const auto restore = [&] { SetBox(w, v.commercial, clicked != 0 ? 0 : 1); };
    if (!w.ShownReceiptIsHighlighted(v.which)) return restore();
    bool done = false;
    Wrote() = false;
    const auto right = [] { return modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0100"); };
    Trap(
        "frmApolice", v.commercialProcedure, false,
        [&] {
            if (v.commercialProbeAtEntry && !Probe(w)) return false;
            ui::ListItem& row = SelectedRow(v.list);
            const long reciboId = KeyId(row);
            const bool empty = core::Trim(v.number.Text()).empty();
            if (clicked != 0) {
                if (v.system.Value() == 0) {
                    Refuse("Não pode registar a verificação comercial sem registar a verificação do sistema.");
                    restore();
                    return done = true;
                }
                if (empty) {
                    Refuse("Não pode verificar o recibo sem indicar um número.");
                    restore();
                    return done = true;
                }
                if (!right()) {
                    Refuse("Não tem permissões para registar a verificação comercial de recibos. Contacto o "
                           "Administrador do Sistema para que este lhe possa fornecer as permissões necessárias.");
                    restore();
                    return done = true;
                }
                if (v.commercialProbeBeforeLookup && !Probe(w)) return false;
                const long line = FirstLine("SELECT guia_detail_id FROM tbGuias_Details LEFT JOIN tbGuias ON "
                                            "tbGuias_Details.guia_id = tbGuias.guia_id WHERE recibo_id = " +
                                            std::to_string(reciboId));
                if (line == 0) {
                    VerifyOnReceipt(w, v.commercial, row, reciboId, "recibo_comercial_", 33);
                    return done = true;
                }
                if (!Probe(w)) return false;
                db::Recordset rs(Data.SqlServer(), "SELECT recibo_id, recibo_no FROM tbGuias_Details WHERE "
                                                   "guia_detail_id = " +
                                                       std::to_string(line));
                if (rs.EOF() || rs["recibo_no"].Value().IsNull()) {
                    restore();
                    return done = true;
                }
                Execute("UPDATE tbGuias_Details SET recibo_comercial_verified = 1, recibo_comercial_verified_by = " +
                        modData::FormatSQLValue(Variant(Data.strCurrentUser), 3) +
                        ", recibo_comercial_verified_date = GETDATE() WHERE guia_detail_id = " + std::to_string(line));
                v.commercial.SetToolTipText(GuideLineTooltip());
                w.HasSaved = true;
                return done = true;
            }
            if (empty) {
                Refuse("Não pode alterar as verificações deste contrato sem indicar um número para o recibo.");
                restore();
                return done = true;
            }
            if (!right()) {
                Refuse("Não tem permissões para alterar a verificação comercial de recibos. Contacto o Administrador "
                       "de Segurança para que este lhe possa fornecer as permissões necessárias.");
                restore();
                return done = true;
            }
            if (!Ask("Tem a certeza que pretende remover a verificação deste recibo?")) {
                restore();
                return done = true;
            }
            if (!Probe(w)) return false;
            if (!RemoveVerification(w, v.commercial, row, reciboId, "recibo_comercial_", 33)) restore();
            return done = true;
        },
        Details(w));
    // A failed probe or an error that wrote nothing leaves the box as the receipt stands.
    if (!done && !Wrote()) restore();
}

// The tooltip of a verification on the receipt from its row: verifier, then its date when there is one.
std::string ReceiptTooltip(const std::string& by, const std::string& date)
{
    if (core::Trim(by).empty()) return {};
    std::string tip = "Verificado por " + by + ", sem guia associada";
    if (!core::Trim(date).empty()) tip += " (" + date + ")";
    return tip;
}

std::string LineTooltip(const Variant& by, const Variant& date)
{
    std::string tip = "Verificado por " + Text(by);
    if (!date.IsNull()) tip += " (" + Stamp(date) + ")";
    return tip;
}

bool Ticked(const Variant& v) { return !v.IsNull() && core::CDbl(v) != 0; }

} // namespace

void ShowVerification(frmApolice& w, ui::CheckBox& system, ui::CheckBox& commercial, const ui::ListItem& row,
                      long recibo_id, bool fresh)
{
    if (fresh) {
        system.SetVisible(false);
        commercial.SetVisible(false);
        return;
    }
    struct Setting
    {
        bool& flag;
        ~Setting() { flag = false; }
    } setting{w.Recibos.SettingCheckBox};
    setting.flag = true;
    for (ui::CheckBox* box : {&system, &commercial}) {
        box->SetValue(0);
        box->SetToolTipText("");
    }
    if (NotBlankNorZero(SubItem(row, 30))) {
        system.SetValue(1);
        system.SetToolTipText(ReceiptTooltip(SubItem(row, 31), SubItem(row, 32)));
    }
    if (NotBlankNorZero(SubItem(row, 33))) {
        commercial.SetValue(1);
        commercial.SetToolTipText(ReceiptTooltip(SubItem(row, 34), SubItem(row, 35)));
    }
    if (system.Value() == 0 && commercial.Value() == 0) {
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbGuias_Details WHERE recibo_id = " + std::to_string(recibo_id));
        if (!rs.EOF()) {
            if (Ticked(rs["recibo_verified"].Value())) {
                system.SetValue(1);
                system.SetToolTipText(LineTooltip(rs["recibo_verified_by"].Value(), rs["recibo_verified_date"].Value()));
            }
            if (Ticked(rs["recibo_comercial_verified"].Value())) {
                commercial.SetValue(1);
                commercial.SetToolTipText(
                    LineTooltip(rs["recibo_comercial_verified_by"].Value(), rs["recibo_comercial_verified_date"].Value()));
            }
        }
    }
    setting.flag = false;
    system.SetVisible(true);
    commercial.SetVisible(true);
}

void WireReceiptPaneVerification(frmApolice& w)
{
    frmApolice* const win = &w;
    w.RcRecibo_Verified.Click = [win] { SystemVerifiedClick(*win, PremiumVerification(*win)); };
    w.EsRecibo_Verified.Click = [win] { SystemVerifiedClick(*win, RefundVerification(*win)); };
    w.SnRecibo_Verified.Click = [win] { SystemVerifiedClick(*win, ClaimVerification(*win)); };
    w.RcRecibo_Comercial_Verified.Click = [win] { CommercialVerifiedClick(*win, PremiumVerification(*win)); };
    w.EsRecibo_Comercial_Verified.Click = [win] { CommercialVerifiedClick(*win, RefundVerification(*win)); };
    w.SnRecibo_Comercial_Verified.Click = [win] { CommercialVerifiedClick(*win, ClaimVerification(*win)); };
}

} // namespace policies
