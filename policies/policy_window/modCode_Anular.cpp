// Cancellation and reinstatement of a policy term.
#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modErrors.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/modCode_Window.h"

#include <optional>

using core::Variant;
using modData::FormatSQLValue;

namespace policies::modCode {

namespace {

// The cancellation columns written on every term of the contract with the term's insurer, chosen
// by what the term holds and whether an effective date was given.
std::string CancellationHead(bool termFound, bool termHasDate, bool dateGiven, const std::string& M,
                             const std::string& U, const std::string& D)
{
    const std::string common = "anulacao_motivo = " + M + ", anulacao_by = " + U + ", anulacao_date = GETDATE()";
    if (!termFound) return "UPDATE tbClientes_Rarireze SET " + common + " ";
    if (!termHasDate && !dateGiven) return "UPDATE tbClientes_Rarireze SET anulacao_data = GETDATE(), " + common + " ";
    if (!termHasDate) return "UPDATE tbClientes_Rarireze SET anulacao_data = " + D + ", " + common + " ";
    if (!dateGiven) return "UPDATE tbClientes_Rarireze SET " + common + " ";
    return "UPDATE tbClientes_Rarireze SET " + common + ", anulacao_data = " + D;
}

} // namespace

bool AnularApolice(long Apolice_ID, long Apolice_Main_ID, long Contacto_ID, frmApolice* Frm, bool Silent,
                   bool IgnoreTransactions, const std::string& Motivo, core::DateTime DataEfeito)
{
    bool result = false;
    std::string apoliceNo;
    try {
        if (Apolice_ID == 0) return false;

        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
            if (!Silent)
                ui::MsgBox("Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do "
                           "sistema para que este lhe estabeleça as permissões necessárias.",
                           ui::vbSystemModal + ui::vbCritical, "Sistema de Segurança");
            return false;
        }

        db::Connection& cn = Data.SqlServer();
        const std::string id = FormatSQLValue(Apolice_ID, 2);
        // The term as it stands. Inside a transaction the contract's terms and the term's row are
        // held, so that what is read stays what is written until the transaction ends (a suspension
        // holds the row too).
        struct Term
        {
            bool found = false;
            Variant tipo = Variant::Null();
            long seguradora = 0;
        };
        bool locked = false;
        const auto read = [&] {
            const bool held = cn.TransactionCount() > 0;
            // Once, before the term's row: no lock is taken after a locking read.
            if (held && !locked) HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
            locked = locked || held;
            Term t;
            db::Recordset rs(cn, std::string("SELECT tipo_id, seguradora_id, apolice_no FROM tbClientes_Rarireze") +
                                     (held ? " WITH (UPDLOCK)" : "") + " WHERE apolice_id = " + id);
            if (rs.EOF()) return t;
            t.found = true;
            t.tipo = rs["tipo_id"].Value();
            t.seguradora = core::CLng(rs["seguradora_id"].ValueOr(0));
            apoliceNo = core::CStr(rs["apolice_no"].ValueOr(""));
            return t;
        };
        const auto state = [](const Variant& tipo) { return tipo.IsNull() ? 0L : core::CLng(tipo); };
        const Term shown = read();
        // A term that is not there has nothing to cancel: its contract's other terms are left alone.
        if (!shown.found) return false;
        const Variant tipo = shown.tipo;
        const long seguradora = shown.seguradora;
        const bool cancelled = !tipo.IsNull() && core::CLng(tipo) == 3;
        const bool suspended = !tipo.IsNull() && core::CLng(tipo) == 6;
        if (suspended) return false;

        const std::string contract = " WHERE apolice_main_id = " + FormatSQLValue(Apolice_Main_ID, 2) +
                                     " AND seguradora_id = " + FormatSQLValue(seguradora, 2);
        // Joins a caller's transaction, whose end is the caller's; with IgnoreTransactions the
        // caller holds one and nothing is begun here.
        std::optional<db::Transaction> tx;
        // Begins (or joins) the unit and reads the term again under the contract's lock: false, with
        // nothing written, when another user changed its state or insurer since it was shown.
        auto begin = [&] {
            if (!IgnoreTransactions) tx.emplace(cn, db::Transaction::JoinOrBegin, "AnularApolice");
            const Term now = read();
            const bool same = now.found && (state(now.tipo) == 3) == cancelled && state(now.tipo) != 6 &&
                              now.seguradora == seguradora;
            if (same) return true;
            if (tx) tx->Rollback();
            if (!Silent) ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, "Anulação de Apólices");
            return false;
        };
        auto commit = [&] {
            if (tx) tx->Commit();
        };

        if (!cancelled) {
            const bool go = Silent || ui::MsgBox("Deseja processar a anulação desta apólice?",
                                                 ui::vbQuestion + ui::vbYesNo, "Anulação de Apólices") == ui::vbYes;
            if (go && (!Frm || Frm->Gravar()) && begin()) {
                long changed = 0;
                cn.Execute("UPDATE tbClientes_Rarireze SET nvigor = 1, tipo_id = 3 WHERE apolice_id = " + id, &changed);
                bool termFound = false;
                bool termHasDate = false;
                {
                    db::Recordset rs(cn, "SELECT anulacao_data FROM tbClientes_Rarireze WHERE apolice_id = " + id);
                    termFound = !rs.EOF();
                    termHasDate = termFound && !rs["anulacao_data"].IsNull();
                }
                const bool dateGiven = DataEfeito != core::ZeroDate;
                cn.Execute(CancellationHead(termFound, termHasDate, dateGiven, FormatSQLValue(Motivo, 3),
                                            FormatSQLValue(Data.strCurrentUser, 3),
                                            dateGiven ? FormatSQLValue(DataEfeito, 1) : std::string()) +
                           contract);
                commit();
                result = changed > 0;
            }
        } else {
            const bool go =
                Silent || ui::MsgBox("Pretende revalidar esta apólice?\n\r\n\rDepois de recuperada a apólice "
                                     "voltará a ficar de novo em vigor.",
                                     ui::vbQuestion + ui::vbYesNo, "Anulação de Apólices") == ui::vbYes;
            if (go && (!Frm || Frm->Gravar()) && begin()) {
                long changed = 0;
                cn.Execute("UPDATE tbClientes_Rarireze SET nvigor = 0, tipo_id = 2 WHERE apolice_id = " + id, &changed);
                cn.Execute("UPDATE tbClientes_Rarireze SET anulacao_data = null, anulacao_motivo = null, anulacao_no = "
                           "null, tipo_id = 2" +
                           contract);
                commit();
                result = changed > 0;
            }
        }

        if (Frm) {
            // Reloaded from the database: edits that were not saved are dropped.
            Frm->SetChanged(false);
            Frm->Working = false;
            Frm->IsNew = false;
            Frm->Username = Data.strCurrentUser;
            Frm->Contacto_ID = Contacto_ID;
            Frm->Apolice_Main_ID = Apolice_Main_ID;
            Frm->Apolice_ID = Apolice_ID;
            Frm->Inactivos = false;
            Frm->Fill();
        }
        return result;
    } catch (...) {
        // A transaction begun here was rolled back on the way out; a caller's is the caller's.
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportError(ComponentTexts, "ModCode", "AnularApolice", e.number, e.description,
                               "| apolice_id = " + std::to_string(Apolice_ID) +
                                   "| contacto_id = " + std::to_string(Contacto_ID) + " | Apolice_no = " + apoliceNo);
        return result;
    }
}

} // namespace policies::modCode
