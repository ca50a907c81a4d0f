#pragma once
// The search window: a search definition loaded into it, criteria entered, rows listed and totalled
// and opened or picked. One class over several sources: the window and its visible half here
// (frmPesquisar.cpp: design, load and unload, options), the engine's procedures in search/engine
// (frmPesquisar_Definicao.cpp: loading a search; frmPesquisar_Listar.cpp: listing and totals;
// frmPesquisar_Defaults.cpp: each user's options and widths).
#include "platform/com/Args.h"
#include "platform/com/Dispatch.h"
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Lista;
namespace db {
class Recordset;
}

namespace search {

class frmPesquisar_Menus;
class ListingTotals;

class frmPesquisar : public ui::Form, public com::Dispatch
{
public:
    frmPesquisar();
    ~frmPesquisar() override;

    // ---- set by the component's entry points before the window loads ----
    // False: selection mode (a row is picked for the caller); True: browse mode (rows open in
    // viewers); anything else neither.
    core::Variant OnClick_Action;
    // A component call has the window open.
    bool Working = false;
    core::Variant CallbackClass;
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    // 0 the normal layout, otherwise the expanded listing.
    long PViewType = 0;
    // The table the caller fixed (blank when free) and the condition it imposes.
    std::string PInicialTable;
    std::string PForcedWhere;

    // ---- the loaded search ----
    long Pesquisa_ID = 0;
    std::string strPrimaryKey;
    std::string strPrintCaption;
    std::string strDSumField1, strDSumField2, strDSumField3;
    std::string strDSumFormat1, strDSumFormat2, strDSumFormat3;
    bool bHasImages = false;
    bool bOptionsVisible = false;
    std::string prpRegEntry;
    core::Variant prpHideMenus;

    // ---- criteria and listing ----
    std::string strWhere;
    bool ForceList = false;
    bool CtrlDown = false;
    bool ListHasFocus = false;
    // The list recordset, owned by the window for its life and handed to Tlista.
    std::shared_ptr<db::Recordset> rsList;
    // The list query with every column of the table SQL. A listing outside selection mode reads only
    // the columns the list, its totals, its condition and its order need, until its recordset is
    // handed to a caller.
    std::string fullListSQL;
    core::Variant varDSumTotal1, varDSumTotal2, varDSumTotal3;
    std::unique_ptr<Lista> Tlista;
    // The totals of a long listing while the engine sums them apart (frmPesquisar_Listar.cpp).
    std::shared_ptr<ListingTotals> Totals;
    std::shared_ptr<frmPesquisar_Menus> Menus;

    // ---- the search definition (frmPesquisar_Definicao.cpp) ----
    void SetPRegistryEntry(const std::string& key);
    std::string PRegistryEntry();
    void SetPHideMenus(const core::Variant& hide);
    core::Variant PHideMenus();
    void PRegistryEntry_FillOptions(bool SmallWindow = false);
    // The criterion boxes' lists (comparison, grouping, match): each filled when empty, or all
    // cleared and filled afresh.
    void FillCriterionCombos(bool afresh);

    // ---- listing (frmPesquisar_Listar.cpp) ----
    void Listar(bool Refresh, long All, const std::string& OrderByCommand);
    void GetTotais(db::Recordset& rsTemp);
    // Shows the totals of the listing's rows as the table's SQL gives them now.
    void ShowTotalsNow(const std::string& tableSql);
    void Command8_Click();
    void Tlista_Erro();
    std::string ConvertNullToString(const core::Variant& value);
    std::string ConvertNullToLong(const core::Variant& value);

    // ---- the user's options and widths (frmPesquisar_Defaults.cpp) ----
    void SaveDefaults_Pesquisas(const std::string& DefTable, const std::string& DefWhere);
    void SaveDefaults_ColumnsWidth();

    // ---- the visible half ----
    void Form_Load();
    void Form_Unload(int& Cancel);
    void OpcoesPesquisa(bool Visible);
    // Members that later parts of the window fill in: the drawn column header, the horizontal
    // scroll bar, the layout switch, the criteria entry and the working state.
    void ListView1_ClearHeaders();
    void ListView1_FillHeaders();
    void ScrollBar_Set(ui::ListView& ListV, ui::FlatScrollBar& FScrollBar);
    void mnExpandirListagem_Click();
    void Sair();

