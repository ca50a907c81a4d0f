#pragma once
// Builds Qt menus from a form's menu entries (menu bars and popup menus).
#include "platform/ui/Menu.h"

#include <QMenu>

#include <functional>

namespace ui::detail {

// Adds the visible entries below menu to target; onChosen runs for the entry the user picks.
void FillQMenu(QMenu* target, Menu& menu, const std::function<void(Menu*)>& onChosen, Menu* defaultMenu = nullptr);

} // namespace ui::detail
