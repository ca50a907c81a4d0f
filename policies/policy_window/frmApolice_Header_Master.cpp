// The multi-branch master and the locks of a sub-policy's window.
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"

#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"

namespace {

const char* const MultiRamo = "(Apólice Multi-Ramo)";

bool HasTab(ui::TabStrip& strip, const std::string& key)
{
    for (int i = 1; i <= strip.Tabs().Count(); ++i)
        if (strip.Tabs()(i).Key() == key) return true;
    return false;
}

void AddTab(ui::TabStrip& strip, int position, const std::string& key, const std::string& caption)
{
    if (HasTab(strip, key)) return;
    // Rights may have removed tabs before it: the new one then goes at the end.
    strip.Tabs().Add(position <= strip.Tabs().Count() + 1 ? position : -1, key, caption);
}

void RemoveTab(ui::TabStrip& strip, const std::string& key)
{
    if (HasTab(strip, key)) strip.Tabs().Remove(key);
}

// A button the toolbar may not carry yet: acted on only when present.
ui::ToolbarButton* Button(ui::Toolbar& toolbar, const std::string& key)
{
    for (int i = 1; i <= toolbar.Buttons().Count(); ++i)
        if (toolbar.Buttons()(i).Key() == key) return &toolbar.Buttons()(i);
    return nullptr;
}

void EnableButton(ui::Toolbar& toolbar, const std::string& key, bool enabled)
{
    if (auto* button = Button(toolbar, key)) button->SetEnabled(enabled);
}

template <class Control> void Lock(Control& control, bool grey)
{
    control.SetEnabled(false);
    if (grey) control.SetBackColor(ui::vbButtonFace);
}

} // namespace

namespace policies {

void frmApolice::CheckMultiRamo()
{
    Trap(
        "frmApolice", "CheckMultiRamo", false,
        [&] {
            if (Apolice_Master_ID != 0) return true;
            const auto ordinary = [&] {
                FXProduto_id.SetEnabled(true);
                FXProduto_id.SetBackColor(ui::vbWindowBackground);
                AddTab(TabStrip2, 4, "tabCoberturas", "Coberturas");
                RemoveTab(TabStrip1, "subrarireze");
            };
            const bool multi = FXRamo_id.ListIndex() == 0 && FXRamo_id.List(0) == MultiRamo;
            if (!multi) {
                ordinary();
                EnableButton(Toolbar1, "btRisco", true);
                return true;
            }
            db::Recordset risks(Data.SqlServer(),
                                "SELECT TOP 1 apolice_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " +
                                    std::to_string(Apolice_ID));
            const bool linked = !risks.EOF();
            risks.Close();
            if (!linked) {
                FXProduto_id.SetEnabled(false);
                FXProduto_id.SetBackColor(ui::vbButtonFace);
                RemoveTab(TabStrip2, "tabCoberturas");
                AddTab(TabStrip1, 6, "subrarireze", "Sub-Apólices");
                FXRisco_Label1.SetCaption("Risco: Apólice Multi-Ramo");
                EnableButton(Toolbar1, "btRisco", false);
                return true;
            }
            ordinary();
            // Clearing the branch runs its handler, which runs this rule again for the empty branch.
            FXRamo_id.SetListIndex(-1);
            ui::MsgBox(
                "Não é possivel registar nesta apolice a condição de Multi-Ramo porque existem riscos associados "
                "a este contrato.",
                ui::vbInformation);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::CheckMasterID()
{
    Trap(
        "frmApolice", "CheckMasterID", false,
        [&] {
            if (Apolice_Master_ID == 0) return true;
            AddTab(TabStrip2, 4, "tabCoberturas", "Coberturas");
            RemoveTab(TabStrip1, "permissoes");
            Frame_Permissoes.SetVisible(false);
            RemoveTab(TabStrip1, "subrarireze");
            Frame_Subrarireze.SetVisible(false);
            for (const char* key : {"tabPremios", "tabEstornos", "tabSinistros"})
                RemoveTab(TabStrip2, key);
            for (ui::Frame* frame : {&Frame_Recibos, &Frame_Estornos, &Frame_Sinistros})
                frame->SetVisible(false);

            Lock(FXSeguradora_ID, true);
            Lock(FXProposta_No, true);
            Lock(FXData_Termo, true);
            Lock(FXDuracao_id, true);
            Lock(FXForma_Pagamento_id, true);
            Lock(FXLocal_Pagamento_id, true);
            Lock(FXModo_Pag_id, true);
            Lock(FXNIB, true);
            FXNIB_Abrir.SetEnabled(false);
            Lock(FXData_Contrato, true);
            Lock(FXData_Envio_Cliente, true);
            Lock(FXEnvio_Contacto_ID, true);
            Lock(FXEnvio_Morada_ID, true);
            Lock(FXAnulacao_Data, true);
            Lock(FXAnulacao_Motivo, true);
            Lock(FXMotivo_Reprovacao, true);
            Lock(FXData_Reprovacao, true);
            FXTransferencia.SetEnabled(false);

            EnableButton(Toolbar1, "btRenovar", false);
            EnableButton(Toolbar1, "btAnular", false);
            for (const char* key :
                 {"btBarRecibos", "btNovo", "btPagamentos", "btConverter", "btDevolver", "btEliminar", "btProcurar"})
                if (auto* button = Button(Toolbar1, key)) button->SetVisible(false);
            EnableButton(Toolbar1, "btImprimir", false);

            if (frmApolice_Menus* menus = Menus())
                for (ui::Menu* item : {&menus->mnAlterarSeguradora, &menus->mnAlterarTomador, &menus->mnApoliceDuplicar,
                                       &menus->mnComissionistas, &menus->mnAnular, &menus->mnRenovar,
                                       &menus->mnConverterVigor, &menus->mnBar3434, &menus->mnBar345234})
                    item->SetVisible(false);

            Lock(FXComercial_id, true);
            Lock(FXExecutivo_Id, true);
            Lock(FXOrigem_ID, true);
            // The two history items hang from whichever toolbar button carries them; the arrow then
            // offers the suspensions only.
            for (int i = 1; i <= Toolbar1.Buttons().Count(); ++i) {
                auto& button = Toolbar1.Buttons()(i);
                for (int m = 1; m <= button.ButtonMenuCount(); ++m) {
                    auto& item = button.ButtonMenus(m);
                    if (item.Key() == "btmnRecibos" || item.Key() == "btmnRenovacoes") item.SetVisible(false);
                }
            }
            Lock(FXBalcao_ID, true);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
