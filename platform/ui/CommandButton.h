#pragma once
#include "platform/ui/Control.h"

class QPushButton;

namespace ui {

class CommandButton : public Control
{
public:
    CommandButton(Place place, std::string name, const Rect& rect, std::string caption = {});
    CommandButton(const CommandButton& model, int index);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // The button pressed by Enter anywhere on the window.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    // The button pressed by Escape anywhere on the window.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);
    // Setting True from code presses the button: Click runs.
    bool Value() const { return false; }
    void SetValue(bool value);

    bool Focusable() const override { return true; }

private:
    void Build();

    QPushButton* button_ = nullptr;
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

} // namespace ui
