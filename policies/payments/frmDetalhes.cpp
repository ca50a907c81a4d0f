#include "policies/payments/frmDetalhes.h"

#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modParentsForm.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"

using core::Variant;

namespace policies {

frmDetalhes::frmDetalhes() : ui::Form("frmDetalhes", "Pagamento", ui::Rect{0, 0, 9885, 4830})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    for (ui::TextBox* box : {&FXPrestacao, &FXPago}) {
        box->SetAlignment(ui::vbRightJustify);
        box->SetLocked(true);
    }
    Command2.Click = [this] { ui::Unload(*this); };
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void frmDetalhes::Form_Load()
{
    Trap(
        "frmDetalhes", "Form_Load", false,
        [&] {
            FXModo_Pagamento.Clear();
            modControlFill::ControlFill(Data, FXModo_Pagamento, "SELECT * FROM tbModos_Pagamento ORDER BY descrit",
                                        "descrit", "modo_pag_id");
            Variant valor = 0L, pago = 0L, data = modCode::GetServerDate(), modo = Variant::Null();
            std::string docNo;
            if (P_Pagamento_ID != 0) {
                db::Recordset rs(Data.SqlServer(),
                                 "SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos where p_pagamento_id=" +
                                     modData::FormatSQLValue(P_Pagamento_ID, 2));
                if (!rs.EOF()) {
                    valor = rs["valor"].ValueOr(0L);
                    pago = rs["pago"].ValueOr(0L);
                    data = rs["data"].Value();
                    modo = rs["modo_pag_id"].Value();
                    docNo = core::CStr(rs["doc_no"].ValueOr(""));
                }
            }
            modControls::SetControlValue(FXPrestacao, valor, modControls::cftEuro);
            modControls::SetControlValue(FXPago, pago, modControls::cftEuro);
            FXData.SetValue(data.IsDate() ? data : Variant(core::Date()));
            for (int i = 0; i < FXModo_Pagamento.ListCount(); ++i)
                if (!modo.IsNull() && FXModo_Pagamento.ItemData(i) == core::CLng(modo))
                    FXModo_Pagamento.SetListIndex(i);
            FXDoc_No.SetText(docNo);
            return true;
        },
        [&] { return "| p_pagamento_id = " + std::to_string(P_Pagamento_ID); });
}

void frmDetalhes::Form_Unload(int&)
{
    if (Visible()) {
        if (CallbackClass.IsObject() && !CallbackClass.IsNothing() && clCurrentIndex != 0) {
            try {
                Variant id = P_Pagamento_ID, index = clCurrentIndex, object = clCurrentObject,
                        related = clLast_Related_ID;
                com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, id, index, object, related);
            } catch (...) {
            }
        }
        if (OwnerForm.IsObject() && !OwnerForm.IsNothing()) {
            try {
                com::CallByName(OwnerForm, "Reactivate", com::vbMethod, Variant(weak_from_this().lock()));
            } catch (...) {
            }
        }
    }
    if (frmParent) modParentsForm::SetToDeletion(frmParent);
}

} // namespace policies
