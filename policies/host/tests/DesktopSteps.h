#pragma once
// What either of two desktops on one book does in their tests, through the component's own code:
// the receipt pane's save of a new premium receipt, the policy window's new term.
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "policies/host/Data.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <memory>
#include <string>

namespace twodesktops {

// A new premium receipt of the term over the whole term, numbered as given, saved as its pane saves it.
inline policies::modRecibos::WriteResult SaveNewReceipt(long apolice_id, const std::string& recibo_no)
{
    using policies::Data;
    policies::modRecibos::ReceiptValues v;
    {
        db::Recordset term(Data.SqlServer(), "SELECT apolice_main_id, contacto_id, seguradora_id, apolice_no, "
                                             "data_inicio, data_termo FROM tbClientes_Rarireze WHERE apolice_id = " +
                                                 std::to_string(apolice_id));
        v.Apolice_Main_ID = core::CLng(term["apolice_main_id"].Value());
        v.Contacto_ID = core::CLng(term["contacto_id"].Value());
        v.Seguradora_ID = core::CLng(term["seguradora_id"].Value());
        v.Apolice_No = core::CStr(term["apolice_no"].Value());
        v.Termo_Inicio = term["data_inicio"].Value().DateValue();
        v.Termo_Fim = term["data_termo"].Value().DateValue();
    }
    v.Apolice_ID = apolice_id;
    v.Username = Data.strCurrentUser;
    v.IsNew = true;
    v.RowTag = 1;
    v.NewTipo = 1;
    v.Recibo_No = recibo_no;
    v.Premio_Simples = core::Currency::FromRaw(800000);
    v.Premio_Comercial = core::Currency::FromRaw(900000);
    v.Premio_Total = core::Currency::FromRaw(1000000);
    v.Data_Emissao = v.Data_Vencimento = v.Data_Inicio = v.Termo_Inicio;
    v.Data_Fim = v.Termo_Fim;
    return policies::modRecibos::Write(policies::modRecibos::ReceiptKind::Premio, v);
}

// A new term of the client, made as the policy window makes one; its id, 0 when none was made.
inline long NewTerm(long contacto_id)
{
    auto window = std::make_shared<policies::frmApolice>();
    window->Working = false;
    window->IsNew = true;
    window->Apolice_ID = 0;
    window->Contacto_ID = contacto_id;
    window->Username = policies::Data.strCurrentUser;
    const bool created = window->Fill();
    window->AbortExit = true;
    if (window->IsLoaded()) ui::Unload(*window);
    return created ? window->Apolice_ID : 0;
}

inline std::string ProposalOf(long apolice_id)
{
    db::Recordset rs(policies::Data.SqlServer(),
                     "SELECT proposta_no FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(apolice_id));
    return rs.EOF() ? "(none)" : core::CStr(rs["proposta_no"].Value());
}

} // namespace twodesktops
