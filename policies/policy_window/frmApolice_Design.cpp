#include "policies/policy_window/frmApolice.h"

#include "platform/ui/Picture.h"
#include "policies/policy_window/logic/ListsRows.h"

namespace policies {

namespace {

void Columns(ui::ListView& list, std::initializer_list<std::pair<const char*, double>> columns)
{
    list.SetView(ui::lvwReport);
    list.SetFullRowSelect(true);
    list.SetLabelEdit(1);
    list.SetHideSelection(false);
    for (const auto& [caption, width] : columns)
        list.ColumnHeaders().Add(-1, "", caption, width);
}

void Images(ui::ImageList& images, std::initializer_list<const char*> icons)
{
    for (const char* icon : icons)
        images.Add("", ui::IconPath(icon));
}

// A one-button toolbar of a scanned document (image 1: none filed, 2: filed).
void DocumentButton(ui::Toolbar& bar, ui::ImageList& images, const char* tip)
{
    bar.SetImageList(&images);
    bar.Buttons().Add(-1, "btDocumento", "", ui::tbrDefault, 1).SetToolTipText(tip);
}

// Gives a control the span from left to right, in twips.
void Span(ui::Control& c, double left, double right) { c.Move(left, c.Top(), right - left, c.Height()); }

} // namespace

void frmApolice::Design()
{
    Label.Create(0, Frame11, ui::Rect{60, 660, 960, 255}, "Comercial:");
    Label.Create(1, Frame11, ui::Rect{60, 300, 960, 255}, "Simples:");
    Label.Create(2, Frame11, ui::Rect{60, 1020, 960, 255}, "Total:");
    Label.Create(3, Frame8, ui::Rect{90, 300, 840, 255}, "Tipo:");
    Label.Create(4, Frame8, ui::Rect{90, 660, 840, 255}, "Início:");
    Label.Create(5, Frame8, ui::Rect{90, 1020, 840, 255}, "Termo:");
    Label.Create(6, Frame1, ui::Rect{60, 195, 1080, 255}, "Seguradora:");
    Label.Create(7, Frame1, ui::Rect{60, 525, 1080, 255}, "Proposta nº:");
    Label.Create(8, Frame1, ui::Rect{60, 855, 1080, 255}, "Apólice nº:");
    Label.Create(9, Frame1, ui::Rect{60, 1185, 1080, 255}, "Ramo:");
    Label.Create(10, Frame1, ui::Rect{60, 1515, 1080, 255}, "Produto:");
    Label.Create(11, Frame1, ui::Rect{3400, 1515, 900, 255}, "Comercial:");
    Label.Create(12, Frame1, ui::Rect{6760, 1515, 1060, 255}, "Executivo:");
    Label.Create(13, Frame4, ui::Rect{90, 300, 840, 255}, "Forma:");
    Label.Create(14, Frame4, ui::Rect{90, 660, 840, 255}, "Local:");
    Label.Create(15, Frame4, ui::Rect{90, 1020, 840, 255}, "Modo:");
    Label.Create(16, Frame_Obs, ui::Rect{120, 1155, 1300, 255}, "Data Colocação:");
    Label.Create(17, Frame_Obs, ui::Rect{120, 825, 1300, 255}, "Data Contrato:");
    Label.Create(18, Frame_Obs, ui::Rect{2880, 825, 700, 255}, "Balcão:");
    Label.Create(19, Frame16, ui::Rect{120, 660, 900, 255}, "Motivo:");
    Label.Create(20, Frame3, ui::Rect{120, 1770, 1150, 255}, "Inicio do Periodo:");
    Label.Create(21, Frame9, ui::Rect{120, 345, 1300, 255}, "Credor:");
    Label.Create(22, Frame7, ui::Rect{120, 300, 900, 255}, "Data:");
    Label.Create(23, Frame7, ui::Rect{120, 660, 900, 255}, "Motivo:");
    Label.Create(27, Frame_Devolucao, ui::Rect{1640, 270, 700, 255}, "Motivo:");
    Label.Create(28, Frame2, ui::Rect{120, 1470, 2800, 255}, "Referente ao Período de:");
    Label.Create(29, Frame2, ui::Rect{120, 2070, 1150, 255}, "Comissões:");
    Label.Create(30, Frame2, ui::Rect{3060, 270, 1650, 255}, "Prémio Simples:");
    Label.Create(31, Frame2, ui::Rect{3060, 870, 1650, 255}, "Prémio Total:");
    Label.Create(32, Frame3, ui::Rect{120, 2070, 1150, 255}, "Comissões:");
    Label.Create(33, Frame3, ui::Rect{120, 570, 1150, 255}, "Data Emissão:");
    Label.Create(34, Frame3, ui::Rect{120, 270, 1150, 255}, "Estorno Nº:");
    Label.Create(35, Frame3, ui::Rect{120, 870, 1150, 255}, "Guia Nº:");
    Label.Create(36, Frame_Obs, ui::Rect{120, 495, 1300, 255}, "NIB:");
    Label.Create(37, Frame3, ui::Rect{3060, 270, 1650, 255}, "Prémio Simples:");
    Label.Create(38, Frame3, ui::Rect{3060, 570, 1650, 255}, "Prémio Comercial:");
    Label.Create(39, Frame3, ui::Rect{3060, 870, 1650, 255}, "Prémio Total:");
    Label.Create(40, Frame3, ui::Rect{120, 1170, 1150, 255}, "Motivo:");
    Label.Create(41, Frame3, ui::Rect{120, 2370, 1150, 255}, "Corretagem:");
    Label.Create(42, Frame3, ui::Rect{120, 2670, 1150, 255}, "Mediação:");
    Label.Create(43, Frame3, ui::Rect{120, 2970, 1150, 255}, "Cobrança:");
    Label.Create(44, Frame3, ui::Rect{120, 3270, 1150, 255}, "TOTAL:");
    Label.Create(45, Frame3, ui::Rect{3060, 2370, 1650, 255}, "Percentagem:");
    Label.Create(46, Frame3, ui::Rect{3060, 2670, 1650, 255}, "Percentagem:");
    Label.Create(47, Frame3, ui::Rect{3060, 2970, 1650, 255}, "Percentagem:");
    Label.Create(48, Frame10, ui::Rect{120, 270, 1850, 255}, "Data Emissão:");
    Label.Create(49, Frame10, ui::Rect{120, 650, 1850, 255}, "Recibo Nº:");
    Label.Create(50, Frame10, ui::Rect{120, 1030, 1850, 255}, "Guia Nº:");
    Label.Create(51, Frame9, ui::Rect{120, 855, 1300, 255}, "Segurado:");
    Label.Create(55, Frame2, ui::Rect{3060, 1170, 1650, 255}, "Guia Nº:");
    Label.Create(56, Frame2, ui::Rect{120, 270, 1150, 255}, "Recibo Nº:");
    Label.Create(57, Frame2, ui::Rect{120, 570, 1150, 255}, "Data Emissão:");
    Label.Create(58, Frame2, ui::Rect{120, 870, 1150, 255}, "Data Devido:");
    Label.Create(59, Frame2, ui::Rect{120, 1170, 1150, 255}, "Data Resolução:");
    Label.Create(60, Frame2, ui::Rect{120, 1770, 1150, 255}, "Inicio do Periodo:");
    Label.Create(61, Frame2, ui::Rect{3060, 1770, 1650, 255}, "Fim do Periodo:");
    Label.Create(62, Frame2, ui::Rect{120, 2370, 1150, 255}, "Corretagem:");
    Label.Create(63, Frame2, ui::Rect{120, 2670, 1150, 255}, "Mediação:");
    Label.Create(64, Frame2, ui::Rect{120, 2970, 1150, 255}, "Cobrança:");
    Label.Create(65, Frame2, ui::Rect{120, 3270, 1150, 255}, "TOTAL:");
    Label.Create(66, Frame2, ui::Rect{3060, 2370, 1650, 255}, "Percentagem:");
    Label.Create(67, Frame2, ui::Rect{3060, 2670, 1650, 255}, "Percentagem:");
    Label.Create(68, Frame2, ui::Rect{3060, 2970, 1650, 255}, "Percentagem:");
    Label.Create(69, Frame2, ui::Rect{3060, 570, 1650, 255}, "Prémio Comercial:");
    Label.Create(70, Frame_Obs, ui::Rect{120, 165, 1300, 255}, "Angariador:");
    Label.Create(71, Frame16, ui::Rect{120, 300, 900, 255}, "Data:");
    Label.Create(73, Frame10, ui::Rect{120, 2170, 1850, 255}, "Nº Processo:");
    Label.Create(74, Frame9, ui::Rect{120, 1875, 1300, 255}, "Na morada:");
    Label.Create(75, Frame9, ui::Rect{120, 1365, 1300, 255}, "Enviar para:");
    Label.Create(76, Frame3, ui::Rect{120, 1470, 2800, 255}, "Referente ao Período de:");
    Label.Create(77, Frame3, ui::Rect{3060, 1770, 1650, 255}, "Fim do Periodo:");
    Label.Create(52, Frame12, ui::Rect{45, 300, 1320, 240}, "Código:");
    Label.Create(53, Frame12, ui::Rect{45, 960, 1320, 240}, "Descrição:");
    Label.Create(54, Frame12, ui::Rect{45, 630, 1320, 240}, "Tipo:");

    // The captions here are drawn in a wider font than the window was first laid out for. The header's
    // fields start nearer their captions and end where their document buttons still stand clear of
    // the term box; the premium box's fields and the receipt panes' right column start further right,
    // keeping their right ends, so that every caption shows whole.
    Span(FXSeguradora_ID, 1170, FXSeguradora_ID.Left() + FXSeguradora_ID.Width());
    const double fieldEnd = Frame8.Left() - 60 - Toolbar10.Width() - 120;
    for (ui::Control* field :
         std::initializer_list<ui::Control*>{&FXProposta_No, &FXapolice_no, &FXRamo_id, &FXProduto_id})
        Span(*field, 1170, fieldEnd);
    for (ui::TextBox* amount : {&FXPremio_Simples, &FXPremio, &FXPremio_Total})
        Span(*amount, 1050, amount->Left() + amount->Width());
    for (ui::Control* field : std::initializer_list<ui::Control*>{
             &RcPremio_Simples, &RcPremio_Comercial, &RcPremio_Total, &RcGuia_No, &RcData_Fim, &RcComissao_cr_Perc,
             &RcComissao_m_Perc, &RcComissao_c_Perc, &RcPorLiquidar, &EsPremio_Simples, &EsPremio_Comercial,
             &EsPremio_Total, &EsData_Fim, &EsComissao_cr_Perc, &EsComissao_m_Perc, &EsComissao_c_Perc})
        Span(*field, 4740, field->Left() + field->Width());
    // The other details' captions take their whole width ("Data Colocação:" the longest); their
    // fields start further right, the branch office and its caption after the contract date. The
    // two dates are only as wide as a date, so that the branch office's name shows whole.
    for (int i : {70, 36, 17, 16})
        Label(i).SetWidth(1560);
    Span(FXOrigem_ID, 1740, FXOrigem_ID.Left() + FXOrigem_ID.Width());
    Span(FXNIB, 1740, FXNIB.Left() + FXNIB.Width());
    for (ui::MaskEdBox* date : {&FXData_Contrato, &FXData_Envio_Cliente})
        Span(*date, 1740, 2880);
    Span(Label(18), 3000, 3620);
    Span(FXBalcao_ID, 3640, FXBalcao_ID.Left() + FXBalcao_ID.Width());
    // The date captions say which date each is ("Inicio do Periodo:" the longest): below the receipt
    // number, the left column of the premium and refund panes starts further right, its boxes
    // keeping their right ends.
    for (int i : {57, 58, 59, 60, 62, 63, 64, 65, 33, 35, 40, 20, 41, 42, 43, 44})
        Label(i).SetWidth(1440);
    for (ui::Control* field : std::initializer_list<ui::Control*>{
             &RcData_Emissao, &RcData_Vencimento, &RcData_Resolucao, &RcData_Inicio, &RcComissao_cr, &RcComissao_m,
             &RcComissao_c, &RcComissao, &EsData_Emissao, &EsGuia_No, &EsMotivo_Estorno, &EsData_Inicio,
             &EsComissao_cr, &EsComissao_m, &EsComissao_c, &EsComissao})
        Span(*field, 1590, field->Left() + field->Width());
    // The refund pane's collection caption is the longest of the three: it and its link move right.
    Span(EsLabel_Devolucao, EsLabel_Devolucao.Left(), 2000);
    Span(Label6, 2040, 3040);
    // A returned receipt's details take the place of the pane's settlement row: in front of the pane,
    // starting below its collection caption.
    Frame_Devolucao.SetTop(Frame_Devolucao.Top() + 120);
    Frame_Devolucao.ZOrder(0);

    // Toolbar1: image 1 is the clean save button, 16 the unsaved one. The amendment list shares the
    // list: 12 pending (an open folder, not the bin of a deleted one), 13 sent (and any other state),
    // 14 resolved, 18 cancelled.
    Images(ImageList1, {"save", "renew", "cancel", "client", "new", "payments", "convert", "return", "delete", "print",
                        "letters", "open", "history", "check", "document", "warning", "open", "cancel"});
    Images(ImageList10, {"scan", "document"});
    Images(ImageList11, {"new", "find", "open"});
    Images(ImageList2, {"new", "open", "delete", "risk"});
    // The main toolbar's pictures by its image numbers; 9, 13 to 15, 17 and 20 are not shown.
    Images(ToolbarImages, {"save", "renew", "cancel", "new", "payments", "convert", "return", "delete", "check",
                           "risk-new", "letters", "erase", "document", "document", "document", "warning", "open",
                           "history", "exit", "document", "risk", "find", "client", "print"});
    Toolbar1.SetImageList(&ToolbarImages);
    Toolbar1.SetStyle(ui::tbrFlat);
    // The buttons the window's own wiring added go: the toolbar is laid out here, in its order.
    auto& bt = Toolbar1.Buttons();
    bt.Clear();
    bt.Add(-1, "btGravar", "    Gravar    ", ui::tbrDefault, 1).SetToolTipText("Gravar os dados da apólice");
    bt.Add(-1, "btRenovar", "Renovar", ui::tbrDefault, 2).SetToolTipText("Renovar a apólice");
    bt.Add(-1, "btAnular", "Anular", ui::tbrDefault, 3).SetToolTipText("Anular a apólice");
    bt.Add(-1, "btBarRecibos", "", ui::tbrSeparator);
    bt.Add(-1, "btNovo", "Novo", ui::tbrDefault, 4).SetToolTipText("Novo recibo de prémio, estorno ou sinistro");
    bt.Add(-1, "btPagamentos", "Cobrança", ui::tbrDefault, 5).SetToolTipText("Plano de Pagamentos do Cliente (recibo)");
    bt.Add(-1, "btConverter", "Converter", ui::tbrDefault, 6)
        .SetToolTipText("Converter recibo provisório ou antecipado em recibo normal");
    bt.Add(-1, "btDevolver", "Devolver", ui::tbrDefault, 7)
        .SetToolTipText("Devolver à companhia o recibo de prémio, estorno ou sinistro");
    bt.Add(-1, "btEliminar", "Eliminar", ui::tbrDefault, 8)
        .SetToolTipText("Eliminar registo de recibo de prémio, estorno ou sinistro");
    bt.Add(-1, "btBarBens", "", ui::tbrSeparator).SetVisible(false);
    auto& novoBem = bt.Add(-1, "btNovoBem", "Novo Risco", ui::tbrDropdown, 10);
    novoBem.SetToolTipText("Registar um novo Bem Segurado");
    novoBem.SetVisible(false);
    novoBem.AddButtonMenu(-1, "btInserirAutomovel", "Inserir Automóvel");
    novoBem.AddButtonMenu(-1, "btInserirMoto", "Inserir Moto");
    novoBem.AddButtonMenu(-1, "btInserirBarco", "Inserir Embarcação");
    novoBem.AddButtonMenu(-1, "btInserirImovel", "Inserir Imóvel");
    novoBem.AddButtonMenu(-1, "btInserirPessoa", "Inserir Pessoa");
    novoBem.AddButtonMenu(-1, "btInserirOutro", "Inserir Outro");
    auto& eliminarBem = bt.Add(-1, "btEliminarBem", "Eliminar", ui::tbrDefault, 11);
    eliminarBem.SetToolTipText("Eliminar o registo de bem segurado");
    eliminarBem.SetVisible(false);
    bt.Add(-1, "", "", ui::tbrSeparator);
    // A plain button: its print items are not offered.
    auto& imprimir = bt.Add(-1, "btImprimir", "Avisos", ui::tbrDefault, 24);
    imprimir.SetToolTipText("Impressões");
    imprimir.AddButtonMenu(-1, "printApolice", "Impressões da Apólice").SetEnabled(false);
    imprimir.AddButtonMenu(-1, "", "-");
    imprimir.AddButtonMenu(-1, "printPremios", "Impressões dos Recibos de Prémios");
    imprimir.AddButtonMenu(-1, "printEstornos", "Impressões dos Recibos de Estornos");
    imprimir.AddButtonMenu(-1, "printSinistros", "Impressões dos Recibos de Sinistros");
    bt.Add(-1, "btCartas", "Cartas", ui::tbrDefault, 11);
    bt.Add(-1, "btImprimir_bar", "", ui::tbrSeparator);
    bt.Add(-1, "btApagar", "Apagar", ui::tbrDefault, 12).SetToolTipText("Remover o registo da apólice");
    bt.Add(-1, "btCliente", "Cliente", ui::tbrDefault, 23).SetToolTipText("Ver ficha do cliente");
    bt.Add(-1, "btRisco", "Risco", ui::tbrDefault, 21);
    auto& historico = bt.Add(-1, "btHistorico", "Histórico", ui::tbrDropdown, 18);
    historico.SetToolTipText("Histórico desta Apólice");
    historico.AddButtonMenu(-1, "btmnRecibos", "Histórico de Recibos");
    historico.AddButtonMenu(-1, "btmnRenovacoes", "Histórico das Renovações");
    // The amendments' history, built since, gets its entry beside the others.
    historico.AddButtonMenu(-1, "btmnActas", "Histórico de Actas");
    historico.AddButtonMenu(-1, "btmnSuspensoes", "Histórico de Suspenções");
    bt.Add(-1, "btProcurar", "Procurar", ui::tbrDefault, 22);
    bt.Add(-1, "", "", ui::tbrSeparator);
    bt.Add(-1, "btSair", "Sair", ui::tbrDefault, 19).SetToolTipText("Fechar a janela da apólice");
    // The chevron of the buttons that do not fit; hidden while they all do.
    ToolbarMais.SetImageList(&ToolbarImages);
    ToolbarMais.SetStyle(ui::tbrFlat);
    ToolbarMais.Buttons().Add(-1, "btMais", "»").SetToolTipText("Mais comandos");
    ToolbarMais.SetVisible(false);
    mnMais.SetVisible(false);
    // The menu-bar toolbar: one button for each menu of the menu form, no pictures.
    Toolbar2.SetImageList(&ImageList2);
    auto& menus = Toolbar2.Buttons();
    menus.Clear();
    menus.Add(-1, "mnRarireze", "&Apólices ");
    menus.Add(-1, "mnPremios", "&Prémios  ");
    menus.Add(-1, "mnEstornos", "&Estornos");
    menus.Add(-1, "mnSinistros", "&Sinistros");
    menus.Add(-1, "mnBens", "&Bens    ").SetVisible(false);
    menus.Add(-1, "mnAjuda", "&Ajuda    ");
    Toolbar3.SetImageList(&ImageList2);
    Toolbar3.SetTextAlignment(ui::tbrTextAlignRight);
    Toolbar3.Buttons().Add(-1, "btNova", "Nova   ", ui::tbrDefault, 1);
    Toolbar3.Buttons().Add(-1, "btAbrir", "Abrir   ", ui::tbrDefault, 2);
    Toolbar3.Buttons().Add(-1, "btApagar", "Apagar", ui::tbrDefault, 3);
    Toolbar4.SetImageList(&ImageList2);
    Toolbar4.SetTextAlignment(ui::tbrTextAlignRight);
    Toolbar4.Buttons().Add(-1, "btAdicionar", "Adicionar Outra Cobertura  ", ui::tbrDefault, 1);
    for (ui::Toolbar* contact : {&Toolbar5, &Toolbar6}) {
        contact->SetImageList(&ImageList11);
        contact->Buttons().Add(-1, "btNovo", "", ui::tbrDefault, 1).SetToolTipText("Novo contacto");
        contact->Buttons().Add(-1, "btProcurar", "", ui::tbrDefault, 2).SetToolTipText("Procurar um contacto");
        contact->Buttons().Add(-1, "btAbrir", "", ui::tbrDefault, 3).SetToolTipText("Abrir a ficha do contacto");
    }
    Toolbar14.SetImageList(&ImageList2);
    Toolbar14.SetTextAlignment(ui::tbrTextAlignRight);
    Toolbar14.Buttons().Add(-1, "btNova", "Nova   ", ui::tbrDefault, 1);
    Toolbar14.Buttons().Add(-1, "btAbrir", "Abrir   ", ui::tbrDefault, 2);
    Toolbar14.Buttons().Add(-1, "btApagar", "Apagar", ui::tbrDefault, 3);
    DocumentButton(Toolbar10, ImageList10, "Digitalização da Proposta");
    DocumentButton(Toolbar11, ImageList10, "Digitalização das Condições Particulares");
    DocumentButton(Toolbar12, ImageList10, "Digitalização das Condições Gerais");
    DocumentButton(Toolbar13, ImageList10, "Digitalização da Declaração de Seguro");
    DocumentButton(Toolbar7, ImageList10, "Digitalização do Recibo");
    DocumentButton(Toolbar8, ImageList10, "");
    DocumentButton(Toolbar9, ImageList10, "");
    Toolbar9.SetToolTipText("Digitalização de Recibo");
    // The panes' scan buttons stand on the receipt number's row: no taller than a row.
    for (ui::Toolbar* scan : {&Toolbar7, &Toolbar8, &Toolbar9})
        scan->SetHeight(300);

    // Receipt state pictures, in the order of the state codes: ten premium states, five each for
    // refunds, indemnities and reimbursements.
    for (const std::string& code : policy_window::ReceiptStateCodes())
        ImageList6.Add("", ui::IconPath(policy_window::ReceiptStatePicture(code)));

    auto& outer = TabStrip1.Tabs();
    outer.Add(-1, "tabApolice", "Apólice");
    outer.Add(-1, "tabActas", "Alterações");
    outer.Add(-1, "tabAssuntos", "Assuntos Pendentes");
    outer.Add(-1, "tabDocumentos", "Arquivo Documental");
    outer.Add(-1, "permissoes", "Permissões");
    auto& inner = TabStrip2.Tabs();
    inner.Add(-1, "tabPremios", "Prémios");
    inner.Add(-1, "tabEstornos", "Estornos");
    inner.Add(-1, "tabSinistros", "Indemniz.");
    inner.Add(-1, "tabCoberturas", "Coberturas");
    inner.Add(-1, "tabOutros", "Outros");

    // The date column leaves room for the state picture beside a whole date.
    Columns(ListView1, {{"Vencimento", 1500}, {"Recibo Nº", 1400}, {"Prémio Total", 1100}});
    Columns(ListView3, {{"Emissão", 1500}, {"Recibo Nº", 1400}, {"Prémio Total", 1100}});
    Columns(ListView5, {{"Emissão", 1500}, {"Recibo Nº", 1400}, {"Valor", 1100}});
    // The receipt rows carry 38 texts the panes read back; each needs a column, shown at no width.
    for (ui::ListView* list : {&ListView1, &ListView3, &ListView5}) {
        list->ColumnHeaders()(3).SetAlignment(ui::lvwColumnRight);
        for (int i = 3; i <= 38; ++i)
            list->ColumnHeaders().Add(-1, "", "", 0);
    }
    // The date columns hold a whole date beside the state picture.
    Columns(ListView6, {{"Data", 1500}, {"Data Envio", 1500}, {"Data Resolução", 1600}, {"Número", 1000},
                        {"Estado", 1950}, {"Descrição", 4600}});
    // The sub-policies: each term's start, number, branch, default risk and total premium.
    Columns(ListView4, {{"Data", 1650}, {"Sub-Apólice", 2000}, {"Ramo", 2500}, {"Risco", 2500}, {"Prémio Total", 1650}});
    ListView4.ColumnHeaders()(5).SetAlignment(ui::lvwColumnRight);
    ListView4.SetSmallIcons(&ImageList6);
    Columns(ListView2, {{"Cobertura", 3000}});
    // One column per sub-item of a coverage's data (code, flags, parent, value, amounts, notes).
    for (int i = 1; i <= 13; ++i)
        ListView2.ColumnHeaders().Add(-1, "", "", 0);
    Images(ImageList3, {"coverage", "coverage", "group", "house"});
    TreeView1.SetCheckboxes(true);
    TreeView1.SetImageList(&ImageList3);
    for (ui::ListView* list : {&ListView1, &ListView3, &ListView5})
        list->SetSmallIcons(&ImageList6);
    ListView6.SetSmallIcons(&ImageList1);
    ListView2.SetVisible(false);
    for (ui::TextBox* border : {&ListView1_Frame, &ListView3_Frame, &ListView5_Frame, &ListView6_Frame,
                                &ListView4_Frame, &TreeView1_Frame}) {
        border->SetLocked(true);
        border->SetTabStop(false);
    }

    Descrit2.SetFontSize(12);
    Descrit2.SetFontBold(true);
    // The title is as wide as its text, so that a one-line title band puts the client beside it.
    Descrit2.SetWordWrap(false);
    Descrit2.SetAutoSize(true);
    Descrit1.SetAutoSize(false);
    Descrit1.SetWordWrap(false);
    FXRisco_Label1.SetWordWrap(false);
    FXRisco_Label1.SetAutoSize(true);
    FXRisco_Label2.SetForeColor(ui::Color(0xC00000));
    for (ui::Label* link : {&Label98, &Label6, &Label1, &Label67, &Label5, &Label44}) {
        link->SetForeColor(ui::Color(0xC00000));
    }
    Label_Anulado.SetForeColor(ui::Color(0x0000C0));
    BarraFundo.SetVisible(false);
    for (ui::TextBox* amount : {&FXPremio_Simples, &FXPremio, &FXPremio_Total, &RcPremio_Simples, &RcPremio_Comercial,
                                &RcPremio_Total, &RcComissao_m, &RcComissao_c, &RcComissao_cr, &RcComissao,
                                &RcComissao_m_Perc, &RcComissao_c_Perc, &RcComissao_cr_Perc, &RcPorLiquidar,
                                &EsPremio_Simples, &EsPremio_Comercial, &EsPremio_Total, &EsComissao_m, &EsComissao_c,
                                &EsComissao_cr, &EsComissao, &EsComissao_m_Perc, &EsComissao_c_Perc,
                                &EsComissao_cr_Perc, &SnValor, &SnPorLiquidar})
        amount->SetAlignment(ui::vbRightJustify);
    FXCredor_id.SetLocked(true);
    FXTomador_id.SetLocked(true);
    FXAnulacao_Motivo.SetEnabled(false);
    FXAnulacao_Motivo.SetLocked(true);
    for (ui::MaskEdBox* date : {&FXData_Inicio, &FXData_Termo, &FXAnulacao_Data, &FXData_Contrato,
                                &FXData_Envio_Cliente, &FXData_Reprovacao, &FXData_Devolucao, &RcData_Emissao,
                                &RcData_Vencimento, &RcData_Resolucao, &RcData_Inicio, &RcData_Fim, &EsData_Emissao,
                                &EsData_Inicio, &EsData_Fim, &SnData_Emissao})
        date->SetFormat("dd-mm-yyyy");
    // The coverage pane: right-aligned captions in the shadow colour; every box, the detail lines'
    // labels and the pane itself hidden until a coverage is shown.
    FXObs.SetMultiLine(true);
    FXObs.SetMaxLength(511);
    for (ui::Label* caption : {&Label(52), &Label(53), &Label(54), &LabelValor, &FXTaxa_Label, &FXFranquia_Label,
                               &FXCopagamento_Label, &FXPremio_Fixo_Label, &FXObs_Label}) {
        caption->SetAlignment(ui::vbRightJustify);
        caption->SetForeColor(ui::Color(static_cast<long>(0x80000015)));
    }
    FXTipo.SetWordWrap(true);
    FXdescrit.SetWordWrap(true);
    Label3.SetWordWrap(true);
    for (ui::TextBox* box : {&FXValor, &FXTaxa, &FXFranquia, &FXCopagamento, &FXPremio_Fixo})
        box->SetAlignment(ui::vbRightJustify);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &FXValor, &FXTexto, &FXTaxa, &FXFranquia, &FXCopagamento, &FXPremio_Fixo, &FXObs, &LabelValor,
             &FXTaxa_Label, &FXFranquia_Label, &FXCopagamento_Label, &FXCopagamento_Label2, &FXPremio_Fixo_Label,
             &FXObs_Label, &Frame12})
        c->SetVisible(false);

    // Pages: the policy page with its premium tab; the rest shows when its tab is chosen.
    for (ui::Frame* page : {&Frame13, &Frame_Pendentes, &Frame_Anexos, &Frame_Permissoes, &Frame_Subrarireze,
                            &Frame_Estornos, &Frame_Sinistros, &Frame_Coberturas, &Frame_Obs, &Frame_Devolucao, &Frame2,
                            &Frame3, &Frame10})
        page->SetVisible(false);
}

} // namespace policies
