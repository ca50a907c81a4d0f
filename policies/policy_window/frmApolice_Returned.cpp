// The receipt panes of returned receipts: what was given back to the insurer is not edited again,
// only its return date and reason (on the return details) stay open.
#include "policies/policy_window/frmApolice.h"

#include "policies/policy_window/logic/ListsRows.h"

namespace policies {

void frmApolice::LockReturnedPane(int which, bool locked)
{
    using policy_window::ReceiptList;
    std::vector<ui::Control*> boxes;
    switch (static_cast<ReceiptList>(which)) {
    case ReceiptList::Premios:
        boxes = {&RcRecibo_No,        &RcData_Emissao, &RcData_Resolucao,   &RcData_Fim,        &RcGuia_No,
                 &RcComissao_m,       &RcComissao_m_Perc, &RcComissao_c,    &RcComissao_c_Perc, &RcComissao,
                 &RcData_Inicio,      &RcPremio_Total, &RcData_Vencimento,  &RcComissao_cr,     &RcComissao_cr_Perc,
                 &RcPremio_Simples,   &RcPremio_Comercial};
        break;
    case ReceiptList::Estornos:
        boxes = {&EsRecibo_No,    &EsData_Emissao,    &EsGuia_No,     &EsComissao_cr,     &EsComissao_cr_Perc,
                 &EsPremio_Total, &EsMotivo_Estorno,  &EsPremio_Simples, &EsPremio_Comercial, &EsComissao_m,
                 &EsComissao_m_Perc, &EsComissao_c,   &EsComissao_c_Perc, &EsComissao,     &EsData_Inicio,
                 &EsData_Fim};
        break;
    case ReceiptList::Sinistros:
        boxes = {&SnData_Emissao, &SnRecibo_No, &SnGuia_No, &SnValor, &SnMotivo_Sinistro, &SnProcessoNo};
        break;
    }
    for (ui::Control* box : boxes) {
        if (auto* text = dynamic_cast<ui::TextBox*>(box)) text->SetLocked(locked);
        else if (auto* masked = dynamic_cast<ui::MaskEdBox*>(box)) masked->SetLocked(locked);
        else if (auto* combo = dynamic_cast<ui::ComboBox*>(box)) combo->SetLocked(locked);
        box->SetBackColor(locked ? ui::vbButtonFace : ui::vbWindowBackground);
    }
}

void frmApolice::EstornoSetEnabled(bool Enabled)
{
    for (ui::TextBox* box : {&EsRecibo_No, &EsGuia_No, &EsPremio_Simples, &EsPremio_Comercial, &EsPremio_Total,
                             &EsComissao_c, &EsComissao_c_Perc, &EsComissao_cr, &EsComissao_cr_Perc, &EsComissao_m,
                             &EsComissao_m_Perc, &EsComissao}) {
        box->SetLocked(!Enabled);
        box->SetBackColor(Enabled ? ui::vbWindowBackground : ui::vbButtonFace);
        box->SetForeColor(Enabled ? ui::vbWindowText : ui::vbGrayText);
    }
    EsMotivo_Estorno.SetLocked(!Enabled);
    EsMotivo_Estorno.SetBackColor(Enabled ? ui::vbWindowBackground : ui::vbButtonFace);
    EsMotivo_Estorno.SetForeColor(Enabled ? ui::vbWindowText : ui::vbGrayText);
    for (ui::MaskEdBox* box : {&EsData_Emissao, &EsData_Inicio, &EsData_Fim}) {
        box->SetLocked(!Enabled);
        box->SetBackColor(Enabled ? ui::vbWindowBackground : ui::vbButtonFace);
        box->SetForeColor(Enabled ? ui::vbWindowText : ui::vbGrayText);
    }
}

void frmApolice::DetalhesEstorno_Enabled(bool Enabled)
{
    for (ui::TextBox* box : {&EsComissao_c, &EsComissao_c_Perc, &EsComissao_cr, &EsComissao_cr_Perc, &EsComissao_m,
                             &EsComissao_m_Perc, &EsComissao})
        box->SetLocked(!Enabled);
    EsMotivo_Estorno.SetLocked(!Enabled);
}

void frmApolice::SetClaimCaptions(bool reimbursement)
{
    Frame10.SetCaption(reimbursement ? "Detalhes do Recibo de Reembolso:" : "Detalhes do Recibo de Indemnização:");
    Label_Valor.SetCaption(reimbursement ? "Valor do Reembolso:" : "Valor Indeminização:");
    Label_Motivo.SetCaption(reimbursement ? "Motivo Reembolso:" : "Motivo Sinistro:");
}

} // namespace policies
