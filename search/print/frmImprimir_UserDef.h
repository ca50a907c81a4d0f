#pragma once
// The user's editor of a search's print layout: the fields not printed, the printed columns left to
// right and the sort of the printout, with the space the columns take on the page as numbers and
// gauges. Fields move between the first two lists by buttons, double clicks or drag and drop, and
// only when they fit; a column dragged onto the third list sorts by it. "&Sair" stores the layout
// and closes, "&Ver Impressão" stores it and shows the printed listing.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextBox.h"
#include "search/editors/SearchEditor.h"
#include "search/engine/PrintLayout.h"

#include <string>

namespace search {

class frmImprimir_UserDef : public SearchEditor
{
public:
    frmImprimir_UserDef();

    // The report's caption: the search's print caption.
    std::string Capt;
    // The search window's criteria when the editor was opened (the print reads the window's own).
    std::string strWhere;

    ui::Label Band{*this, "Band", ui::Rect{0, 0, 11670, 585}};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{0, 525, 11670, 6180}};
    ui::Label Label1{Frame1, "Label1", ui::Rect{600, 540, 2910, 240}, "Campos Disponíveis:"};
    ui::ListView List1{Frame1, "List1", ui::Rect{600, 810, 2910, 5070}};
    ui::CommandButton Command1{Frame1, "Command1", ui::Rect{3855, 2175, 1335, 315}, ">"};
    ui::CommandButton Command2{Frame1, "Command2", ui::Rect{3855, 2535, 1335, 315}, "<"};
    ui::TextBox esp_disp{Frame1, "esp_disp", ui::Rect{3735, 3495, 735, 285}};
    ui::TextBox esp_util{Frame1, "esp_util", ui::Rect{4575, 3495, 675, 285}};
    ui::Label Label4{Frame1, "Label4", ui::Rect{3555, 5475, 1020, 400}, "Espaço Disponível:"};
    ui::ProgressBar ProgressBar1{Frame1, "ProgressBar1", ui::Rect{3975, 3795, 255, 1635}};
    ui::Label Label5{Frame1, "Label5", ui::Rect{4560, 5475, 900, 400}, "Espaço Utilizado:"};
    ui::ProgressBar ProgressBar2{Frame1, "ProgressBar2", ui::Rect{4815, 3795, 255, 1635}};
    ui::Label Label2{Frame1, "Label2", ui::Rect{5505, 540, 2910, 240}, "Campos Selecionados:"};
    ui::ListView List2{Frame1, "List2", ui::Rect{5505, 810, 2910, 5070}};
    ui::CommandButton Command3{Frame1, "Command3", ui::Rect{9390, 555, 1935, 370}, "&Sair"};
    ui::CommandButton Command4{Frame1, "Command4", ui::Rect{9390, 975, 1935, 370}, "&Ver Impressão"};
    ui::CommandButton Command5{Frame1, "Command5", ui::Rect{9390, 1395, 1935, 370}, "&Cancelar"};
    ui::Label Label3{Frame1, "Label3", ui::Rect{8895, 2445, 2445, 240}, "Ordenar impressão por:"};
    ui::ListView List3{Frame1, "List3", ui::Rect{8895, 2715, 2445, 3165}};
    ui::StatusBar StatusBar1{*this, "StatusBar1", ui::Rect{0, 6765, 11670, 315}};
    ui::ImageList ImageList1{*this, "ImageList1"};

    // Stores both lists as the user's layout; reports its own errors. True when stored, or when
    // there was nothing to store: lists that did not load whole are never stored over the user's.
    bool SavePrints();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void List1_Click();
    void List1_ItemClick();
    void List2_Click();
    void List2_ItemClick();
    void List1_DblClick();
    void List2_DblClick();
    void List3_DblClick();
    void List1_OLEStartDrag();
    void List2_OLEStartDrag();
    void List1_OLEDragDrop();
    void List2_OLEDragDrop();
    void List3_OLEDragDrop();
    void List1_BeforeLabelEdit(int& Cancel);
    void List2_BeforeLabelEdit(int& Cancel);
    void List3_BeforeLabelEdit(int& Cancel);
    void Form_KeyUp(int& KeyCode, int Shift);

    const std::string& DragSourceForTest() const { return DragSource; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void ShowSpace();
    void Select();
    void GiveBack();
    void AddSortField();
    void RemoveSortField();
    void ShowField(ui::ListView& list);

    PrintLayout::Space space;
    std::string DragSource;
    bool loaded_ = false; // all three lists were read
};

} // namespace search
