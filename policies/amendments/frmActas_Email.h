#pragma once
// The window that sends an amendment by e-mail ("Enviar Acta"): the recipient chosen from the
// insurer's addresses or the colleagues', the copies, the files attached, and the amendment's HTML
// report previewed in the browser.
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Toolbar.h"

#include <memory>
#include <string>

namespace policies {

class frmActas;

class frmActas_Email : public ui::Form
{
public:
    frmActas_Email();

    // Set by the amendment window before it shows this one.
    std::weak_ptr<frmActas> Main;
    long Acta_ID = 0;

    // The amendment's report written below the desktop's "Reports"; its path, or "" when nothing was
    // written (no template, a failed probe or an error).
    std::string DoReport();
    // The report's HTML form of a value; the value's text unchanged on an error.
    std::string Pt(const core::Variant& text);
    // Copies the file into the contact's archive folder and records it; the archived copy's path, or
    // "" when nothing was archived (each failure says why).
    std::string ImportarFicheiro(const std::string& strFileSource, long Contacto_ID, long Apolice_Main_ID,
                                 const std::string& Descrit);
    // Applies the attachments option: the list painted, the toolbar's buttons enabled or not.
    void FXIncluirAnexos_Click();

    long ApoliceId() const { return Apolice_ID; }
    long ApoliceMainId() const { return Apolice_Main_ID; }
    long SeguradoraId() const { return Seguradora_ID; }
    bool IsSending() const { return Sending; }

    ui::PictureBox Frame1{*this, "Frame1", ui::Rect{0, 0, 11760, 915}};
    ui::Image Image1{Frame1, "Image1", ui::Rect{0, 0, 9000, 1050}};
    ui::Image Image2{Frame1, "Image2", ui::Rect{7560, 0, 6780, 1050}};
    ui::Label FXCliente{Frame1, "FXCliente", ui::Rect{270, 240, 6660, 255}, "(Nome do Cliente)"};
    ui::Label FXApolice{Frame1, "FXApolice", ui::Rect{2925, 225, 7065, 255}, "(Nome da Companhia)"};
    ui::Label FXSeguradora{Frame1, "FXSeguradora", ui::Rect{2835, 495, 7155, 255}, "(Nome da Companhia)"};
    ui::Frame Frame2{*this, "Frame2", ui::Rect{-45, 765, 10680, 5775}};
    ui::Label FXActa_ID{Frame2, "FXActa_ID", ui::Rect{810, 495, 3240, 240}, "Acta nº:"};
    ui::Label FXDestinatario_Label{Frame2, "FXDestinatario_Label", ui::Rect{810, 1080, 1410, 240}, "Destinatário:"};
    ui::ComboBox FXDestinatario{Frame2, "FXDestinatario", ui::Rect{2160, 1035, 7215, 315}, ui::vbComboDropdown};
    ui::CheckBox FXCC{Frame2, "FXCC", ui::Rect{2160, 1440, 5820, 240},
                      "Enviar uma cópia do email para o executivo do contrato."};
    ui::CheckBox FXCC_User{Frame2, "FXCC_User", ui::Rect{2160, 1755, 5820, 240}, "Enviar uma cópia do email para mim."};
    // The two options are wider than designed, so that their captions show whole.
    ui::CheckBox FXIncluirAnexos{Frame2, "FXIncluirAnexos", ui::Rect{810, 2340, 5400, 285},
                                 "Sim, pretendo incluir ficheiros anexos à mensagem:"};
    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::ImageList ImageList2{*this, "ImageList2", 16, 16};
    ui::Toolbar Toolbar1{Frame2, "Toolbar1", ui::Rect{6885, 2430, 2700, 375}};
    ui::ListView ListView2{Frame2, "ListView2", ui::Rect{810, 2880, 8565, 2175}};
    ui::CheckBox FXAnexar{Frame2, "FXAnexar", ui::Rect{4515, 5130, 4860, 240},
                         "Anexar documentos ao Arquivo Documental:"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{90, 6660, 1680, 465}, "&Pré-visualizar"};
    ui::CommandButton Command3{*this, "Command3", ui::Rect{6660, 6660, 1680, 465}, "&Enviar"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{8400, 6660, 1680, 465}, "&Cancelar"};

private:
    void Form_Load();
    void FXDestinatario_KeyPress(int& KeyAscii);
    void Toolbar1_ButtonClick(ui::ToolbarButton& button);
    void ListView2_DblClick();
    void Command1_Click();
    void Command2_Click();
    // Sends the report to the recipient and the copies, counts the send on the amendment and files
    // the first opening mail.
    void Command3_Click();
    // The window while a send is prepared and awaited, and back.
    void Lock();
    void Unlock();
    // The entry of the amendment window's state box, 0 without the window.
    long MainState() const;

    long Apolice_ID = 0;
    long Apolice_Main_ID = 0;
    long Seguradora_ID = 0;
    bool Sending = false;
    bool placed_ = false;
    // What the user is told of the last report whose file could not be written ("" when it was).
    std::string reportNotWritten_;
    std::shared_ptr<frmActas_Email> self_;
};

} // namespace policies
