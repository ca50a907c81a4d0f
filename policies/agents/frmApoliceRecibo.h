#pragma once
// One receipt's commission split into its brokerage, mediation and collection parts. The total is
// kept; OK writes the parts and their fractions of the base premium when they add up to it, copies
// them into the policy window's pane when that receipt is still the one shown, and closes.
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "policies/agents/logic/ReceiptCommissions.h"

#include <memory>

namespace policies {

class frmApolice;

class frmApoliceRecibo : public ui::Form
{
public:
    frmApoliceRecibo();

    long Recibo_ID = 0;
    // The policy window whose pane follows a save; may be empty.
    std::weak_ptr<frmApolice> Main;

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 5415, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label5{Picture1, "Label5", ui::Rect{900, 300, 4300, 255}, "Comissões do Recibo"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 1125, 2300, 255}, "Comissão Corretagem:"};
    ui::TextBox FXCorretagem{*this, "FXCorretagem", ui::Rect{2640, 1080, 2160, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1545, 2300, 255}, "Comissão Mediação:"};
    ui::TextBox FXMediacao{*this, "FXMediacao", ui::Rect{2640, 1500, 2160, 315}};
    ui::Label Label3{*this, "Label3", ui::Rect{240, 1965, 2300, 255}, "Comissão Cobrança:"};
    ui::TextBox FXCobranca{*this, "FXCobranca", ui::Rect{2640, 1920, 2160, 315}};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 2505, 2300, 255}, "Comissão Total:"};
    ui::TextBox FXTotal{*this, "FXTotal", ui::Rect{2640, 2460, 2160, 315}};
    ui::Label FXDiferenca{*this, "FXDiferenca", ui::Rect{2640, 2850, 2160, 255}, "(...)"};
    ui::ControlArray<ui::CommandButton> Command1{"Command1"};

    // Recomputes and shows the difference line.
    void Diferenca();
    void Command1_Click(int Index);

private:
    void Form_Load();
    void PartGotFocus(ui::TextBox& box);
    void PartLostFocus(ui::TextBox& box);
    // Copies the parts into the policy window's pane of the receipt's kind, when it shows that receipt.
    void RefreshPane(long tipo_id, const agents::CommissionParts& parts, const agents::CommissionParts& fractions);
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
