#pragma once
// The one seam between the windows and the person in front of them: message and input boxes, file
// dialogs, modal windows, popup menus, pending events, the screen. Tests install a script instead.
#include "platform/ui/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Form;
class Menu;

// The dialog flag the Open and Save dialogs honour besides their defaults: ask before choosing
// an existing file in the Save dialog.
inline constexpr long OFN_OVERWRITEPROMPT = 0x2;

// One file dialog request; the dialog writes back the filter in force when the user chose.
struct FileDialogOptions {
    std::string title;
    // Pairs of description and patterns separated by "|": "Documentos (*.pdf)|*.pdf|Todos (*.*)|*.*".
    std::string filter;
    // The filter selected, from 1.
    int filterIndex = 1;
    std::string initDir;
    std::string fileName;
    // Added to a typed name that has none ("doc", no dot).
    std::string defaultExt;
    long flags = 0;
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    // Returns the button pressed (vbOK, vbYes, vbNo, vbCancel...).
    virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // Returns the text entered, "" when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // An input box for a secret: what is typed shows as bullets. Returns the text entered, "" when
    // cancelled; prompts that show no window answer "".
    virtual std::string MaskedInputBox(const std::string& prompt, const std::string& title);
    // Return the chosen path, "" when cancelled; on a choice the request's filterIndex is the filter
    // the user left selected.
    virtual std::string OpenFileName(FileDialogOptions& request) = 0;
    virtual std::string SaveFileName(FileDialogOptions& request) = 0;
    // Runs a window shown modally; returns when it is hidden or unloaded.
    virtual void ShowModal(Form& form, Form* owner) = 0;
    // A window about to be shown for ShowModal, before it is put on the screen: prompts that run
    // it on the screen make it modal here, so that it is shown once, already modal.
    virtual void ModalShowing(Form& form);
    // Shows a menu's visible entries at a point of the owner's inside (twips) and returns the entry
    // chosen, nullptr when the menu was dismissed.
    virtual Menu* PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu) = 0;
    // Lets the window system deliver what is pending.
    virtual void DoEvents() = 0;
    // The screen and its working area (without task bars), in twips.
    virtual Rect ScreenArea() = 0;
    virtual Rect WorkArea() = 0;
    // Screen.MousePointer took a new value.
    virtual void MousePointerChanged(int pointer) = 0;
};

// Prompts for work nobody watches (an import a host runs): every message box takes its safe answer
// and its text is kept for the caller to report; input boxes, file dialogs, modal windows and
// popup menus show nothing. Installed for its lifetime; the prompts it replaced come back when it
// ends and still serve the message loop and the screen.
class UnattendedPrompts : public Prompts
{
public:
    UnattendedPrompts();
    ~UnattendedPrompts() override;
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;

    // The texts of the message boxes raised so far, oldest first.
    const std::vector<std::string>& Messages() const { return messages_; }

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::string OpenFileName(FileDialogOptions& request) override;
    std::string SaveFileName(FileDialogOptions& request) override;
    void ShowModal(Form& form, Form* owner) override;
    Menu* PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu) override;
    void DoEvents() override;
    Rect ScreenArea() override;
    Rect WorkArea() override;
    void MousePointerChanged(int pointer) override;

private:
    Prompts* installed_; // what SetPrompts answered: nullptr for the default
    Prompts& outer_;     // the prompts in force before
    std::vector<std::string> messages_;
};

// The prompts in force: the window system's own unless a test installed others. In a program
// without the window layer, prompts go to the error output and take the safe answer.
Prompts& CurrentPrompts();
// Installs prompts (not owned) and returns the ones they replace; nullptr restores the default.
Prompts* SetPrompts(Prompts* prompts);

// The platform's functions over the prompts in force. An empty title gives App.Title.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& defaultText = {});
std::string MaskedInputBox(const std::string& prompt, const std::string& title = {});
void DoEvents();
// Lets the window system deliver events until condition() turns false: the windows stay live while
// a connection opens or a window the caller waits for is shown.
void WaitWhile(const std::function<bool()>& condition);

// The answer of a message box nobody answered: Cancel, No, Abort, or OK when that is the only button.
int SafeAnswer(int buttons);

// The window layer installs its prompts as the default when it is loaded.
using DefaultPromptsFactory = Prompts& (*)();
void SetDefaultPrompts(DefaultPromptsFactory factory);

} // namespace ui
