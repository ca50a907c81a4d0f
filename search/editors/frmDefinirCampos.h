#pragma once
// The administrator's editor of a search's fields and tables: both read into two lists when it
// loads, changed through the field and table dialogs and removed here, and written by "&OK". It
// starts locked: a user without the password may only set his own print widths.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Timer.h"
#include "search/editors/SearchEditor.h"

#include <memory>
#include <vector>

namespace search {

class frmDefinirCampos : public SearchEditor
{
public:
    frmDefinirCampos();

    // True until the administrator's password was given; the field dialog and the save read it.
    bool Locked = true;

    ui::ImageList ImageList1{*this, "ImageList1"};
    ui::TabStrip TabStrip1{*this, "TabStrip1", ui::Rect{120, 120, 7050, 5235}};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{240, 540, 6810, 4695}};
    ui::ListView ListView1{Frame1, "ListView1", ui::Rect{0, 0, 6810, 4155}};
    ui::CommandButton Command1{Frame1, "Command1", ui::Rect{0, 4275, 1215, 375}, "&Adicionar"};
    ui::CommandButton Command5{Frame1, "Command5", ui::Rect{1275, 4275, 1215, 375}, "&Editar"};
    ui::CommandButton Command3{Frame1, "Command3", ui::Rect{2550, 4275, 1215, 375}, "&Remover"};
    ui::Frame Frame2{*this, "Frame2", ui::Rect{240, 540, 6810, 4695}};
    ui::ListView ListView2{Frame2, "ListView2", ui::Rect{0, 0, 6810, 4155}};
    ui::CommandButton Command8{Frame2, "Command8", ui::Rect{0, 4275, 1215, 375}, "&Adicionar"};
    ui::CommandButton Command6{Frame2, "Command6", ui::Rect{1275, 4275, 1215, 375}, "&Editar"};
    ui::CommandButton Command7{Frame2, "Command7", ui::Rect{2550, 4275, 1215, 375}, "&Remover"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{7320, 240, 1575, 375}, "&OK"};
    ui::CommandButton Command4{*this, "Command4", ui::Rect{7320, 690, 1575, 375}, "&Cancelar"};
    // Runs the password prompt after a double click on the window; the opener stops it.
    ui::Timer Timer1{*this, "Timer1", 0};

    // Enables the five commands that only the administrator uses, or disables them while locked.
    void FrmLock();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void ListView1_DblClick();
    void ListView2_DblClick();
    void ListView1_BeforeLabelEdit(int& Cancel);
    void ListView2_BeforeLabelEdit(int& Cancel);
    void TabStrip1_Click();
    void Form_DblClick();
    void Timer1_Timer();

    // For the tests: what the window's private state holds.
    bool ChangedForTest() const { return Changed; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void OpenField(bool update);
    void OpenTable(bool update);
    void Remove(ui::ListView& list, const std::string& question);
    void Keep(const std::shared_ptr<ui::Form>& dialog);

    bool Changed = false;
    std::vector<std::weak_ptr<ui::Form>> dialogs_;
};

} // namespace search
