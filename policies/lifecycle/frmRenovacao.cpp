#include "policies/lifecycle/frmRenovacao.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/Com.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/lifecycle/Progresso.h"
#include "policies/lifecycle/logic/Renovacao.h"
#include "policies/policy_window/frmApolice.h"

#include <memory>

namespace policies {

using core::Variant;

namespace {

// The Reactivate code of this dialog.
constexpr long ReactivateRenovacao = 7;
// The terms of the term's contract that begin after it ends: where a renewal of it has been made.
long Successors(db::Connection& cn, long Apolice_ID)
{
    Variant mainId, termo;
    {
        db::Recordset rs(cn, "SELECT apolice_main_id, data_termo FROM tbClientes_Rarireze WHERE apolice_id = " +
                                 modData::FormatSQLValue(Variant(Apolice_ID), 2));
        if (rs.EOF()) return 0;
        mainId = rs["apolice_main_id"].Value();
        termo = rs["data_termo"].Value();
    }
    if (mainId.IsNull() || termo.IsNull()) return 0;
    db::Recordset rs(cn, "SELECT COUNT(*) AS n FROM tbClientes_Rarireze WHERE apolice_main_id = " +
                             modData::FormatSQLValue(mainId, 2) + " AND data_inicio > " +
                             modData::FormatSQLValue(termo, 1));
    return rs.EOF() ? 0 : core::CLng(rs["n"].ValueOr(0L));
}

// The steps the progress window counts: the copy's ten and the commit.
constexpr long PassosRenovacao = 11;

} // namespace

frmRenovacao::frmRenovacao()
    : LifecycleDialog("frmRenovacao", "Renovação da Apólice", ui::Rect{0, 0, 8610, 5745}, ReactivateRenovacao)
{
    // Left by its buttons only: Cancel is what re-enters a receipt kept by the save.
    FixedOnOwner();
    lblBanner.SetFontBold(true);
    Label1.SetWordWrap(true);
    Label2.SetWordWrap(true);
    Option1.SetValue(true);
    // Replacing the existing term is not offered.
    Option2.SetEnabled(false);
    Command1.Click = [this] { Command1_Click(); };
    Cancelar.Click = [this] { Command2_Click(); };
}

void InstallRenovacao() { frmApolice::ChildDialogsOf().Renovacao = &frmRenovacao::Open; }

void frmRenovacao::Open(frmApolice& owner, long Apolice_ID)
{
    auto dialog = std::make_shared<frmRenovacao>();
    dialog->OwnerForm = std::static_pointer_cast<frmApolice>(owner.shared_from_this());
    dialog->Apolice_ID = Apolice_ID;
    dialog->Show(ui::vbModeless, &owner);
}

void frmRenovacao::Form_Load()
{
    if (Silent) return;
    modControls::ApplyFontFromConfig(Data, this);
    Trap("frmRenovacao", "Form_Load", false, [&] {
        successorsAtLoad_ = Successors(Data.SqlServer(), Apolice_ID);
        return true;
    });
}

void frmRenovacao::Command1_Click()
{
    if (Silent) {
        // The import's road: the routine alone, in the caller's transaction.
        Apolice_ID_New = RenovarAnuidade(Apolice_ID);
        return;
    }
    Progresso progress;
    const auto terminar = [&] { progress.Terminar(); };
    bool renewed = false;
    Trap(
        "frmRenovacao", "Command1_Click", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            long mainId = 0;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_ID = " +
                                                       modData::FormatSQLValue(Variant(Apolice_ID), 2));
                if (!rs.EOF()) mainId = core::CLng(rs["apolice_main_id"].ValueOr(0L));
            }
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, mainId, 5, 1)) {
                ui::MsgBox("Não tem permissões para alterar este registo, contacte o administrador do sistema para que "
                           "este lhe estabeleça as permissões necessárias.",
                           ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
                return false;
            }
            SetMousePointer(ui::vbHourglass);
            auto owner = OwnerForm.lock();
            if (owner && !owner->Gravar()) {
                SetMousePointer(ui::vbDefault);
                return false;
            }
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) {
                SetMousePointer(ui::vbDefault);
                return false;
            }
            db::Transaction tx(Data.SqlServer(), db::Transaction::JoinOrBegin, "frmRenovacao.Command1_Click");
            // Two users renewing the term at once: the second waits for the first's renewal and is told
            // of it. A term that had its successor when the dialog opened is renewed once more.
            HoldUntilEnd(Data.SqlServer(), ContractTermsLock(mainId));
            // A term another user deleted meanwhile is not renewed.
            if (db::Recordset(Data.SqlServer(), "SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_id = " +
                                                    modData::FormatSQLValue(Variant(Apolice_ID), 2))
                    .EOF()) {
                tx.Rollback();
                SetMousePointer(ui::vbDefault);
                ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
                return false;
            }
            if (Successors(Data.SqlServer(), Apolice_ID) > successorsAtLoad_) {
                tx.Rollback();
                SetMousePointer(ui::vbDefault);
                ui::MsgBox(JaRenovada, ui::vbInformation, Caption());
                return false;
            }
            progress.Iniciar(PassosRenovacao,
                            "A gerar nova anuidade para a apólice. Aguarde algum momento...", "Renovação de Rarireze");
            RenovacaoPassos passos;
            passos.form = this;
            passos.Progress = [&] { progress.Passo(); };
            passos.NovoRegistoEmFalta = [] {
                ui::MsgBox("Erro: não foi possível abrir o novo registo da apolice continuada.");
            };
            const long newId = RenovarAnuidade(Apolice_ID, passos);
            if (newId == 0) {
                // Failure exit: the transaction is rolled back when it is ours, the window stays.
                tx.Rollback();
                SetMousePointer(ui::vbDefault);
                terminar();
                return false;
            }
            tx.Commit();
            passos.Progress();
            Apolice_ID_New = newId;
            if (owner) {
                owner->SetChanged(false);
                terminar();
                owner->Working = false;
                owner->IsNew = false;
                owner->Username = Data.strCurrentUser;
                owner->Contacto_ID = owner->Contacto_ID;
                owner->Apolice_ID = newId;
                owner->Inactivos = false;
                SetMousePointer(ui::vbDefault);
                owner->Fill();
            } else {
                terminar();
                SetMousePointer(ui::vbDefault);
            }
            renewed = true;
            return true;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
    if (renewed) {
        ui::Unload(*this);
        return;
    }
    SetMousePointer(ui::vbDefault);
    terminar();
}

void frmRenovacao::Command2_Click()
{
    if (auto owner = OwnerForm.lock()) {
        if (owner->NewRec_InProgress) {
            if (owner->NewRec_Tipo == 1)
                owner->mnCriarPremio_Click();
            else if (owner->NewRec_Tipo == 3)
                owner->mnEstorno_Click();
        }
        owner->NewRec_InProgress = false;
    }
    ui::Unload(*this);
}

} // namespace policies
