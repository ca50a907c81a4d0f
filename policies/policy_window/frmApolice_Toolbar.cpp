// The main toolbar: one table from a button's key to the command it runs.
#include "policies/policy_window/frmApolice.h"

#include "common/modSQLConnection.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

namespace policies {

void frmApolice::Toolbar1_ButtonClick(ui::ToolbarButton& Button)
{
    Trap(
        "frmApolice", "Toolbar1_ButtonClick", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            if (Button.Key() == "btGravar") {
                // The field being edited finishes its own handling (and marks its section) first.
                if (Visible() && Frame5.Visible() && TabStrip2.VisibleInWindow()) TabStrip2.SetFocus();
                ui::DoEvents();
                Gravar();
            }
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
