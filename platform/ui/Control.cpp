#include "platform/ui/Control.h"

#include "platform/core/Errors.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/PlainText.h"

#include <QApplication>
#include <QStyle>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

using detail::Bridge;
using detail::Px;

Place::Place(Form& f) : form(f), container(nullptr) {}
Place::Place(Control& c) : form(c.Parent()), container(&c)
{
    if (!c.IsContainer()) core::Raise(core::errInvalidProcedureCall, "'" + c.Name() + "' cannot hold controls");
}

Control::Control(Place place, std::string name, const Rect& rect, const char* className)
    : form_(&place.form), container_(place.container), name_(std::move(name)), className_(className), rect_(rect)
{
    detail::EnsureApplication();
    font_ = form_->Font();
    hWnd_ = detail::NextHandle();
    tabIndex_ = static_cast<int>(form_->Controls().size());
    form_->Register(this);
}

Control::Control(const Control& model, int index)
    : form_(model.form_), container_(model.container_), name_(model.name_), className_(model.className_),
      index_(index), rect_(model.rect_)
{
    hWnd_ = detail::NextHandle();
    tabIndex_ = static_cast<int>(form_->Controls().size());
    CopyCommonFrom(model);
    // A loaded element starts hidden, as on the platform.
    visible_ = false;
    form_->Register(this);
}

void Control::CopyCommonFrom(const Control& model)
{
    enabled_ = model.enabled_;
    tag_ = model.tag_;
    toolTipText_ = model.toolTipText_;
    font_ = model.font_;
    backColor_ = model.backColor_;
    foreColor_ = model.foreColor_;
    tabStop_ = model.tabStop_;
    causesValidation_ = model.causesValidation_;
    mousePointer_ = model.mousePointer_;
}

Control::~Control()
{
    form_->Unregister(this);
    if (widget_) {
        QWidget* w = widget_;
        widget_ = nullptr;
        Bridge::Forget(w);
        delete w;
    }
}

void Control::Attach(QWidget* widget)
{
    widget_ = widget;
    QWidget* parent = container_ ? container_->ChildArea() : form_->ClientWidget();
    widget->setParent(parent);
    Bridge::Register(widget, this);
    if (Windowless()) StackInLayer(true);
    Bridge::InstallFilter(widget);
    QObject::connect(widget, &QObject::destroyed, [this, widget] {
        if (widget_ == widget) widget_ = nullptr;
    });
    if (QWidget* f = FocusWidget(); f && f != widget) Watch(f);
    if (!Focusable()) widget->setFocusPolicy(Qt::NoFocus);
    ApplyGeometry();
    ApplyFont();
    ApplyColors();
    ApplyEnabled();
    if (!toolTipText_.empty()) widget->setToolTip(detail::PlainToolTip(toolTipText_));
    SetMousePointer(mousePointer_);
    Bridge::SilentScope quiet;
    widget->setVisible(visible_);
}

void Control::Watch(QObject* object)
{
    Bridge::Register(object, this);
    Bridge::InstallFilter(object);
}

bool Control::VisibleInWindow() const
{
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

void Control::SetLeft(double twips)
{
    rect_.left = twips;
    ApplyGeometry();
}

void Control::SetTop(double twips)
{
    rect_.top = twips;
    ApplyGeometry();
}

void Control::SetWidth(double twips)
{
    if (twips < 0) core::Raise(core::errInvalidPropertyValue);
    rect_.width = twips;
    ApplyGeometry();
}

void Control::SetHeight(double twips)
{
    if (twips < 0) core::Raise(core::errInvalidPropertyValue);
    rect_.height = twips;
    ApplyGeometry();
}

void Control::Move(double left, double top)
{
    rect_.left = left;
    rect_.top = top;
    ApplyGeometry();
}

void Control::Move(double left, double top, double width, double height)
{
    if (width < 0 || height < 0) core::Raise(core::errInvalidPropertyValue);
    rect_ = Rect{left, top, width, height};
    ApplyGeometry();
}

void Control::ApplyGeometry()
{
    if (!widget_) return;
    const int x = Px(rect_.left), y = Px(rect_.top);
    widget_->setGeometry(x, y, Px(rect_.left + rect_.width) - x, Px(rect_.top + rect_.height) - y);
}

void Control::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ApplyEnabled();
}

void Control::ApplyEnabled()
{
    if (!widget_) return;
    Bridge::SilentScope quiet;
    widget_->setEnabled(enabled_);
}

void Control::SetVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    ApplyVisible();
}

