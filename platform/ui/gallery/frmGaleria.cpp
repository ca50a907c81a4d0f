#include "platform/ui/gallery/frmGaleria.h"

#include "platform/core/DateTime.h"

namespace ui::gallery {

frmGaleria::frmGaleria() : Form("frmGaleria", "Galeria de controlos", Rect{600, 600, 15120, 9855 + 300})
{
    for (const char* icon : {"save", "new", "delete", "print", "history", "exit", "receipt", "group", "coverage",
                             "check", "client", "risk"})
        ImageList1.Add(icon, IconPath(icon));
    for (const char* icon : {"save", "new", "delete", "print", "history", "exit"})
        ImageList2.Add(icon, IconPath(std::string(icon) + "-32"));

    Toolbar1.SetImageList(&ImageList2);
    Toolbar1.Buttons().Add(-1, "btGravar", "Gravar", tbrDefault, 1).SetToolTipText("Gravar os dados");
    Toolbar1.Buttons().Add(-1, "btNovo", "Novo", tbrDefault, 2);
    Toolbar1.Buttons().Add(-1, "btEliminar", "Eliminar", tbrDefault, 3).SetEnabled(false);
    Toolbar1.Buttons().Add(-1, "bar1", "", tbrSeparator);
    Toolbar1.Buttons().Add(-1, "btImprimir", "Avisos", tbrDefault, 4);
    auto& historico = Toolbar1.Buttons().Add(-1, "btHistorico", "Histórico", tbrDropdown, 5);
    historico.AddButtonMenu(-1, "btmnRecibos", "Histórico de Recibos");
    historico.AddButtonMenu(-1, "btmnRenovacoes", "Histórico das Renovações");
    Toolbar1.Buttons().Add(-1, "bar2", "", tbrSeparator);
    Toolbar1.Buttons().Add(-1, "btSair", "Sair", tbrDefault, 6);

    const struct {
        int index;
        double top;
        const char* caption;
    } labels[] = {{0, 360, "Apólice nº"}, {1, 780, "Seguradora"}, {2, 1200, "Motivo"},
                  {3, 1620, "Data início"}, {4, 2040, "Data termo"}};
    for (const auto& l : labels)
        Label.Create(l.index, Frame1, Rect{180, l.top, 1320, 255}, l.caption);

    FXApolice_No.SetText("0045/2015-AU");
    for (const char* s : {"Ageas", "Allianz", "Fidelidade", "Tranquilidade", "Zurich"}) {
        FXSeguradora_ID.AddItem(s);
        FXSeguradora_ID.SetItemData(FXSeguradora_ID.NewIndex(), FXSeguradora_ID.NewIndex() + 10);
    }
    FXSeguradora_ID.SetListIndex(2);
    for (const char* s : {"Falta de pagamento", "Pedido do cliente", "Venda do bem"}) FXMotivo.AddItem(s);
    FXMotivo.SetText("Pedido do cliente");
    FXData_Inicio.SetText("07-03-2015");
    FXData_Termo.SetCheckBox(true);
    FXData_Termo.SetValue(core::Variant(core::DateTime(42435.0)));
    FXVerificado.SetValue(vbChecked);
    optAnual.SetValue(true);
    btGravar.SetDefault(true);
    FXObs.SetText("Notas da apólice:\r\nrenovação automática em março.");

    TabStrip1.SetImageList(&ImageList1);
    TabStrip1.Tabs().Add(-1, "tabPremios", "Prémios (3)", 7);
    TabStrip1.Tabs().Add(-1, "tabEstornos", "Estornos", 0);
    TabStrip1.Tabs().Add(-1, "tabCoberturas", "Coberturas", 9);
    TabStrip1.Tabs().Add(-1, "tabOutros", "Outros", 0);
    Frame_Recibos.SetBorderStyle(0);

    ListView1.SetSmallIcons(&ImageList1);
    ListView1.SetGridLines(true);
    ListView1.SetFullRowSelect(true);
    ListView1.ColumnHeaders().Add(-1, "recibo_no", "Recibo", 1500);
    ListView1.ColumnHeaders().Add(-1, "data_inicio", "Início", 1300);
    ListView1.ColumnHeaders().Add(-1, "data_fim", "Fim", 1300);
    ListView1.ColumnHeaders().Add(-1, "premio_total", "Prémio total", 1500, lvwColumnRight);
    ListView1.ColumnHeaders().Add(-1, "estado", "Estado", 1800);
    const struct {
        const char* key;
        const char* no;
        const char* from;
        const char* to;
        const char* premium;
        const char* state;
        int icon;
    } rows[] = {{"101#", "R-2015/001", "07-03-2015", "06-06-2015", "€ 125,40", "Cobrado", 10},
                {"102#", "R-2015/002", "07-06-2015", "06-09-2015", "€ 125,40", "Pendente", 7},
                {"103#", "R-2015/003", "07-09-2015", "06-12-2015", "€ 131,95", "Provisório", 7}};
    for (const auto& r : rows) {
        ListItem& item = ListView1.ListItems().Add(-1, r.key, r.no, 0, r.icon);
        item.SetSubItems(1, r.from);
        item.SetSubItems(2, r.to);
        item.SetSubItems(3, r.premium);
        item.SetSubItems(4, r.state);
    }
    ListView1.ListItems()("102#").SetBold(true);
    ListView1.ListItems()("103#").SetForeColor(vbGrayText);
    ListView1.SetSelectedItem(&ListView1.ListItems()(2));

    TreeView1.SetImageList(&ImageList1);
    TreeView1.SetCheckboxes(true);
    Node& base = TreeView1.Nodes().Add("G1", "Coberturas base", 8);
    base.SetBold(true);
    base.HideCheckBox();
    TreeView1.Nodes().Add(&base, tvwChild, "C1", "Responsabilidade civil", 9).SetChecked(true);
    TreeView1.Nodes().Add(&base, tvwChild, "C2", "Danos próprios", 9);
    Node& extra = TreeView1.Nodes().Add("G2", "Coberturas facultativas", 8);
    extra.SetBold(true);
    extra.HideCheckBox();
    TreeView1.Nodes().Add(&extra, tvwChild, "C3", "Quebra isolada de vidros", 9).SetChecked(true);
    TreeView1.Nodes().Add(&extra, tvwChild, "C4", "Assistência em viagem", 9);
    base.SetExpanded(true);
    extra.SetExpanded(true);

    for (const char* s : {"Automóvel", "Habitação", "Acidentes pessoais", "Saúde"}) List1.AddItem(s);
    List1.SetSelected(0, true);
    List1.SetSelected(2, true);
    for (const char* s : {"Lisboa", "Porto", "Coimbra", "Faro"}) List2.AddItem(s);
    List2.SetListIndex(1);

    MonthView1.SetValue(core::DateTime(42435.0));
    Picture1.SetPicture(LoadPicture(IconPath("chart-32")));
    Image1.SetPicture(LoadPicture(IconPath("client-32")));
    VScroll1.SetMax(100);
    VScroll1.SetValue(30);
    HScroll1.SetMax(100);
    HScroll1.SetValue(60);
    ProgressBar1.SetValue(65);

    StatusBar1.AddPanel(-1, "estado", "Pronto").SetAutoSize(sbrSpring);
    StatusBar1.AddPanel(-1, "utilizador", "Utilizador: ana").SetWidth(2400);
    StatusBar1.AddPanel(-1, "data", "07-03-2015").SetWidth(1500);

    btFechar.Click = [this] { ui::Unload(*this); };
    mnSair.Click = [this] { ui::Unload(*this); };
}

} // namespace ui::gallery
