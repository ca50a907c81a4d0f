#include "policies/lifecycle/TermChangeDialog.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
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
#include "policies/policy_window/modCode_Window.h"

namespace policies {

using core::Variant;

namespace {

// The steps the progress window is started with; the change makes seven of them.
constexpr long PassosAlteracao = 8;
// The breaks of these messages: a line feed, then a carriage return.
constexpr const char* Break = "\n\r";

std::string Id(long id) { return modData::FormatSQLValue(Variant(id), 2); }

bool Any(const std::string& sql)
{
    db::Recordset rs(Data.SqlServer(), sql);
    return !rs.EOF();
}

} // namespace

TermChangeDialog::TermChangeDialog(std::string name, std::string caption, long reactivateCode, Texts texts)
    : LifecycleDialog(std::move(name), std::move(caption), ui::Rect{0, 0, 7215, 4155}, reactivateCode),
      texts_(std::move(texts))
{
    FixedOnOwner();
    Command1.SetCaption(texts_.command);
    Label2.SetCaption(texts_.option);
    Label2.SetWordWrap(true);
    Label6.SetWordWrap(true);
    Command1.Click = [this] { Command1_Click(); };
    Cancelar.Click = [this] { Command2_Click(); };
}

void TermChangeDialog::Command2_Click() { ui::Unload(*this); }

void TermChangeDialog::Command1_Click()
{
    bool changed = false;
    Trap(
        Name(), "Command1_Click", false,
        [&] {
            if (!Probe()) return false;
            if (!Chosen()) {
                ui::MsgBox(texts_.noChoice, ui::vbInformation + ui::vbSystemModal, texts_.noChoiceTitle);
                return true;
            }
            if (!Probe()) return false;
            long mainId = 0, ramoId = 0, holder = 0;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " + Id(Apolice_ID));
                if (!rs.EOF()) {
                    if (rs["ramo_id"].Value().IsNull()) {
                        ui::MsgBox(texts_.multiBranch, ui::vbInformation);
                        SetMousePointer(ui::vbDefault);
                        return true;
                    }
                    mainId = core::CLng(rs["apolice_main_id"].ValueOr(0L));
                    ramoId = core::CLng(rs["ramo_id"].ValueOr(0L));
                    holder = core::CLng(rs["contacto_id"].ValueOr(0L));
                    // A cancelled term is refused too: the cancellation below would reinstate it.
                    const long tipo = core::CLng(rs["tipo_id"].ValueOr(0L));
                    if (tipo == 6 || tipo == 3) {
                        ui::MsgBox(StateRefusal(tipo), ui::vbInformation, Caption());
                        return true;
                    }
                }
            }
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, mainId, 5, 1)) {
                ui::MsgBox("Não tem permissões para alterar este registo, contacte o administrador do sistema para que "
                           "este lhe estabeleça as permissões necessárias.",
                           ui::vbCritical + ui::vbSystemModal, "Sistema de Segurança");
                return true;
            }
            const std::string twice = std::string(Break) + Break;
            if (!Probe()) return false;
            if (Any(PendingReceiptsSQL() + Id(Apolice_ID))) {
                ui::MsgBox(texts_.refusedHead + twice +
                               "Existem recibos pendentes de liquidação e que a gestão é feita no mediador." + twice +
                               "Deverá anular todas as cobranças efectuadas e todos os recibos lançandos antes de "
                               "proceder à alteração de tomador.",
                           ui::vbInformation, Caption());
                return true;
            }
            if (!Probe()) return false;
            if (Any("SELECT * FROM vwClientes_Recibos_ACobranca WHERE pcontas <> 0 AND apolice_id = " + Id(Apolice_ID))) {
                ui::MsgBox(texts_.refusedHead + twice + "Existem recibos liquidados e à cobrança." + twice +
                               "Deverá anular a prestação de contas associada e anular os respectivos recibos.",
                           ui::vbInformation, Caption());
                return true;
            }
            if (!BranchAccepted(ramoId)) return true;
            // The policy window may have been closed meanwhile: there is nothing left to save or reload.
            auto owner = OwnerForm.lock();
            if (!owner || !owner->Gravar()) return true;
            changed = FXNaoAnular.Value() != 0 ? InPlace(*owner, mainId) : ByCopy(*owner, mainId, holder);
            return changed;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
    SetMousePointer(ui::vbDefault);
    if (changed) ui::Unload(*this);
}