void Control::ApplyVisible()
{
    if (!widget_) return;
    // Layout code hides and shows controls freely: the focus stays where the window has it.
    Bridge::SilentScope quiet;
    widget_->setVisible(visible_);
    if (visible_ && form_->ActiveControl() == this && widget_->window()->isActiveWindow())
        if (QWidget* f = FocusWidget()) f->setFocus(Qt::OtherFocusReason);
}

void Control::SetToolTipText(std::string text)
{
    toolTipText_ = std::move(text);
    if (widget_) widget_->setToolTip(detail::PlainToolTip(toolTipText_));
}

void Control::SetFont(const ui::Font& font)
{
    font_ = font;
    ApplyFont();
}

void Control::SetFontName(const std::string& name)
{
    font_.name = name;
    ApplyFont();
}

void Control::SetFontSize(double size)
{
    font_.size = size;
    ApplyFont();
}

void Control::SetFontBold(bool bold)
{
    font_.bold = bold;
    ApplyFont();
}

void Control::ApplyFont()
{
    if (widget_) widget_->setFont(detail::ToQFont(font_));
}

void Control::SetBackColor(Color color)
{
    backColor_ = color;
    ApplyColors();
}

void Control::SetForeColor(Color color)
{
    foreColor_ = color;
    ApplyColors();
}

void Control::ApplyColors()
{
    if (!widget_) return;
    QPalette pal = widget_->palette();
    const QColor back = detail::ToQColor(backColor_);
    const QColor fore = detail::ToQColor(foreColor_);
    // The window's colours hold while the control is usable; a disabled control keeps its background but takes
    // the style's disabled text and field colours, so it reads as disabled whatever colours the window chose.
    const QPalette style = QApplication::style()->standardPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::Button, back);
        pal.setColor(group, QPalette::WindowText, fore);
        pal.setColor(group, QPalette::Text, fore);
        pal.setColor(group, QPalette::ButtonText, fore);
    }
    pal.setColor(QPalette::Disabled, QPalette::Window, back);
    pal.setColor(QPalette::Disabled, QPalette::Button, back);
    for (const auto role : {QPalette::Base, QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, style.color(QPalette::Disabled, role));
    widget_->setPalette(pal);
}

void Control::SetTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    if (QWidget* f = FocusWidget(); f && Focusable()) f->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (!widget_) return;
    switch (pointer) {
    case vbDefault: widget_->unsetCursor(); break;
    case vbHourglass: widget_->setCursor(Qt::WaitCursor); break;
    case vbArrowHourglass: widget_->setCursor(Qt::BusyCursor); break;
    case vbIbeam: widget_->setCursor(Qt::IBeamCursor); break;
    case vbCrosshair: widget_->setCursor(Qt::CrossCursor); break;
    case vbSizeAll: widget_->setCursor(Qt::SizeAllCursor); break;
    case vbSizeWE: widget_->setCursor(Qt::SizeHorCursor); break;
    case vbSizeNS: widget_->setCursor(Qt::SizeVerCursor); break;
    case vbNoDrop: widget_->setCursor(Qt::ForbiddenCursor); break;
    case vbArrowQuestion: widget_->setCursor(Qt::WhatsThisCursor); break;
    default: widget_->setCursor(Qt::ArrowCursor); break;
    }
}

void Control::SetFocus()
{
    if (!Focusable() || !enabled_ || !VisibleInWindow() || !form_->Visible())
        core::Raise(core::errInvalidProcedureCall, "Invalid procedure call or argument");
    for (const Control* c = container_; c; c = c->container_)
        if (!c->enabled_) core::Raise(core::errInvalidProcedureCall, "Invalid procedure call or argument");
    form_->MoveFocus(this, false);
}

void Control::ZOrder(int position)
{
    if (widget_) StackInLayer(position == 0);
}

void Control::StackInLayer(bool front)
{
    QWidget* parent = widget_->parentWidget();
    QWidget* lowestWindowed = nullptr;
    if (parent) {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            const Control* c = w && w != widget_ ? Bridge::ControlOf(w) : nullptr;
            if (c && c->widget_ == w && !c->Windowless()) {
                lowestWindowed = w;
                break;
            }
        }
    }
    // Qt stacks siblings in creation order: the windowless layer is kept below the windowed one.
    if (Windowless() == front && lowestWindowed)
        widget_->stackUnder(lowestWindowed);
    else if (front || !Windowless())
        widget_->raise();
    else
        widget_->lower();
}

void Control::Refresh()
{
    if (widget_ && widget_->isVisible()) widget_->repaint();
}

void Control::ToTwips(QWidget* from, int px, int py, double& x, double& y) const
{
    QPoint p(px, py);
    if (from && widget_ && from != widget_) p = from->mapTo(widget_, p);
    x = detail::Tw(p.x());
    y = detail::Tw(p.y());
}

