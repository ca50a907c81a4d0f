#include "platform/ui/testing/PromptScript.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace ui::testkit {

namespace {
Menu* FindEntry(Menu& menu, const std::string& name, int index)
{
    for (Menu* entry : menu.Items()) {
        if (entry->Name() == name && entry->Index() == index) return entry;
        if (Menu* inner = FindEntry(*entry, name, index)) return inner;
    }
    return nullptr;
}

bool ShownIn(Menu& root, Menu* entry)
{
    for (Menu* m = entry; m && m != &root; m = m->ParentMenu())
        if (!m->Visible() || !m->Enabled()) return false;
    return true;
}
} // namespace

void PromptScript::ShowModal(Form& form, Form*)
{
    shown_.push_back(Prompt{"Modal", form.Name(), form.Caption(), 0});
    Expected e;
    if (Take("Modal", form.Name(), e) && e.action) e.action(form);
    if (form.Visible() && form.IsLoaded()) {
        if (e.kind == "Modal") ADD_FAILURE() << "Modal window " << form.Name() << " was left open by the script";
        form.Hide();
    }
}

Menu* PromptScript::PopupMenu(Form&, Menu& menu, int, double, double, Menu*)
{
    shown_.push_back(Prompt{"Popup", menu.Name(), menu.Caption(), 0});
    auto& entries = popupEntries_.emplace_back();
    for (const Menu* item : menu.Items())
        if (item->Visible()) entries.push_back(item->Caption());
    Expected e;
    if (!Take("Popup", menu.Name(), e) || e.text.empty()) return nullptr;
    Menu* entry = FindEntry(menu, e.text, e.index);
    if (!entry) {
        ADD_FAILURE() << "Menu " << menu.Name() << " has no entry " << e.text;
        return nullptr;
    }
    if (!ShownIn(menu, entry)) {
        ADD_FAILURE() << "Menu entry " << e.text << " is hidden or disabled and cannot be chosen";
        return nullptr;
    }
    return entry;
}

void PromptScript::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

} // namespace ui::testkit
