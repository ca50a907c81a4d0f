#pragma once
// The dialog that registers a term's own coverage or coverage group, or changes one: a group, or a
// coverage with the entry it depends on and the detail fields it requires. It writes at once and,
// when the policy window shows its coverages, rebuilds the tree with the entry selected.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

#include <memory>

namespace policies {

class frmApolice;

class frmCobertura : public ui::Form
{
public:
    frmCobertura();

    // Set by the opener before the window is shown: the policy window (its branch fills the
    // dependency list and its coverage tree is rebuilt after a save; may be unset), the annual term
    // and the entry to change (0: a new one; after an insert, the new entry).
    std::weak_ptr<frmApolice> Main;
    long Apolice_ID = 0;
    long ID = 0;

    void Command2_Click();

    ui::Frame Frame2{*this, "Frame2", ui::Rect{0, 0, 12975, 645}, ""};
    ui::Image Image1{Frame2, "Image1", ui::Rect{0, 0, 12975, 645}};
    ui::Image Image2{Frame2, "Image2", ui::Rect{10275, 75, 480, 480}};
    ui::Label PDescrit{Frame2, "PDescrit", ui::Rect{270, 180, 9015, 240}, "Registar uma nova cobertura / garantia"};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{-90, 495, 11175, 6270}, ""};
    // The fields, placed in Frame1.
    ui::OptionButton Option1{Frame1, "Option1", ui::Rect{1170, 855, 6810, 285},
                             "Pretendo registar um novo Grupo de Coberturas:"};
    ui::Label FXDescrit_Grupo_Code_Label{Frame1, "FXDescrit_Grupo_Code_Label", ui::Rect{2610, 1395, 1410, 240}, "Código:"};
    ui::TextBox FXDescrit_Grupo_Code{Frame1, "FXDescrit_Grupo_Code", ui::Rect{4230, 1350, 1095, 315}};
    ui::Label FXDescrit_Grupo_Label{Frame1, "FXDescrit_Grupo_Label", ui::Rect{2610, 1845, 1815, 240}, "Descrição:"};
    ui::TextBox FXDescrit_Grupo{Frame1, "FXDescrit_Grupo", ui::Rect{4230, 1800, 5325, 315}};
    ui::OptionButton Option2{Frame1, "Option2", ui::Rect{1170, 2565, 7395, 285},
                             "Pretendo registar uma nova Cobertura / Garantia neste contrato:"};
    ui::Label FXDepende_Label{Frame1, "FXDepende_Label", ui::Rect{2610, 3240, 1815, 240}, "Depende de:"};
    ui::ComboBox FXDepende{Frame1, "FXDepende", ui::Rect{4230, 3195, 5325, 315}, ui::vbComboDropdownList};
    ui::Label FXDescrit_Cobertura_Code_Label{Frame1, "FXDescrit_Cobertura_Code_Label", ui::Rect{2610, 3802, 1410, 240},
                                             "Código:"};
    ui::TextBox FXDescrit_Cobertura_Code{Frame1, "FXDescrit_Cobertura_Code", ui::Rect{4230, 3757, 1095, 315}};
    ui::Label FXDescrit_Cobertura_Label{Frame1, "FXDescrit_Cobertura_Label", ui::Rect{2610, 4365, 1815, 240},
                                        "Descrição:"};
    ui::TextBox FXDescrit_Cobertura{Frame1, "FXDescrit_Cobertura", ui::Rect{4230, 4320, 5325, 315}};
    ui::CheckBox FXValor{Frame1, "FXValor", ui::Rect{4230, 4815, 2445, 240}, "Requer \"Capital\""};
    ui::CheckBox FXFranquia{Frame1, "FXFranquia", ui::Rect{7065, 4815, 2445, 240}, "Requer \"Franquia\""};
    ui::CheckBox FXTexto{Frame1, "FXTexto", ui::Rect{4230, 5175, 2445, 240}, "Requer \"Designação\""};
    ui::CheckBox FXCopagamento{Frame1, "FXCopagamento", ui::Rect{7065, 5175, 2445, 240}, "Requer \"Copagamento\""};
    ui::CheckBox FXTaxa{Frame1, "FXTaxa", ui::Rect{4230, 5535, 2445, 240}, "Requer \"Taxa\""};
    ui::CheckBox FXPremio_Fixo{Frame1, "FXPremio_Fixo", ui::Rect{7065, 5535, 2445, 240}, "Requer \"Prémio Fixo\""};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{7380, 6885, 1680, 465}, "&OK"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{9135, 6885, 1680, 465}, "&Cancelar"};

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Option1_Click();
    void Option2_Click();
    void Mode(bool group);
    // False when the message was shown; the focus goes to the box while the dialog is visible.
    bool Required(ui::TextBox& box, const char* message);
    // The contract whose change right guards the write.
    long Contract();

    std::shared_ptr<core::Object> self_;
};

} // namespace policies
