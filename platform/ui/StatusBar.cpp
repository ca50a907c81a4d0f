#include "platform/ui/StatusBar.h"

#include "platform/core/Errors.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/PlainText.h"

#include <QLabel>

#include <algorithm>
#include <QMouseEvent>

namespace ui {

using detail::Px;
using detail::Q;

void Panel::SetText(std::string text)
{
    text_ = std::move(text);
    if (owner_) owner_->Relayout();
}

std::string Panel::ShownText() const { return label_ ? label_->text().toStdString() : text_; }

void Panel::SetWidth(double twips)
{
    if (twips < 0) core::Raise(core::errInvalidPropertyValue);
    width_ = twips;
    if (owner_) owner_->Relayout();
}

void Panel::SetAlignment(int alignment)
{
    alignment_ = alignment;
    if (owner_) owner_->Relayout();
}

void Panel::SetAutoSize(int value)
{
    autoSize_ = value;
    if (owner_) owner_->Relayout();
}

void Panel::SetToolTipText(std::string text)
{
    toolTipText_ = std::move(text);
    if (owner_) owner_->Relayout();
}

void Panel::SetVisible(bool value)
{
    visible_ = value;
    if (owner_) owner_->Relayout();
}

StatusBar::StatusBar(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "StatusBar")
{
    bar_ = new QWidget;
    simple_ = new QLabel(bar_);
    simple_->setTextFormat(Qt::PlainText);
    simple_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Attach(bar_);
    Relayout();
}

StatusBar::~StatusBar()
{
    for (auto& p : panels_) p->label_ = nullptr;
}

Panel& StatusBar::AddPanel(int index, const std::string& key, const std::string& text)
{
    if (index != -1 && (index < 1 || index > PanelCount() + 1)) core::Raise(core::errIndexOutOfBounds);
    if (!key.empty())
        for (auto& p : panels_)
            if (p->key_ == key) core::Raise(core::errListKeyNotUnique);
    auto panel = std::make_unique<Panel>();
    panel->owner_ = this;
    panel->key_ = key;
    panel->text_ = text;
    panel->label_ = new QLabel(bar_);
    panel->label_->setTextFormat(Qt::PlainText);
    panel->label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Watch(panel->label_);
    Panel* raw = panel.get();
    panels_.insert(index == -1 ? panels_.end() : panels_.begin() + (index - 1), std::move(panel));
    int i = 1;
    for (auto& p : panels_) p->index_ = i++;
    Relayout();
    return *raw;
}

Panel& StatusBar::Panels(int index) const
{
    if (index < 1 || index > PanelCount()) core::Raise(core::errIndexOutOfBounds);
    return *panels_[size_t(index - 1)];
}

Panel& StatusBar::Panels(const std::string& key) const
{
    for (auto& p : panels_)
        if (p->key_ == key) return *p;
    core::Raise(core::errElementNotFound);
}

void StatusBar::RemovePanel(int index)
{
    Panel& p = Panels(index);
    delete p.label_;
    panels_.erase(panels_.begin() + (index - 1));
    int i = 1;
    for (auto& q : panels_) q->index_ = i++;
    Relayout();
}

void StatusBar::SetStyle(int style)
{
    style_ = style;
    Relayout();
}

void StatusBar::SetSimpleText(std::string text)
{
    simpleText_ = std::move(text);
    Relayout();
}

void StatusBar::ApplyGeometry()
{
    Control::ApplyGeometry();
    Relayout();
}

void StatusBar::Relayout()
{
    if (!bar_) return;
    const int h = Px(Height());
    const int total = Px(Width());
    simple_->setVisible(style_ == sbrSimple);
    simple_->setGeometry(0, 0, total, h);
    simple_->setText(Q(simpleText_));
    int fixed = 0, springs = 0;
    for (auto& p : panels_) {
        if (!p->visible_) continue;
        if (p->autoSize_ == sbrSpring)
            ++springs;
        else if (p->autoSize_ == sbrContents)
            fixed += p->label_->fontMetrics().horizontalAdvance(Q(p->text_)) + 12;
        else
            fixed += Px(p->width_);
    }
    const int spring = springs ? std::max(0, (total - fixed) / springs) : 0;
    int x = 0;
    for (auto& p : panels_) {
        QLabel* l = p->label_;
        l->setVisible(style_ == sbrNormal && p->visible_);
        if (!p->visible_) continue;
        const int w = p->autoSize_ == sbrSpring     ? spring
                      : p->autoSize_ == sbrContents ? l->fontMetrics().horizontalAdvance(Q(p->text_)) + 12
                                                    : Px(p->width_);
        l->setGeometry(x, 0, w, h);
        // A text longer than its panel is shortened where it is cut, and read whole in the tip.
        const QString whole = Q(p->text_);
        const int room = l->contentsRect().width() - 2 * l->margin() - 4;
        const QString shown = l->fontMetrics().horizontalAdvance(whole) > room
                                  ? l->fontMetrics().elidedText(whole, Qt::ElideRight, std::max(room, 0))
                                  : whole;
        l->setText(shown);
        l->setToolTip(!p->toolTipText_.empty() ? detail::PlainToolTip(p->toolTipText_)
                      : shown != whole ? detail::PlainToolTip(p->text_)
                                       : QString());
        l->setAlignment(detail::ToQtAlignment(p->alignment_));
        x += w;
    }
}

} // namespace ui
