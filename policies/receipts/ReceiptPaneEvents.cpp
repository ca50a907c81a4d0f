#include "policies/receipts/Gravar_Recibos.h"

#include "common/modControls.h"
#include "policies/policy_window/frmApolice.h"

#include <initializer_list>

namespace policies {

namespace {

// A handler another part of the window wired first is left in place.
template <class E, class F> void Wire(E& event, F&& handler)
{
    if (!event) event = std::forward<F>(handler);
}

// An amount box shows money and keeps the typed number in its Tag.
void Amount(ui::TextBox& box)
{
    Wire(box.GotFocus, [&box] { modControls::ControlGotFocus(box, modControls::cftEuro); });
    Wire(box.LostFocus, [&box] { modControls::ControlLostFocus(box, modControls::cftEuro); });
}

} // namespace

int WireReceiptPanes(frmApolice& w)
{
    auto premio = [&w] { w.SetRecibo_Changed(true); };
    auto estorno = [&w] { w.SetEstorno_Changed(true); };
    for (ui::TextBox* box : {&w.RcPremio_Simples, &w.RcPremio_Comercial, &w.RcPremio_Total, &w.RcComissao_cr,
                             &w.RcComissao_m, &w.RcComissao_c, &w.RcComissao, &w.EsPremio_Simples,
                             &w.EsPremio_Comercial, &w.EsPremio_Total, &w.EsComissao_cr, &w.EsComissao_m,
                             &w.EsComissao_c, &w.EsComissao})
        Amount(*box);
    for (ui::TextBox* box : {&w.RcGuia_No, &w.RcPremio_Simples, &w.RcPremio_Comercial,
                             &w.RcPremio_Total, &w.RcComissao_cr, &w.RcComissao_cr_Perc, &w.RcComissao_m,
                             &w.RcComissao_m_Perc, &w.RcComissao_c, &w.RcComissao_c_Perc, &w.RcComissao})
        Wire(box->Change, premio);
    for (ui::TextBox* box : {&w.EsRecibo_No, &w.EsGuia_No, &w.EsPremio_Simples, &w.EsPremio_Comercial,
                             &w.EsPremio_Total, &w.EsComissao_cr, &w.EsComissao_cr_Perc, &w.EsComissao_m,
                             &w.EsComissao_m_Perc, &w.EsComissao_c, &w.EsComissao_c_Perc, &w.EsComissao})
        Wire(box->Change, estorno);
    Wire(w.EsMotivo_Estorno.Change, estorno);
    Wire(w.EsMotivo_Estorno.Click, estorno);
    Wire(w.Label98.Click, [&w] { Label98_Click(w); });
    return 1;
}

} // namespace policies
