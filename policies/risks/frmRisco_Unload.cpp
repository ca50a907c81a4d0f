// Closing the insured-risk window: the questions about unsaved edits, then the notices to the policy
// window and to the host.
#include "common/modParentsForm.h"
#include "platform/com/CallByName.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

// The flag of a notice that says that nothing was saved.
constexpr long NoChangeCode = 20140928;

} // namespace

void frmRisco::CallHostBack(long id)
{
    if (!CallbackClass.IsObject() || CallbackClass.IsNothing()) return;
    try {
        Variant key = id;
        Variant none = 0L;
        if (clCurrentIndex == 0) {
            if (HasSaved) com::CallByName(CallbackClass, "RemoteKey", com::vbMethod, key);
            else com::CallByName(CallbackClass, "RemoteKey", com::vbMethod, none, Variant(NoChangeCode));
        } else if (HasSaved) {
            com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, key, Variant(clCurrentIndex),
                            Variant(clCurrentObject), Variant(clLast_Related_ID));
        } else {
            com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, none, com::Missing, com::Missing,
                            com::Missing, Variant(NoChangeCode));
        }
    } catch (...) {
        // The host failing to take the notice changes nothing here.
    }
}

void frmRisco::Form_Unload(int& cancel)
{
    bool stay = false;
    Trap("frmRisco", "Form_Unload", [&] {
        for (const risks::SaveQuestion& q : risks::SaveQuestions()) {
            if (!flags_[q.kind]) continue;
            const int answer =
                ui::MsgBox(risks::SaveQuestionText(q.closingLine), ui::vbYesNoCancel | ui::vbQuestion, Caption());
            if (answer == ui::vbYes) {
                // A save that failed or was refused keeps the window open with its edits.
                if (!Gravar_Risco()) stay = true;
            } else if (answer == ui::vbNo) {
                flags_[q.kind] = false;
            } else {
                stay = true;
            }
        }
    });
    if (stay) {
        cancel = 1;
        return;
    }
    const bool shown = Visible();
    const long id = Apolice_Link_ID != 0 ? Apolice_Link_ID : Apolice_ID;
    Apolice_ID = 0;
    Apolice_Link_ID = 0;
    Apolice_Main_ID = 0;
    Contacto_ID = 0;
    Username.clear();
    if (FrmMenus) {
        ui::Unload(*FrmMenus);
        FrmMenus.reset();
    }
    if (auto main = MainApolice.lock(); main && HasSaved) {
        Trap("frmRisco", "Form_Unload", [&] {
            main->Fill_Risco();
            main->HasSaved = true;
            Variant none = 0L;
            main->RemoteKey(none, NoChangeCode);
        });
    }
    if (shown) CallHostBack(id);
    // Kept through its own unload: letting go of its opener may end the opener.
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    MainClass = Variant();
    CallbackClass = Variant();
    if (frmParent) modParentsForm::SetToDeletion(frmParent);
}

} // namespace policies
