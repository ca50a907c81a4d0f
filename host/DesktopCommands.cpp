#include "host/DesktopCommands.h"

namespace host {

const std::vector<DesktopCommand>& DesktopCommands()
{
    static const std::vector<DesktopCommand> commands = {
        {"&Apólices", "mnAbrirApolice", "&Abrir apólice...", "Rarireze_Lumn.Rarireze", Request::OpenRecord,
         "Número da anuidade da apólice a abrir (apolice_id):", "tbClientes_Rarireze", "apolice_id"},
        {"&Apólices", "mnNovaApolice", "&Nova apólice...", "Rarireze_Lumn.Rarireze", Request::NewRecord, "", "", ""},
        {"&Apólices", "mnAbrirPagamento", "Abrir &pagamento...", "Rarireze_Lumn.Pagamentos", Request::OpenRecord,
         "Número do pagamento a abrir (p_pagamento_id):", "tbClientes_Rarireze_Recibos_Pagamentos", "p_pagamento_id"},
        {"&Apólices", "mnAbrirRecibo", "Abrir &recibo...", "Rarireze_Lumn.Recibos", Request::OpenRecord,
         "Número do recibo a abrir (recibo_id):", "tbClientes_Rarireze_Recibos", "recibo_id"},
        {"&Apólices", "mnNovoRecibo", "Novo r&ecibo...", "Rarireze_Lumn.Recibos", Request::NewRecord, "", "", ""},
        {"&Apólices", "mnAbrirBem", "Abrir &objecto seguro...", "Rarireze_Lumn.Bens", Request::OpenRecord,
         "Número do objecto seguro a abrir (apolice_link_id):", "tbClientes_Rarireze_Bem_Links", "apolice_link_id"},
        {"&Apólices", "mnAbrirActa", "Abrir a&cta...", "Rarireze_Lumn.Actas", Request::OpenRecord,
         "Número da acta a abrir (acta_id):", "tbClientes_Rarireze_Actas", "acta_id"},
        {"&Apólices", "mnPlanoPagamentos", "Plano de pa&gamentos do recibo...", "Rarireze_Lumn.PPagamentos",
         Request::PaymentPlan,
         "Número do recibo cujo plano de pagamentos abrir (recibo_id):", "tbClientes_Rarireze_Recibos", "recibo_id"},
        {"&Apólices", "mnImportarRecibos", "&Importar recibos…", "Rarireze_Lumn.Recibos", Request::ImportReceipts, "",
         "", ""},
        {"&Pesquisas", "mnPesquisar", "&Abrir pesquisa...", "ZB_Search.General", Request::Search,
         "Chave da pesquisa a abrir (por exemplo CCC01, a pesquisa de contactos):", "", ""},
        {"&Pesquisas", "mnPesquisaApolices", "Pesquisa de &apólices", "ZB_Search.General", Request::BrowseSearch, "",
         "", "", "LUMENO_APL", "Rarireze_Lumn.Rarireze"},
        {"&Pesquisas", "mnPesquisaRecibos", "Pesquisa de &recibos", "ZB_Search.General", Request::BrowseSearch, "", "",
         "", "LUMENO_REC", "Rarireze_Lumn.Recibos"},
        {"&Pesquisas", "mnPesquisaRecibosRegisto", "Recibos pelo re&gisto...", "ZB_Search.General",
         Request::RegistrySearch, "", "", "", "LUMENO_REC"},
        {"&Ferramentas", "mnLerDefinicao", "&Ler definição…", "ZB_Registry.General", Request::ReadSetting, "", "", ""},
        {"&Ferramentas", "mnEmailTeste", "Enviar email de &teste…", "", Request::TestMail, "", "", ""},
        {"&Contactos", "mnDadosBancarios", "&Dados bancários…", "VxInfBanco.ucVxInfBanco", Request::Pane, "", "", ""},
    };
    return commands;
}

std::string PlainCaption(const DesktopCommand& command)
{
    std::string out;
    for (char c : command.caption)
        if (c != '&') out += c;
    if (out.ends_with("…")) out.resize(out.size() - std::string("…").size());
    while (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

} // namespace host
