#include "platform/ui/PictureBox.h"

#include "platform/ui/detail/Bridge.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace detail {
class PictureWidget : public QFrame
{
public:
    explicit PictureWidget(ui::PictureBox& owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        if (!owner_.picture_.IsNothing()) {
            QPainter p(this);
            p.drawImage(contentsRect().topLeft(), owner_.picture_.Data()->image);
        }
        owner_.Paint();
    }

private:
    ui::PictureBox& owner_;
};
} // namespace detail

PictureBox::PictureBox(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "PictureBox")
{
    surface_ = new detail::PictureWidget(*this);
    surface_->setAutoFillBackground(true);
    Attach(surface_);
    SetBorderStyle(borderStyle_);
}

void PictureBox::SetPicture(const ui::Picture& picture)
{
    picture_ = picture;
    if (autoSize_ && !picture.IsNothing()) {
        const int border = borderStyle_ ? 2 : 0;
        SetWidth(detail::Tw(picture.Width() + 2 * border));
        SetHeight(detail::Tw(picture.Height() + 2 * border));
    }
    if (surface_) surface_->update();
}

void PictureBox::SetBorderStyle(int style)
{
    borderStyle_ = style;
    surface_->setFrameStyle(style ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    surface_->setLineWidth(style ? 2 : 0);
}

void PictureBox::SetAutoSize(bool value)
{
    autoSize_ = value;
    SetPicture(picture_);
}

void PictureBox::Cls()
{
    picture_ = ui::Picture();
    if (surface_) surface_->update();
}

double PictureBox::ScaleWidth() const { return std::max(0.0, Width() - (borderStyle_ ? detail::Tw(4) : 0)); }
double PictureBox::ScaleHeight() const { return std::max(0.0, Height() - (borderStyle_ ? detail::Tw(4) : 0)); }

void PictureBox::ApplyGeometry()
{
    Control::ApplyGeometry();
    Resize();
}

bool PictureBox::OnWidgetEvent(QObject* watched, QEvent* event)
{
    const bool swallowed = Control::OnWidgetEvent(watched, event);
    if (!swallowed && watched == surface_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Click();
    return swallowed;
}

} // namespace ui
