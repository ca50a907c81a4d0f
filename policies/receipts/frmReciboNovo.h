#pragma once
// The new-receipt wizard: the user finds the client (or a policy by its number), picks one of the
// client's annual terms, the kind and number of the receipt and, if wished, its total; Finalizar
// opens a policy window on that term which starts the new receipt with those presets. Closing that
// window brings a fresh wizard, so receipts are entered one after another until one is cancelled.
#include "common/frmMainChilds.h"
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

#include <memory>

namespace policies {

class frmReciboNovo : public ui::Form
{
public:
    frmReciboNovo();

    // The host's callback object (may be nothing), the public class that asked for the wizard, the
    // host's list position and the hidden owner window: all handed on to the policy window.
    core::Variant CallbackClass;
    core::Variant MainClass;
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    std::shared_ptr<frmMainChilds> frmParent;

    // Enables "&Finalizar" exactly when a client is chosen, a term is listed and the receipt has a
    // number.
    void CanFinalizar();

    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 9360, 975}};
    ui::Label Label1{Picture1, "Label1", ui::Rect{240, 165, 6255, 255}, "Novo Recibo"};
    ui::Label Label2{Picture1, "Label2", ui::Rect{240, 480, 8055, 255},
                     "Assistente de criação de recibos de prémio, estorno, indemnização e rembolso"};
    ui::Image Image1{Picture1, "Image1", ui::Rect{8580, 240, 480, 480}};
    ui::Label Label3{*this, "Label3", ui::Rect{240, 1215, 1455, 255}, "Cliente:"};
    ui::TextBox FXCliente_ID{*this, "FXCliente_ID", ui::Rect{1800, 1170, 7215, 315}};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 1635, 1455, 255}, "Apólice:"};
    ui::TextBox FXApolice_ID{*this, "FXApolice_ID", ui::Rect{1800, 1590, 2535, 315}};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{1800, 2010, 7215, 2295}};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 4500, 3000, 255}, "Detalhes do Recibo:"};
    ui::Label Label6{*this, "Label6", ui::Rect{240, 4935, 1455, 255}, "Tipo de Recibo:"};
    ui::ComboBox FXTipo_ID{*this, "FXTipo_ID", ui::Rect{1800, 4890, 3495, 315}, ui::vbComboDropdownList};
    ui::Label Label7{*this, "Label7", ui::Rect{240, 5355, 1455, 255}, "Nº de Recibo:"};
    ui::TextBox FXRecibo_No{*this, "FXRecibo_No", ui::Rect{1800, 5310, 3495, 315}};
    ui::Label Label8{*this, "Label8", ui::Rect{240, 5775, 1455, 255}, "Prémio Total:"};
    ui::TextBox FXPremio_Total{*this, "FXPremio_Total", ui::Rect{1800, 5730, 1935, 315}};
    ui::CommandButton Command3{*this, "Command3", ui::Rect{6240, 5970, 1335, 375}, "&Finalizar"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{7680, 5970, 1335, 375}, "&Cancelar"};

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void FXCliente_ID_Change();
    void FXCliente_ID_LostFocus();
    void FXApolice_ID_LostFocus();
    void ListView1_ItemClick(ui::ListItem& item);
    void FXPremio_Total_GotFocus();
    void FXPremio_Total_LostFocus();
    void Command3_Click();
    // Lists the terms the statement reads, the first one selected.
    void FillApolices(const std::string& sql);
    // The client of the list's selected row, or none when the list is empty.
    void ClienteDaApolice();

    // An open wizard keeps itself alive, as the window system keeps its open windows.
    std::shared_ptr<frmReciboNovo> self_;
    // Finalizar gave the owner window to the policy window it opened.
    bool ownerHandedOn_ = false;
};

} // namespace policies
