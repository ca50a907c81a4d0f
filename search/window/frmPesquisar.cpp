#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/com/CallByName.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Constants.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "search/component/Data.h"
#include "search/engine/SearchRules.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/modGeneral_Module_Window.h"

using core::Variant;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";
constexpr ui::Color Ground = 0xF4F4F4;
constexpr ui::Color PanelText = 0x8D6750;

} // namespace

frmPesquisar::frmPesquisar() : ui::Form("frmPesquisar", "Pesquisar", ui::Rect{0, 0, 17460, 10275})
{
    rsList = std::make_shared<db::Recordset>();
    Pick_Wire();
    Design();
    Design_Frame();
    Header_Wire();
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

frmPesquisar::~frmPesquisar() = default;

void frmPesquisar::Design()
{
    SetBackColor(Ground);
    Label9.SetForeColor(0xFFFFFF);
    Label9.SetFont(ui::Font{"Verdana", 15.75, true});
    FXSoftware_Nome.SetForeColor(0xFFFFFF);
    FXSoftware_Nome.SetFont(ui::Font{"Tahoma", 15});
    FXSoftware_Nome.SetEllipsis(true);
    for (ui::Label* label :
         {&Label9, &FXSoftware_Nome, &FXRefrescar, &FXLimpar, &FXCurrent_Label, &FXProcurar, &FXLimpar2})
        label->SetBackStyle(0);
    for (ui::Label* label : {&Label6, &Label12, &Label3, &Label4, &Label7, &Label8, &Label10, &Label11})
        label->SetAutoSize(true);
    FXRefrescar.SetEnabled(false);
    FXLimpar.SetEnabled(false);

    // The field list: the caption shows, the sub-items carry the field's definition.
    Parametros.SetView(ui::lvwReport);
    Parametros.SetHideColumnHeaders(true);
    Parametros.SetFullRowSelect(true);
    Parametros.SetLabelEdit(ui::lvwManual);
    Parametros.ColumnHeaders().Add(-1, "Campo", "Campo", 2800);
    for (const char* key : {"descrit", "type", "bound_field", "list_field", "sql_descrit", "format"})
        Parametros.ColumnHeaders().Add(-1, key, key, 0);
    try {
        ImageList4.Add(
            -1, "", ui::LoadPicture(modGeneral_Module::MediaFile(modGeneral_Module::ComponentFolder(), "campo.png")));
    } catch (...) {
        // Without its picture the field list shows its items without an icon.
    }
    Parametros.SetSmallIcons(&ImageList4);

    for (ui::Frame* frame : {&FrameTexto, &FrameHora, &FrameNumber, &FrameYesNo, &FrameCombo})
        frame->SetVisible(false);
    Combo1.AddItem("Sim");
    Combo1.AddItem("Não");

    FXLimpar2.SetVisible(false);
    FXLimpar2_Fundo.SetVisible(false);
    FXLimpar2_Over.SetVisible(false);
    FXLimpar2_Click.SetVisible(false);

    List2.SetBackColor(0xFBFBFB);
    List2.SetForeColor(PanelText);
    List2.SetToolTipText("Restrições Processadas");

    Command8.SetEnabled(false);
    Command3.SetEnabled(false);
    for (ui::Control* hidden :
         std::initializer_list<ui::Control*>{&Command10, &Command8, &Command3, &Command2, &Label1, &Combo2, &Label2,
                                             &Combo3, &Label5, &Combo4, &DSUM1, &DSUM2, &DSUM3})
        hidden->SetVisible(false);
    for (ui::TextBox* box : {&DSUM1, &DSUM2, &DSUM3}) {
        box->SetLocked(true);
        box->SetAlignment(ui::vbRightJustify);
    }

    Parametros.ItemClick = [this](ui::ListItem& item) { Parametros_ItemClick(item); };
    Parametros.Validate = [this](bool& cancel) { Parametros_Validate(cancel); };
    Parametros.KeyDown = [this](int& key, int shift) { Parametros_KeyDown(key, shift); };
    Parametros.KeyUp = [this](int& key, int shift) { Parametros_KeyUp(key, shift); };
    Parametros.MouseUp = [this](int button, int shift, double x, double y) { Parametros_MouseUp(button, shift, x, y); };
    Parametros.BeforeLabelEdit = [this](int& cancel) { Parametros_BeforeLabelEdit(cancel); };
    Text1.KeyDown = [this](int& key, int shift) { Text1_KeyDown(key, shift); };
    Text1.KeyUp = [this](int& key, int shift) { Text1_KeyUp(key, shift); };
    Combo2.Click = [this] { Combo2_Click(); };
    Combo2.LostFocus = [this] { Combo2_LostFocus(); };
    Combo3.Click = [this] { Combo3_Click(); };
    Combo3.LostFocus = [this] { Combo3_LostFocus(); };
    Combo4.Click = [this] { Combo4_Click(); };
    Combo4.LostFocus = [this] { Combo4_LostFocus(); };
    Combo5.Click = [this] { Combo5_Click(); };
    Combo5.LostFocus = [this] { Combo5_LostFocus(); };
    Combo5.KeyDown = [this](int& key, int shift) { Combo5_KeyDown(key, shift); };
    Combo5.KeyUp = [this](int& key, int shift) { Combo5_KeyUp(key, shift); };
    Hora_Ini.SetAlignment(ui::vbRightJustify);
    Hora_Fim.SetAlignment(ui::vbRightJustify);
    Hora_Ini.Validate = [this](bool& cancel) { Hora_Ini_Validate(cancel); };
    Hora_Fim.Validate = [this](bool& cancel) { Hora_Fim_Validate(cancel); };
    for (ui::TextBox* box : {&NumberIni, &NumberFim}) {
        box->SetAlignment(ui::vbRightJustify);
        box->SetText("0");
        box->SetTag("0");
    }
    NumberIni.GotFocus = [this] { NumberIni_GotFocus(); };
    NumberFim.GotFocus = [this] { NumberFim_GotFocus(); };
    NumberIni.Validate = [this](bool& cancel) { NumberIni_Validate(cancel); };
    NumberFim.Validate = [this](bool& cancel) { NumberFim_Validate(cancel); };
    NumberIni.LostFocus = [this] { NumberIni_LostFocus(); };
    NumberFim.LostFocus = [this] { NumberFim_LostFocus(); };
    List2.KeyUp = [this](int&, int) { CtrlDown = false; };
    List2.KeyDown = [this](int& key, int shift) { KeyEvents(key, shift); };
    // The search button lists at once.
    FXProcurar.MouseDown = [this](int, int, double, double) {
        if (!Command10.Enabled()) return;
        ForceList = true;
        Command10_Click();
    };
    Command10.Click = [this] { Command10_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command2.Click = [this] { Command2_Click(); };

    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetHideSelection(false);
    FlatScrollBar1.SetVisible(false);

    for (int n = 1; n <= 3; ++n) {
        DSumLabel(n).SetVisible(false);
        DSumLabel(n).SetForeColor(PanelText);
        DSumLabel(n).SetBackStyle(0);
        DSumLabel(n).SetAlignment(ui::vbRightJustify);
        DSumSeparator(n).SetVisible(false);
    }
}

ui::Label& frmPesquisar::DSumLabel(int n) { return n == 1 ? DSUM1_Label : n == 2 ? DSUM2_Label : DSUM3_Label; }
ui::Image& frmPesquisar::DSumSeparator(int n)
{
    return n == 1 ? DSUM1_Separator : n == 2 ? DSUM2_Separator : DSUM3_Separator;
}
ui::TextBox& frmPesquisar::DSum(int n) { return n == 1 ? DSUM1 : n == 2 ? DSUM2 : DSUM3; }
std::string& frmPesquisar::DSumField(int n) { return n == 1 ? strDSumField1 : n == 2 ? strDSumField2 : strDSumField3; }
std::string& frmPesquisar::DSumFormat(int n)
{
    return n == 1 ? strDSumFormat1 : n == 2 ? strDSumFormat2 : strDSumFormat3;
}
Variant& frmPesquisar::DSumTotal(int n) { return n == 1 ? varDSumTotal1 : n == 2 ? varDSumTotal2 : varDSumTotal3; }

void frmPesquisar::SetComboText(ui::ComboBox& combo, const std::string& text) { combo.SetText(text); }

void frmPesquisar::Form_Load()
{
    Trap(FormName, "Form_Load", [&] {
        HeaderOrigin = core::CLng(Variant(ListView1_Bar_Fundo.Left() + 45));
        Menus = std::make_shared<frmPesquisar_Menus>();
        Menus->MainForm = this;
        ui::Load(*Menus);

        Tlista = std::make_unique<Lista>(Data);
        Tlista->Erro = [this] { Tlista_Erro(); };

        if (Data.strCurrentUser == "sa") {
            Menus->mnbar5.SetVisible(true);
            Menus->mnDefinir_Campos.SetVisible(true);
        }

        Data_Fim.SetValue(Variant(core::DateAdd("d", 1, core::Date())));
        Data_Ini.SetValue(Variant(core::Date()));
        LastWidth = core::CLng(Variant(Width()));
        LastHeight = core::CLng(Variant(Height()));

        if (SearchRules::EqualsFalse(OnClick_Action)) {
            Menus->mnRegisto.SetCaption("&Selecionar");
            Menus->mnRegisto.SetEnabled(true);
            Menus->mnNovoRegisto.SetEnabled(false);
        } else {
            Menus->mnRegisto.SetCaption("&Abrir");
            Menus->mnRegisto.SetEnabled(true);
            Menus->mnNovoRegisto.SetEnabled(true);
        }

        ListView1_ClearHeaders();
    });
}

void frmPesquisar::Form_Unload(int& /*Cancel*/)
{
    Trap(FormName, "Form_Unload", [&] {
        CloseEditors();
        if (Working) Sair();
        if (rsList && rsList->State() == db::adStateOpen) rsList->Close();
        if (Menus) {
            ui::Unload(*Menus);
            Menus->MainForm = nullptr;
        }
        if (CallbackClass.IsObject() && !CallbackClass.IsNothing() && clCurrentIndex != 0) {
            try {
                Variant index = clCurrentIndex, object = clCurrentObject, related = clLast_Related_ID;
                com::CallByName(CallbackClass, "RemoteActivate", com::vbMethod, Variant(std::int16_t(0)), index, object,
                                related, Variant(std::int16_t(9000)));
            } catch (...) {
                // The caller's callback failing changes nothing here.
            }
        }
    });
}

void frmPesquisar::OpcoesPesquisa(bool Visible)
{
    Trap(FormName, "OpcoesPesquisa", [&] {
        if (Visible == bOptionsVisible) return;
        Menus->mnOpcoesPesquisa.SetChecked(Visible);
        bOptionsVisible = Visible;
    });
}

} // namespace search
