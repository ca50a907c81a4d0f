#include "platform/ui/ProgressWindow.h"

#include "platform/ui/Screen.h"

#include <algorithm>
#include <utility>

namespace ui {

ProgressWindow::ProgressWindow() : Form("frmProgresso", "", Rect{0, 0, 6000, 1620})
{
    SetBorderStyle(vbFixedDouble);
    lblTexto.SetWordWrap(true);
}

void ProgressWindow::Start(const std::string& title, const std::string& text, long steps)
{
    SetCaption(title);
    lblTexto.SetCaption(text);
    pbProgresso.SetMin(0);
    pbProgresso.SetMax(std::max(1L, steps));
    pbProgresso.SetValue(0);
    Form* active = Screen.ActiveForm();
    if (active == this) active = nullptr;
    if (active) Move(active->Left() + (active->Width() - Width()) / 2, active->Top() + (active->Height() - Height()) / 2);
    Show(vbModeless, active);
    Refresh();
}

void ProgressWindow::Advance(long value)
{
    pbProgresso.SetValue(std::clamp(static_cast<double>(value), pbProgresso.Min(), pbProgresso.Max()));
    pbProgresso.Refresh();
}

namespace {
std::shared_ptr<ProgressWindow>& Current()
{
    static std::shared_ptr<ProgressWindow> window;
    return window;
}
} // namespace

void ShowProgressWindow(const std::string& title, const std::string& text, long steps)
{
    CloseProgressWindow();
    Current() = std::make_shared<ProgressWindow>();
    Current()->Start(title, text, steps);
}

void StepProgressWindow(long value)
{
    if (Current()) Current()->Advance(value);
}

void CloseProgressWindow()
{
    if (auto window = std::exchange(Current(), nullptr)) {
        if (window->IsLoaded()) Unload(*window);
        ReleaseLater(window);
    }
}

ProgressWindow* CurrentProgressWindow() { return Current().get(); }

} // namespace ui
