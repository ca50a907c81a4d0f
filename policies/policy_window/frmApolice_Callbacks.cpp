// What other windows call back into the policy window.
#include "policies/policy_window/frmApolice.h"

namespace policies {

void frmApolice::Reactivate(long Coa, ui::Form* ObjR)
{
    (void)Coa;
    (void)ObjR;
    SetEnabled(true);
}

} // namespace policies
