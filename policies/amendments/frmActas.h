#pragma once
// The amendment window ("Actas"): one amendment of a policy term, with its header, dates, state,
// the people and dates of its resolution or cancellation, subject, notes, verification, scanned
// document and audit captions. Opened by the policy window, the amendment history and the class Actas.
#include "common/frmMainChilds.h"
#include "common/ucVxObs.h"
#include "platform/core/Variant.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Toolbar.h"

#include <memory>
#include <string>

namespace policies {

class frmActas : public ui::Form
{
public:
    frmActas();

    // Set by the opener before the window is shown; read while it loads.
    long Acta_ID = 0;
    bool IsNew = false;
    long Contacto_ID = 0;
    long Apolice_ID = 0;
    std::string Username;
    // The window that opened this one (may be nothing): its Reactivate is called with 1 on closing.
    core::Variant OwnerForm;
    core::Variant MainClass;
    core::Variant CallbackClass;
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    std::shared_ptr<frmMainChilds> frmParent;

    // Lays out the resolution and cancellation fields: hidden for a new amendment.
    void FormAdjust();

    // header
    // The header band: a picture box, so that it is painted in its own colour.
    ui::PictureBox Frame1{*this, "Frame1", ui::Rect{0, 0, 11355, 975}};
    ui::Label FXCliente{Frame1, "FXCliente", ui::Rect{240, 180, 5400, 255}, "(Nome do Cliente)"};
    ui::Label FXApolice{Frame1, "FXApolice", ui::Rect{5760, 180, 5355, 255}, "(Nome da Companhia)"};
    ui::Label FXSeguradora{Frame1, "FXSeguradora", ui::Rect{5760, 540, 5355, 255}, "(Nome da Companhia)"};
    ui::Label FXActa_ID{*this, "FXActa_ID", ui::Rect{240, 1110, 1980, 255}, "Acta nº:"};
    // The scanned document, beside the amendment number.
    ui::ImageList ImageList7{*this, "ImageList7", 16, 16};
    ui::Toolbar Toolbar7{*this, "Toolbar7", ui::Rect{2280, 1065, 345, 330}};
    // dates and state
    ui::Label FXData_Label{*this, "FXData_Label", ui::Rect{240, 1545, 1500, 255}, "Data Acta:"};
    ui::DTPicker FXData{*this, "FXData", ui::Rect{1800, 1500, 1800, 315}};
    ui::Label FXData_Envio_Label{*this, "FXData_Envio_Label", ui::Rect{3840, 1545, 1200, 255}, "Data Efeito:"};
    ui::DTPicker FXData_Envio{*this, "FXData_Envio", ui::Rect{5040, 1500, 1800, 315}};
    ui::Label FXEstado_ID_Label{*this, "FXEstado_ID_Label", ui::Rect{7080, 1545, 720, 255}, "Estado:"};
    ui::ComboBox FXEstado_ID{*this, "FXEstado_ID", ui::Rect{7800, 1500, 3315, 315}, ui::vbComboDropdownList};
    ui::Label FXData_Resolucao_Label{*this, "FXData_Resolucao_Label", ui::Rect{240, 2085, 1500, 255},
                                     "Data Resolução:"};
    ui::DTPicker FXData_Resolucao{*this, "FXData_Resolucao", ui::Rect{1800, 2040, 2280, 315}};
    ui::Label FXResolucao_User_ID_Label{*this, "FXResolucao_User_ID_Label", ui::Rect{4320, 2085, 1320, 255},
                                        "Resolvido por:"};
    ui::ComboBox FXResolucao_User_ID{*this, "FXResolucao_User_ID", ui::Rect{5640, 2040, 5475, 315},
                                     ui::vbComboDropdownList};
    ui::Label FXData_Anulacao_Label{*this, "FXData_Anulacao_Label", ui::Rect{240, 2625, 1500, 255},
                                    "Data Anulação:"};
    ui::DTPicker FXData_Anulacao{*this, "FXData_Anulacao", ui::Rect{1800, 2580, 2280, 315}};
    ui::Label FXAnulacao_User_ID_Label{*this, "FXAnulacao_User_ID_Label", ui::Rect{4320, 2625, 1320, 255},
                                       "Anulado por:"};
    ui::ComboBox FXAnulacao_User_ID{*this, "FXAnulacao_User_ID", ui::Rect{5640, 2580, 5475, 315},
                                    ui::vbComboDropdownList};
    // subject and notes
    ui::Label FXTipo_Label{*this, "FXTipo_Label", ui::Rect{240, 3165, 1500, 255}, "Assunto:"};
    ui::ComboBox FXTipo{*this, "FXTipo", ui::Rect{1800, 3120, 9315, 315}, ui::vbComboDropdown};
    ucVxObs FXObs{*this, "FXObs", ui::Rect{240, 3690, 10875, 2805}};
    // verification
    ui::CheckBox FXVerified{*this, "FXVerified", ui::Rect{240, 6690, 1800, 255}, "Acta Verificada"};
    // buttons and audit captions
    ui::CommandButton Command4{*this, "Command4", ui::Rect{90, 7395, 1335, 375}, "&Imprimir"};
    ui::CommandButton Command3{*this, "Command3", ui::Rect{1515, 7395, 1335, 375}, "&Enviar Acta"};
    ui::Label FXCriado{*this, "FXCriado", ui::Rect{2970, 7380, 5300, 195}};
    ui::Label FXModificado{*this, "FXModificado", ui::Rect{2970, 7590, 5300, 195}};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{8400, 7395, 1335, 375}, "&OK"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{9780, 7395, 1335, 375}, "&Cancelar"};
    // the scan's replacement menu, never shown in a menu bar
    ui::Menu mnImportarActa{*this, "mnImportarActa", "Importar"};
    ui::Menu mnImportarActaSubstituir{mnImportarActa, "mnImportarActaSubstituir", "Substituir Acta"};

    // The scan button: opens the amendment's document, or offers to import one.
    void Toolbar7_ButtonClick();
    // Any release over the scan button checks the amendment and its contract; a right release by a
    // user who may change the contract pops up "Substituir Acta".
    void Toolbar7_MouseUp(int button, int shift, double x, double y);
    // "Substituir Acta": a chosen file moves into the archive as the amendment's document, and opens.
    void mnImportarActaSubstituir_Click();

    void FXApolice_Click();
    void FXEstado_ID_Click();
    void FXVerified_Click();

    // Saves the window's fields into the amendment row: True when the row was updated.
    bool Gravar();
    // OK: save, then offer to send the report the amendment's state calls for.
    void Command1_Click();
    // Cancel: a new amendment's row goes with the window.
    void Command2_Click();
    // Send: save, then open the sending window.
    void Command3_Click();
    // Print: the amendment merged into the "Acta.doc" template, opened by the desktop.
    void Command4_Click();
    // Writes the printout (to the desktop's "Reports" folder when fileName is empty, which then
    // receives that path); the path written, or "False".
    std::string DoReport(std::string& fileName);
    // The text in RTF notation, for a value set into the document.
    std::string StringRTF(const std::string& text);

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_QueryUnload(int& cancel, int unloadMode);
    void DeleteNew();
    bool NewWindow() const { return Contacto_ID != 0 && (IsNew || Acta_ID == 0); }
    void ClearKey(ui::Control& control, const char* procedure, int keyCode);
    // The loading fills the verification box: its Click then stores nothing.
    bool filling_ = false;
    // The user holds "#0079": nothing offers to send.
    bool noSend_ = false;
    core::Variant rarireze_;
    std::shared_ptr<frmActas> self_;
};

} // namespace policies
