#pragma once
// The insured-risk window: the insured objects of one annual term of a policy. On the left the list
// of the term's links with the count and the total insured, on the right the link frame (inclusion
// and exclusion dates, notes) and one panel per kind of object. Opened by the policy window and by
// the class Bens; modeless.
#include "common/frmMainChilds.h"
#include "common/modControls.h"
#include "common/ucVxObs.h"
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "policies/policy_window/logic/Layout.h"

#include <memory>
#include <string>
#include <vector>

namespace policies {

class frmApolice;
class frmApolice_Menus;

class frmRisco : public ui::Form
{
public:
    frmRisco();
    ~frmRisco() override;

    // ---- Set by the opener before the window is shown ----
    // The Bens instance that opened the window (kept, not used).
    core::Variant MainClass;
    // The host's callback object; told on closing.
    core::Variant CallbackClass;
    // The host's list position: non-zero makes the closing notice a RemoteActivate.
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    long Apolice_Main_ID = 0;
    long Apolice_ID = 0;
    long Contacto_ID = 0;
    // The link to select when the window loads; 0 for the term's default.
    long Apolice_Link_ID = 0;
    std::string Username;
    // The policy window that opened this one, when it did; told on closing when something was saved.
    std::weak_ptr<frmApolice> MainApolice;
    std::shared_ptr<frmMainChilds> frmParent;

    // Something was written to the database from this window since it loaded.
    bool HasSaved = false;

    // ---- State the window's procedures share ----
    // The kind and bem_id of the object shown, and the link it was shown for.
    long CurrentKind = 0;
    long CurrentBem_ID = 0;
    long ShownLink_ID = 0;
    // The last value given to SetChanged.
    bool ChangedValue = false;
    // Set while a box is reformatted: the panels' change handlers leave the change state alone.
    bool FormatInProgress = false;
    // The forecast capital's tag when its box got the focus.
    std::string ValueAtFocus;
    // -1 while a click on the list hit a row, until the mouse button is released.
    long ItemClicked = 0;
    long LastWidth = 0;
    long LastHeight = 0;
    std::shared_ptr<frmApolice_Menus> FrmMenus;
    // The last client-card viewer the toolbar opened, kept until the next one or the window's end.
    core::Variant ClientCardViewer;
    static constexpr const char* ClientCardClassId = "{56841911-0E4A-48CF-878B-9999C24077B2}";

    // The change state: True when any kind has unsaved edits. SetChanged(true) marks the kind shown.
    bool Changed() const;
    void SetChanged(bool value);
    // The unsaved-edits flag of one kind (1 to 7).
    bool KindChanged(long kind) const;

    // The holder's name in the top band.
    void Fill_Descrit();
    // Lists the term's links, makes sure the term has a default one, and selects and shows the link
    // given (0: the default, else the first).
    void Fill_Bens(long ID);
    // Shows the object in its kind's panel and the link of the selected row in the link frame.
    void ShowBem(long bem_id, long kind);
    // Asks about every kind with unsaved edits; False when a save after Yes failed.
    bool AskSavings();
    // Writes the object shown; True when everything was written (or nothing needed to be).
    bool Gravar_Risco();
    // The host's refresh of a contact: the holder's caption is read again; the change state stays.
    void RefreshContacto(long ID);
    // A new, empty object of the kind (1 to 7) linked to the term, then shown.
    void CreateBem(long kind);
    // Makes the new link the term's default when the term's branch insures the kind and the term
    // has no default yet.
    void Set_Predefinido(long bem_id, long kind, long link);
    // The term's branch (tbSeguradoras_Ramos.ramo_id); 0 when it has none.
    long BranchId();

    // ---- The targets of the insured-object menus ----
    void mnBem_Click();
    void mnInserirAutomovel_Click();
    void mnInserirMoto_Click();
    void mnInserirBarco_Click();
    void mnInserirImovel_Click();
    void mnInserirPessoa_Click();
    void mnInserirOutro_Click();
    void mnInserirATVar_Click();
    void mnDefinido_Click();
    void mnRiscoImputar_Click();
    void mnEliminar_Click();
    void ListView1_DblClick();
    void ListView1_Massa_Salarial();
    // Rebuilds the payroll grid of the kind-7 object shown for the term's twelve months, shows the
    // effective capital and the adjustment, and stores the effective capital.
    void Fill_Folha_Ferias();
    // The exclusion box: ticked, the exclusion date becomes the server's date; unticked, it is emptied.
    void FXExcluido_Click();
    // A vehicle type picked: the vehicle is marked and the subtypes become those of the new type.
    void FX1Tipo_id_Click();
    // The postal-code boxes left: locality, municipality and district from the postal-code table.
    void FX3Codigo_LostFocus();
    void FX4codigo_LostFocus();
    // The profession box: its list filled at its first focus, the type-ahead, the mark on leaving.
    void FX4Profissao_GotFocus();
    void FX4Profissao_KeyPress(int& KeyAscii);
    void FX4Profissao_LostFocus();
    // The profession box's text when it got the focus; empty while it does not have it.
    std::string ProfissaoEntryText;

