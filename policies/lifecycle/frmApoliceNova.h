#pragma once
// The new-contract wizard: the user finds the client (or has the clients component create one) and
// chooses the insurer; Finalizar opens a policy window on a new term for them. The wizard only
// reads; it never calls the host's callback object, it hands it on to the policy window.
#include "common/frmMainChilds.h"
#include "platform/com/Dispatch.h"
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

class frmApolice;

class frmApoliceNova : public ui::Form, public com::Dispatch
{
public:
    frmApoliceNova();

    // The public class that opened the wizard, handed on to the new policy window.
    core::Variant MainClass;
    // The host's callback object (may be nothing) and list position, handed on as well.
    core::Variant CallbackClass;
    long clCurrentIndex = 0;
    long clCurrentObject = 0;
    long clLast_Related_ID = 0;
    std::shared_ptr<frmMainChilds> frmParent;

    // Enables "&Finalizar" exactly when a client is listed and an insurer chosen.
    void CanFinalize();
    // The clients component hands over the client it has just created; flag is ignored.
    void RemoteKey(const core::Variant& ID, const core::Variant& flag);

    // The policy window Finalizar opened last (kept from one showing to the next).
    const std::shared_ptr<frmApolice>& PolicyWindow() const { return policyWindow_; }

    // RemoteKey and CanFinalize by name, for the clients component.
    core::Variant Invoke(std::string_view name, com::VbCallType kind, com::Args& args) override;
    bool Supports(std::string_view name) const override;

    ui::ImageList ImageList1{*this, "ImageList1", 16, 16};
    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 9375, 735}};
    ui::Label Label1{Picture1, "Label1", ui::Rect{240, 240, 7815, 255}, "Criar um novo contrato de apólice"};
    ui::Image Image1{Picture1, "Image1", ui::Rect{8640, 120, 480, 480}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 975, 255, 255}, "1."};
    ui::Label Label3{*this, "Label3", ui::Rect{600, 975, 3000, 255}, "O Cliente:"};
    ui::Label Label4{*this, "Label4", ui::Rect{600, 1395, 975, 255}, "Procurar:"};
    ui::TextBox FXCliente_ID{*this, "FXCliente_ID", ui::Rect{1680, 1350, 7335, 315}};
    ui::ListView ListView1{*this, "ListView1", ui::Rect{600, 1770, 8415, 2415}};
    ui::Label Label_Pergunta{*this, "Label_Pergunta", ui::Rect{600, 4290, 6960, 255},
                             "O cliente que pretende não existe na base de dados, quer criar um novo cliente? "};
    ui::Label Label_SIM{*this, "Label_SIM", ui::Rect{7620, 4290, 555, 255}, "Sim"};
    ui::Label Label_Nao{*this, "Label_Nao", ui::Rect{8280, 4290, 555, 255}, "Não"};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 4785, 255, 255}, "2."};
    ui::Label Label6{*this, "Label6", ui::Rect{600, 4785, 3000, 255}, "A Companhia de Seguros:"};
    ui::ComboBox FXSeguradora_ID{*this, "FXSeguradora_ID", ui::Rect{600, 5160, 5415, 315}, ui::vbComboDropdownList};
    ui::CommandButton Command5{*this, "Command5", ui::Rect{6240, 5970, 1335, 375}, "&Finalizar"};
    ui::CommandButton Command4{*this, "Command4", ui::Rect{7680, 5970, 1335, 375}, "&Cancelar"};

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void FXCliente_ID_Change();
    void FXCliente_ID_LostFocus();
    void Label_Nao_Click();
    void Label_SIM_Click();
    void Command5_Click();
    // The question line with its two links.
    void ShowQuestion(bool visible);
    // Adds one client row: key "#" + id, the name, the taxpayer number or a blank.
    void AddCliente(const core::Variant& id, const core::Variant& nome, const core::Variant& contribuinte);

    // An open wizard keeps itself alive, as the window system keeps its open windows.
    std::shared_ptr<frmApoliceNova> self_;
    std::shared_ptr<frmApolice> policyWindow_;
    // Finalizar gave the owner window to the policy window it opened.
    bool ownerHandedOn_ = false;
    // Placed once, centred on its owner, when first shown.
    bool placed_ = false;
};

} // namespace policies
