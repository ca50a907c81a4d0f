// Saving the object shown.
#include "policies/risks/frmRisco.h"

namespace policies {

bool frmRisco::Gravar_Risco() { return false; }

} // namespace policies