    // ---- criteria entry and the commands (frmPesquisar_Criterios.cpp) ----
    // Shows the input frame of the selected search field; fills the list of a list field.
    void TParametros();
    // The search command: the builder of the visible frame, which may list.
    void Command10_Click();
    // Clears the criteria and the list.
    void Command3_Click();
    // Closes the window.
    void Command2_Click();
    // The Ctrl shortcuts of the menus, carried out here.
    void KeyEvents(int KeyCode, int Shift);
    void Parametros_ItemClick(ui::ListItem& Item);
    void Parametros_Validate(bool& Cancel);
    void Parametros_KeyDown(int& KeyCode, int Shift);
    void Parametros_KeyUp(int& KeyCode, int Shift);
    void Parametros_MouseUp(int Button, int Shift, double X, double Y);
    void Parametros_BeforeLabelEdit(int& Cancel);
    void Text1_KeyDown(int& KeyCode, int Shift);
    void Text1_KeyUp(int& KeyCode, int Shift);
    void mnRestringuir_Click();
    void mnLimpar_Click();
    void mnSair_Click();
    // Opening and starting rows come with the viewer pool: empty until then.
    void mnRegisto_Click();
    void mnNovoRegisto_Click();
    // The old printed list (search/print).
    void mnImprimir_Click();
    // Per item of DataCombo2: whether its bound value was numeric (a bound 0 included).
    std::vector<bool> DataCombo2_Bound;

    // ---- the criteria by field type (frmPesquisar_Sel.cpp) ----
    void Sel_Text();
    void Sel_List();
    void Sel_Date();
    void Sel_Hora();
    void Sel_Number();
    void Sel_Boolean();
    void Combo2_Click();
    void Combo2_LostFocus();
    void Combo3_Click();
    void Combo3_LostFocus();
    void Combo4_Click();
    void Combo4_LostFocus();
    void Combo5_Click();
    void Combo5_LostFocus();
    void Combo5_KeyDown(int& KeyCode, int Shift);
    void Combo5_KeyUp(int& KeyCode, int Shift);
    void mnIgual_Click();
    void mnDiferente_Click();
    void mne_Click();
    void mnou_Click();
    void mnQualquer_Parte_Click();
    void mnParte_Inicial_Click();
    void mnParte_Final_Click();
    void mnInteiro_Click();
    void Hora_Ini_Validate(bool& Cancel);
    void Hora_Fim_Validate(bool& Cancel);
    void NumberIni_GotFocus();
    void NumberFim_GotFocus();
    void NumberIni_Validate(bool& Cancel);
    void NumberFim_Validate(bool& Cancel);
    void NumberIni_LostFocus();
    void NumberFim_LostFocus();

    // ---- helpers of the window (frmPesquisar_Members.cpp) ----
    // Kind 1 plays the button sound (on a machine with a wave output device); any other kind nothing.
    static void PlaySound(long Kind);
    // The value's text padded with blanks to N characters; a longer text is cut to N - 1.
    static std::string FillExact(const core::Variant& value, long N);
    // Every apostrophe becomes ' + CHAR(39) + ', in the variable as well.
    static std::string Trtf(std::string& text);

    // ---- the window for its callers, the viewer pool and the refresh of one row
    // (frmPesquisar_Viewers.cpp) ----
    // Called by name: RemoteKey, PVerClass, LoadClass, ShutDownAll, Listar, PRegistryEntry...
    core::Variant Invoke(std::string_view name, com::VbCallType kind, com::Args& args) override;
    bool Supports(std::string_view name) const override;
    static constexpr long VerSlots = 65;
    std::string prpVerClass;
    // The viewer objects, slots 0 to 64; an empty Variant is an empty slot.
    std::array<core::Variant, VerSlots> VerObjects;
    long VerIndex = 0;
    // Viewer requests handed out and not yet answered; not bounded below.
    long VerCount = 0;
    std::string PVerClass();
    void SetPVerClass(const std::string& value);
    void LoadClass(long Silent);
    void ShutDownAll();
    void Timer1_Timer();
    void RemoteKey(core::Variant& ID, com::Optional flag);
    // The window as a callback object of the viewers (and of its own tests).
    core::Variant AsCaller();

