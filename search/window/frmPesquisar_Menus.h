#pragma once
// The hidden window that holds the search window's menus, one per search window: never shown,
// its menus pop up over the search window. MainForm is the search window its items serve.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

#include <string>
#include <vector>

namespace search {

class frmPesquisar;

class frmPesquisar_Menus : public ui::Form
{
public:
    frmPesquisar_Menus();

    frmPesquisar* MainForm = nullptr;

    // The entry of that name; nullptr when there is none.
    ui::Menu* Item(const std::string& name);

    // Each entry runs one handler of MainForm; with no MainForm it does nothing.
    struct Forward
    {
        const char* entry;
        void (frmPesquisar::*handler)();
    };
    static const std::vector<Forward>& ForwardingTable();

    ui::Menu mnMenu{*this, "mnMenu", "Menu"};
    ui::Menu mnFicheiro{mnMenu, "mnFicheiro", "&Opções de Ficheiro"};
    ui::Menu mnRegisto{mnFicheiro, "mnRegisto", "&Abrir"};
    ui::Menu mnNovoRegisto{mnFicheiro, "mnNovoRegisto", "&Novo"};
    ui::Menu mnt2{mnFicheiro, "mnt2", "-"};
    ui::Menu mnRestringuir{mnFicheiro, "mnRestringuir", "&Pesquisar"};
    ui::Menu mnLimpar{mnFicheiro, "mnLimpar", "&Limpar Pesquisa"};
    ui::Menu mnRefrescar{mnFicheiro, "mnRefrescar", "&Refrescar"};
    ui::Menu mnt3{mnFicheiro, "mnt3", "-"};
    ui::Menu mnImprimir{mnFicheiro, "mnImprimir", "&Imprimir Old"};
    ui::Menu mnVisualizar{mnFicheiro, "mnVisualizar", "&Imprimir"};
    ui::Menu mnt4{mnFicheiro, "mnt4", "-"};
    ui::Menu mnSair{mnFicheiro, "mnSair", "&Sair"};

    ui::Menu mnO{mnMenu, "mnO", "&Opções de Pesquisa"};
    ui::Menu mnLogica{mnO, "mnLogica", "&Lógica"};
    ui::Menu mnIgual{mnLogica, "mnIgual", "&Igual"};
    ui::Menu mnDiferente{mnLogica, "mnDiferente", "&Diferente"};
    ui::Menu mnGrupos{mnO, "mnGrupos", "&Grupos"};
    ui::Menu mnE{mnGrupos, "mnE", "&e"};
    ui::Menu mnou{mnGrupos, "mnou", "&ou"};
    ui::Menu mnCampo{mnO, "mnCampo", "&Campo"};
    ui::Menu mnParte_Inicial{mnCampo, "mnParte_Inicial", "Parte &Inicial"};
    ui::Menu mnParte_Final{mnCampo, "mnParte_Final", "Parte &Final"};
    ui::Menu mnQualquer_Parte{mnCampo, "mnQualquer_Parte", "&Qualquer Parte"};
    ui::Menu mnInteiro{mnCampo, "mnInteiro", "In&teiro"};
    ui::Menu mnTabelaP{mnO, "mnTabelaP", "&Tabela"};
    ui::ControlArray<ui::Menu> mnTabela{"mnTabela"};
    ui::Menu mnt5{mnO, "mnt5", "-"};
    ui::Menu mnOpcoesPesquisa{mnO, "mnOpcoesPesquisa", "Ver &Opções de Pesquisa"};
    ui::Menu mnIgnorar{mnO, "mnIgnorar", "&Ignorar espaços entre palavras"};
    ui::Menu mnSelect{mnO, "mnSelect", "Pesquisar após primir &ENTER"};
    ui::Menu mnLimparAuto{mnO, "mnLimparAuto", "&Limpar Pesquisa Automaticamente"};
    ui::Menu mnt6{mnO, "mnt6", "-"};
    ui::Menu mnExpandirListagem{mnO, "mnExpandirListagem", "&Expandir Listagem"};
    ui::Menu mnAutoExpandir{mnO, "mnAutoExpandir", "&Auto-expandir Listagem"};
    ui::Menu mnt7{mnO, "mnt7", "-"};
    ui::Menu mnListagem{mnO, "mnListagem", "&Editar Layout"};
    ui::Menu mnParametros{mnListagem, "mnParametros", "Editar layout dos campos de pesquisa"};
    ui::Menu mnCampos_Listagem{mnListagem, "mnCampos_Listagem", "Editar layout das colunas"};
    ui::Menu mnEditarImpressao{mnListagem, "mnEditarImpressao", "Editar layout de impressão"};
    ui::Menu mnbar5{mnListagem, "mnbar5", "-"};
    ui::Menu mnDefinir_Campos{mnListagem, "mnDefinir_Campos",
                              "&Editar campos e tabelas (largura das colunas de impressão)"};
    ui::Menu mnt8{mnListagem, "mnt8", "-"};
    ui::Menu mnRepor{mnListagem, "mnRepor", "Repor predefinições iniciais"};
    ui::Menu mnt9{mnMenu, "mnt9", "-"};
    ui::Menu mnAjuda{mnMenu, "mnAjuda", "&Ajuda"};

    ui::Menu mnColunas{*this, "mnColunas", "Colunas"};
    ui::Menu mnColunasEditar{mnColunas, "mnColunasEditar", "Editar layout das colunas"};
    ui::Menu mnRepor1{mnColunas, "mnRepor1", "Repor predefinições iniciais"};

    ui::Menu mnCampos{*this, "mnCampos", "Campos"};
    ui::Menu mnCamposEditar{mnCampos, "mnCamposEditar", "Editar layout dos campos de pesquisa"};
    ui::Menu mnRepor2{mnCampos, "mnRepor2", "Repor predefinições iniciais"};
};

} // namespace search
