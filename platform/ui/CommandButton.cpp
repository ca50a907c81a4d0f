#include "platform/ui/CommandButton.h"

#include "platform/ui/detail/Bridge.h"

#include <QPushButton>

namespace ui {

CommandButton::CommandButton(Place place, std::string name, const Rect& rect, std::string caption)
    : Control(place, std::move(name), rect, "CommandButton"), caption_(std::move(caption))
{
    Build();
}

CommandButton::CommandButton(const CommandButton& model, int index)
    : Control(model, index), caption_(model.caption_)
{
    Build();
}

void CommandButton::Build()
{
    button_ = new QPushButton(detail::Q(caption_));
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
    Attach(button_);
}

void CommandButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (button_) button_->setText(detail::Q(caption_));
}

void CommandButton::SetDefault(bool value)
{
    default_ = value;
    if (button_) button_->setDefault(value);
}

void CommandButton::SetCancel(bool value) { cancel_ = value; }

void CommandButton::SetValue(bool value)
{
    if (value) Click();
}

} // namespace ui
