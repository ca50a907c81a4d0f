#include "policies/histories/HistoryWindow.h"

namespace policies {

HistoryWindow::HistoryWindow(std::string name, std::string caption)
    : ui::Form(std::move(name), std::move(caption), ui::Rect{0, 0, 9240, 5610})
{
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    CmdFechar.Click = [this] { ui::Unload(*this); };
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void HistoryWindow::Form_Load()
{
    // Modeless and held by no one else: the window keeps itself until it is closed.
    self_ = weak_from_this().lock();
}

void HistoryWindow::Form_Unload(int&)
{
    // Kept through its own unload: letting go of itself ends it.
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    Frm.reset();
}

} // namespace policies
