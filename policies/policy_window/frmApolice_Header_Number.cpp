// The policy number, the proposal's rejection reason and the contract's verification. A number and a
// rejection reason exclude each other; a number another contract of the insurer uses is warned of;
// the verification is written at once, on the contract's first term.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/logic/PolicyCommands.h"

using core::Variant;
namespace pw = policies::policy_window;

namespace policies {

namespace {

bool Connected(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

bool Blank(const std::string& text) { return core::Trim(text).empty(); }

const char* const PolicyTitle = "Apólices de Seguros";

} // namespace

int frmApolice::WireNumber()
{
    FXapolice_no.Change = [this] { FXapolice_no_Change(); };
    FXapolice_no.GotFocus = [this] { FXapolice_no_GotFocus(); };
    FXapolice_no.LostFocus = [this] { FXapolice_no_LostFocus(); };
    FXMotivo_Reprovacao.Change = [this] { FXMotivo_Reprovacao_Change(); };
    FXMotivo_Reprovacao.Click = [this] { FXMotivo_Reprovacao_Click(); };
    FXMotivo_Reprovacao.GotFocus = [this] { FXMotivo_Reprovacao_GotFocus(); };
    FXMotivo_Reprovacao.LostFocus = [this] { FXMotivo_Reprovacao_LostFocus(); };
    FXApolice_Verified.Click = [this] { FXApolice_Verified_Click(); };
    FXRisco_Label2.Click = [this] { FXRisco_Label2_Click(); };
    // The policy menu's button heads the menu-bar toolbar.
    bool listed = false;
    for (int i = 1; i <= Toolbar2.Buttons().Count(); ++i)
        listed = listed || Toolbar2.Buttons()(i).Key() == "mnRarireze";
    if (!listed) Toolbar2.Buttons().Add(1, "mnRarireze", "&Apólices ", ui::tbrDefault);
    Toolbar2.ButtonClick = [this](ui::ToolbarButton& b) { Toolbar2_ButtonClick(b); };
    WireDates();
    WireMediation();
    return 1;
}

// Any change of the number, also while loading; the load clears the flag at its end.
void frmApolice::FXapolice_no_Change() { SetChanged(true); }

void frmApolice::FXapolice_no_GotFocus()
{
    Trap(
        "frmApolice", "FXapolice_no_GotFocus", false,
        [&] {
            FXapolice_no.SetSelStart(0);
            FXapolice_no.SetSelLength(core::Len(FXapolice_no.Text()));
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXapolice_no_LostFocus()
{
    Trap(
        "frmApolice", "FXapolice_no_LostFocus", false,
        [&] {
            if (const auto refusal = pw::NumberRefusal(FXMotivo_Reprovacao.Text())) {
                ui::MsgBox(*refusal, ui::vbInformation + ui::vbOKOnly, PolicyTitle);
                FXapolice_no.SetText("");
            }
            if (FXapolice_no.Text().empty()) return true;
            if (!Connected(this)) return false;
            const std::string insurer =
                FXSeguradora_ID.ListIndex() != -1 ? modControls::GetControlSQLValue(FXSeguradora_ID, 2) : std::string();
            db::Recordset rs(
                Data.SqlServer(),
                pw::DuplicateNumberQuery(Apolice_Main_ID, modControls::GetControlSQLValue(FXapolice_no, 0), insurer));
            // Only a warning: the user may keep the number.
            if (!rs.EOF()) ui::MsgBox(pw::DuplicateNumberMessage, ui::vbInformation + ui::vbOKOnly);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXMotivo_Reprovacao_Change()
{
    if (Visible()) SetChanged(true);
}

void frmApolice::FXMotivo_Reprovacao_Click()
{
    if (Visible()) SetChanged(true);
}

void frmApolice::FXMotivo_Reprovacao_GotFocus()
{
    Trap(
        "frmApolice", "FXMotivo_Reprovacao_GotFocus", false,
        [&] {
            if (!Visible() || !FXMotivo_Reprovacao.Tag().empty()) return true;
            if (modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0065")) return true;
            const std::string kept = FXMotivo_Reprovacao.Text();
            PreencherCombo("FXMotivo_Reprovacao", "");
            FXMotivo_Reprovacao.SetTag("Listed");
            modControls::SetControlValue(FXMotivo_Reprovacao, Variant(kept), 0);
            // A stored reason that is not among the listed ones stays as it was typed.
            if (FXMotivo_Reprovacao.Text() != kept) FXMotivo_Reprovacao.SetText(kept);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXMotivo_Reprovacao_LostFocus()
{
    Trap(
        "frmApolice", "FXMotivo_Reprovacao_LostFocus", false,
        [&] {
            if (!Visible()) return true;
            if (const auto refusal = pw::ReasonRefusal(FXMotivo_Reprovacao.Text(), FXapolice_no.Text())) {
                ui::MsgBox(*refusal, ui::vbInformation + ui::vbOKOnly, PolicyTitle);
                FXMotivo_Reprovacao.SetText("");
            }
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::SetCheckFromCode(ui::CheckBox& box, int value)
{
    const bool before = verifiedBoxUpdating_;
    verifiedBoxUpdating_ = true;
    box.SetValue(value);
    verifiedBoxUpdating_ = before;
}

void frmApolice::FXApolice_Verified_Click()
{
    if (verifiedBoxUpdating_) return;
    Trap(
        "frmApolice", "FXApolice_Verified_Click", false,
        [&] {
            if (!Connected(this)) return false;
            db::Connection& cn = Data.SqlServer();
            const std::string& user = Data.strCurrentUser;
            if (FXApolice_Verified.Value() != 0) {
                if (Blank(FXapolice_no.Text())) {
                    ui::MsgBox(pw::VerifyProposalMessage, ui::vbInformation + ui::vbOKOnly, "Verificação de Contratos");
                    SetCheckFromCode(FXApolice_Verified, 0);
                    return true;
                }
                {
                    db::Recordset rs(cn, pw::VerificationQuery(Apolice_Main_ID));
                    if (!rs.EOF()) {
                        const Variant verified = rs["apolice_verified"].Value();
                        if (!verified.IsNull() && core::CDbl(verified) != 0)
                            FXApolice_Verified.SetToolTipText(
                                pw::VerifiedToolTip(core::CStr(rs["apolice_verified_by"].ValueOr("")),
                                                    rs["apolice_verified_date"].Value(), true));
                    }
                }
                // Verified already (here or by someone else): nothing is written twice.
                if (Blank(FXApolice_Verified.ToolTipText())) {
                    long written = 0;
                    cn.Execute(pw::VerifyStatement(Apolice_Main_ID, modData::FormatSQLValue(Variant(user), 3)),
                               &written);
                    // No row written is no verification: the box says so too.
                    if (written == 0) {
                        ui::MsgBox(pw::VerifyNothingWrittenMessage, ui::vbExclamation + ui::vbOKOnly,
                                   "Verificação de Contratos");
                        SetCheckFromCode(FXApolice_Verified, 0);
                        return true;
                    }
                    FXApolice_Verified.SetToolTipText(pw::VerifiedToolTip(user, modCode::GetServerDate(), false));
                }
                HasSaved = true;
                return true;
            }
            if (!modCheckPermissions::CheckObjectSecurity(Data, user, Apolice_Main_ID, 5, 1)) {
                ui::MsgBox(pw::NoAlterRightMessage, ui::vbSystemModal + ui::vbCritical + ui::vbOKOnly,
                           pw::SecurityTitle);
                SetCheckFromCode(FXApolice_Verified, 1);
                return true;
            }
            if (Blank(FXapolice_no.Text())) {
                ui::MsgBox(pw::UnverifyProposalMessage, ui::vbSystemModal + ui::vbCritical + ui::vbOKOnly,
                           pw::SecurityTitle);
                SetCheckFromCode(FXApolice_Verified, 1);
                return true;
            }
            if (ui::MsgBox(pw::UnverifyQuestion, ui::vbQuestion + ui::vbYesNo, "Verificação de Contrato") !=
                ui::vbYes) {
                SetCheckFromCode(FXApolice_Verified, 1);
                return true;
            }
            if (!Connected(this)) return false;
            long written = 0;
            cn.Execute(pw::UnverifyStatement(Apolice_Main_ID), &written);
            if (written == 0) {
                ui::MsgBox(pw::UnverifyNothingWrittenMessage, ui::vbExclamation + ui::vbOKOnly,
                           "Verificação de Contrato");
                SetCheckFromCode(FXApolice_Verified, 1);
                return true;
            }
            FXApolice_Verified.SetToolTipText("");
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
