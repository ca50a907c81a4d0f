#include "search/window/frmPesquisar_Menus.h"

#include "search/window/frmPesquisar.h"

namespace search {

const std::vector<frmPesquisar_Menus::Forward>& frmPesquisar_Menus::ForwardingTable()
{
    using P = frmPesquisar;
    static const std::vector<Forward> table = {
        {"mnRegisto", &P::mnRegisto_Click},
        {"mnNovoRegisto", &P::mnNovoRegisto_Click},
        {"mnRestringuir", &P::mnRestringuir_Click},
        {"mnLimpar", &P::mnLimpar_Click},
        {"mnRefrescar", &P::mnRefrescar_Click},
        {"mnImprimir", &P::mnImprimir_Click},
        {"mnVisualizar", &P::mnVisualizar_Click},
        {"mnSair", &P::mnSair_Click},
        {"mnIgual", &P::mnIgual_Click},
        {"mnDiferente", &P::mnDiferente_Click},
        {"mnE", &P::mne_Click},
        {"mnou", &P::mnou_Click},
        {"mnParte_Inicial", &P::mnParte_Inicial_Click},
        {"mnParte_Final", &P::mnParte_Final_Click},
        {"mnQualquer_Parte", &P::mnQualquer_Parte_Click},
        {"mnInteiro", &P::mnInteiro_Click},
        {"mnOpcoesPesquisa", &P::mnOpcoesPesquisa_Click},
        {"mnIgnorar", &P::mnIgnorar_Click},
        {"mnSelect", &P::mnSelect_Click},
        {"mnLimparAuto", &P::mnLimparAuto_Click},
        {"mnExpandirListagem", &P::mnExpandirListagem_Click},
        {"mnAutoExpandir", &P::mnAutoExpandir_Click},
        {"mnParametros", &P::mnParametros_Click},
        {"mnCampos_Listagem", &P::mnCampos_Listagem_Click},
        {"mnEditarImpressao", &P::mnEditarImpressao_Click},
        {"mnDefinir_Campos", &P::mnDefinir_Campos_Click},
        {"mnRepor", &P::mnRepor_Click},
        {"mnAjuda", &P::mnAjuda_Click},
        {"mnColunasEditar", &P::mnCampos_Listagem_Click},
        {"mnRepor1", &P::mnRepor_Click},
        {"mnCamposEditar", &P::mnParametros_Click},
        {"mnRepor2", &P::mnRepor_Click},
    };
    return table;
}

frmPesquisar_Menus::frmPesquisar_Menus() : ui::Form("frmPesquisar_Menus", "Form1", ui::Rect{0, 0, 4800, 3600})
{
    for (int i = 0; i < 4; ++i) {
        ui::Menu& tabela = mnTabela.Create(i, mnTabelaP, "&Tabela " + std::to_string(i + 1));
        if (i > 0) tabela.SetVisible(false);
    }
    mnRegisto.SetShortcut("Ctrl+A");
    mnNovoRegisto.SetShortcut("Ctrl+N");
    mnRestringuir.SetShortcut("Ctrl+S");
    mnLimpar.SetShortcut("Ctrl+L");
    mnImprimir.SetShortcut("Ctrl+P");
    mnSair.SetShortcut("Ctrl+Q");
    mnOpcoesPesquisa.SetShortcut("Ctrl+O");
    mnExpandirListagem.SetShortcut("Ctrl+E");

    mnLimpar.SetEnabled(false);
    mnRefrescar.SetEnabled(false);
    mnImprimir.SetVisible(false);
    mnTabelaP.SetVisible(false);
    mnOpcoesPesquisa.SetVisible(false);
    mnOpcoesPesquisa.SetChecked(true);
    mnIgnorar.SetChecked(true);
    mnSelect.SetChecked(true);
    mnEditarImpressao.SetVisible(false);
    mnbar5.SetVisible(false);
    mnDefinir_Campos.SetVisible(false);

    for (const Forward& f : ForwardingTable()) {
        ui::Menu* entry = Item(f.entry);
        if (!entry) continue;
        // MainForm is read when the entry is chosen: the window sets it after making the holder,
        // and lets go of it when it unloads.
        entry->Click = [this, handler = f.handler] {
            if (MainForm) (MainForm->*handler)();
        };
    }
}

ui::Menu* frmPesquisar_Menus::Item(const std::string& name) { return dynamic_cast<ui::Menu*>(FindControl(name)); }

} // namespace search