bool Control::OnWidgetEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return HandleKey(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return HandleMouse(qobject_cast<QWidget*>(watched), event);
    case QEvent::FocusIn:
        if (!Bridge::Silent() && Focusable()) {
            // A click gives the focus before the press arrives: remember a refusal for that press.
            const bool byMouse = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            if (!form_->MoveFocus(this, true) && byMouse) focusRefused_ = true;
        }
        return false;
    default: return false;
    }
}

bool Control::HandleKey(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (substitutingKey_) return false;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    Form& form = *form_;
    // Enter and Escape press the window's default and cancel buttons.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    if (event->type() == QEvent::KeyPress && (enter || escape) && !dynamic_cast<CommandButton*>(this)) {
        auto* box = dynamic_cast<TextBox*>(this);
        if (!(enter && box && box->MultiLine())) {
            for (Control* c : form.Controls()) {
                auto* button = dynamic_cast<CommandButton*>(c);
                if (button && (escape ? button->Cancel() : button->Default()) && button->Enabled() &&
                    button->VisibleInWindow()) {
                    // Enter leaves the box as a click on the button would, so the button acts on the
                    // value just typed; a box that refuses to be left keeps the focus and nothing is pressed.
                    if (enter && button->Focusable() && form.ActiveControl() == this) {
                        if (!form.MoveFocus(button, false)) return true;
                        if (!button->Enabled() || !button->VisibleInWindow()) return true;
                    }
                    button->SetValue(true);
                    return true;
                }
            }
        }
    }
    int shift = detail::VbShift(key->modifiers());
    int code = detail::VbKeyCode(*key);
    if (event->type() == QEvent::KeyRelease) {
        if (code == 0) return false;
        if (form.KeyPreview()) {
            form.KeyUp(code, shift);
            if (code == 0) return true;
        }
        KeyUp(code, shift);
        return code == 0;
    }
    if (code != 0) {
        if (form.KeyPreview()) {
            form.KeyDown(code, shift);
            if (code == 0) return true;
        }
        KeyDown(code, shift);
        if (code == 0) return true;
    }
    const QString text = key->text();
    if (text.size() != 1) return false;
    const int original = text.at(0).unicode();
    if (original >= 0x7F && original < 0xA0) return false;
    int ascii = original;
    if (form.KeyPreview()) {
        form.KeyPress(ascii);
        if (ascii == 0) return true;
    }
    KeyPress(ascii);
    if (ascii == 0) return true;
    if (ascii != original) {
        // The handler gave another character: the control receives that one instead.
        QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers(), QString(QChar(ascii)));
        substitutingKey_ = true;
        QCoreApplication::sendEvent(FocusWidget() ? FocusWidget() : widget_, &replaced);
        substitutingKey_ = false;
        return true;
    }
    return false;
}

bool Control::HandleMouse(QWidget* from, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    double x = 0, y = 0;
    const QPoint p = mouse->position().toPoint();
    ToTwips(from, p.x(), p.y(), x, y);
    const int shift = detail::VbShift(mouse->modifiers());
    // A button a watched child ignores (a toolbar button's right click) reaches the watched parent
    // as a copy of the same event: raised once.
    if (event->type() != QEvent::MouseMove) {
        struct Stamp
        {
            const Control* control;
            int type;
            int button;
            unsigned long long time;
            bool operator==(const Stamp&) const = default;
        };
        static Stamp last{};
        const Stamp stamp{this, static_cast<int>(event->type()), static_cast<int>(mouse->button()), mouse->timestamp()};
        if (stamp == last) return false;
        last = stamp;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // The focus moves before the press is handled, so that a cancelled Validate keeps the
        // press (and the click it would make) from reaching this control.
        if (focusRefused_) {
            focusRefused_ = false;
            swallowMouseRelease_ = true;
            return true;
        }
        if (Focusable() && form_->ActiveControl() != this && enabled_) {
            if (!form_->MoveFocus(this, false)) {
                swallowMouseRelease_ = true;
                return true;
            }
        }
        detail::LastPressOnScreen() = mouse->globalPosition().toPoint();
        MouseDown(detail::VbButton(mouse->button()), shift, x, y);
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (swallowMouseRelease_) {
            swallowMouseRelease_ = false;
            return true;
        }
        MouseUp(detail::VbButton(mouse->button()), shift, x, y);
        return false;
    case QEvent::MouseButtonDblClick:
        if (swallowMouseRelease_) return true;
        DblClick();
        return false;
    case QEvent::MouseMove: MouseMove(detail::VbButtons(mouse->buttons()), shift, x, y); return false;
    default: return false;
    }
}

} // namespace ui
