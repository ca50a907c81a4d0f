#pragma once
// The hidden form that holds the popup menus of the policy window and of the insured-risk window:
// never shown, one instance per owner window. Its entries are found by name (Item) so that the
// owner can hide, disable or retitle them.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

#include <string>
#include <vector>

namespace policies {

class frmApolice;
class frmRisco;

class frmApolice_Menus : public ui::Form
{
public:
    frmApolice_Menus();

    // The owning policy window (the insured-risk window's instance leaves it empty).
    frmApolice* Main = nullptr;
    // The owning insured-risk window (the policy window's instance leaves it empty).
    frmRisco* MainRisco = nullptr;

    // The entry of that name (element 0 of an annual-term array); nullptr when there is none.
    ui::Menu* Item(const std::string& name);

    // Where an entry's Click goes: the owner's procedure of the same name, on the policy window or
    // on the insured-risk window; an annual-term element passes its Index. One row per entry that
    // forwards; the headers and entries that do nothing have none.
    struct Forward
    {
        const char* entry;
        void (frmApolice::*policy)() = nullptr;
        void (frmApolice::*policyIndexed)(short) = nullptr;
        void (frmRisco::*risk)() = nullptr;
    };
    static const std::vector<Forward>& ForwardingTable();
    // Wires one loaded annual-term element (the window loads more of them at run time).
    void WireAnuidade(ui::Menu& element);

