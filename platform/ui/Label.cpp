#include "platform/ui/Label.h"

#include "platform/ui/detail/Bridge.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace ui {

namespace {
QString Shown(const std::string& caption) { return detail::WithoutAccessKeys(detail::Q(caption)); }
} // namespace

Label::Label(Place place, std::string name, const Rect& rect, std::string caption)
    : Control(place, std::move(name), rect, "Label"), caption_(std::move(caption))
{
    Build();
}

Label::Label(const Label& model, int index)
    : Control(model, index), caption_(model.caption_), alignment_(model.alignment_), wordWrap_(model.wordWrap_),
      autoSize_(model.autoSize_), ellipsis_(model.ellipsis_), backStyle_(model.backStyle_), borderStyle_(model.borderStyle_)
{
    Build();
}

void Label::Build()
{
    label_ = new QLabel;
    label_->setTextFormat(Qt::PlainText);
    Attach(label_);
    ApplyText();
    SetBorderStyle(borderStyle_);
}

void Label::ApplyText()
{
    if (!label_) return;
    const QString whole = Shown(caption_);
    if (ellipsis_) {
        const QString shown = label_->fontMetrics().elidedText(whole, Qt::ElideRight, detail::Px(Width()));
        label_->setText(shown);
        SetToolTipText(shown == whole ? std::string() : whole.toStdString());
    } else {
        label_->setText(whole);
    }
    label_->setAlignment((alignment_ == vbRightJustify ? Qt::AlignRight
                          : alignment_ == vbCenter     ? Qt::AlignHCenter
                                                       : Qt::AlignLeft) |
                         Qt::AlignTop);
    label_->setWordWrap(wordWrap_ && !ellipsis_);
    if (autoSize_) {
        const QSize hint = label_->sizeHint();
        SetWidth(detail::Tw(hint.width()));
        SetHeight(detail::Tw(hint.height()));
    }
}

void Label::SetCaption(std::string caption)
{
    if (caption == caption_) return;
    caption_ = std::move(caption);
    ApplyText();
    Change();
}

void Label::SetAlignment(int alignment)
{
    alignment_ = alignment;
    ApplyText();
}

void Label::SetWordWrap(bool value)
{
    wordWrap_ = value;
    ApplyText();
}

void Label::SetEllipsis(bool value)
{
    ellipsis_ = value;
    ApplyText();
}

std::string Label::ShownText() const { return label_ ? label_->text().toStdString() : std::string(); }

double Label::CaptionWidth() const
{
    return label_ ? detail::Tw(label_->fontMetrics().horizontalAdvance(Shown(caption_))) : 0;
}

void Label::ApplyGeometry()
{
    Control::ApplyGeometry();
    if (ellipsis_ && !autoSize_) ApplyText();
}

void Label::ApplyFont()
{
    Control::ApplyFont();
    if (ellipsis_) ApplyText();
}

void Label::SetAutoSize(bool value)
{
    autoSize_ = value;
    ApplyText();
}

void Label::SetBackStyle(int style)
{
    backStyle_ = style;
    ApplyColors();
}

void Label::SetBorderStyle(int style)
{
    borderStyle_ = style;
    if (label_) label_->setFrameStyle(style ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

void Label::ApplyColors()
{
    Control::ApplyColors();
    if (label_) label_->setAutoFillBackground(backStyle_ != 0);
}

bool Label::OnWidgetEvent(QObject* watched, QEvent* event)
{
    const bool swallowed = Control::OnWidgetEvent(watched, event);
    if (!swallowed && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && label_ && label_->rect().contains(mouse->position().toPoint()))
            Click();
    }
    return swallowed;
}

} // namespace ui
