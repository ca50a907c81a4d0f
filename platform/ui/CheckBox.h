#pragma once
#include "platform/ui/Control.h"

class QCheckBox;

namespace ui {

class CheckBox : public Control
{
public:
    CheckBox(Place place, std::string name, const Rect& rect, std::string caption = {});
    CheckBox(const CheckBox& model, int index);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // vbUnchecked, vbChecked, vbGrayed. A new value from code raises Click, as the user's click does.
    int Value() const { return value_; }
    void SetValue(int value);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);

    bool Focusable() const override { return true; }

private:
    void Build();
    QCheckBox* box_ = nullptr;
    std::string caption_;
    int value_ = vbUnchecked;
    int alignment_ = vbLeftJustify;
};

} // namespace ui