    // ---- picking and opening rows (frmPesquisar_Pick.cpp) ----
    // Wires the list's and the timer's events; run once by the constructor.
    void Pick_Wire();
    void ListView1_DblClick();
    void AbrirRegisto();
    // The object that holds rsList: what the viewers and the row choice receive as the list's
    // recordset (the same recordset, not a copy).
    std::shared_ptr<core::Object> rsListObject;
    // rsListObject, reading every column first.
    core::Variant ListRecordset();
    // Lists again from fullListSQL when the list reads fewer columns, keeping the selected row.
    void WidenList();

    // ---- the layout switch (frmPesquisar_Open.cpp) ----
    // Switches between the two layouts, whatever Expand says.
    void ExpandirListagem(bool Expand);
    bool ListagemExpandida();
    // The expanded listing when the call asked for it (PViewType), once.
    void ExpandirAoPedido();
    // A search loaded by a component call starts from the window's design state: nothing of the
    // previous search (criteria lines, columns, header strip, row count, total fields and formats,
    // enabled commands, the expanded layout) is left.
    void StartAfresh();

    // ---- controls, in the order the window shows them ----
    ui::Label Label9{*this, "Label9", ui::Rect{855, 270, 1700, 375}, "Pesquisa:"};
    ui::Label FXSoftware_Nome{*this, "FXSoftware_Nome", ui::Rect{2595, 285, 8000, 360}, "Pesquisar"};
    ui::Label FXRefrescar{*this, "FXRefrescar", ui::Rect{14400, 330, 900, 255}, "Refrescar"};
    ui::Label FXLimpar{*this, "FXLimpar", ui::Rect{15615, 330, 700, 255}, "Limpar"};

    ui::Image ImageCurrent_Item{*this, "ImageCurrent_Item", ui::Rect{60, 780, 2985, 405}};
    ui::Label FXCurrent_Label{*this, "FXCurrent_Label", ui::Rect{180, 870, 2700, 255}, "Campos de Pesquisa"};
    ui::ImageList ImageList4{*this, "ImageList4"};
    ui::ListView Parametros{*this, "Parametros", ui::Rect{90, 1230, 2925, 3360}};
    ui::Image ImageCentralDivider{*this, "ImageCentralDivider", ui::Rect{3045, 780, 60, 3825}};
    ui::Image ImageTopBar{*this, "ImageTopBar", ui::Rect{3105, 780, 14430, 405}};

    ui::Label Label6{*this, "Label6", ui::Rect{3405, 1665, 1700, 255}, "Ficheiro ou sub-filtro:"};
    ui::ComboBox Combo5{*this, "Combo5", ui::Rect{5190, 1605, 4845, 315}, ui::vbComboDropdownList};
    ui::Label Label12{*this, "Label12", ui::Rect{3405, 2475, 1600, 255}, "Chave de Pesquisa:"};

    ui::Frame FrameTexto{*this, "FrameTexto", ui::Rect{5100, 2310, 5100, 500}};
    ui::TextBox Text1{FrameTexto, "Text1", ui::Rect{90, 120, 4845, 315}};
    ui::Frame FrameData{*this, "FrameData", ui::Rect{5100, 2310, 5100, 500}};
    ui::Label Label3{FrameData, "Label3", ui::Rect{90, 165, 900, 255}, "Data Início:"};
    ui::DTPicker Data_Ini{FrameData, "Data_Ini", ui::Rect{1000, 120, 1500, 315}};
    ui::Label Label4{FrameData, "Label4", ui::Rect{2600, 165, 800, 255}, "Data Fim:"};
    ui::DTPicker Data_Fim{FrameData, "Data_Fim", ui::Rect{3400, 120, 1500, 315}};
    ui::Frame FrameHora{*this, "FrameHora", ui::Rect{5100, 2310, 5100, 500}};
    ui::Label Label7{FrameHora, "Label7", ui::Rect{90, 165, 900, 255}, "Hora Inicio:"};
    ui::TextBox Hora_Ini{FrameHora, "Hora_Ini", ui::Rect{1000, 120, 1500, 315}};
    ui::Label Label8{FrameHora, "Label8", ui::Rect{2600, 165, 800, 255}, "Hora Fim:"};
    ui::TextBox Hora_Fim{FrameHora, "Hora_Fim", ui::Rect{3400, 120, 1500, 315}};
    ui::Frame FrameNumber{*this, "FrameNumber", ui::Rect{5100, 2310, 5100, 500}};
    ui::Label Label10{FrameNumber, "Label10", ui::Rect{90, 165, 600, 255}, "Inicio:"};
    ui::TextBox NumberIni{FrameNumber, "NumberIni", ui::Rect{700, 120, 1800, 315}};
    ui::Label Label11{FrameNumber, "Label11", ui::Rect{2600, 165, 500, 255}, "Fim:"};
    ui::TextBox NumberFim{FrameNumber, "NumberFim", ui::Rect{3100, 120, 1800, 315}};
    ui::Frame FrameYesNo{*this, "FrameYesNo", ui::Rect{5100, 2310, 5100, 500}};
    ui::ComboBox Combo1{FrameYesNo, "Combo1", ui::Rect{90, 120, 1800, 315}, ui::vbComboDropdownList};
    ui::Frame FrameCombo{*this, "FrameCombo", ui::Rect{5100, 2310, 5100, 500}};
    ui::ComboBox DataCombo1{FrameCombo, "DataCombo1", ui::Rect{90, 120, 4845, 315}, ui::vbComboDropdown};
    ui::ComboBox DataCombo2{FrameCombo, "DataCombo2", ui::Rect{90, 120, 4845, 315}, ui::vbComboDropdownList};

