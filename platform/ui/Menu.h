#pragma once
// A menu entry: a top-level menu of a form, or an entry of the menu above it. A caption of "-"
// makes a separator; "&" marks the access key.
#include "platform/ui/Control.h"

#include <string>
#include <vector>

namespace ui {

class Menu : public Control
{
public:
    Menu(Form& form, std::string name, std::string caption);
    Menu(Menu& parent, std::string name, std::string caption);
    // Load of a menu array element: placed after the last element of its array, same caption.
    Menu(const Menu& model, int index);
    ~Menu() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // "Ctrl+S", "F5", ... ("" for none).
    const std::string& Shortcut() const { return shortcut_; }
    void SetShortcut(std::string shortcut);
    bool IsSeparator() const { return caption_ == "-"; }

    // The menu this entry belongs to, nullptr for a top-level menu.
    Menu* ParentMenu() const { return parentMenu_; }
    // The entries, in display order.
    const std::vector<Menu*>& Items() const { return items_; }

protected:
    void ApplyEnabled() override;
    void ApplyVisible() override;

private:
    void Changed();

    Menu* parentMenu_ = nullptr;
    std::vector<Menu*> items_;
    std::string caption_;
    bool checked_ = false;
    std::string shortcut_;
};

} // namespace ui
