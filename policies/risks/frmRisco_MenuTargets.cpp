// The procedures the insured-object menus reach that come with inserting, attaching and deleting
// objects and with the payroll sheets.
#include "policies/risks/frmRisco.h"

namespace policies {

void frmRisco::mnInserirAutomovel_Click() {}
void frmRisco::mnInserirMoto_Click() {}
void frmRisco::mnInserirBarco_Click() {}
void frmRisco::mnInserirImovel_Click() {}
void frmRisco::mnInserirPessoa_Click() {}
void frmRisco::mnInserirOutro_Click() {}
void frmRisco::mnInserirATVar_Click() {}
void frmRisco::mnRiscoImputar_Click() {}

} // namespace policies
