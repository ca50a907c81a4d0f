#include "policies/risks/frmRisco.h"

#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/risks/logic/RiskLogic.h"

using core::Variant;

namespace policies {

namespace {

void Images(ui::ImageList& images, std::initializer_list<std::pair<const char*, const char*>> icons)
{
    for (const auto& [key, icon] : icons)
        images.Add(key, ui::IconPath(icon));
}

} // namespace

frmRisco::frmRisco() : ui::Form("frmRisco", "Risco", ui::Rect{1800, 1845, 15540, 10620})
{
    Design();
    BuildPanels();
    WireLinkFrame();
    WirePayroll();
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] { Form_Resize(); };
    Toolbar1.ButtonClick = [this](ui::ToolbarButton& b) { Toolbar1_ButtonClick(b); };
    Toolbar1.ButtonMenuClick = [this](ui::ButtonMenu& m) { Toolbar1_ButtonMenuClick(m); };
    ListView4.ItemClick = [this](ui::ListItem& item) { ListView4_ItemClick(item); };
    ListView4.MouseUp = [this](int button, int shift, double x, double y) { ListView4_MouseUp(button, shift, x, y); };
    // A key that moved the highlight clicked its row too: each click tells afresh whether it hit one.
    ListView4.MouseDown = [this](int, int, double, double) { ItemClicked = 0; };
    ListView4.ColumnClick = [this](ui::ColumnHeader& column) { ListView4_ColumnClick(column); };
    // A row's text is never edited in place.
    ListView4.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
}

frmRisco::~frmRisco() = default;

void frmRisco::Design()
{
    Images(ImageList11, {{"IMG1", "save"},
                         {"IMG2", "risk-new"},
                         {"IMG3", "risk-delete"},
                         {"IMG4", "client"},
                         {"IMG5", "document"},
                         {"IMG6", "exit"},
                         {"IMG7", "warning"}});
    Images(ImageList4, {{"k1", "car"},
                        {"k2", "boat"},
                        {"k3", "house"},
                        {"k4", "user"},
                        {"k5", "box"},
                        {"k6", "motorcycle"},
                        {"k7", "payroll"}});
    Images(ImageList10, {{"scan", "scan"}, {"document", "document"}});
    // The document buttons: no document, a document attached.
    Images(ImageList7, {{"", "scan"}, {"", "attach"}});

    Toolbar1.SetImageList(&ImageList11);
    Toolbar1.SetStyle(ui::tbrFlat);
    auto& bt = Toolbar1.Buttons();
    bt.Add(-1, "btGravar", "    Gravar    ", ui::tbrDefault, 1).SetToolTipText("Gravar os dados da apólice");
    auto& novo = bt.Add(-1, "btNovoBem", "Novo Risco", ui::tbrDropdown, 2);
    novo.SetToolTipText("Registar um novo Bem Segurado");
    novo.AddButtonMenu(-1, "btInserirAutomovel", "Inserir Automóvel");
    novo.AddButtonMenu(-1, "btInserirMoto", "Inserir Moto");
    novo.AddButtonMenu(-1, "btInserirBarco", "Inserir Embarcação");
    novo.AddButtonMenu(-1, "btInserirImovel", "Inserir Imóvel");
    novo.AddButtonMenu(-1, "btInserirPessoa", "Inserir Pessoa");
    novo.AddButtonMenu(-1, "btInserirOutro", "Inserir Outro");
    novo.AddButtonMenu(-1, "btInserirATVar", "Inserir AT Variável (Folha de Férias)");
    bt.Add(-1, "btEliminarBem", "Eliminar", ui::tbrDefault, 3).SetToolTipText("Eliminar o registo de bem segurado");
    bt.Add(-1, "btImprimir", "Imprimir", ui::tbrDefault);
    bt.Add(-1, "btCliente", "Cliente", ui::tbrDefault, 4).SetToolTipText("Ver ficha do cliente");
    bt.Add(-1, "btApolice", "Apólice", ui::tbrDefault, 5);
    bt.Add(-1, "btSair", "Sair", ui::tbrDefault, 6).SetToolTipText("Fechar a janela da apólice");

    Descrit2.SetFontName("Arial");
    Descrit2.SetFontSize(12);
    Descrit2.SetFontBold(true);
    // The state and number share the line with the holder: a long one is shortened, whole in its tip.
    Descrit2.SetEllipsis(true);
    Descrit1.SetFontName("Arial");
    Descrit1.SetFontSize(9.75);
    Descrit1.SetFontBold(true);
    Descrit1.SetAlignment(ui::vbRightJustify);
    // Clear, so that the title reaching into its box stays readable.
    Descrit1.SetBackStyle(0);
    Descrit1.Change = [this] { FitTitle(); };
    Descrit2.Change = [this] { FitTitle(); };

    ListView4.SetView(ui::lvwReport);
    ListView4.SetFullRowSelect(true);
    ListView4.SetHideSelection(false);
    ListView4.SetSmallIcons(&ImageList4);
    ListView4.ColumnHeaders().Add(-1, "", "Descrição", 2900);
    ListView4.SetElideMiddle(true);
    ListView4.ColumnHeaders().Add(-1, "", "Capital", 1350, ui::lvwColumnRight);
    ListView4.SetHeaderButtons(true);
    FXContar.SetLocked(true);
    FXTotal.SetLocked(true);
    FXContar.SetAlignment(ui::vbRightJustify);
    FXTotal.SetAlignment(ui::vbRightJustify);

    for (ui::MaskEdBox* date : {&FXData, &FXExcluido_Data}) {
        date->SetFormat("dd-mm-yyyy");
        date->SetPromptChar("_");
    }
    FXCapitais.SetImageList(&ImageList10);
    FXCapitais.Buttons().Add(-1, "btCapitais", "", ui::tbrDefault, 2).SetToolTipText("Detalhes do Capital");
    FXCapitais.SetVisible(false);

    ListView1.SetView(ui::lvwReport);
    ListView1.SetCheckboxes(true);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHeaderButtons(true);
    // The year shares its column with the check box and the icon.
    ListView1.ColumnHeaders().Add(-1, "", "Ano", 1200);
    ListView1.ColumnHeaders().Add(-1, "", "Mês", 1000);
    ListView1.ColumnHeaders().Add(-1, "", "Folha de Férias", 2800);
    ListView1.ColumnHeaders().Add(-1, "", "Data Folha de Férias", 1800);
    ListView1.ColumnHeaders().Add(-1, "", "Massal Salarial", 1700, ui::lvwColumnRight);

    // Nothing is shown before an object is.
    for (long kind = 1; kind <= 7; ++kind)
        KindFrame(kind).SetVisible(false);
    Frame2.SetVisible(false);
    FXObs.SetVisible(false);
    FXObs_Label.SetVisible(false);
    FXObs.Change = [this] { PanelChange(); };
}

