#pragma once
// The clients a search of the new-receipt wizard found when there were several: the user selects
// one (or cancels) and the wizard reads the choice.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"

namespace policies {

class frmReciboNovo_Cliente : public ui::Form
{
public:
    frmReciboNovo_Cliente();

    // True when the user left through "&Cancelar".
    bool Cancelar = false;

    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 180, 6255, 255}, "Vários clentes foram encontrados."};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 480, 6255, 255},
                     "Selecione um dos clientes abaixo, para continuar."};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{6720, 120, 1455, 375}, "&Selecionar"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{6720, 540, 1455, 375}, "&Cancelar"};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{120, 1020, 8055, 3015}};
};

} // namespace policies