    ui::Menu mnFicheiro{*this, "mnFicheiro", "&Apólice"};
    ui::Menu mnGravar{mnFicheiro, "mnGravar", "&Gravar Apólice"};
    ui::Menu mnApoliceDuplicar{mnFicheiro, "mnApoliceDuplicar", "&Duplicar Apólice"};
    ui::Menu mnBar1{mnFicheiro, "mnBar1", "-"};
    ui::Menu mnRenovar{mnFicheiro, "mnRenovar", "&Renovar Apólice"};
    ui::Menu mnAnular{mnFicheiro, "mnAnular", "An&ular Apólice"};
    ui::Menu mnSuspender{mnFicheiro, "mnSuspender", "Suspender Apólice"};
    ui::Menu mnConverterVigor{mnFicheiro, "mnConverterVigor", "Converter para Apólice em Vigor"};
    ui::Menu mnBar3434{mnFicheiro, "mnBar3434", "-"};
    ui::Menu mnComissionistas{mnFicheiro, "mnComissionistas", "Comissionistas"};
    ui::Menu mnBar345234{mnFicheiro, "mnBar345234", "-"};
    ui::Menu mnAlterarTomador{mnFicheiro, "mnAlterarTomador", "&Alterar o Tomador da Apólice"};
    ui::Menu mnAlterarSeguradora{mnFicheiro, "mnAlterarSeguradora", "&Alterar a Companhia de Seguros"};
    ui::Menu mnbar3452345{mnFicheiro, "mnbar3452345", "-"};
    ui::Menu mnEliminarApolice{mnFicheiro, "mnEliminarApolice", "Eliminar Apólice"};
    ui::Menu mnBar543{mnFicheiro, "mnBar543", "-"};
    ui::Menu mnFechar{mnFicheiro, "mnFechar", "&Fechar"};
    ui::Menu mnRecibos{*this, "mnRecibos", "Prémios"};
    ui::Menu mnCriarPremio{mnRecibos, "mnCriarPremio", "Novo Recibo de Prémio"};
    ui::Menu mnPremioAntecipado{mnRecibos, "mnPremioAntecipado", "Novo Recibo de Prémio Antecipado"};
    ui::Menu mnDuplicarPremio{mnRecibos, "mnDuplicarPremio", "Duplicar Recibo"};
    ui::Menu mnProvisorios{mnRecibos, "mnProvisorios", "Criar Recibos Provisórios"};
    ui::Menu mnBar8726827{mnRecibos, "mnBar8726827", "-"};
    ui::Menu mnPremioAdicional{mnRecibos, "mnPremioAdicional", "Definir como Prémio Adicional"};
    ui::Menu mnConverter{mnRecibos, "mnConverter", "Converter p/ Recibo Normal"};
    ui::Menu mnBar23{mnRecibos, "mnBar23", "-"};
    ui::Menu mnPremioAnuidades{mnRecibos, "mnPremioAnuidades", "Transferir para outra Anuidade"};
    ui::ControlArray<ui::Menu> mnPremioAnuidade{"mnPremioAnuidade"};
    ui::Menu mnBar82347{mnRecibos, "mnBar82347", "-"};
    ui::Menu mnPlanoPagamentos{mnRecibos, "mnPlanoPagamentos", "&Cobrança do Recibo"};
    ui::Menu mnBar398{mnRecibos, "mnBar398", "-"};
    ui::Menu mnDevolverRecibo{mnRecibos, "mnDevolverRecibo", "&Devolver Recibo"};
    ui::Menu mnEliminarRegisto{mnRecibos, "mnEliminarRegisto", "Eliminar Registo"};
    ui::Menu mnbar325{mnRecibos, "mnbar325", "-"};
    ui::Menu mnPOCPremios{mnRecibos, "mnPOCPremios", "Movimentos no POC"};
    ui::Menu mnBar235236234{mnRecibos, "mnBar235236234", "-"};
    ui::Menu mnLegenda{mnRecibos, "mnLegenda", "&Legenda"};
    ui::Menu mnEstornos{*this, "mnEstornos", "Estornos"};
    ui::Menu mnEstorno{mnEstornos, "mnEstorno", "Novo Recibo de Estorno"};
    ui::Menu mnDuplicarEstorno{mnEstornos, "mnDuplicarEstorno", "Duplicar Recibo"};
    ui::Menu mnBar4234{mnEstornos, "mnBar4234", "-"};
    ui::Menu mnEstornoAnuidades{mnEstornos, "mnEstornoAnuidades", "Transferir para outra Anuidade"};
    ui::ControlArray<ui::Menu> mnEstornoAnuidade{"mnEstornoAnuidade"};
    ui::Menu mnBar23979{mnEstornos, "mnBar23979", "-"};
    ui::Menu mnDevolverEstorno{mnEstornos, "mnDevolverEstorno", "&Devolver Estorno"};
    ui::Menu mnEliminarEstorno{mnEstornos, "mnEliminarEstorno", "&Eliminar Registo"};
    ui::Menu mnBar234{mnEstornos, "mnBar234", "-"};
    ui::Menu mnPOCEstornos{mnEstornos, "mnPOCEstornos", "Movimentos no POC"};
    ui::Menu mnBar30590r98563{mnEstornos, "mnBar30590r98563", "-"};
    ui::Menu mnLegenda1{mnEstornos, "mnLegenda1", "&Legenda"};
    ui::Menu mnSinistros{*this, "mnSinistros", "&Sinistros"};
    ui::Menu mnRegistarSinistro{mnSinistros, "mnRegistarSinistro", "&Novo Recibo de Indemnização"};
    ui::Menu mnReembolso{mnSinistros, "mnReembolso", "Novo Recibo de &Reembolso"};
    ui::Menu mnBar764{mnSinistros, "mnBar764", "-"};
    ui::Menu mnSinistroAnuidades{mnSinistros, "mnSinistroAnuidades", "Transferir para outra Anuidade"};
    ui::ControlArray<ui::Menu> mnSinistroAnuidade{"mnSinistroAnuidade"};
    ui::Menu mnBar9879{mnSinistros, "mnBar9879", "-"};
    ui::Menu mnReembolsosPagamentos{mnSinistros, "mnReembolsosPagamentos", "&Cobrança do Recibo"};
    ui::Menu mnBar7656{mnSinistros, "mnBar7656", "-"};
    ui::Menu mnDevolverSinistro{mnSinistros, "mnDevolverSinistro", "&Devolver Sinistro"};
    ui::Menu mnEliminarSinistro{mnSinistros, "mnEliminarSinistro", "&Eliminar Registo"};
    ui::Menu mnBar643{mnSinistros, "mnBar643", "-"};
    ui::Menu mnPOCSinistros{mnSinistros, "mnPOCSinistros", "Movimentos no POC"};
    ui::Menu mnBar93847293847{mnSinistros, "mnBar93847293847", "-"};
    ui::Menu mnLegendaSinistros{mnSinistros, "mnLegendaSinistros", "Legenda"};
    ui::Menu mnBem{*this, "mnBem", "Bens Segurados"};
    ui::Menu mnInserirAutomovel{mnBem, "mnInserirAutomovel", "Inserir &Automóvel"};
    ui::Menu mnInserirMoto{mnBem, "mnInserirMoto", "Inserir &Moto"};
    ui::Menu mnInserirBarco{mnBem, "mnInserirBarco", "Inserir Em&barcação"};
    ui::Menu mnInserirImovel{mnBem, "mnInserirImovel", "Inserir &Imóvel"};
    ui::Menu mnInserirPessoa{mnBem, "mnInserirPessoa", "Inserir &Pessoa"};
    ui::Menu mnInserirOutro{mnBem, "mnInserirOutro", "Inserir &Outro Bem"};
    ui::Menu mnInserirATVar{mnBem, "mnInserirATVar", "Inserir AT &Variável (Folha de Férias)"};
    ui::Menu mnBar423{mnBem, "mnBar423", "-"};
    ui::Menu mnDefinido{mnBem, "mnDefinido", "Definir como Predefinido"};
    ui::Menu mnBar235{mnBem, "mnBar235", "-"};
    ui::Menu mnRiscoImputar{mnBem, "mnRiscoImputar", "Pesquisar um Risco existente"};
    ui::Menu mnBar97343{mnBem, "mnBar97343", "-"};
    ui::Menu mnEliminar{mnBem, "mnEliminar", "&Eliminar"};
    ui::Menu mnImportarCond{*this, "mnImportarCond", "Importar"};
    ui::Menu mnImportarCondSubstituir{mnImportarCond, "mnImportarCondSubstituir", "Substituir Condições Particulares"};
    ui::Menu mnImportarProposta{*this, "mnImportarProposta", "Importar Proposta"};
    ui::Menu mnImportarPropostaSubstituir{mnImportarProposta, "mnImportarPropostaSubstituir", "Substituir Proposta"};
    ui::Menu mnImportarPremio{*this, "mnImportarPremio", "Importar Premio"};
    ui::Menu mnImportarReciboSubstituir{mnImportarPremio, "mnImportarReciboSubstituir", "Substituir Recibo"};
    ui::Menu mnImportarEstorno{*this, "mnImportarEstorno", "Importar Estorno"};
    ui::Menu mnImportarEstornoSubstituir{mnImportarEstorno, "mnImportarEstornoSubstituir", "Substituir Recibo"};
    ui::Menu mnImportarSinistro{*this, "mnImportarSinistro", "Importar Sinistro"};
    ui::Menu mnImportarSinistroSubstituir{mnImportarSinistro, "mnImportarSinistroSubstituir", "Substituir Recibo"};
    ui::Menu mnCoberturas{*this, "mnCoberturas", "Coberturas"};
    ui::Menu mnCoberturasDefs{mnCoberturas, "mnCoberturasDefs", "Definições"};
    ui::Menu mnCoberturasBar1{mnCoberturas, "mnCoberturasBar1", "-"};
    ui::Menu mnCoberturasRemover{mnCoberturas, "mnCoberturasRemover", "Remover"};
    ui::Menu mnAjuda{*this, "mnAjuda", "Ajuda"};
    ui::Menu mnFolhaFerias{*this, "mnFolhaFerias", "Folha de Férias"};
    ui::Menu mnFolhaFeriasVer{mnFolhaFerias, "mnFolhaFeriasVer", "Ver documento"};
    ui::Menu mnFolhaFeriasCapital{mnFolhaFerias, "mnFolhaFeriasCapital", "Massa Salarial"};
    // The groups or users the rights tab may add: one entry each, its code in the Tag.
    ui::Menu mnPermissoes{*this, "mnPermissoes", "Permissões"};
    ui::ControlArray<ui::Menu> mnPermissao{"mnPermissao"};
};

} // namespace policies
