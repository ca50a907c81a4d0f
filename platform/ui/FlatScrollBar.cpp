#include "platform/ui/FlatScrollBar.h"

#include "platform/core/Errors.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/ScrollBarRange.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace ui {

namespace {

// Draws in the style's own places (so clicks land where they are drawn), without any relief.
class FlatBar : public QScrollBar
{
public:
    explicit FlatBar(Qt::Orientation orientation) : QScrollBar(orientation) {}
    bool flat = true;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!flat) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        auto place = [&](QStyle::SubControl sc) {
            return style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, this);
        };
        const QPalette& pal = palette();
        QPainter p(this);
        p.fillRect(rect(), pal.color(QPalette::Window).lighter(104));
        const bool horizontal = orientation() == Qt::Horizontal;
        const QStyle::SubControls pressed =
            isSliderDown() ? QStyle::SubControls(QStyle::SC_ScrollBarSlider) : opt.activeSubControls;
        const QColor button = pal.color(QPalette::Button);
        const QColor ink = isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid);
        for (QStyle::SubControl sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect r = place(sc);
            if (r.isEmpty()) continue;
            p.fillRect(r, pressed.testFlag(sc) ? button.darker(115) : button);
            // A small solid triangle pointing away from the box.
            const double s = std::min(r.width(), r.height()) / 4.0;
            const QPointF c = QRectF(r).center();
            const bool toStart = sc == QStyle::SC_ScrollBarSubLine;
            QPainterPath arrow;
            if (horizontal) {
                const double dir = toStart ? -1 : 1;
                arrow.moveTo(c.x() + dir * s, c.y());
                arrow.lineTo(c.x() - dir * s / 2, c.y() - s);
                arrow.lineTo(c.x() - dir * s / 2, c.y() + s);
            } else {
                const double dir = toStart ? -1 : 1;
                arrow.moveTo(c.x(), c.y() + dir * s);
                arrow.lineTo(c.x() - s, c.y() - dir * s / 2);
                arrow.lineTo(c.x() + s, c.y() - dir * s / 2);
            }
            arrow.closeSubpath();
            p.fillPath(arrow, ink);
        }
        if (isEnabled() && maximum() > minimum()) {
            const QRect box = place(QStyle::SC_ScrollBarSlider);
            p.fillRect(box,
                       pressed.testFlag(QStyle::SC_ScrollBarSlider) ? pal.color(QPalette::Mid) : button.darker(112));
        }
    }
};

} // namespace

FlatScrollBar::FlatScrollBar(Place place, std::string name, const Rect& rect, int orientation)
    : Control(place, std::move(name), rect, "FlatScrollBar"), orientation_(orientation)
{
    bar_ = new FlatBar(orientation == cc2OrientationVertical ? Qt::Vertical : Qt::Horizontal);
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int position) {
        if (Programmatic()) return;
        value_ = detail::BarPosition(position, min_, max_);
        if (bar_->isSliderDown())
            Scroll();
        else
            Change();
    });
    QObject::connect(bar_, &QScrollBar::sliderReleased, [this] { Change(); });
    Attach(bar_);
    Show();
}

int FlatScrollBar::Checked(int value)
{
    if (value < -32768 || value > 32767) core::Raise(core::errInvalidPropertyValue);
    return value;
}

void FlatScrollBar::Show()
{
    ProgrammaticScope scope(*this);
    detail::ShowRange(*bar_, min_, max_, value_, smallChange_, largeChange_);
    static_cast<FlatBar*>(bar_)->flat = appearance_ == fsbFlat;
    bar_->update();
}

bool FlatScrollBar::ClampValue()
{
    const int kept = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    if (kept == value_) return false;
    value_ = kept;
    return true;
}

void FlatScrollBar::SetMin(int value)
{
    min_ = Checked(value);
    const bool moved = ClampValue();
    Show();
    if (moved) Change();
}

void FlatScrollBar::SetMax(int value)
{
    max_ = Checked(value);
    const bool moved = ClampValue();
    Show();
    if (moved) Change();
}

void FlatScrollBar::SetValue(int value)
{
    if (Checked(value) < std::min(min_, max_) || value > std::max(min_, max_))
        core::Raise(core::errInvalidPropertyValue);
    if (value == value_) return;
    value_ = value;
    Show();
    Change();
}

void FlatScrollBar::SetSmallChange(int value)
{
    if (Checked(value) < 1) core::Raise(core::errInvalidPropertyValue);
    smallChange_ = value;
    Show();
}

void FlatScrollBar::SetLargeChange(int value)
{
    if (Checked(value) < 1) core::Raise(core::errInvalidPropertyValue);
    largeChange_ = value;
    Show();
}

void FlatScrollBar::SetAppearance(int value)
{
    if (value < fsb3D || value > fsbTrack3D) core::Raise(core::errInvalidPropertyValue);
    appearance_ = value;
    Show();
}

} // namespace ui
