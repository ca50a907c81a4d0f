#pragma once
// What the changes of a term's holder and of its insurer share: the option of changing the term in
// place, the checks in their order, the save of the policy window, then the change in place, or by
// copy into a new term of the contract with the old term cancelled. Each dialog gives its texts,
// its choice and its change statement.
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "policies/lifecycle/LifecycleDialog.h"

#include <string>

namespace policies {

class TermChangeDialog : public LifecycleDialog
{
public:
    // The term to change; the checks, the copy and the cancellation all work on it.
    long Apolice_ID = 0;

    void Command1_Click();
    void Command2_Click();

    ui::CheckBox FXNaoAnular{*this, "FXNaoAnular", ui::Rect{240, 1680, 6735, 255},
                             "Não anular a apolice actual (não recomendado)"};
    ui::Label Label2{*this, "Label2", ui::Rect{480, 1980, 6495, 450}};
    ui::Label Label6{*this, "Label6", ui::Rect{480, 2490, 6495, 450},
                     "NOTA: esta opção só é possível executar para contratos novos, e sem recibos lançados."};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{Width() - 3720, Height() - 900, 1800, 405}};

protected:
    // What tells one change from the other besides its hooks below.
    struct Texts
    {
        std::string command;        // Command1's caption
        std::string option;         // Label2
        std::string noChoice;       // nothing chosen yet
        std::string noChoiceTitle;
        std::string multiBranch;    // the term has no single branch
        std::string refusedHead;    // the first line of a receipt refusal
        std::string notNew;         // the in-place change on a term that is not new
        std::string progressText;
        std::string progressTitle;
        std::string motivo;         // the old term's cancellation reason
    };
    TermChangeDialog(std::string name, std::string caption, long reactivateCode, Texts texts);

    // Something was chosen to change to.
    virtual bool Chosen() = 0;
    // The refusal of a suspended (6) or cancelled (3) term.
    virtual std::string StateRefusal(long tipo) = 0;
    // The term's receipts that are managed at the brokerage and block the change, up to the id.
    virtual std::string PendingReceiptsSQL() = 0;
    // The connection is usable (the insurer's change probes before each group of statements).
    virtual bool Probe() { return true; }
    // After the receipt checks: the change can go to the term's branch; false after its
    // own message.
    virtual bool BranchAccepted(long) { return true; }
    // The statement that changes the term of that id.
    virtual std::string ChangeStatement(long id) = 0;
    // The policy window loaded on the changed term (the same one in place, else the new one).
    virtual void Reload(frmApolice& owner, long id, long Apolice_Main_ID, bool inPlace) = 0;

private:
    bool InPlace(frmApolice& owner, long Apolice_Main_ID);
    bool ByCopy(frmApolice& owner, long Apolice_Main_ID, long holder);

    Texts texts_;
};

} // namespace policies
