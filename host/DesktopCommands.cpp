#include "host/DesktopCommands.h"

namespace host {

namespace {

// What a user knows a record by. Each lookup answers the record's key first and then what tells the
// rows apart when several match; {texto} is the typed text as a literal, {contem} a pattern that
// holds it. The newest first.
const char* const PolicyByNumber =
    "SELECT a.apolice_id, a.apolice_no, c.nome_union, s.nome_union, a.data_inicio"
    " FROM tbClientes_Rarireze a LEFT JOIN tbContactos c ON c.contacto_id = a.contacto_id"
    " LEFT JOIN tbContactos s ON s.contacto_id = a.seguradora_id WHERE a.apolice_no = {texto}"
    // The contract's newest term with that number: one row per contract.
    " AND NOT EXISTS (SELECT * FROM tbClientes_Rarireze b WHERE b.apolice_no = a.apolice_no"
    " AND ISNULL(b.apolice_main_id, b.apolice_id) = ISNULL(a.apolice_main_id, a.apolice_id)"
    " AND (b.data_inicio > a.data_inicio OR (b.data_inicio = a.data_inicio AND b.apolice_id > a.apolice_id)))"
    " ORDER BY a.data_inicio DESC, a.apolice_id DESC";
const char* const ReceiptByNumber =
    "SELECT r.recibo_id, r.recibo_no, a.apolice_no, c.nome_union, r.data_inicio, r.premio_total"
    " FROM tbClientes_Rarireze_Recibos r LEFT JOIN tbClientes_Rarireze a ON a.apolice_id = r.apolice_id"
    " LEFT JOIN tbContactos c ON c.contacto_id = a.contacto_id WHERE r.recibo_no = {texto}"
    " ORDER BY r.data_inicio DESC, r.recibo_id DESC";
const char* const PaymentByDocument =
    "SELECT p.p_pagamento_id, p.doc_no, r.recibo_no, p.data, p.valor FROM tbClientes_Rarireze_Recibos_Pagamentos p"
    " LEFT JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = p.recibo_id WHERE p.doc_no = {texto}"
    " ORDER BY p.data DESC, p.p_pagamento_id DESC";
const char* const PaymentByReceipt =
    "SELECT p.p_pagamento_id, r.recibo_no, p.doc_no, p.data, p.valor FROM tbClientes_Rarireze_Recibos_Pagamentos p"
    " INNER JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = p.recibo_id WHERE r.recibo_no = {texto}"
    " ORDER BY p.data DESC, p.p_pagamento_id DESC";
const char* const ObjectByPolicy =
    "SELECT l.apolice_link_id, ISNULL(l.descrit, l.descricao), a.apolice_no, a.data_inicio"
    " FROM tbClientes_Rarireze_Bem_Links l INNER JOIN tbClientes_Rarireze a ON a.apolice_id = l.apolice_id"
    " WHERE a.apolice_no = {texto} ORDER BY a.data_inicio DESC, l.apolice_link_id";
const char* const ObjectByDescription =
    "SELECT l.apolice_link_id, ISNULL(l.descrit, l.descricao), a.apolice_no, a.data_inicio"
    " FROM tbClientes_Rarireze_Bem_Links l LEFT JOIN tbClientes_Rarireze a ON a.apolice_id = l.apolice_id"
    " WHERE ISNULL(l.descrit, l.descricao) LIKE {contem} ORDER BY a.data_inicio DESC, l.apolice_link_id";
const char* const AmendmentByNumber =
    "SELECT t.acta_id, t.acta_no, ISNULL(t.tipo, t.descricao), a.apolice_no, t.data_pedido FROM tbClientes_Rarireze_Actas t"
    " LEFT JOIN tbClientes_Rarireze a ON a.apolice_id = t.apolice_id WHERE t.acta_no = {texto}"
    " ORDER BY t.data_pedido DESC, t.acta_id DESC";
const char* const AmendmentByPolicy =
    "SELECT t.acta_id, t.acta_no, ISNULL(t.tipo, t.descricao), a.apolice_no, t.data_pedido"
    " FROM tbClientes_Rarireze_Actas t INNER JOIN tbClientes_Rarireze a ON a.apolice_id = t.apolice_id"
    " WHERE a.apolice_no = {texto} ORDER BY t.data_pedido DESC, t.acta_id DESC";

} // namespace

const std::vector<DesktopCommand>& DesktopCommands()
{
    static const std::vector<DesktopCommand> commands = {
        {"&Apólices", "mnAbrirApolice", "&Abrir apólice...", "Rarireze_Lumn.Rarireze", Request::OpenRecord,
         "Número da apólice a abrir (abre a anuidade mais recente):", "tbClientes_Rarireze", "apolice_id", "", "",
         {PolicyByNumber}, "Não há nenhuma apólice com o número «{texto}»."},
        {"&Apólices", "mnNovaApolice", "&Nova apólice...", "Rarireze_Lumn.Rarireze", Request::NewRecord, "", "", ""},
        {"&Apólices", "mnAbrirPagamento", "Abrir &pagamento...", "Rarireze_Lumn.Pagamentos", Request::OpenRecord,
         "Número do recibo pago, ou número do documento do pagamento:", "tbClientes_Rarireze_Recibos_Pagamentos",
         "p_pagamento_id", "", "", {PaymentByDocument, PaymentByReceipt},
         "Não há nenhum pagamento do recibo ou do documento «{texto}»."},
        {"&Apólices", "mnAbrirRecibo", "Abrir &recibo...", "Rarireze_Lumn.Recibos", Request::OpenRecord,
         "Número do recibo a abrir:", "tbClientes_Rarireze_Recibos", "recibo_id", "", "", {ReceiptByNumber},
         "Não há nenhum recibo com o número «{texto}»."},
        {"&Apólices", "mnNovoRecibo", "Novo r&ecibo...", "Rarireze_Lumn.Recibos", Request::NewRecord, "", "", ""},
        {"&Apólices", "mnAbrirBem", "Abrir &objecto seguro...", "Rarireze_Lumn.Bens", Request::OpenRecord,
         "Número da apólice do objecto seguro, ou parte da sua descrição (por exemplo a matrícula):",
         "tbClientes_Rarireze_Bem_Links", "apolice_link_id", "", "", {ObjectByPolicy, ObjectByDescription},
         "Nenhum objecto seguro pertence à apólice «{texto}» ou tem «{texto}» na descrição."},
        {"&Apólices", "mnAbrirActa", "Abrir a&cta...", "Rarireze_Lumn.Actas", Request::OpenRecord,
         "Número da acta a abrir, ou número da apólice das actas:", "tbClientes_Rarireze_Actas", "acta_id", "", "",
         {AmendmentByNumber, AmendmentByPolicy}, "Não há nenhuma acta com o número «{texto}» nem da apólice «{texto}»."},
        {"&Apólices", "mnPlanoPagamentos", "Plano de pa&gamentos do recibo...", "Rarireze_Lumn.PPagamentos",
         Request::PaymentPlan, "Número do recibo cujo plano de pagamentos abrir:", "tbClientes_Rarireze_Recibos",
         "recibo_id", "", "", {ReceiptByNumber}, "Não há nenhum recibo com o número «{texto}»."},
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
