#include "platform/ui/Image.h"

#include "platform/ui/detail/Bridge.h"

#include <QLabel>
#include <QMouseEvent>

namespace ui {

Image::Image(Place place, std::string name, const Rect& rect) : Control(place, std::move(name), rect, "Image")
{
    Build();
}

Image::Image(const Image& model, int index)
    : Control(model, index), picture_(model.picture_), stretch_(model.stretch_), borderStyle_(model.borderStyle_)
{
    Build();
}

void Image::Build()
{
    label_ = new QLabel;
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Attach(label_);
    SetBorderStyle(borderStyle_);
    ShowPicture();
}

void Image::ShowPicture()
{
    if (!label_) return;
    if (picture_.IsNothing()) {
        label_->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture_.Data()->image);
    if (stretch_) pixmap = pixmap.scaled(label_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    label_->setPixmap(pixmap);
}

void Image::SetPicture(const ui::Picture& picture)
{
    picture_ = picture;
    if (!stretch_ && !picture.IsNothing()) {
        // Without Stretch the control takes the picture's size.
        SetWidth(detail::Tw(picture.Width()));
        SetHeight(detail::Tw(picture.Height()));
    }
    ShowPicture();
}

void Image::SetStretch(bool value)
{
    stretch_ = value;
    ShowPicture();
}

void Image::SetBorderStyle(int style)
{
    borderStyle_ = style;
    label_->setFrameStyle(style ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

void Image::ApplyGeometry()
{
    Control::ApplyGeometry();
    if (stretch_) ShowPicture();
}

bool Image::OnWidgetEvent(QObject* watched, QEvent* event)
{
    const bool swallowed = Control::OnWidgetEvent(watched, event);
    if (!swallowed && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Click();
    return swallowed;
}

} // namespace ui