    ui::Label FXProcurar{*this, "FXProcurar", ui::Rect{10230, 2355, 1215, 390}, "Procurar"};
    ui::Label FXLimpar2{*this, "FXLimpar2", ui::Rect{11580, 2310, 1890, 480}, "Limpar"};
    ui::Image FXLimpar2_Fundo{*this, "FXLimpar2_Fundo", ui::Rect{11580, 2310, 1890, 480}};
    ui::Image FXLimpar2_Over{*this, "FXLimpar2_Over", ui::Rect{11580, 2310, 1890, 480}};
    ui::Image FXLimpar2_Click{*this, "FXLimpar2_Click", ui::Rect{11580, 2310, 1890, 480}};

    ui::ListBox List2{*this, "List2", ui::Rect{3240, 3255, 14010, 1200}};

    // Never shown: their procedures and enabled states carry the commands and options.
    ui::CommandButton Command10{*this, "Command10", ui::Rect{17700, 1200, 1200, 375}, "&Pesquisar"};
    ui::CommandButton Command8{*this, "Command8", ui::Rect{17700, 1650, 1200, 375}, "&Refrescar"};
    ui::CommandButton Command3{*this, "Command3", ui::Rect{17700, 2100, 1200, 375}, "&Limpar Pesquisa"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{17700, 2550, 1200, 375}, "&Sair"};
    ui::Label Label1{*this, "Label1", ui::Rect{17700, 3000, 700, 255}, "Lógica:"};
    ui::ComboBox Combo2{*this, "Combo2", ui::Rect{18450, 3000, 1500, 315}, ui::vbComboDropdownList};
    ui::Label Label2{*this, "Label2", ui::Rect{17700, 3400, 700, 255}, "Grupos:"};
    ui::ComboBox Combo3{*this, "Combo3", ui::Rect{18450, 3400, 1500, 315}, ui::vbComboDropdownList};
    ui::Label Label5{*this, "Label5", ui::Rect{17700, 3800, 700, 255}, "Campo:"};
    ui::ComboBox Combo4{*this, "Combo4", ui::Rect{18450, 3800, 1500, 315}, ui::vbComboDropdownList};
    ui::TextBox DSUM1{*this, "DSUM1", ui::Rect{17700, 4200, 1500, 315}};
    ui::TextBox DSUM2{*this, "DSUM2", ui::Rect{17700, 4600, 1500, 315}};
    ui::TextBox DSUM3{*this, "DSUM3", ui::Rect{17700, 5000, 1500, 315}};

    ui::ImageList ImageList1{*this, "ImageList1"};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{90, 4935, 17310, 4930}};
    ui::FlatScrollBar FlatScrollBar1{*this, "FlatScrollBar1", ui::Rect{90, 9585, 17025, 255}};

    // The totals footer, the first total at the right.
    ui::Image DSUM3_Separator{*this, "DSUM3_Separator", ui::Rect{6555, 9895, 30, 330}};
    ui::Label DSUM3_Label{*this, "DSUM3_Label", ui::Rect{6720, 9955, 3450, 255}};
    ui::Image DSUM2_Separator{*this, "DSUM2_Separator", ui::Rect{10125, 9895, 30, 330}};
    ui::Label DSUM2_Label{*this, "DSUM2_Label", ui::Rect{10275, 9955, 3450, 255}};
    ui::Image DSUM1_Separator{*this, "DSUM1_Separator", ui::Rect{13710, 9895, 30, 330}};
    ui::Label DSUM1_Label{*this, "DSUM1_Label", ui::Rect{13875, 9955, 3450, 255}};