std::string frmRisco::ErrorText() const
{
    return "| apolice_id = " + std::to_string(Apolice_ID) + "| contacto_id = " + std::to_string(Contacto_ID);
}

bool frmRisco::Changed() const
{
    for (long kind = 1; kind <= 7; ++kind)
        if (flags_[kind]) return true;
    return false;
}

bool frmRisco::KindChanged(long kind) const { return risks::IsKind(kind) && flags_[kind]; }

void frmRisco::SetChanged(bool value)
{
    Trap(
        "frmRisco", "Let Changed", false,
        [&] {
            ChangedValue = value;
            if (!value) {
                Toolbar1.Buttons()(1).SetImage(1);
                for (bool& flag : flags_)
                    flag = false;
            } else {
                if (risks::IsKind(CurrentKind)) flags_[CurrentKind] = true;
                Toolbar1.Buttons()(1).SetImage(7);
            }
            return true;
        },
        [&] { return ErrorText(); });
}

void frmRisco::PanelChange()
{
    if (Visible() && !FormatInProgress) SetChanged(true);
}

void frmRisco::Fill_Descrit()
{
    Trap("frmRisco", "Fill_Descrit", false, [&] {
        Descrit1.SetCaption("");
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        Variant genero;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT tbContactos.nome_union, tbContactos.genero_id FROM tbContactos "
                                               "WHERE tbContactos.contacto_id=" +
                                                   std::to_string(Contacto_ID));
            if (rs.EOF()) return true;
            genero = rs["genero_id"].Value();
        }
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        if (core::IsNumeric(genero) && core::CLng(genero) == 2) {
            db::Recordset rs(
                Data.SqlServer(),
                "SELECT tbContactos.nome_union, tbContactos_Institucionais.area_negocio_id, "
                "tbContactos_Institucionais_Areas_Negocio.descrit FROM tbContactos LEFT JOIN tbContactos_Institucionais "
                "ON tbContactos.contacto_id = tbContactos_Institucionais.contacto_id LEFT JOIN "
                "tbContactos_Institucionais_Areas_Negocio ON tbContactos_Institucionais.area_negocio_id "
                "=tbContactos_Institucionais_Areas_Negocio.area_negocio_id WHERE tbContactos.contacto_id = " +
                    std::to_string(Contacto_ID));
            Descrit1.SetCaption(rs.EOF() ? std::string() : risks::CompanyCaption(rs["nome_union"].Value()));
        } else {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT tbContactos_Singulares.nome, tbContactos_Singulares.apelido, "
                             "tbContactos_Singulares.titulo, tbContactos_Singulares.profissao FROM "
                             "tbContactos_Singulares WHERE tbContactos_Singulares.contacto_id=" +
                                 std::to_string(Contacto_ID));
            Descrit1.SetCaption(rs.EOF() ? std::string()
                                         : risks::PersonHolderCaption(rs["titulo"].Value(), rs["apelido"].Value(),
                                                                      rs["nome"].Value()));
        }
        return true;
    });
}

} // namespace policies
