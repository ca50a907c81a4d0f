// Closing the policy window: the questions about unsaved sections (all asked before anything is
// done), the removal of a new term that was never saved, the window's placement, the host's
// callback, and the window kept hidden for the first opening of a class.
#include "policies/policy_window/frmApolice.h"

#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/receipts/frmReciboNovo.h"

#include "common/modData.h"
#include "common/modParentsForm.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"

#include <cmath>

using core::Variant;

namespace policies {

namespace {

// The flag of a callback that reports that nothing was saved.
constexpr long NoChangeCode = 20140928;
const char* const PlacementKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno\\CLT\\Rarireze";

// The closing questions, in order; the receipt sections are their panes' pending edits, return
// details included.
enum class Kind { Policy, Receipt, Other };
struct Section
{
    const char* line;
    Kind kind;
    frmApolice::ReceiptPane pane;
    bool (frmApolice::*get)() const;
    void (frmApolice::*set)(bool);
};

const Section Sections[] = {
    {"Foram feitas alterações a esta apólice.", Kind::Policy, {}, &frmApolice::Changed, &frmApolice::SetChanged},
    {"Foram feitas alterações ao recibo de prémio de seguro.", Kind::Receipt, frmApolice::ReceiptPane::Premio, nullptr,
     nullptr},
    {"Foram feitas alterações ao recibo de estorno.", Kind::Receipt, frmApolice::ReceiptPane::Estorno, nullptr, nullptr},
    {"Foram feitas alterações ao recibo de sinistro.", Kind::Receipt, frmApolice::ReceiptPane::Sinistro, nullptr,
     nullptr},
    {"Foram feitas alterações às coberturas desta apólice.", Kind::Other, {}, &frmApolice::Cobert_Changed,
     &frmApolice::SetCobert_Changed},
    {"Foram feitas alterações às permissões desta apólice.", Kind::Other, {}, &frmApolice::Permition_Changed,
     &frmApolice::SetPermition_Changed},
};

} // namespace

const char* const frmApolice::NewTermGivenUpMessage =
    "A apólice nova não será gravada; os recibos que nela introduziu também não serão gravados.";
const char* const frmApolice::TermWithReceiptsKeptMessage =
    "A apólice nova não foi eliminada porque já tem recibos, prestações, movimentos de conta corrente ou lançamentos "
    "registados.";
const char* const frmApolice::ConnectionLostOnCloseMessage =
    "Não foi possível contactar a base de dados: a janela não foi fechada, para que as alterações não se percam.";

void frmApolice::CallHostBack()
{
    if (!CallbackClass.IsObject() || CallbackClass.IsNothing()) return;
    try {
        Variant index = clCurrentIndex, object = clCurrentObject, related = clLast_Related_ID;
        Variant id = OpenedRecibo_ID != 0 ? OpenedRecibo_ID : Apolice_ID;
        if (clCurrentIndex == 0) {
            if (!HasSaved) {
                com::CallByName(CallbackClass, "RemoteKey", com::vbMethod, Variant(0L), Variant(NoChangeCode));
            } else if (OpenedRecibo_ID != 0) {
                com::CallByName(CallbackClass, "RemoteKey", com::vbMethod, id, Variant(1L));
            } else {
                com::CallByName(CallbackClass, "RemoteKey", com::vbMethod, id);
            }
        } else if (HasSaved) {
            com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, id, index, object, related);
        } else {
            Variant none = 0L;
            com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, none, com::Missing, com::Missing,
                            com::Missing, Variant(NoChangeCode));
        }
    } catch (...) {
        // The host's callback failing changes nothing here.
    }
}

void frmApolice::Release(bool unloading)
{
    // The window no longer holds its opener: an instance the host has let go of can end. A hidden
    // window lives on only while its opener holds it.
    MainClass = Variant();
    CallbackClass = Variant();
    FrmMailings = Variant();
    FrmEmails = Variant();
    if (unloading && menus_) {
        menus_->Main = nullptr;
        menus_.reset();
    }
    ui::ReleaseLater(std::move(self_));
}

bool frmApolice::DeleteUnsavedTerm()
{
    db::Connection& cn = Data.SqlServer();
    db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.Form_Unload");
    // Counted and removed under the contract's lock, as the delete of a term is: a receipt or a
    // term another user adds to it meanwhile is seen.
    HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
    const std::string term = modData::FormatSQLValue(Variant(Apolice_ID), 2);
    const std::string contract = modData::FormatSQLValue(Variant(Apolice_Main_ID), 2);
    // A term holding receipts is no longer unsaved work: its instalments, current-account movements
    // and postings hang on those receipts and would be left on a term that does not exist.
    {
        db::Recordset rs(cn, "SELECT COUNT(*) as n FROM tbClientes_Rarireze_Recibos WHERE apolice_id=" + term);
        if (!rs.EOF() && core::CLng(rs["n"].Value()) > 0) {
            tx.Rollback();
            ui::MsgBox(TermWithReceiptsKeptMessage, ui::vbExclamation | ui::vbOKOnly, Caption());
            return false;
        }
    }
    // The contract's rights go with its last term.
    const std::string table = std::string("tbClientes_Rarireze") + (Inactivos ? "_Inactivos" : "");
    bool otherTerms = false;
    {
        db::Recordset rs(cn, "SELECT COUNT(*) as n FROM " + table + " WHERE apolice_main_id=" + contract +
                                 " AND apolice_id<>" + term);
        otherTerms = !rs.EOF() && core::CLng(rs["n"].Value()) > 0;
    }
    if (!otherTerms) cn.Execute("DELETE FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id=" + contract);
    cn.Execute("DELETE FROM " + table + " WHERE apolice_id=" + term);
    tx.Commit();
    return true;
}