    ui::Timer Timer1{*this, "Timer1", 0};

    // ---- the window as a window: its skin, frame, chrome and layout (frmPesquisar_Design.cpp,
    // frmPesquisar_Layout.cpp, frmPesquisar_Chrome.cpp) ----
    // Left origin of the drawn column header, twips.
    long HeaderOrigin = 0;
    // The window's size at the last layout pass, twips.
    long LastWidth = 0;
    long LastHeight = 0;

    // The painted title bar.
    ui::Image ImageTop{*this, "ImageTop", ui::Rect{180, 0, 16455, 780}};
    ui::Image ImageTopLeft{*this, "ImageTopLeft", ui::Rect{0, 0, 210, 780}};
    ui::Image ImageTopRight{*this, "ImageTopRight", ui::Rect{16635, 0, 825, 780}};
    ui::Label ButtonTop{*this, "ButtonTop", ui::Rect{270, 90, 16035, 675}};
    ui::Image Image21{*this, "Image21", ui::Rect{165, 135, 585, 570}};
    // The toolbar on the title bar.
    ui::Image FXSair_Icon{*this, "FXSair_Icon", ui::Rect{11625, 300, 240, 240}};
    ui::Label FXSair{*this, "FXSair", ui::Rect{11925, 330, 495, 255}, "Fechar"};
    ui::Image Image_Separator2{*this, "Image_Separator2", ui::Rect{12705, 285, 30, 300}};
    ui::Image FXOpcoes_Icon{*this, "FXOpcoes_Icon", ui::Rect{12765, 300, 240, 240}};
    ui::Label FXOpcoes{*this, "FXOpcoes", ui::Rect{13065, 330, 540, 255}, "Opções"};
    ui::Image Image_Separator1{*this, "Image_Separator1", ui::Rect{13860, 285, 30, 300}};
    ui::Image FXRefrescar_Icon{*this, "FXRefrescar_Icon", ui::Rect{13995, 300, 240, 240}};
    ui::Image Image_Separator3{*this, "Image_Separator3", ui::Rect{15195, 285, 30, 300}};
    ui::Image FXLimpar_Icon{*this, "FXLimpar_Icon", ui::Rect{15315, 300, 240, 240}};
    ui::Line FXSair_Over{*this, "FXSair_Over", 11925, 510, 12420, 510};
    ui::Line FXOpcoes_Over{*this, "FXOpcoes_Over", 13065, 510, 13605, 510};
    ui::Line FXRefrescar_Over{*this, "FXRefrescar_Over", 14295, 510, 14970, 510};
    ui::Line FXLimpar_Over{*this, "FXLimpar_Over", 15615, 510, 16095, 510};
    // The window buttons.
    ui::Image Image_Minimize_Over{*this, "Image_Minimize_Over", ui::Rect{16635, 45, 255, 270}};
    ui::Image Image_Maximize_Over{*this, "Image_Maximize_Over", ui::Rect{16890, 45, 255, 270}};
    ui::Image Image_Close_Over{*this, "Image_Close_Over", ui::Rect{17160, 45, 255, 270}};
    ui::Label ButtonMin{*this, "ButtonMin", ui::Rect{16635, 45, 255, 270}};
    ui::Label ButtonMax{*this, "ButtonMax", ui::Rect{16890, 45, 255, 270}};
    ui::Label ButtonClose{*this, "ButtonClose", ui::Rect{17160, 45, 255, 270}};
    // The painted edges.
    ui::Image ImageLeft{*this, "ImageLeft", ui::Rect{0, 780, 60, 9085}};
    ui::Image ImageRight{*this, "ImageRight", ui::Rect{17400, 780, 60, 9085}};
    ui::Image ImageBottom{*this, "ImageBottom", ui::Rect{195, 9865, 17010, 405}};
    ui::Image ImageBottomLeft{*this, "ImageBottomLeft", ui::Rect{0, 9865, 195, 405}};
    ui::Image ImageBottomRight{*this, "ImageBottomRight", ui::Rect{17205, 9865, 255, 405}};
    // The field list's frame, the search button's pictures.
    ui::Image Image1{*this, "Image1", ui::Rect{60, 1200, 2985, 3405}};
    ui::Image FXProcurar_Fundo{*this, "FXProcurar_Fundo", ui::Rect{10230, 2355, 1215, 390}};
    ui::Image FXProcurar_Over{*this, "FXProcurar_Over", ui::Rect{10230, 2355, 1215, 390}};
    ui::Image FXProcurar_Click{*this, "FXProcurar_Click", ui::Rect{10230, 2355, 1215, 390}};
    // The thin frame about the criteria list.
    ui::Label List2_Top{*this, "List2_Top", ui::Rect{3225, 3240, 14040, 15}};
    ui::Label List2_Bottom{*this, "List2_Bottom", ui::Rect{3225, 4455, 14040, 15}};
    ui::Label List2_Left{*this, "List2_Left", ui::Rect{3225, 3240, 15, 1230}};
    ui::Label List2_Right{*this, "List2_Right", ui::Rect{17250, 3240, 15, 1230}};
    // The bar of the drawn column header; its hover pictures by column.
    ui::Frame ListView1_FrameHeader{*this, "ListView1_FrameHeader", ui::Rect{60, 4620, 17340, 315}};
    ui::Image ListView1_Bar_Fundo{ListView1_FrameHeader, "ListView1_Bar_Fundo", ui::Rect{0, 0, 17340, 315}};
    ui::ControlArray<ui::Image> ListView1_Over{"ListView1_Over"};
    // The sizing borders, on top of everything.
    ui::Label BorderTop{*this, "BorderTop", ui::Rect{135, 0, 17175, 105}};
    ui::Label BorderBottom{*this, "BorderBottom", ui::Rect{105, 10215, 17175, 105}};
    ui::Label BorderLeft{*this, "BorderLeft", ui::Rect{0, 150, 120, 11970}};
    ui::Label BorderRight{*this, "BorderRight", ui::Rect{17355, 150, 120, 11925}};
    ui::Label BorderTopLeft{*this, "BorderTopLeft", ui::Rect{0, 0, 240, 225}};
    ui::Label BorderTopRight{*this, "BorderTopRight", ui::Rect{17220, 0, 240, 225}};
    ui::Label BorderBottomLeft{*this, "BorderBottomLeft", ui::Rect{0, 10050, 240, 225}};
    ui::Label BorderBottomRight{*this, "BorderBottomRight", ui::Rect{17220, 10050, 240, 225}};

