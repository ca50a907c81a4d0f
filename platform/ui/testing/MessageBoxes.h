#pragma once
// The window system's own message boxes, answered as the user does: while an instance lives, each
// message box raised is the ui layer's real box, its default button is clicked with the mouse once
// it shows, and its text is kept. A box shown in the middle of a press (a control's leaving check)
// is answered so too: the click on the box lets the pressed button go, as the user's hand does.
// Every other prompt goes to the prompts it replaced.
#include "platform/ui/Prompts.h"

#include <memory>
#include <string>
#include <vector>

namespace ui::testkit {

class MessageBoxes : public Prompts
{
public:
    MessageBoxes();
    ~MessageBoxes() override;
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // The texts of the boxes shown and answered so far, in order.
    const std::vector<std::string>& Texts() const;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::string MaskedInputBox(const std::string& prompt, const std::string& title) override;
    std::string OpenFileName(FileDialogOptions& request) override;
    std::string SaveFileName(FileDialogOptions& request) override;
    void ShowModal(Form& form, Form* owner) override;
    void ModalShowing(Form& form) override;
    Menu* PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu) override;
    void DoEvents() override;
    Rect ScreenArea() override;
    Rect WorkArea() override;
    void MousePointerChanged(int pointer) override;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
    Prompts& outer_;
    Prompts* installed_ = nullptr;
};

} // namespace ui::testkit
