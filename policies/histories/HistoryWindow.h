#pragma once
// What the four history windows of a contract share: the contract listed, the policy window they
// reload on a chosen row, their list and keeping themselves open until closed. Each window fills its
// list when it loads, from the members its opener set before showing it.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

#include <memory>
#include <string>

namespace policies {

class frmApolice;

class HistoryWindow : public ui::Form
{
public:
    HistoryWindow(std::string name, std::string caption);

    // The contract (apolice_main_id) whose history is listed.
    long Apolice_Main_ID = 0;
    // The policy window that opened the history; reloaded in place on a row chosen here.
    std::weak_ptr<frmApolice> Frm;

    ui::ListView ListView1{*this, "ListView1", ui::Rect{60, 60, 9000, 4500}};
    ui::CommandButton CmdFechar{*this, "CmdFechar", ui::Rect{7560, 4680, 1500, 375}, "&Fechar"};

private:
    void Form_Load();
    void Form_Unload(int& cancel);

    std::shared_ptr<core::Object> self_;
};

} // namespace policies