    // The skin: pictures, fonts, colours, cursors and stacking of the frame's controls.
    void Design_Frame();

    // The layout pass, run on every change of size or state (frmPesquisar_Layout.cpp).
    void Form_Resize();
    // The anchoring procedures: Taxa shares of the change (the window's since the last pass, or
    // W_Size / H_Size when given), the control's place Order among them; both reset on return.
    void Rpl_Expand_Along(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size);
    void Rpl_Expand_Bottom(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size);
    void Rpl_Move_Along(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size);
    void Rpl_Move_Bottom(ui::Control& Ctrl, long& Order, long& Taxa, long& W_Size, long& H_Size);
    enum class Anchoring { MoveRight, MoveDown, GrowWidth, GrowHeight };
    struct Anchor {
        Anchoring rule;
        ui::Control* control;
    };
    // Which control follows which edge of the window.
    std::vector<Anchor> AnchorTable();

    // The chrome (frmPesquisar_Chrome.cpp). Shows the hover effect of that name, hides the others.
    void GroundZero(std::string& ExceptName);
    struct FrameEdge {
        ui::Control* control;
        int hitTest;
    };
    // The title bar and the borders with the edge each hands to the window system.
    std::vector<FrameEdge> FrameEdges();
    void ButtonTop_DblClick();
    void ButtonMax_Click();
    void ButtonMin_Click();
    void ButtonClose_Click();
    void FXSair_Click();
    void FXOpcoes_Click();
    void FXRefrescar_Click();
    void FXLimpar_Click();
    void FXProcurar_MouseDown();
    void FXLimpar2_MouseUp();

