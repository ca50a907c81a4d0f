#pragma once
#include "platform/ui/Control.h"

class QRadioButton;

namespace ui {

// Option buttons in the same container form one group: choosing one clears the others.
class OptionButton : public Control
{
public:
    OptionButton(Place place, std::string name, const Rect& rect, std::string caption = {});
    OptionButton(const OptionButton& model, int index);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool Value() const;
    // Setting True from code clears the others of the group and raises Click.
    void SetValue(bool value);

    bool Focusable() const override { return true; }

private:
    void Build();
    void ClearOthers();
    QRadioButton* button_ = nullptr;
    std::string caption_;
};

} // namespace ui
