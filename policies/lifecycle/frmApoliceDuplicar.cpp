#include "policies/lifecycle/frmApoliceDuplicar.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/lifecycle/Progresso.h"
#include "policies/lifecycle/logic/TermCopy.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

using core::Variant;

namespace {

// The Reactivate code of this dialog.
constexpr long ReactivateDuplicar = 10;
// The steps of the duplication, each counted whether or not its option was chosen.
constexpr long PassosDuplicacao = 8;

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

} // namespace

frmApoliceDuplicar::frmApoliceDuplicar()
    : LifecycleDialog("frmApoliceDuplicar", "Duplicar Apólice", ui::Rect{0, 0, 6615, 3315}, ReactivateDuplicar)
{
    // A fixed dialog: no minimise or maximise, not in the taskbar.
    SetBorderStyle(ui::vbFixedDouble);
    Label3.SetFontBold(true);
    for (ui::CheckBox* option : {&Check1, &Check2, &Check3})
        option->SetValue(1);
    Command1.Click = [this] { Command1_Click(); };
    Cancelar.Click = [this] { Command2_Click(); };
    // Opens centred over the policy window that owns it.
}

void frmApoliceDuplicar::Command2_Click() { ui::Unload(*this); }

void frmApoliceDuplicar::Command1_Click()
{
    auto owner = OwnerForm.lock();
    // The policy window's own ids and numbers go with a report.
    const auto details = [&]() -> std::string {
        if (!owner) return {};
        return "| apolice_id = " + std::to_string(owner->Apolice_ID) +
               "| contacto_id = " + std::to_string(owner->Contacto_ID) + " | Apolice_no = " + owner->FXapolice_no.Text() +
               " | Recibo_no (premio) = " + owner->RcRecibo_No.Text() +
               " | Recibo_no (estorno) = " + owner->EsRecibo_No.Text() +
               " | Recibo_no (sinistro) = " + owner->SnRecibo_No.Text();
    };
    const auto probe = [&] { return modSQLConnection::SQLCheckConnection(Data, this).empty(); };
    Progresso progress;
    const auto terminar = [&] { progress.Terminar(); };
    bool close = false;
    SetMousePointer(ui::vbHourglass);
    Trap(
        "frmApoliceDuplicar", "Command1_Click", false,
        [&] {
            if (!probe() || !owner) return false;
            // Nothing is duplicated over a save that failed; the save said why.
            if (!owner->Gravar()) return close = true;
            db::Connection& cn = Data.SqlServer();
            const long source = owner->Apolice_ID;
            const long sourceMain = owner->Apolice_Main_ID;
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApoliceDuplicar.Command1_Click");
            // The source is copied as it stands under its contract's lock: a renewal, a change or a
            // deletion of its terms by another user waits for the copy, or the copy for it.
            HoldUntilEnd(cn, ContractTermsLock(sourceMain));
            const auto failed = [&] {
                tx.Rollback();
                terminar();
                return false;
            };
            progress.Iniciar(PassosDuplicacao, "Duplicando a apólice. Aguarde alguns momentos . . .",
                             "Duplicação de Rarireze");
            const auto step = [&] { progress.Passo(); };
            const long copy = TermCopy::CopyTerm(source);
            if (copy == 0) return failed();
            step();
            if (!probe()) return failed();
            step();
            if (!probe()) return failed();
            {
                db::Recordset rs(cn, "SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_id = " + Id(copy));
                if (rs.EOF()) {
                    ui::MsgBox("Erro: não foi possível abrir o novo registo da apolice duplicada.", ui::vbOKOnly);
                    return failed();
                }
            }
            // A new contract in force: no numbers, and nothing of the source's cancellation, rejection
            // or verification. Its terms are written under its own lock from here.
            HoldUntilEnd(cn, ContractTermsLock(copy));
            cn.Execute("UPDATE tbClientes_Rarireze SET tipo_id = 1, apolice_main_id = " + Id(copy) +
                       ", nvigor = 0, proposta_no = null, apolice_no = null, anulacao_data = null, anulacao_motivo = "
                       "null, anulacao_no = null, anulacao_by = null, anulacao_date = null, data_reprovacao = null, "
                       "motivo_reprovacao = null, apolice_verified = 0, apolice_verified_by = null, "
                       "apolice_verified_date = null WHERE apolice_id = " + Id(copy));
            step();
            if (Check1.Value() != 0) {
                if (!probe()) return failed();
                TermCopy::CopyLinks(source, copy, TermCopy::RenewalLinkColumns(), TermCopy::Kind7::Shared);
            }
            step();
            if (Check2.Value() != 0)
                TermCopy::CopyCoverages(source, copy, TermCopy::RenewalCoverageColumns(), TermCopy::CoverageRows::All);
            step();
            if (Check3.Value() != 0) {
                if (!probe()) return failed();
                TermCopy::CopyNotes(source, copy);
            }
            step();
            if (!probe()) return failed();
            TermCopy::CopyRights(sourceMain, copy);
            step();
            owner->SetChanged(false);
            tx.Commit();
            step();
            terminar();
            owner->Working = false;
            owner->Apolice_ID = copy;
            owner->IsNew = false;
            owner->Fill();
            return close = true;
        },
        details);
    terminar();
    SetMousePointer(ui::vbDefault);
    if (close) ui::Unload(*this);
}

} // namespace policies
