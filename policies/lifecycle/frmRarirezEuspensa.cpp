#include "policies/lifecycle/frmRarirezEuspensa.h"

#include "common/modCheckPermissions.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice.h"

#include <memory>

namespace policies {

using core::Variant;

namespace {

constexpr const char* FormName = "frmRarirezEuspensa";
// The Reactivate code of this dialog, and the state of a suspended term.
constexpr long ReactivateSuspensao = 8;
constexpr long Suspensa = 6;

bool Probe(ui::Window* w) { return modSQLConnection::SQLCheckConnection(Data, w).empty(); }

std::string Decimal(long v) { return modData::FormatSQLValue(Variant(v), 2); }

// A stored suspension's dates and reason, to tell whether another user changed them.
std::string AsRead(db::Recordset& rs)
{
    std::string text;
    for (const char* column : {"data_inicio", "data_fim", "motivo"}) {
        const Variant v = rs[column].Value();
        text += (v.IsNull() ? std::string("null") : modData::FormatSQLValue(v, column[0] == 'd' ? 1 : 3)) + "|";
    }
    return text;
}

// The state a term gets back: the stored one, 1 when there is none.
long StateOrOne(const Variant& tipo) { return tipo.IsNull() || tipo.IsEmpty() ? 1 : core::CLng(tipo); }

} // namespace

frmRarirezEuspensa::frmRarirezEuspensa()
    : LifecycleDialog(FormName, "Suspensão de Apólice", ui::Rect{0, 0, 6135, 3990}, ReactivateSuspensao)
{
    FixedOnOwner();
    Label3.SetFontBold(true);
    FXMotivo.SetMultiLine(true);
    FXMotivo.SetMaxLength(512);
    for (ui::DTPicker* d : {&FXData_Inicio, &FXData_Fim}) {
        d->SetFormat(ui::dtpCustom);
        d->SetCustomFormat("dd-MM-yyyy HH:mm");
    }
    Command1.Click = [this] { Command1_Click(); };
    FXMotivo.Change = [this] { FXMotivo.SetTag(""); };
}

void InstallSuspensao() { frmApolice::ChildDialogsOf().Suspensao = &frmRarirezEuspensa::Open; }

void frmRarirezEuspensa::Open(frmApolice& owner, long Apolice_ID, long Contacto_ID, long Suspensao_ID,
                              bool WantToFinalize)
{
    auto dialog = std::make_shared<frmRarirezEuspensa>();
    dialog->OwnerForm = std::static_pointer_cast<frmApolice>(owner.shared_from_this());
    dialog->Apolice_ID = Apolice_ID;
    dialog->Contacto_ID = Contacto_ID;
    dialog->Suspensao_ID = Suspensao_ID;
    dialog->WantToFinalize = WantToFinalize;
    dialog->Show(ui::vbModeless, &owner);
}

void frmRarirezEuspensa::Form_Load()
{
    recordRead_ = false;
    Trap(FormName, "Form_Load", [&] {
        if (Suspensao_ID == 0) {
            modControls::SetControlValue(FXData_Inicio, modCode::GetServerDate(), modControls::cftGeneral);
            modControls::SetControlValue(FXData_Fim, Variant::Null(), modControls::cftGeneral);
            FXData_Fim.SetEnabled(false);
            Label2.SetEnabled(false);
            FXMotivo.SetText("");
            return;
        }
        if (!Probe(this)) return;
        db::Recordset rs(Data.SqlServer(),
                         "SELECT * FROM tbClientes_Rarireze_Suspensoes WHERE suspensao_id = " + Decimal(Suspensao_ID));
        if (rs.EOF()) return;
        loaded_ = AsRead(rs);
        modControls::SetControlValue(FXData_Inicio, rs["data_inicio"].Value(), modControls::cftGeneral);
        const Variant fim = rs["data_fim"].Value();
        modControls::SetControlValue(FXData_Fim, fim, modControls::cftGeneral);
        modControls::SetControlValue(FXMotivo, rs["motivo"].Value(), modControls::cftGeneral);
        if (!fim.IsNull()) {
            // A closed suspension being corrected.
            FXData_Fim.SetEnabled(true);
            Label2.SetEnabled(true);
        } else if (WantToFinalize) {
            modControls::SetControlValue(FXData_Fim, modCode::GetServerDate(), modControls::cftGeneral);
            FXData_Fim.SetEnabled(true);
            Label2.SetEnabled(true);
            Label3.SetCaption("Reactivação da Apólice");
            SetCaption("Reactivação da Apólice");
        } else {
            // The open suspension's start and reason may be corrected, its end only by ending it.
            FXData_Fim.SetEnabled(false);
            Label2.SetEnabled(false);
        }
        recordRead_ = true;
    });
}

void frmRarirezEuspensa::Command1_Click()
{
    bool done = false;
    std::shared_ptr<frmApolice> reload;
    long contrato = 0;
    Trap(FormName, "Command1_Click", [&] {
        if (!Probe(this)) return;
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " + Decimal(Apolice_ID));
            if (!rs.EOF()) contrato = core::CLng(rs["apolice_main_id"].ValueOr(0L));
        }
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, contrato, 5, 1)) {
            ui::MsgBox("Não tem permissões para alterar este registo, contacte o administrador do sistema para que "
                       "este lhe estabeleça as permissões necessárias.",
                       ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
            return;
        }
        Command1.SetFocus();
        const std::string inicio = modControls::GetControlSQLValue(FXData_Inicio, modControls::cftGeneral);
        const std::string fim = modControls::GetControlSQLValue(FXData_Fim, modControls::cftGeneral);
        // The reason as typed; a blank one is no reason.
        const std::string motivo = core::Trim(FXMotivo.Text()).empty() ? std::string("null")
                                                                       : "'" + modData::Trtf(FXMotivo.Text()) + "'";
        const std::string user = modData::FormatSQLValue(Variant(Data.strCurrentUser), 3);
        if (inicio != "null" && fim != "null" && core::CDate(FXData_Fim.Value()) < core::CDate(FXData_Inicio.Value())) {
            ui::MsgBox("A data de fim da suspensão não pode ser anterior à data de inicio.", ui::vbExclamation,
                       Caption());
            return;
        }

        if (Suspensao_ID != 0) {
            // Never overwrite a stored suspension with what was not read from it.
            if (!recordRead_) {
                ui::MsgBox("Não foi possível ler a suspensão; nada foi gravado.", ui::vbExclamation, Caption());
                done = true;
                return;
            }
            if (!Probe(this)) return;
            db::Transaction tx(Data.SqlServer(), db::Transaction::JoinOrBegin, "frmRarirezEuspensa.Command1_Click");
            db::Connection& cn = Data.SqlServer();
            // Read again under the term's row lock, which a new suspension takes too: a suspension
            // another user corrected or ended since this dialog read it is left as that user left it.
            db::Recordset(cn, "SELECT apolice_id, tipo_id FROM tbClientes_Rarireze WITH (UPDLOCK) WHERE apolice_id = " +
                                  Decimal(Apolice_ID));
            bool same = false;
            {
                db::Recordset rs(cn, "SELECT data_inicio, data_fim, motivo FROM tbClientes_Rarireze_Suspensoes WHERE "
                                     "suspensao_id = " +
                                         Decimal(Suspensao_ID));
                same = !rs.EOF() && AsRead(rs) == loaded_;
            }
            if (!same) {
                tx.Rollback();
                ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
                reload = OwnerForm.lock();
                done = true;
                return;
            }
            cn.Execute("UPDATE tbClientes_Rarireze_Suspensoes SET data_inicio = " + inicio + ", data_fim = " + fim +
                       ", motivo = " + motivo + " WHERE suspensao_id = " + Decimal(Suspensao_ID));
            if (WantToFinalize) {
                Variant last;
                bool found = false;
                {
                    db::Recordset rs(cn, "SELECT last_tipo_id FROM tbClientes_Rarireze_Suspensoes WHERE suspensao_id = " +
                                             Decimal(Suspensao_ID));
                    if (!rs.EOF()) {
                        found = true;
                        last = rs["last_tipo_id"].Value();
                    }
                }
                if (found) {
                    cn.Execute("UPDATE tbClientes_Rarireze SET tipo_id = " + Decimal(StateOrOne(last)) +
                               " WHERE apolice_id = " + Decimal(Apolice_ID));
                    cn.Execute("UPDATE tbClientes_Rarireze_Suspensoes SET finalized_by = " + user +
                               " WHERE suspensao_id = " + Decimal(Suspensao_ID));
                    reload = OwnerForm.lock();
                }
            }
            tx.Commit();
            done = true;
            return;
        }

        if (!Probe(this)) return;
        db::Connection& cn = Data.SqlServer();
        db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmRarirezEuspensa.Command1_Click");
        // The state to give back is read under the term's row lock: of two users suspending the term
        // at once, the second waits and finds it suspended, instead of storing the suspension as the
        // state to return to.
        Variant tipo;
        bool exists = false;
        {
            db::Recordset rs(cn,
                             "SELECT apolice_id, tipo_id FROM tbClientes_Rarireze WITH (UPDLOCK) WHERE apolice_id = " +
                                 Decimal(Apolice_ID));
            if (!rs.EOF()) {
                exists = true;
                tipo = rs["tipo_id"].Value();
            }
        }
        if (exists && !tipo.IsNull() && !tipo.IsEmpty() && core::CLng(tipo) == Suspensa) {
            tx.Rollback();
            ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
            // The policy window shows the other user's suspension.
            reload = OwnerForm.lock();
            done = true;
            return;
        }
        if (exists) {
            cn.Execute("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, data_inicio, data_fim, motivo, "
                       "last_tipo_id, created_by) VALUES (" +
                       Decimal(Apolice_ID) + ", " + inicio + ", " + fim + ", " + motivo + "," +
                       Decimal(StateOrOne(tipo)) + "," + user + ")");
            cn.Execute("UPDATE tbClientes_Rarireze SET tipo_id = " + Decimal(Suspensa) +
                       " WHERE apolice_id = " + Decimal(Apolice_ID));
            tx.Commit();
            reload = OwnerForm.lock();
        }
        done = true;
    });
    if (!done) return;
    // The owner is reloaded once the change is committed, so that an error of the reload keeps it.
    if (reload) {
        reload->Working = false;
        reload->Apolice_ID = Apolice_ID;
        reload->Apolice_Main_ID = contrato;
        reload->Contacto_ID = Contacto_ID;
        reload->IsNew = false;
        reload->Fill();
    }
    ui::Unload(*this);
}

} // namespace policies
