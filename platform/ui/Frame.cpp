#include "platform/ui/Frame.h"

#include "platform/ui/detail/Bridge.h"

#include <QGroupBox>
#include <QMouseEvent>

namespace ui {

Frame::Frame(Place place, std::string name, const Rect& rect, std::string caption)
    : Control(place, std::move(name), rect, "Frame"), caption_(std::move(caption))
{
    box_ = new QGroupBox(detail::Q(caption_));
    Attach(box_);
    SetBorderStyle(borderStyle_);
}

void Frame::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    box_->setTitle(borderStyle_ ? detail::Q(caption_) : QString());
}

void Frame::SetBorderStyle(int style)
{
    borderStyle_ = style;
    box_->setFlat(style == 0);
    // The platform's frame: a thin line with the caption set into it at the top left. It is opaque:
    // what lies behind it does not show through.
    box_->setStyleSheet(style == 0 ? "QGroupBox { border: none; margin-top: 0; background-color: palette(window); }"
                                   : "QGroupBox { border: 1px solid #A0A0A0; border-radius: 2px; margin-top: 7px; "
                                     "background-color: palette(window); }"
                                     "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 2px; }");
    box_->setTitle(style ? detail::Q(caption_) : QString());
}

bool Frame::OnWidgetEvent(QObject* watched, QEvent* event)
{
    const bool swallowed = Control::OnWidgetEvent(watched, event);
    if (!swallowed && watched == box_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Click();
    return swallowed;
}

} // namespace ui