void frmApolice::Form_Unload(int& cancel)
{
    if (AbortExit) return;
    // A window with nothing to save or remove closes without the database.
    const bool needsDatabase = IsNew || AnythingPending();
    if (needsDatabase && !modSQLConnection::SQLCheckConnection(Data, this).empty()) {
        // Nothing can be saved or removed without the database: the window stays with its edits.
        SetMousePointer(ui::vbDefault);
        ui::MsgBox(ConnectionLostOnCloseMessage, ui::vbExclamation | ui::vbOKOnly, Caption());
        cancel = 1;
        return;
    }
    const bool closes = Trap(
        "frmApolice", "Form_Unload", false,
        [&] {
            SetMousePointer(ui::vbHourglass);
            struct PointerBack
            {
                frmApolice& window;
                ~PointerBack() { window.SetMousePointer(ui::vbDefault); }
            } back{*this};
            // Every answer first; a Cancel leaves everything as it was.
            std::vector<const Section*> dropped;
            bool save = false;
            // A No to the policy of a new term gives the term up, and with it what was typed in it.
            bool termGivenUp = false;
            for (const Section& s : Sections) {
                const bool pending = s.kind == Kind::Receipt ? ReceiptPending(s.pane) : (this->*s.get)();
                if (!pending) continue;
                if (termGivenUp) {
                    dropped.push_back(&s);
                    continue;
                }
                const int answer = ui::MsgBox(std::string(s.line) + "\n\r\n\r" + "Deseja gravar as alterações efectuadas?",
                                              ui::vbQuestion | ui::vbYesNoCancel, Caption());
                if (answer == ui::vbCancel) {
                    cancel = 1;
                    return false;
                }
                if (answer == ui::vbYes) {
                    save = true;
                    continue;
                }
                dropped.push_back(&s);
                if (s.kind == Kind::Policy && IsNew) {
                    if (ui::MsgBox(NewTermGivenUpMessage, ui::vbExclamation | ui::vbOKCancel, Caption()) ==
                        ui::vbCancel) {
                        cancel = 1;
                        return false;
                    }
                    termGivenUp = true;
                    save = false;
                }
            }
            for (const Section* s : dropped) {
                if (s->kind == Kind::Receipt)
                    DropReceiptEdit(s->pane, false);
                else
                    (this->*s->set)(false);
            }
            // A save that does not go through keeps the window open with what is left to save.
            if (save && !Gravar()) {
                cancel = 1;
                return false;
            }
            if (IsNew) {
                DeleteUnsavedTerm();
                IsNew = false;
            }
            if (WindowState() == ui::vbNormal) {
                modRegistry::DefinirValorDWORD(PlacementKey, "Left", static_cast<std::int32_t>(std::lround(Left())));
                modRegistry::DefinirValorDWORD(PlacementKey, "Top", static_cast<std::int32_t>(std::lround(Top())));
                modRegistry::DefinirValorDWORD(PlacementKey, "Width", static_cast<std::int32_t>(std::lround(Width())));
                modRegistry::DefinirValorDWORD(PlacementKey, "Height", static_cast<std::int32_t>(std::lround(Height())));
            }
            CallHostBack();
            Clear_Locals();
            return true;
        },
        [&] { return ErrorText(); });
    if (!closes) {
        if (!cancel) cancel = 1;
        ui::chart::DeleteChart(20002);
        return;
    }
    CloseToolbarWindows();
    bool keep = false;
    try {
        const std::string threadId = core::CStr(com::CallByName(MainClass, "Thread_ID", com::vbGet));
        // The first window of the first instance of a class is only hidden, to be shown again.
        if (!threadId.empty() && (threadId == HostState.FirstRarirezeThread || threadId == HostState.FirstRecibosThread))
            keep = true;
    } catch (...) {
    }
    if (keep) {
        cancel = 1;
        Hide();
    }
    if (InsertReciboWizard) {
        auto wizard = std::make_shared<frmReciboNovo>();
        wizard->MainClass = MainClass;
        wizard->CallbackClass = CallbackClass;
        wizard->clCurrentIndex = clCurrentIndex;
        wizard->clCurrentObject = clCurrentObject;
        wizard->clLast_Related_ID = clLast_Related_ID;
        wizard->frmParent = frmParent;
        wizard->Show(ui::vbModeless, frmParent ? dynamic_cast<ui::Form*>(frmParent.get()) : nullptr);
    } else if (frmParent && !keep) {
        modParentsForm::SetToDeletion(frmParent);
    }
    Release(!keep);
    ui::chart::DeleteChart(20002);
}

} // namespace policies
