#include "policies/policy_window/frmApolice.h"

#include "policies/policy_window/frmApolice_Menus.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modParentsForm.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/HostState.h"
#include "policies/host/Trap.h"
#include "policies/lifecycle/frmRarirezEuspensa.h"
#include "policies/lifecycle/frmRenovacao.h"

using core::Variant;

namespace policies {

frmApolice::frmApolice() : ui::Form("frmApolice", "Apólice de Seguro", ui::Rect{1920, 1860, 12015, 10005})
{
    Design();
    for (int index : {29, 32}) Label(index).DblClick = [this, index] { Label_DblClick(index); };
    InstallRenovacao();
    InstallSuspensao();
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    TabStrip1.Click = [this] { TabStrip1_Click(); };
    TabStrip2.Click = [this] { TabStrip2_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    Resize = [this] { Form_Resize(); };
    Timer2.Tick = [this] { Timer2_Timer(); };
}

frmApolice::~frmApolice() = default;

void frmApolice::KeepAlive()
{
    if (!self_) self_ = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
}

std::string frmApolice::ErrorText() const
{
    return "| apolice_id = " + std::to_string(Apolice_ID) + "| contacto_id = " + std::to_string(Contacto_ID) +
           " | Apolice_no = " + FXapolice_no.Text() + " | Recibo_no (premio) = " + RcRecibo_No.Text() +
           " | Recibo_no (estorno) = " + EsRecibo_No.Text() + " | Recibo_no (sinistro) = " + SnRecibo_No.Text();
}

} // namespace policies
