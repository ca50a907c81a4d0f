#include "platform/ui/OptionButton.h"

#include "platform/ui/Form.h"
#include "platform/ui/detail/Bridge.h"

#include <QRadioButton>

namespace ui {

OptionButton::OptionButton(Place place, std::string name, const Rect& rect, std::string caption)
    : Control(place, std::move(name), rect, "OptionButton"), caption_(std::move(caption))
{
    Build();
}

OptionButton::OptionButton(const OptionButton& model, int index) : Control(model, index), caption_(model.caption_)
{
    Build();
}

void OptionButton::Build()
{
    button_ = new QRadioButton(detail::Q(caption_));
    // Qt groups radio buttons over nested containers too; the group is kept here instead.
    button_->setAutoExclusive(false);
    QObject::connect(button_, &QRadioButton::clicked, [this](bool checked) {
        if (!checked) {
            ProgrammaticScope scope(*this);
            button_->setChecked(true);
        }
        ClearOthers();
        Click();
    });
    Attach(button_);
}

void OptionButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    button_->setText(detail::Q(caption_));
}

bool OptionButton::Value() const { return button_->isChecked(); }

void OptionButton::SetValue(bool value)
{
    if (value == Value()) return;
    {
        ProgrammaticScope scope(*this);
        button_->setChecked(value);
    }
    if (!value) return;
    ClearOthers();
    Click();
}

void OptionButton::ClearOthers()
{
    for (Control* c : Parent().Controls()) {
        auto* other = dynamic_cast<OptionButton*>(c);
        if (!other || other == this || other->Container() != Container() || !other->button_->isChecked()) continue;
        ProgrammaticScope scope(*other);
        other->button_->setChecked(false);
    }
}

} // namespace ui
