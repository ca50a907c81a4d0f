#pragma once
// One window with every kind of control, filled with sample data: the gallery of the window layer.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"

namespace ui::gallery {

class frmGaleria : public Form
{
public:
    frmGaleria();

    Menu mnFicheiro{*this, "mnFicheiro", "&Ficheiro"};
    Menu mnNovo{mnFicheiro, "mnNovo", "&Novo"};
    Menu mnBar1{mnFicheiro, "mnBar1", "-"};
    Menu mnSair{mnFicheiro, "mnSair", "&Sair"};
    Menu mnAjuda{*this, "mnAjuda", "A&juda"};

    ImageList ImageList1{*this, "ImageList1", 16, 16};
    ImageList ImageList2{*this, "ImageList2", 32, 32};
    Timer Timer1{*this, "Timer1", 0};

    Toolbar Toolbar1{*this, "Toolbar1", Rect{0, 0, 15000, 810}};

    Frame Frame1{*this, "Frame1", Rect{120, 900, 6600, 4080}, "Dados da apólice"};
    ControlArray<ui::Label> Label{"Label"};
    TextBox FXApolice_No{Frame1, "FXApolice_No", Rect{1560, 330, 2400, 315}};
    ComboBox FXSeguradora_ID{Frame1, "FXSeguradora_ID", Rect{1560, 750, 3000, 315}, vbComboDropdownList};
    ComboBox FXMotivo{Frame1, "FXMotivo", Rect{1560, 1170, 3000, 315}, vbComboDropdown};
    MaskEdBox FXData_Inicio{Frame1, "FXData_Inicio", Rect{1560, 1590, 1500, 315}, "##-##-####"};
    DTPicker FXData_Termo{Frame1, "FXData_Termo", Rect{1560, 2010, 1800, 315}};
    CheckBox FXVerificado{Frame1, "FXVerificado", Rect{4800, 330, 1650, 255}, "Verificado"};
    OptionButton optMensal{Frame1, "optMensal", Rect{4800, 750, 1650, 255}, "Mensal"};
    OptionButton optAnual{Frame1, "optAnual", Rect{4800, 1050, 1650, 255}, "Anual"};
    CommandButton btGravar{Frame1, "btGravar", Rect{4800, 3480, 1650, 420}, "Gravar"};
    RichTextBox FXObs{Frame1, "FXObs", Rect{180, 2490, 4380, 1410}};

    TabStrip TabStrip1{*this, "TabStrip1", Rect{6900, 900, 7980, 4080}};
    Frame Frame_Recibos{*this, "Frame_Recibos", Rect{6990, 1290, 7800, 3600}};
    ListView ListView1{Frame_Recibos, "ListView1", Rect{60, 60, 7680, 3480}};

    TreeView TreeView1{*this, "TreeView1", Rect{120, 5100, 3300, 3180}};
    ListBox List1{*this, "List1", Rect{3540, 5100, 3180, 1500}, vbListBoxCheckbox};
    ListBox List2{*this, "List2", Rect{3540, 6720, 3180, 1560}};
    MonthView MonthView1{*this, "MonthView1", Rect{6900, 5100, 3900, 3180}};
    PictureBox Picture1{*this, "Picture1", Rect{10920, 5100, 1560, 1560}};
    Image Image1{*this, "Image1", Rect{12600, 5100, 480, 480}};
    VScrollBar VScroll1{*this, "VScroll1", Rect{14580, 5100, 255, 3180}};
    HScrollBar HScroll1{*this, "HScroll1", Rect{10920, 6840, 3540, 255}};
    ProgressBar ProgressBar1{*this, "ProgressBar1", Rect{10920, 7260, 3540, 300}};
    CommandButton btFechar{*this, "btFechar", Rect{13260, 7800, 1200, 420}, "Fechar"};

    StatusBar StatusBar1{*this, "StatusBar1", Rect{0, 8400, 15000, 375}};
};

} // namespace ui::gallery
