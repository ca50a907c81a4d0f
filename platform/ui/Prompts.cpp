#include "platform/ui/Prompts.h"

#include "platform/ui/App.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace ui {

namespace {

// A program without the window layer has nobody to answer: the prompt goes to the error output and
// the safe button is taken.
class NoWindowPrompts : public Prompts
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), prompt.c_str());
        return SafeAnswer(buttons);
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string OpenFileName(FileDialogOptions&) override { return {}; }
    std::string SaveFileName(FileDialogOptions&) override { return {}; }
    void ShowModal(Form&, Form*) override {}
    Menu* PopupMenu(Form&, Menu&, int, double, double, Menu*) override { return nullptr; }
    void DoEvents() override {}
    Rect ScreenArea() override { return Rect{0, 0, 800.0 * TwipsPerPixel, 600.0 * TwipsPerPixel}; }
    Rect WorkArea() override { return ScreenArea(); }
    void MousePointerChanged(int) override {}
};

Prompts* current = nullptr;
DefaultPromptsFactory defaultFactory = nullptr;

} // namespace

int SafeAnswer(int buttons)
{
    switch (buttons & 0x7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

Prompts& CurrentPrompts()
{
    if (current) return *current;
    if (defaultFactory) return defaultFactory();
    static NoWindowPrompts none;
    return none;
}

Prompts* SetPrompts(Prompts* prompts)
{
    Prompts* previous = current;
    current = prompts;
    return previous;
}

void SetDefaultPrompts(DefaultPromptsFactory factory) { defaultFactory = factory; }

UnattendedPrompts::UnattendedPrompts() : installed_(nullptr), outer_(CurrentPrompts())
{
    installed_ = SetPrompts(this);
}

UnattendedPrompts::~UnattendedPrompts() { SetPrompts(installed_); }

int UnattendedPrompts::MsgBox(const std::string& prompt, int buttons, const std::string&)
{
    messages_.push_back(prompt);
    return SafeAnswer(buttons);
}

std::string UnattendedPrompts::InputBox(const std::string&, const std::string&, const std::string&) { return {}; }
std::string UnattendedPrompts::OpenFileName(FileDialogOptions&) { return {}; }
std::string UnattendedPrompts::SaveFileName(FileDialogOptions&) { return {}; }
void Prompts::ModalShowing(Form&) {}

void UnattendedPrompts::ShowModal(Form&, Form*) {}
Menu* UnattendedPrompts::PopupMenu(Form&, Menu&, int, double, double, Menu*) { return nullptr; }
void UnattendedPrompts::DoEvents() { outer_.DoEvents(); }
Rect UnattendedPrompts::ScreenArea() { return outer_.ScreenArea(); }
Rect UnattendedPrompts::WorkArea() { return outer_.WorkArea(); }
void UnattendedPrompts::MousePointerChanged(int pointer) { outer_.MousePointerChanged(pointer); }

int MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    return CurrentPrompts().MsgBox(prompt, buttons, title.empty() ? App.Title() : title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    return CurrentPrompts().InputBox(prompt, title.empty() ? App.Title() : title, defaultText);
}

std::string Prompts::MaskedInputBox(const std::string& /*prompt*/, const std::string& /*title*/) { return {}; }

std::string MaskedInputBox(const std::string& prompt, const std::string& title)
{
    return CurrentPrompts().MaskedInputBox(prompt, title.empty() ? App.Title() : title);
}

void DoEvents() { CurrentPrompts().DoEvents(); }

void WaitWhile(const std::function<bool()>& condition)
{
    while (condition()) {
        DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace ui
