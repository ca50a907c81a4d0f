#pragma once
// Suspension of an annual term, the correction of a recorded suspension, and the end of the open
// one (reactivation), which gives the term back the state it had before.
#include "platform/ui/DTPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "policies/lifecycle/LifecycleDialog.h"

#include <string>

namespace policies {

class frmRarirezEuspensa : public LifecycleDialog
{
public:
    frmRarirezEuspensa();

    // The annual term and its holder; the suspension (0: a new one); whether to end it.
    long Apolice_ID = 0;
    long Contacto_ID = 0;
    long Suspensao_ID = 0;
    bool WantToFinalize = false;

    void Command1_Click();

    // Opens the dialog for a policy window (the suspend command's hook), modeless.
    static void Open(frmApolice& owner, long Apolice_ID, long Contacto_ID, long Suspensao_ID, bool WantToFinalize);

    ui::Label Label3{*this, "Label3", ui::Rect{240, 180, 5535, 375}, "Suspensão de Apólice"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 780, 2895, 255}, "Data de inicio da suspensão:"};
    ui::DTPicker FXData_Inicio{*this, "FXData_Inicio", ui::Rect{3240, 735, 2535, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1200, 2895, 255}, "Data de fim da suspensão:"};
    ui::DTPicker FXData_Fim{*this, "FXData_Fim", ui::Rect{3240, 1155, 2535, 315}};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 1620, 2895, 255}, "Motivo:"};
    ui::TextBox FXMotivo{*this, "FXMotivo", ui::Rect{240, 1890, 5535, 1095}};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{Width() - 3420, Height() - 900, 1500, 405}, "&Ok"};

protected:
    void Form_Load() override;

private:
    // The recorded suspension was read when the dialog loaded.
    bool recordRead_ = false;
    // The recorded suspension's dates and reason as read then.
    std::string loaded_;
};

// Makes this dialog the suspend command's (every policy window does so when it is made).
void InstallSuspensao();

} // namespace policies
