#include "platform/ui/Menu.h"

#include "platform/ui/Form.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/MenuBuilder.h"
#include "platform/ui/detail/PlainText.h"

#include <QAction>
#include <QKeySequence>

#include <algorithm>

namespace ui {

Menu::Menu(Form& form, std::string name, std::string caption)
    : Control(Place(form), std::move(name), Rect{}, "Menu"), caption_(std::move(caption))
{
    form.menus_.push_back(this);
}

Menu::Menu(Menu& parent, std::string name, std::string caption)
    : Control(Place(parent.Parent()), std::move(name), Rect{}, "Menu"), parentMenu_(&parent),
      caption_(std::move(caption))
{
    parent.items_.push_back(this);
}

Menu::Menu(const Menu& model, int index)
    : Control(model, index), parentMenu_(model.parentMenu_), caption_(model.caption_), checked_(model.checked_),
      shortcut_()
{
    // Loaded menu entries are visible, unlike other controls.
    SetVisible(true);
    if (parentMenu_) {
        auto& items = parentMenu_->items_;
        // After the last element of the same array.
        auto last = items.end();
        for (auto it = items.begin(); it != items.end(); ++it)
            if ((*it)->Name() == Name()) last = it + 1;
        items.insert(last == items.end() ? items.end() : last, this);
    } else {
        Parent().menus_.push_back(this);
    }
    Changed();
}

Menu::~Menu()
{
    if (parentMenu_) {
        auto& items = parentMenu_->items_;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    } else {
        auto& menus = Parent().menus_;
        menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    }
    for (Menu* child : items_) child->parentMenu_ = nullptr;
}

void Menu::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    Changed();
}

void Menu::SetChecked(bool checked)
{
    checked_ = checked;
    Changed();
}

void Menu::SetShortcut(std::string shortcut)
{
    shortcut_ = std::move(shortcut);
    Changed();
}

void Menu::ApplyEnabled() { Changed(); }
void Menu::ApplyVisible() { Changed(); }

void Menu::Changed()
{
    if (Parent().Visible()) Parent().UpdateMenuBar();
}

namespace detail {

void FillQMenu(QMenu* target, Menu& menu, const std::function<void(Menu*)>& onChosen, Menu* defaultMenu)
{
    for (Menu* entry : menu.Items()) {
        if (!entry->Visible()) continue;
        if (entry->IsSeparator()) {
            target->addSeparator();
            continue;
        }
        if (!entry->Items().empty()) {
            QMenu* sub = target->addMenu(Q(entry->Caption()));
            sub->setEnabled(entry->Enabled());
            QObject::connect(sub, &QMenu::aboutToShow, [entry] { entry->Click(); });
            FillQMenu(sub, *entry, onChosen, defaultMenu);
            continue;
        }
        QAction* action = target->addAction(Q(entry->Caption()));
        action->setEnabled(entry->Enabled());
        if (!entry->ToolTipText().empty()) {
            action->setToolTip(detail::PlainToolTip(entry->ToolTipText()));
            target->setToolTipsVisible(true);
        }
        if (entry->Checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!entry->Shortcut().empty()) action->setShortcut(QKeySequence(Q(entry->Shortcut())));
        if (entry == defaultMenu) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
            target->setDefaultAction(action);
        }
        QObject::connect(action, &QAction::triggered, [entry, onChosen] { onChosen(entry); });
    }
}

} // namespace detail
} // namespace ui
