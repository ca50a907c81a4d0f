#pragma once
// The user's editor of a search's search fields and their order: the fields not offered on the
// left, the offered ones in their order on the right, moved by buttons, double clicks or drag and
// drop. "&OK" stores the right-hand list as the user's rows and reloads the search window.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "search/editors/SearchEditor.h"

#include <string>

namespace search {

class frmEditarParametros : public SearchEditor
{
public:
    frmEditarParametros();

    ui::ImageList ImageList1{*this, "ImageList1"};
    ui::Label Band{*this, "Band", ui::Rect{-30, -15, 9600, 675}};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{-30, 570, 9645, 5490}};
    ui::Label Label1{Frame1, "Label1", ui::Rect{510, 480, 2115, 255}, "Campos Disponíveis:"};
    ui::ListView List1{Frame1, "List1", ui::Rect{510, 780, 2655, 4170}};
    ui::CommandButton Command1{Frame1, "Command1", ui::Rect{3450, 2400, 735, 315}, ">"};
    ui::CommandButton Command2{Frame1, "Command2", ui::Rect{3450, 2880, 735, 315}, "<"};
    ui::Label Label2{Frame1, "Label2", ui::Rect{4470, 480, 2115, 255}, "Parametros:"};
    ui::ListView List2{Frame1, "List2", ui::Rect{4470, 780, 2655, 4170}};
    ui::CommandButton Command3{*this, "Command3", ui::Rect{7515, 1410, 1695, 375}, "&OK"};
    ui::CommandButton Command4{*this, "Command4", ui::Rect{7515, 1830, 1695, 375}, "&Cancelar"};
    ui::StatusBar StatusBar1{*this, "StatusBar1", ui::Rect{0, 0, 9510, 315}};

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void List1_DblClick();
    void List2_DblClick();
    void List1_OLEStartDrag();
    void List2_OLEStartDrag();
    void List1_OLEDragDrop();
    void List2_OLEDragDrop();
    void List1_ItemClick(ui::ListItem& Item);
    void List2_ItemClick(ui::ListItem& Item);
    void List1_BeforeLabelEdit(int& Cancel);
    void List2_BeforeLabelEdit(int& Cancel);

    // For the tests: the window's private state.
    bool ListsChangedForTest() const { return ListsChanged; }
    const std::string& DragSourceForTest() const { return DragSource; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Offer();
    void Withdraw();

    bool ListsChanged = false;
    std::string DragSource;
};

} // namespace search
