#include "platform/ui/Screen.h"

#include "platform/ui/Prompts.h"
#include "platform/ui/detail/Bridge.h"

#include <QFontDatabase>

namespace ui {

namespace {
int mousePointer = vbDefault;
}

double ScreenObject::Width() const { return CurrentPrompts().ScreenArea().width; }
double ScreenObject::Height() const { return CurrentPrompts().ScreenArea().height; }
Rect ScreenObject::WorkArea() const { return CurrentPrompts().WorkArea(); }

int ScreenObject::MousePointer() const { return mousePointer; }

void ScreenObject::SetMousePointer(int pointer) const
{
    mousePointer = pointer;
    CurrentPrompts().MousePointerChanged(pointer);
}

Form* ScreenObject::ActiveForm() const { return detail::Bridge::ActiveForm(); }

std::vector<std::string> ScreenObject::Fonts() const
{
    detail::EnsureApplication();
    std::vector<std::string> out;
    for (const QString& family : QFontDatabase::families()) out.push_back(detail::S(family));
    return out;
}

int ScreenObject::FontCount() const { return static_cast<int>(Fonts().size()); }

} // namespace ui
