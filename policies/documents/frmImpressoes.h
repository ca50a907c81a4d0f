#pragma once
// "Impressões": a personalised letter or personalised e-mails of a contract, produced by the mailing
// composer. The letter is then printed, opened, e-mailed from the user's mail program, saved under a
// name of the user's choice or filed in the contact's document archive. The window serves one
// command and closes.
#include "platform/ui/CheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Toolbar.h"

#include <memory>
#include <string>

namespace policies {

class frmApolice;

class frmImpressoes : public ui::Form
{
public:
    frmImpressoes();

    // The policy window that opened it (owner of the composers, handed to them) and the contract
    // (its apolice_main_id).
    std::weak_ptr<frmApolice> ObjMain;
    long Related_ID = 0;
    // Places the window next to the mouse pointer when it loads.
    bool OpenInCurLocation = false;

    // The letter command for a toolbar index: composes the letter, then prints, opens, e-mails,
    // saves or files it.
    void Imprimir_Mailings(long Button);
    // The e-mail command: the composer takes it from there.
    void Imprimir_Emails(long Button);
    // Copies the file into the contact's archive folder under a free name and records it; the
    // archived copy's full path, or "" when it was not both copied and recorded.
    std::string ImportarFicheiro(const std::string& strFileSource, long Contacto_ID);
    // The text as the body of a rich-text document.
    std::string StringRTF(const std::string& text);

    ui::Frame Frame1{*this, "Frame1", ui::Rect{0, 0, 6330, 855}};
    ui::Image Image1{Frame1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label2{Frame1, "Label2", ui::Rect{900, 300, 5000, 255}, "Criar documentos:"};
    ui::OptionButton Option1{*this, "Option1", ui::Rect{480, 1080, 3600, 285}, "Criar Carta Personalizada"};
    ui::CheckBox FXActaOpen{*this, "FXActaOpen", ui::Rect{840, 1440, 4800, 285},
                            "Abrir uma acta para alteração da apolice"};
    ui::OptionButton Option2{*this, "Option2", ui::Rect{480, 1800, 3600, 285}, "Enviar Email Personalizado"};
    ui::ImageList ImageList2{*this, "ImageList2", 32, 32};
    ui::Toolbar Toolbar2{*this, "Toolbar2", ui::Rect{0, 2400, 6240, 1080}};
    ui::RichTextBox RichTextBox1{*this, "RichTextBox1", ui::Rect{0, 0, 1200, 600}};

private:
    void Form_Load();
    void Toolbar2_ButtonClick(ui::ToolbarButton& button);
    void Option_Click();
    // The letter attached to a new message of the user's mail program.
    void EnviarEmail(const std::string& path);
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
