#pragma once
// Duplication of the term shown in a policy window into a new contract in force, without policy or
// proposal number, with the source contract's record rights and, as chosen, its object links,
// coverages and notes.
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "policies/lifecycle/LifecycleDialog.h"

namespace policies {

class frmApoliceDuplicar : public LifecycleDialog
{
public:
    frmApoliceDuplicar();

    void Command1_Click();
    void Command2_Click();

    ui::Label Label3{*this, "Label3", ui::Rect{240, 180, 6135, 375}, "Duplicar Apólice"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 720, 6135, 255}, "Opções de Duplicação:"};
    ui::CheckBox Check1{*this, "Check1", ui::Rect{480, 1050, 5895, 255},
                        "Ligar os riscos existentes à nova cópia desta apólice."};
    ui::CheckBox Check2{*this, "Check2", ui::Rect{480, 1380, 5895, 255}, "Copiar as coberturas selecionadas."};
    ui::CheckBox Check3{*this, "Check3", ui::Rect{480, 1710, 5895, 255}, "Copiar as observações."};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{Width() - 3420, Height() - 900, 1500, 405}, "&Duplicar"};

private:
    bool placed_ = false;
};

} // namespace policies
