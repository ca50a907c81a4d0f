#pragma once
// The capital breakdown of one link ("Detalhes do Capital"): the parts its insured capital is made
// of. Opened by the insured-risk window for the selected link, modeless and owned by it; it lists
// the parts and writes nothing back.
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"

#include <memory>

namespace policies {

class frmRisco;

class frmRisco_Capitais : public ui::Form
{
public:
    frmRisco_Capitais();

    // The risk window that opened this one.
    std::weak_ptr<frmRisco> Main;
    // The capital box of the risk window's panel that the parts add up to, or none.
    ui::TextBox* obTextBox = nullptr;
    // The link (apolice_link_id) whose parts are listed.
    long ID = 0;

    ui::ListView ListView1{*this, "ListView1", ui::Rect{120, 120, 6360, 3240}};

private:
    void Form_Load();
    // An open window keeps itself alive until it is closed.
    std::shared_ptr<frmRisco_Capitais> self_;
};

} // namespace policies
