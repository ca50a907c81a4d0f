#pragma once
// Cancellation of a policy term, or reinstatement of a cancelled one: the dialog gathers the
// effective date and the reason, hands them to the shared cancellation, and then offers to warn the
// policy's account executive and commercial.
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

#include "platform/core/Variant.h"

#include <functional>
#include <memory>
#include <string>

namespace db {
class Recordset;
}

namespace policies {

class frmApolice;

class frmApoliceAnular : public ui::Form
{
public:
    frmApoliceAnular();

    // The policy window saved first and reloaded afterwards, and the term changed.
    std::weak_ptr<frmApolice> FrmA;
    long Apolice_ID = 0;

    // Reads the term Apolice_ID and lays the dialog out for its mode; the mail settings decide
    // whether the notice is offered.
    void Carregar();
    void Command1_Click();
    // The term read is cancelled (the dialog reinstates it).
    bool Cancelled() const { return cancelled_; }
    // The contract's account executive and commercial, whom the notice warns.
    long Executivo_ID() const { return executivoId_; }
    long Comercial_ID() const { return comercialId_; }
    // Buttons and boxes usable again, the pointer back.
    void RestoreControls();

    // Stands in for the notice that follows a written change while "Avisar" is ticked (Avisar when
    // none); it unloads the dialog when done.
    static std::function<void(frmApoliceAnular&)>& Aviso();
    // The notice: the term's template merged, written under the desktop's "Reports" folder and
    // mailed to the executive, the commercial and (when asked) the user. It unloads the dialog, or
    // leaves it open with its controls restored when the connection or an error stops it.
    void Avisar();
    // True while the notice waits for its send; the dialog cannot be closed meanwhile.
    bool Sending() const { return sending_; }

    // The template's placeholders: every occurrence of the first form of the tag found takes the
    // value (one blank for Null), formatted, reduced to plain text when rich text, and HTML-escaped
    // unless it is markup of ours. False when the tag is not there or on an error.
    bool PublishValue(std::string& source, const std::string& tagName, const core::Variant& value,
                      const std::string& format = {}, bool markup = false);
    bool PublishField(std::string& source, db::Recordset* rs, const std::string& tagName,
                      const std::string& fieldName, const std::string& format = {});
    // A rich-text value as its plain text; any other text unchanged.
    std::string StringRTF(const std::string& text);

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 6840, 855}};
    ui::Label Label1{Picture1, "Label1", ui::Rect{240, 150, 6360, 285}, "Anular Apólice"};
    ui::Label FXCliente{Picture1, "FXCliente", ui::Rect{240, 480, 6360, 255}, "(...)"};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1035, 6360, 255}, "Opções de Anulação:"};
    ui::Label Label5{*this, "Label5", ui::Rect{480, 1410, 1455, 255}, "Nº Apólice:"};
    ui::Label FXApolice_No{*this, "FXApolice_No", ui::Rect{2040, 1410, 4560, 255}, "(...)"};
    ui::Label Label6{*this, "Label6", ui::Rect{480, 1740, 1455, 255}, "Seguradora:"};
    ui::Label FXSeguradora{*this, "FXSeguradora", ui::Rect{2040, 1740, 4560, 255}, "(...)"};
    ui::Label Label7{*this, "Label7", ui::Rect{480, 2070, 1455, 255}, "Risco:"};
    ui::Label FXRisco{*this, "FXRisco", ui::Rect{2040, 2070, 4560, 495}, "(...)"};
    ui::Label Label8{*this, "Label8", ui::Rect{480, 2670, 1455, 255}, "Data efeito:"};
    ui::MaskEdBox FXData{*this, "FXData", ui::Rect{2040, 2625, 1335, 315}, "##-##-####"};
    ui::Label Label4{*this, "Label4", ui::Rect{480, 3090, 1455, 255}, "Motivo:"};
    ui::TextBox FXMotivo{*this, "FXMotivo", ui::Rect{2040, 3045, 4560, 855}};
    ui::CheckBox FXAvisar{*this, "FXAvisar", ui::Rect{480, 4080, 6120, 255},
                          "Avisar o Executivo e Comercial da apólice sobre esta anulação"};
    ui::CheckBox FXMim{*this, "FXMim", ui::Rect{720, 4380, 5880, 255}, "Enviar cópia para mim."};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{3660, 4890, 1455, 405}, "&Anular"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{5220, 4890, 1455, 405}, "&Cancelar"};

private:
    // The check boxes as designed: ticked, usable and in their place.
    void DesignedNotice();

    long apoliceMainId_ = 0;
    long contactoId_ = 0;
    long executivoId_ = 0;
    long comercialId_ = 0;
    bool cancelled_ = false;
    // The cancellation or reinstatement was written: the button only sends the notice again.
    bool written_ = false;
    bool sending_ = false;
    bool placed_ = false;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
