// The procedure the insured-object menu reaches that comes with attaching an existing object.
#include "policies/risks/frmRisco.h"

namespace policies {

void frmRisco::mnRiscoImputar_Click() {}

} // namespace policies
