#pragma once
// Renewal of the annual term shown in a policy window: the next term is created, and the policy
// window is reloaded on it. The receipt import renews through the same routine unseen.
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "policies/lifecycle/LifecycleDialog.h"

namespace policies {

class frmRenovacao : public LifecycleDialog
{
public:
    frmRenovacao();

    // The term to renew, and the new term once the renewal has run to its end (0 otherwise).
    long Apolice_ID = 0;
    long Apolice_ID_New = 0;
    // Without the window: no right check, save, reload, message or progress window, in the
    // caller's transaction.
    bool Silent = false;

    void Command1_Click();
    void Command2_Click();

    // Opens the dialog for a policy window (the renewal command's hook).
    static void Open(frmApolice& owner, long Apolice_ID);

    ui::Label lblBanner{*this, "lblBanner", ui::Rect{240, 180, 8010, 375}, "Renovação do contrato de apólice"};
    ui::OptionButton Option1{*this, "Option1", ui::Rect{240, 780, 8010, 315},
                             "Renovar a apólice criando uma nova instância. (Recomendado)"};
    ui::Label Label1{*this, "Label1", ui::Rect{600, 1140, 7650, 855},
                     "Nesta opção o sistema irá criar uma nova instância da respectiva apólice para que possa guardar "
                     "os dados referentes ao novo periodo sem perder as informações relativas ao periodo anterior."};
    ui::OptionButton Option2{*this, "Option2", ui::Rect{240, 2160, 8010, 315},
                             "Renovar a apólice substituindo a apólice existente com os novos dados."};
    ui::Label Label2{*this, "Label2", ui::Rect{600, 2520, 7650, 855},
                     "Nesta opção o sistema não cria uma nova instância para guardar os dados referentes ao novo "
                     "periodo, estes serão sobrepostos ao registo de apólice existente."};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{Width() - 3420, Height() - 900, 1500, 405}, "&Renovar"};

    // Told when the term was renewed by another user since the dialog opened; nothing is written.
    static constexpr const char* JaRenovada = "Esta apólice foi renovada por outro utilizador depois de ter aberto esta "
                                              "janela: a nova anuidade já existe. Nada foi gravado.";

protected:
    void Form_Load() override;

private:
    // The terms of the contract that begin after this one ends, when the dialog opened.
    long successorsAtLoad_ = 0;
};

// Makes this dialog the renewal command's (every policy window does so when it is made).
void InstallRenovacao();

} // namespace policies