bool TermChangeDialog::InPlace(frmApolice& owner, long Apolice_Main_ID)
{
    db::Connection& cn = Data.SqlServer();
    const std::string refused = std::string("Não é possivel executar o comando.") + Break;
    if (!Probe()) return false;
    // The state and the receipts are read and the term changed in one unit under the contract's lock:
    // a receipt, a renewal or a deletion of the term meanwhile is seen, or waits for the change.
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, Name() + ".Command1_Click");
    HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
    {
        db::Recordset rs(cn, "SELECT * FROM tbClientes_Rarireze WITH (UPDLOCK) WHERE apolice_id = " + Id(Apolice_ID));
        // A term without a state is not refused, as no state compares unequal to 1.
        if (!rs.EOF() && !rs["tipo_id"].Value().IsNull() && core::CLng(rs["tipo_id"].Value()) != 1) {
            tx.Rollback();
            ui::MsgBox(refused + texts_.notNew, ui::vbInformation);
            return false;
        }
    }
    if (!Probe()) return false;
    {
        db::Recordset rs(cn, "SELECT COUNT(*) as no FROM tbClientes_Rarireze_Recibos WHERE apolice_id = " + Id(Apolice_ID));
        if (!rs.EOF() && core::CLng(rs["no"].ValueOr(0L)) != 0) {
            tx.Rollback();
            ui::MsgBox(refused + "A opção 'Não anular a apolice actual' só é possivel se a apólice não tiver recibos "
                                 "registados.",
                       ui::vbInformation);
            return false;
        }
    }
    if (!Probe()) return false;
    // What was read carried in the write, for writers that do not take the contract's lock.
    long rows = 0;
    cn.Execute(ChangeStatement(Apolice_ID) +
                   " AND (tipo_id = 1 OR tipo_id IS NULL) AND NOT EXISTS (SELECT recibo_id FROM "
                   "tbClientes_Rarireze_Recibos WHERE apolice_id = " +
                   Id(Apolice_ID) + ")",
               &rows);
    if (rows != 1) {
        tx.Rollback();
        ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
        return false;
    }
    tx.Commit();
    Reload(owner, Apolice_ID, Apolice_Main_ID, true);
    return true;
}

bool TermChangeDialog::ByCopy(frmApolice& owner, long Apolice_Main_ID, long holder)
{
    db::Connection& cn = Data.SqlServer();
    if (!Probe()) return false;
    // The copy, the change and the cancellation stand or fall together.
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, Name() + ".Command1_Click");
    // The checks made again under the contract's lock: a term another user cancelled, suspended or
    // deleted, or whose receipts now block the change, since the checks above is not copied.
    HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
    bool still = false;
    {
        db::Recordset rs(cn, "SELECT tipo_id, ramo_id FROM tbClientes_Rarireze WHERE apolice_id = " + Id(Apolice_ID));
        const long tipo = rs.EOF() ? 0 : core::CLng(rs["tipo_id"].ValueOr(0L));
        still = !rs.EOF() && !rs["ramo_id"].Value().IsNull() && tipo != 3 && tipo != 6;
    }
    still = still && !Any(PendingReceiptsSQL() + Id(Apolice_ID)) &&
            !Any("SELECT * FROM vwClientes_Recibos_ACobranca WHERE pcontas <> 0 AND apolice_id = " + Id(Apolice_ID));
    if (!still) {
        tx.Rollback();
        ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
        return false;
    }
    Progresso progress;
    const auto step = [&] { progress.Passo(); };
    const auto failed = [&] {
        progress.Terminar();
        tx.Rollback();
        return false;
    };
    progress.Iniciar(PassosAlteracao, texts_.progressText, texts_.progressTitle);
    const long newId = TermCopy::CopyTerm(Apolice_ID);
    if (newId == 0) return failed();
    step();
    step();
    cn.Execute(ChangeStatement(newId));
    if (!Probe()) return failed();
    // The new term insures the same objects, variable-premium ones included.
    TermCopy::CopyLinks(Apolice_ID, newId, TermCopy::RenewalLinkColumns(), TermCopy::Kind7::Shared);
    step();
    if (!Probe()) return failed();
    TermCopy::CopyCoverages(Apolice_ID, newId, TermCopy::RenewalCoverageColumns(), TermCopy::CoverageRows::All);
    step();
    if (!Probe()) return failed();
    TermCopy::CopyNotes(Apolice_ID, newId);
    step();
    step();
    // A cancellation that did not happen leaves no copy behind.
    if (!modCode::AnularApolice(Apolice_ID, Apolice_Main_ID, holder, nullptr, true, true, texts_.motivo,
                                core::ZeroDate))
        return failed();
    // The cancellation stamps every term of the contract with the old insurer; the new term is
    // in force and carries none.
    cn.Execute("UPDATE tbClientes_Rarireze SET anulacao_data = null, anulacao_motivo = null, anulacao_no = null, "
               "anulacao_by = null, anulacao_date = null WHERE apolice_id = " + Id(newId));
    owner.SetChanged(false);
    tx.Commit();
    step();
    progress.Terminar();
    Reload(owner, newId, Apolice_Main_ID, false);
    return true;
}

} // namespace policies
