#include "policies/policy_window/frmApolice_Menus.h"

#include "policies/policy_window/frmApolice.h"
#include "policies/risks/frmRisco.h"

namespace policies {

const std::vector<frmApolice_Menus::Forward>& frmApolice_Menus::ForwardingTable()
{
    using A = frmApolice;
    using R = frmRisco;
    static const std::vector<Forward> table = {
        // The policy window.
        {"mnGravar", &A::mnGravar_Click},
        {"mnApoliceDuplicar", &A::mnApoliceDuplicar_Click},
        {"mnRenovar", &A::mnRenovar_Click},
        {"mnAnular", &A::mnAnular_Click},
        {"mnSuspender", &A::mnSuspender_Click},
        {"mnConverterVigor", &A::mnConverterVigor_Click},
        {"mnComissionistas", &A::mnComissionistas_Click},
        {"mnAlterarTomador", &A::mnAlterarTomador_Click},
        {"mnAlterarSeguradora", &A::mnAlterarSeguradora_Click},
        {"mnEliminarApolice", &A::mnEliminarApolice_Click},
        {"mnFechar", &A::mnFechar_Click},
        {"mnRecibos", &A::mnRecibos_Click},
        {"mnCriarPremio", &A::mnCriarPremio_Click},
        {"mnPremioAntecipado", &A::mnPremioAntecipado_Click},
        {"mnDuplicarPremio", &A::mnDuplicarPremio_Click},
        {"mnProvisorios", &A::mnProvisorios_Click},
        {"mnPremioAdicional", &A::mnPremioAdicional_Click},
        {"mnConverter", &A::mnConverter_Click},
        {"mnPremioAnuidade", nullptr, &A::mnPremioAnuidade_Click},
        {"mnPlanoPagamentos", &A::mnPlanoPagamentos_Click},
        {"mnDevolverRecibo", &A::mnDevolverRecibo_Click},
        {"mnEliminarRegisto", &A::mnEliminarRegisto_Click},
        {"mnPOCPremios", &A::ShowPOCMovimentos},
        {"mnLegenda", &A::mnLegenda_Click},
        {"mnEstornos", &A::mnEstornos_Click},
        {"mnEstorno", &A::mnEstorno_Click},
        {"mnDuplicarEstorno", &A::mnDuplicarEstorno_Click},
        {"mnEstornoAnuidade", nullptr, &A::mnEstornoAnuidade_Click},
        {"mnDevolverEstorno", &A::mnDevolverEstorno_Click},
        {"mnEliminarEstorno", &A::mnEliminarEstorno_Click},
        {"mnPOCEstornos", &A::ShowPOCMovimentos},
        {"mnLegenda1", &A::mnLegenda1_Click},
        {"mnRegistarSinistro", &A::mnRegistarSinistro_Click},
        {"mnReembolso", &A::mnReembolso_Click},
        {"mnSinistroAnuidade", nullptr, &A::mnSinistroAnuidade_Click},
        {"mnReembolsosPagamentos", &A::mnReembolsosPagamentos_Click},
        {"mnDevolverSinistro", &A::mnDevolverSinistro_Click},
        {"mnEliminarSinistro", &A::mnEliminarSinistro_Click},
        {"mnPOCSinistros", &A::ShowPOCMovimentos},
        {"mnLegendaSinistros", &A::mnLegendaSinistros_Click},
        {"mnImportarCondSubstituir", &A::DocRarirezEubstituir},
        {"mnImportarPropostaSubstituir", &A::mnImportarPropostaSubstituir},
        {"mnImportarReciboSubstituir", &A::mnImportarReciboSubstituir},
        {"mnImportarEstornoSubstituir", &A::mnImportarEstornoSubstituir},
        {"mnImportarSinistroSubstituir", &A::mnImportarSinistroSubstituir},
        {"mnCoberturasDefs", &A::mnCoberturasDefs_Click},
        {"mnCoberturasRemover", &A::mnCoberturasRemover_Click},
        {"mnAjuda", &A::mnAjuda_Click},
        // The insured-risk window.
        {"mnBem", nullptr, nullptr, &R::mnBem_Click},
        {"mnInserirAutomovel", nullptr, nullptr, &R::mnInserirAutomovel_Click},
        {"mnInserirMoto", nullptr, nullptr, &R::mnInserirMoto_Click},
        {"mnInserirBarco", nullptr, nullptr, &R::mnInserirBarco_Click},
        {"mnInserirImovel", nullptr, nullptr, &R::mnInserirImovel_Click},
        {"mnInserirPessoa", nullptr, nullptr, &R::mnInserirPessoa_Click},
        {"mnInserirOutro", nullptr, nullptr, &R::mnInserirOutro_Click},
        {"mnInserirATVar", nullptr, nullptr, &R::mnInserirATVar_Click},
        {"mnDefinido", nullptr, nullptr, &R::mnDefinido_Click},
        {"mnRiscoImputar", nullptr, nullptr, &R::mnRiscoImputar_Click},
        {"mnEliminar", nullptr, nullptr, &R::mnEliminar_Click},
        {"mnFolhaFeriasVer", nullptr, nullptr, &R::ListView1_DblClick},
        {"mnFolhaFeriasCapital", nullptr, nullptr, &R::ListView1_Massa_Salarial},
    };
    return table;
}

frmApolice_Menus::frmApolice_Menus() : ui::Form("frmApolice_Menus", "Apólice de Seguro", ui::Rect{0, 0, 4800, 3600})
{
    mnPremioAnuidade.Create(0, mnPremioAnuidades, "(Descrição da Anuidade)");
    mnEstornoAnuidade.Create(0, mnEstornoAnuidades, "(Descrição da Anuidade)");
    mnSinistroAnuidade.Create(0, mnSinistroAnuidades, "(Descrição da Anuidade)");
    mnPermissao.Create(0, mnPermissoes, "(nenhum)");
    mnAjuda.SetVisible(false);
    mnDefinido.SetEnabled(false);
    for (const Forward& f : ForwardingTable()) {
        if (f.policyIndexed) continue;
        ui::Menu* entry = Item(f.entry);
        if (!entry) continue;
        // The owner is read when the entry is chosen: it is set after the form is made.
        entry->Click = [this, f] {
            if (f.policy && Main) (Main->*f.policy)();
            if (f.risk && MainRisco) (MainRisco->*f.risk)();
        };
    }
    for (auto* array : {&mnPremioAnuidade, &mnEstornoAnuidade, &mnSinistroAnuidade})
        WireAnuidade((*array)(0));
}

void frmApolice_Menus::WireAnuidade(ui::Menu& element)
{
    for (const Forward& f : ForwardingTable()) {
        if (!f.policyIndexed || element.Name() != f.entry) continue;
        element.Click = [this, f, &element] {
            if (Main) (Main->*f.policyIndexed)(static_cast<short>(element.Index()));
        };
    }
}

ui::Menu* frmApolice_Menus::Item(const std::string& name)
{
    return dynamic_cast<ui::Menu*>(FindControl(name));
}

} // namespace policies