    // A control of a kind panel: its name ("FX" + kind + column), the kind of control, the field type
    // its focus handlers format with, whether they raise FormatInProgress around the formatter,
    // its label, its place in the panel (none: the panel's plain grid) and the events it handles.
    struct PanelField
    {
        enum class Control { Text, List, EditList, Date, Document };
        enum Events : unsigned { Change = 1, Click = 2, Focus = 4, DateBox = 8, DocumentButton = 16 };
        long kind;
        const char* name;
        Control control;
        modControls::ControlFieldType type;
        bool flag;
        const char* caption;
        ui::Rect label{};
        ui::Rect place{};
        unsigned events = 0;
        int align = 0;
        // The label's own name when it is not "Label_" and the control's.
        const char* labelName = nullptr;
        // The most characters a text box takes (0: no limit).
        long maxLength = 0;
    };
    // Every kind's rows, each kind's in its tab order.
    static const std::vector<PanelField>& PanelFields();

    // Places the capital-breakdown button beside the capital box of the panel shown.
    void PlaceCapitais();
    // The title takes its line up to the holder's name.
    void FitTitle();
    // The change right on the contract (object type 5, right 1); refused, the security message.
    static bool MayChangeContract(long apoliceMainId);
    // A control of a kind panel by its name ("FX1Matricula"); nullptr when there is none.
    ui::Control* PanelControl(const std::string& name) const;
    // The panel frame of a kind (1 to 7).
    ui::Frame& KindFrame(long kind);

    ui::ImageList ImageList11{*this, "ImageList11"};
    ui::ImageList ImageList4{*this, "ImageList4"};
    ui::ImageList ImageList10{*this, "ImageList10"};
    ui::ImageList ImageList7{*this, "ImageList7"};
    ui::Toolbar Toolbar1{*this, "Toolbar1", ui::Rect{0, 0, 15420, 900}};
    ui::Label Descrit2{*this, "Descrit2", ui::Rect{120, 960, 7200, 330}, "Nova"};
    ui::Label Descrit1{*this, "Descrit1", ui::Rect{7440, 990, 7860, 300}, "(...)"};
    ui::ListView ListView4{*this, "ListView4", ui::Rect{120, 1380, 4440, 7380}};
    ui::Label Label_Contar{*this, "Label_Contar", ui::Rect{120, 8880, 2400, 255}, "Riscos listados:"};
    ui::TextBox FXContar{*this, "FXContar", ui::Rect{2640, 8850, 1920, 315}};
    ui::Label Label_Total{*this, "Label_Total", ui::Rect{120, 9270, 2400, 255}, "Capitais Totais Seguros:"};
    ui::TextBox FXTotal{*this, "FXTotal", ui::Rect{2640, 9240, 1920, 315}};

    ui::Frame Frame2{*this, "Frame2", ui::Rect{4680, 1320, 10530, 780}, "Inclusão do Risco:"};
    ui::Label Label_Data{Frame2, "Label_Data", ui::Rect{120, 285, 1500, 255}, "Data Inclusão:"};
    ui::MaskEdBox FXData{Frame2, "FXData", ui::Rect{1680, 255, 1250, 315}, "##-##-####"};
    ui::CheckBox FXExcluido{Frame2, "FXExcluido", ui::Rect{3180, 270, 1740, 285}, "Risco Excluído"};
    ui::Label Label_Excluido_Data{Frame2, "Label_Excluido_Data", ui::Rect{5040, 285, 1560, 255}, "Data Exclusão:"};
    ui::MaskEdBox FXExcluido_Data{Frame2, "FXExcluido_Data", ui::Rect{6660, 255, 1250, 315}, "##-##-####"};
    ui::Toolbar FXCapitais{*this, "FXCapitais", ui::Rect{0, 0, 390, 330}};

