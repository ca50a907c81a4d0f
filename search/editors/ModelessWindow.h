#pragma once
// A window that its opener shows without blocking and keeps no reference to: it keeps itself alive
// from its load to its unload. Its own load and unload steps are Form_Load and Form_Unload, since
// the window's Load and Unload events are taken for the life-keeping.
#include "platform/ui/Form.h"

#include <memory>
#include <string>

namespace search {

class ModelessWindow : public ui::Form
{
protected:
    ModelessWindow(std::string name, std::string caption, const ui::Rect& rect);

    virtual void Form_Load() {}
    virtual void Form_Unload(int& /*Cancel*/) {}

private:
    std::shared_ptr<core::Object> self_;
};

} // namespace search
