#pragma once
// The new-contract wizard, in which the user finds the client and chooses the insurer of a new
// contract. This is its shell as the class Rarireze opens it; the wizard's steps come with their
// own module.
#include "common/frmMainChilds.h"
#include "platform/core/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"

#include <memory>

namespace policies {

class frmApoliceNova : public ui::Form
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

    ui::CommandButton Command5{*this, "Command5", ui::Rect{5040, 1320, 1455, 375}, "&Cancelar"};

private:
    void Form_Unload(int& cancel);

    // An open wizard keeps itself alive, as the window system keeps its open windows.
    std::shared_ptr<frmApoliceNova> self_;
};

} // namespace policies
