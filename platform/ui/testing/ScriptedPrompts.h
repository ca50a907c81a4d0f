#pragma once
// A test's answers to the prompts its code raises, in order. Installed while the script lives; an
// unexpected prompt, or an answer left unused, fails the test with the prompt's text. This one needs
// no window system: a modal window or popup menu fails the test; PromptScript handles those.
#include "platform/ui/Prompts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ui::testkit {

class ScriptedPrompts : public Prompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // The next prompt is a message box whose text contains textContains (any text when empty);
    // it is answered with the button given (vbYes, vbNo, vbCancel, vbOK...).
    ScriptedPrompts& AnswerMsgBox(int answer, std::string textContains = {});
    // An input box, masked or not (Shown() tells which); an empty answer stands for a cancelled box.
    ScriptedPrompts& AnswerInputBox(std::string answer, std::string promptContains = {});
    // A path, or "" for a cancelled dialog; filterIndex is the filter the user leaves selected
    // (0: the one the request selected).
    ScriptedPrompts& AnswerOpenFile(std::string path, int filterIndex = 0);
    ScriptedPrompts& AnswerSaveFile(std::string path, int filterIndex = 0);
    // The next prompt is the window of that name shown modally: action runs while it is shown and
    // must close it (unload or hide); a window left open fails the test and is hidden.
    ScriptedPrompts& OnModal(std::string formName, std::function<void(Form&)> action);
    // The next prompt pops up the menu of that name; entryName is the entry chosen ("" dismisses
    // the menu), index its element in a menu array.
    ScriptedPrompts& ChoosePopup(std::string menuName, std::string entryName, int index = -1);

    // The screen the windows see, in twips.
    void SetScreen(const Rect& screen, const Rect& workArea);

    struct Prompt {
        std::string kind; // "MsgBox", "InputBox", "OpenFile", "SaveFile", "Modal", "Popup"
        std::string text;
        std::string title;
        int buttons = 0;
        // An input box whose text shows as bullets.
        bool masked = false;
    };
    // Every prompt raised so far, answered or not.
    const std::vector<Prompt>& Shown() const { return shown_; }
    // Every file dialog request, as it reached the prompts.
    const std::vector<FileDialogOptions>& FileDialogs() const { return fileDialogs_; }
    // Answers not used yet.
    size_t Pending() const { return expected_.size(); }
    int MousePointer() const { return mousePointer_; }

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::string MaskedInputBox(const std::string& prompt, const std::string& title) override;
    std::string OpenFileName(FileDialogOptions& request) override;
    std::string SaveFileName(FileDialogOptions& request) override;
    void ShowModal(Form& form, Form* owner) override;
    Menu* PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu) override;
    void DoEvents() override;
    Rect ScreenArea() override { return screen_; }
    Rect WorkArea() override { return workArea_; }
    void MousePointerChanged(int pointer) override { mousePointer_ = pointer; }

protected:
    struct Expected {
        std::string kind;
        std::string match;
        int answer = 0;
        std::string text;
        int index = -1;
        std::function<void(Form&)> action;
    };
    bool Take(const std::string& kind, const std::string& text, Expected& out);
    std::string FileDialog(const char* kind, FileDialogOptions& request);
    std::vector<Prompt> shown_;
    std::vector<FileDialogOptions> fileDialogs_;

private:
    Prompts* previous_;
    std::deque<Expected> expected_;
    Rect screen_{0, 0, 1920.0 * TwipsPerPixel, 1080.0 * TwipsPerPixel};
    Rect workArea_{0, 0, 1920.0 * TwipsPerPixel, 1040.0 * TwipsPerPixel};
    int mousePointer_ = 0;
};

} // namespace ui::testkit