    // The drawn column header and the flat scroll bar (frmPesquisar_Header.cpp).
    ui::ControlArray<ui::Label> ListView1_Texto{"ListView1_Texto"};
    ui::ControlArray<ui::Image> ListView1_Click{"ListView1_Click"};
    ui::ControlArray<ui::Image> ColumnBar{"ColumnBar"};
    ui::ControlArray<ui::Image> ColumnBar_Over{"ColumnBar_Over"};
    ui::Image ListView1_Sorted{ListView1_FrameHeader, "ListView1_Sorted", ui::Rect{1545, 135, 120, 60}};
    // The header's scroll offset, the sorted column and the pointer where a column drag began, twips.
    long HeaderScrollOffset = 0;
    std::int16_t SortedColumn = 0;
    long DragX = 0;
    void Header_Wire();
    void ListView1_GotFocus();
    void ListView1_LostFocus();
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView1_KeyUp(int& KeyCode, int Shift);
    void ListView1_MouseMove(int Button, int Shift, double X, double Y);
    void ListView1_MouseUp(int Button, int Shift, double X, double Y);
    void ListView1_BeforeLabelEdit(int& Cancel);
    void AlignHeaderWithList();
    void ListView1_SetColumnOrder(std::int16_t Index);
    void SortByHeader(long entry);
    void ListView1_Texto_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void ListView1_Texto_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void ListView1_Texto_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void ListView1_ColumnClick(ui::ColumnHeader& ColumnHeader);
    void ColumnBar_Over_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void ColumnBar_Over_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void ColumnBar_Over_MouseUp(int Index, int Button, int Shift, double X, double Y);
    long ScrollBar_GetTrueWidth(ui::ListView& ListV);
    void FlatScrollBar1_Scroll();
    void MoveHeader(long Delta, std::int16_t Skip);
    // The caption whose release is being handled: a listing it starts keeps it (hidden) instead
    // of destroying the control under the pointer; the next build takes it up again.
    int captionInEvent_ = -1;

    // The window's own keys (frmPesquisar_Frame.cpp): Enter searches, picks or opens.
    void Form_KeyDown(int& KeyCode, int Shift);
    void List2_KeyDown(int& KeyCode, int Shift);
    void List2_KeyUp(int& KeyCode, int Shift);

private:
    long AnchorStep(bool along, long& Taxa, long W_Size, long H_Size);
    void Anchored(const char* procedure, long& Order, long& Taxa, const std::function<void()>& body);
    void AnchorAll();
    void Chrome_Wire();
    void MoveOrSize(int hitTest);
    void Frame_Wire();

public:
    // ---- (end of the window as a window) ----

    // ---- the menus' commands (frmPesquisar_Commands*.cpp) ----
    void mnRefrescar_Click();
    // The check-mark options: each turns its own mark over.
    void mnIgnorar_Click();
    void mnSelect_Click();
    void mnLimparAuto_Click();
    void mnAutoExpandir_Click();
    void mnOpcoesPesquisa_Click();
    // The layout editors, each a new window owned by this one and shown without blocking.
    void mnParametros_Click();
    void mnCampos_Listagem_Click();
    void mnDefinir_Campos_Click();
    void mnEditarImpressao_Click();
    // Deletes the user's settings of the loaded search and loads its initial ones.
    void mnRepor_Click();
    void mnAjuda_Click();
    // The print preview of the list.
    void mnVisualizar_Click();
    // The editors opened from the menus, while they live.
    std::vector<std::weak_ptr<ui::Form>> OpenEditors;
    // Unloads the editors still open, as by their close boxes: they go with the window, or with the
    // search they were opened for.
    void CloseEditors();
    // ---- (end of the menus' commands) ----

private:
    // A listing that the list's error 3219 started runs no further one.
    int relistingDepth_ = 0;

    void Design();
    // The three total labels, separators, boxes and variables by number (1 to 3).
    ui::Label& DSumLabel(int n);
    ui::Image& DSumSeparator(int n);
    ui::TextBox& DSum(int n);
    std::string& DSumField(int n);
    std::string& DSumFormat(int n);
    core::Variant& DSumTotal(int n);
    // The criterion built aside is appended whole, with its line, and the input frame listed on.
    void AddCriterion(const std::string& sql, const std::string& line);
    // Frame steps 2 and 3: false when there is no search field.
    bool CriterionStart();
    // Frame step 11.
    void CriterionList();
    // The combo's entry with that text becomes selected (its Click runs); error 383 when none has it.
    static void SetComboText(ui::ComboBox& combo, const std::string& text);
};

} // namespace search
