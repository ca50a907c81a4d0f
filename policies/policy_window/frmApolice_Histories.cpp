// The history windows of the contract shown.
#include "policies/policy_window/frmApolice.h"

namespace policies {

void frmApolice::OpenHistoricoRecibos() {}
void frmApolice::OpenHistoricoRenovacoes() {}
void frmApolice::OpenHistoricoActas() {}
void frmApolice::OpenHistoricoSuspensoes() {}

} // namespace policies