    ui::Frame Frame_Automovel{*this, "Frame_Automovel", PanelRect(), "Automóvel"};
    ui::Frame Frame_Barco{*this, "Frame_Barco", PanelRect(), "Embarcação"};
    ui::Frame Frame_Imovel{*this, "Frame_Imovel", PanelRect(), "Imóvel"};
    ui::Frame Frame_Pessoa{*this, "Frame_Pessoa", PanelRect(), "Pessoa"};
    ui::Frame Frame_Outro{*this, "Frame_Outro", PanelRect(), "Detalhes (Outro Bem)"};
    ui::Frame Frame_Moto{*this, "Frame_Moto", PanelRect(), "Moto"};
    ui::Frame Frame_ATvar{*this, "Frame_ATvar", PanelRect(), "AT Prémio Variável (Folha de Férias)"};
    // The payroll sheets of a variable-premium object, the adjustment and the sheets' document button.
    ui::ImageList ImageList3{*this, "ImageList3"};
    // The sheets' list, with the two totals under its right end.
    ui::ListView ListView1{Frame_ATvar, "ListView1", ui::Rect{120, 2025, 9120, 2760}};
    ui::Label Label_FXAcerto{Frame_ATvar, "Label_FXAcerto", ui::Rect{5580, 4920, 1800, 255}, "Capital de Acerto:"};
    ui::TextBox FXAcerto{Frame_ATvar, "FXAcerto", ui::Rect{7440, 4875, 1800, 315}};
    ui::Toolbar Toolbar2{Frame_ATvar, "Toolbar2", ui::Rect{8760, 1350, 390, 330}};

    ui::Label FXObs_Label{*this, "FXObs_Label", ui::Rect{4680, 7740, 2000, 255}, "Observações:"};
    ucVxObs FXObs{*this, "FXObs", ui::Rect{4680, 7995, 10530, 1560}};

private:
    // The panels are as wide as their designed fields need.
    static ui::Rect PanelRect() { return ui::Rect{4680, 2160, 10530, 5520}; }
    void Design();
    void BuildPanels();
    void WireLinkFrame();
    void WirePayroll();
    void ListView1_ItemCheck(ui::ListItem& Item);
    void ListView1_MouseUp(int Button, int Shift, double x, double y);
    bool ShowSheet(ui::ListItem& item);
    long SheetService(const ui::ListItem& item);
    bool MayChangeContract();
    void FXCapitais_ButtonClick();
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_Resize();
    void StateCaption();
    void PlaceWindow();
    void Toolbar1_ButtonClick(ui::ToolbarButton& Button);
    void Toolbar1_ButtonMenuClick(ui::ButtonMenu& ButtonMenu);
    void ToolbarGravar();
    void ToolbarNovoBem();
    void ToolbarCliente();
    void ToolbarApolice();
    void ToolbarSair();
    void ListView4_ItemClick(ui::ListItem& Item);
    void ListView4_MouseUp(int Button, int Shift, double x, double y);
    void ListView4_ColumnClick(ui::ColumnHeader& ColumnHeader);
    void SelectAndShow(ui::ListItem& item);
    void ClearPanel(long kind);
    // Empties the panel of the kind, the notes and the link frame without marking anything, and
    // enables them or not.
    void EmptyShown(long kind, bool enabled);
    // Ends a show that could not load the object: all of it empty and disabled, nothing marked.
    void StopShow(long kind);
    void LoadLinkFrame();
    void PanelChange();
    // The handler families of the panels' fields (frmRisco_Fields.cpp).
    void WireField(const PanelField& field, unsigned events, ui::Control& control);
    void FieldGotFocus(ui::Control& control, modControls::ControlFieldType type, bool flag);
    void FieldLostFocus(ui::Control& control, modControls::ControlFieldType type, bool flag);
    void DocumentButtonClick(const std::string& name, ui::Toolbar& toolbar);
    void DocumentButtonMouseUp(const std::string& name, ui::Toolbar& toolbar, int button);
    void PostalCodeLookup(const char* procedure, const char* code, const char* locality, const char* municipality,
                          const char* district);
    void CallHostBack(long id);
    std::string ErrorText() const;

    // The places the resize layout starts from: the controls' designed places, read once.
    const layout::Boxes& LayoutDesign();
    // The control a layout name stands for; nullptr when the window has none.
    ui::Control* LayoutControl(const std::string& name) const;

    // Whether the object shown is the one the list highlights; told to the user when not.
    bool ShownIsHighlighted();

    bool flags_[8] = {};
    layout::Boxes layoutDesign_;
    double titleDesignWidth_ = 0;
    std::vector<std::unique_ptr<ui::Control>> panelControls_;
    std::vector<std::unique_ptr<ui::Label>> panelLabels_;
    std::shared_ptr<frmRisco> self_;
};

} // namespace policies
