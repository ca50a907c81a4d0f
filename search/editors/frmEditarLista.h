#pragma once
// The user's editor of a search's list columns and list order: the fields that are not columns,
// the columns left to right and the sort fields, side by side. Rows move between the first two by
// buttons, double clicks or drag and drop; a column dragged onto the third list sorts by it, and a
// double click or the Delete key takes a sort field out. "&OK" stores both as the user's rows and
// lists the search again.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "search/editors/SearchEditor.h"

#include <string>

namespace search {

class frmEditarLista : public SearchEditor
{
public:
    frmEditarLista();

    ui::ImageList ImageList1{*this, "ImageList1"};
    ui::Label Band{*this, "Band", ui::Rect{-30, 0, 10635, 660}};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{-15, 585, 10620, 5520}};
    ui::Label Label1{Frame1, "Label1", ui::Rect{555, 510, 2115, 240}, "Campos Disponíveis:"};
    ui::ListView List1{Frame1, "List1", ui::Rect{555, 810, 2655, 4170}};
    ui::CommandButton Command1{Frame1, "Command1", ui::Rect{3420, 2430, 795, 315}, ">"};
    ui::CommandButton Command2{Frame1, "Command2", ui::Rect{3420, 2910, 795, 315}, "<"};
    ui::Label Label2{Frame1, "Label2", ui::Rect{4410, 555, 2595, 240}, "Selecionados para a listagem:"};
    ui::ListView List2{Frame1, "List2", ui::Rect{4395, 840, 2655, 4170}};
    ui::Label Label3{Frame1, "Label3", ui::Rect{7605, 555, 1815, 225}, "Ordenar listagem por:"};
    ui::ListView List3{Frame1, "List3", ui::Rect{7605, 840, 2355, 4170}};
    ui::CommandButton Command3{*this, "Command3", ui::Rect{6555, 6240, 1800, 420}, "&OK"};
    ui::CommandButton Command4{*this, "Command4", ui::Rect{8415, 6225, 1875, 420}, "&Cancelar"};

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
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

    // For the tests: what the window's private state holds.
    bool ListsChangedForTest() const { return ListsChanged; }
    const std::string& DragSourceForTest() const { return DragSource; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void MoveIn();
    void MoveBack();
    void AddSortField();
    void RemoveSortField();

    bool ListsChanged = false;
    std::string DragSource;
};

} // namespace search
