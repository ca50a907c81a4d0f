#include "platform/ui/Form.h"

#include "platform/core/Errors.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/MenuBuilder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace ui {

using detail::Bridge;
using detail::Px;
using detail::Tw;

namespace {
std::unordered_map<long, Form*>& Handles()
{
    static std::unordered_map<long, Form*> handles;
    return handles;
}
constexpr int menuBarPx = 20;

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

namespace detail {

FormWidget::FormWidget(Form& f) : QWidget(nullptr, Qt::Window), form(f) {}

void FormWidget::closeEvent(QCloseEvent* event)
{
    if (form.OnCloseRequest())
        event->accept();
    else
        event->ignore();
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    form.OnWindowResized(event->size().width(), event->size().height());
}

ClientWidget::ClientWidget(QWidget* parent, Form& f) : QWidget(parent), form(f) {}

void ClientWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    form.Paint();
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) form.DblClick();
}

void FormWidget::moveEvent(QMoveEvent*)
{
    if (!form.settingGeometry_ && isVisible()) form.OnWindowMoved(x(), y());
}

void FormWidget::changeEvent(QEvent* event)
{
    // A window that waits disabled for a window it owns hands the activation on to it, so that
    // the one that can answer comes to the front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !form.enabled_ && form.visible_) {
        QTimer::singleShot(0, this, [alive = std::weak_ptr<bool>(form.alive_), f = &form] {
            if (auto a = alive.lock(); a && *a) f->BringOwnedForward();
        });
    }
    // The window manager raised the window: what it owns goes back above it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && form.visible_) {
        QTimer::singleShot(0, this, [alive = std::weak_ptr<bool>(form.alive_), f = &form] {
            if (auto a = alive.lock(); a && *a) f->RaiseOwned();
        });
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !form.showing_) form.OnActivated();
    if (event->type() == QEvent::WindowStateChange && !form.settingGeometry_) {
        int state = (windowState() & Qt::WindowMinimized)   ? vbMinimized
                    : (windowState() & Qt::WindowMaximized) ? vbMaximized
                                                            : vbNormal;
        if (state != form.windowState_) {
            const int previous = form.windowState_;
            form.windowState_ = state;
            if (state != vbMinimized) form.minimisedWithOwner_ = false;
            form.OwnedFollow(previous, state);
            if (state == vbMinimized) form.RaiseResize();
        }
    }
    QWidget::changeEvent(event);
}

void FormWidget::keyPressEvent(QKeyEvent* event)
{
    if (Bridge::ControlOf(QApplication::focusWidget())) return;
    // Keys that reach the window itself (no control has the focus).
    int code = VbKeyCode(*event);
    const int shift = VbShift(event->modifiers());
    if (code) form.KeyDown(code, shift);
    if (code && event->text().size() == 1) {
        int ascii = event->text().at(0).unicode();
        form.KeyPress(ascii);
    }
}

void FormWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (Bridge::ControlOf(QApplication::focusWidget())) return;
    int code = VbKeyCode(*event);
    if (code) form.KeyUp(code, VbShift(event->modifiers()));
}

} // namespace detail

Form::Form(std::string name, std::string caption, const Rect& rect)
    : name_(std::move(name)), caption_(std::move(caption)), rect_(rect), alive_(std::make_shared<bool>(true))
{
    detail::EnsureApplication();
    hWnd_ = detail::NextHandle();
    window_ = new detail::FormWidget(*this);
    window_->setAttribute(Qt::WA_DontShowOnScreen, false);
    window_->setWindowTitle(detail::Q(caption_));
    window_->setFont(detail::ToQFont(font_));
    client_ = new detail::ClientWidget(window_, *this);
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, detail::ToQColor(backColor_));
    client_->setPalette(pal);
    ApplyGeometry();
    Handles()[hWnd_] = this;
    detail::FormCreated(this);
}

Form::~Form()
{
    *alive_ = false;
    Handles().erase(hWnd_);
    // The windows this one owned may live on: they must not reach it any more.
    for (auto& [handle, form] : Handles())
        if (form->owner_ == this) form->owner_ = nullptr;
    detail::FormDestroyed(this);
    delete window_;
}

void Form::Register(Control* control)
{
    controls_.push_back(control);
}

void Form::Unregister(Control* control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    menus_.erase(std::remove(menus_.begin(), menus_.end(), control), menus_.end());
    if (activeControl_ == control) activeControl_ = nullptr;
}

QWidget* Form::ClientWidget() const { return client_; }

Control* Form::FindControl(const std::string& name, int index) const
{
    for (Control* c : controls_)
        if (SameName(c->Name(), name) && c->Index() == index) return c;
    return nullptr;
}

void Form::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    window_->setWindowTitle(detail::Q(caption_));
}

double Form::FrameWidth() const
{
    switch (borderStyle_) {
    case vbBSNone: return 0;
    case vbSizable:
    case vbSizableToolWindow: return Tw(8);
    default: return Tw(6);
    }
}

double Form::FrameHeight() const
{
    switch (borderStyle_) {
    case vbBSNone: return 0;
    case vbSizable: return Tw(8 + 25);
    case vbSizableToolWindow: return Tw(8 + 17);
    case vbFixedToolWindow: return Tw(6 + 17);
    default: return Tw(6 + 25);
    }
}

double Form::ScaleWidth() const { return std::max(0.0, rect_.width - FrameWidth()); }

double Form::ScaleHeight() const
{
    const double menu = menuBar_ && menuBar_->isVisibleTo(window_) ? Tw(menuBarPx) : 0;
    return std::max(0.0, rect_.height - FrameHeight() - menu);
}

void Form::ApplyGeometry()
{
    const bool menu = menuBar_ && menuBar_->isVisibleTo(window_);
    const int menuPx = menu ? menuBarPx : 0;
    const int cw = Px(ScaleWidth()), ch = Px(ScaleHeight());
    settingGeometry_ = true;
    const int border = Px(FrameWidth()) / 2;
    const int captionPx = Px(FrameHeight()) - 2 * border;
    if (windowState_ == vbNormal)
        window_->setGeometry(Px(rect_.left) + border, Px(rect_.top) + border + captionPx, cw, ch + menuPx);
    if (menu) menuBar_->setGeometry(0, 0, cw, menuPx);
    client_->setGeometry(0, menuPx, cw, ch);
    settingGeometry_ = false;
}

void Form::OnWindowResized(int w, int h)
{
    const bool menu = menuBar_ && menuBar_->isVisibleTo(window_);
    const int menuPx = menu ? menuBarPx : 0;
    if (settingGeometry_ || (w == Px(ScaleWidth()) && h == Px(ScaleHeight()) + menuPx)) {
        client_->setGeometry(0, menuPx, w, std::max(0, h - menuPx));
        return;
    }
    // The user or the window system changed the size.
    rect_.width = Tw(w) + FrameWidth();
    rect_.height = Tw(h - menuPx) + FrameHeight() + Tw(menuPx);
    if (menu) menuBar_->setGeometry(0, 0, w, menuPx);
    client_->setGeometry(0, menuPx, w, std::max(0, h - menuPx));
    RaiseResize();
}

void Form::OnWindowMoved(int x, int y)
{
    const int border = Px(FrameWidth()) / 2;
    const int captionPx = Px(FrameHeight()) - 2 * border;
    if (x == Px(rect_.left) + border && y == Px(rect_.top) + border + captionPx) return;
    placed_ = true;
    rect_.left = Tw(x - border);
    rect_.top = Tw(y - border - captionPx);
}

void Form::RaiseResize() { Resize(); }

void Form::SetLeft(double twips)
{
    if (windowState_ != vbNormal) core::Raise(core::errCantMoveOrSizeForm);
    placed_ = true;
    rect_.left = twips;
    ApplyGeometry();
}

void Form::SetTop(double twips)
{
    if (windowState_ != vbNormal) core::Raise(core::errCantMoveOrSizeForm);
    placed_ = true;
    rect_.top = twips;
    ApplyGeometry();
}

void Form::SetWidth(double twips)
{
    if (windowState_ != vbNormal) core::Raise(core::errCantMoveOrSizeForm);
    if (twips < 0) core::Raise(core::errInvalidPropertyValue);
    if (twips == rect_.width) return;
    rect_.width = twips;
    ApplyGeometry();
    RaiseResize();
}

void Form::SetHeight(double twips)
{
    if (windowState_ != vbNormal) core::Raise(core::errCantMoveOrSizeForm);
    if (twips < 0) core::Raise(core::errInvalidPropertyValue);
    if (twips == rect_.height) return;
    rect_.height = twips;
    ApplyGeometry();
    RaiseResize();
}

void Form::Move(double left, double top)
{
    if (windowState_ != vbNormal) core::Raise(core::errCantMoveOrSizeForm);
    placed_ = true;
    rect_.left = left;
    rect_.top = top;
    ApplyGeometry();
}

void Form::Move(double left, double top, double width, double height)
{
    if (windowState_ != vbNormal) core::Raise(core::errCantMoveOrSizeForm);
    if (width < 0 || height < 0) core::Raise(core::errInvalidPropertyValue);
    placed_ = true;
    const bool sized = width != rect_.width || height != rect_.height;
    rect_ = Rect{left, top, width, height};
    ApplyGeometry();
    if (sized) RaiseResize();
}

void Form::SetWindowState(int state)
{
    if (state == windowState_) return;
    const int previous = windowState_;
    if (previous == vbNormal) restored_ = rect_;
    windowState_ = state;
    settingGeometry_ = true;
    if (state == vbMaximized) {
        const Rect area = CurrentPrompts().WorkArea();
        rect_ = Rect{area.left, area.top, area.width, area.height};
        if (visible_) window_->showMaximized();
    } else if (state == vbMinimized) {
        if (visible_) window_->showMinimized();
    } else {
        rect_ = restored_;
        if (visible_) window_->showNormal();
    }
    settingGeometry_ = false;
    if (state != vbMinimized) minimisedWithOwner_ = false;
    if (visible_) OwnedFollow(previous, state);
    ApplyGeometry();
    RaiseResize();
}

void Form::SetBorderStyle(int style)
{
    borderStyle_ = style;
    Qt::WindowFlags flags = Qt::Window;
    if (style == vbBSNone) flags |= Qt::FramelessWindowHint;
    if (style == vbFixedToolWindow || style == vbSizableToolWindow) flags |= Qt::Tool;
    window_->setWindowFlags(flags);
    ApplyGeometry();
}

void Form::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void Form::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Bridge::SilentScope quiet;
    window_->setEnabled(enabled);
}

void Form::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (pointer == vbDefault)
        window_->unsetCursor();
    else if (pointer == vbHourglass)
        window_->setCursor(Qt::WaitCursor);
    else if (pointer == vbArrowHourglass)
        window_->setCursor(Qt::BusyCursor);
    else
        window_->setCursor(Qt::ArrowCursor);
}

void Form::SetBackColor(Color color)
{
    backColor_ = color;
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, detail::ToQColor(color));
    client_->setPalette(pal);
}

void Form::SetFont(const ui::Font& font)
{
    font_ = font;
    window_->setFont(detail::ToQFont(font));
}

void Form::LoadForm()
{
    if (loaded_) return;
    loaded_ = true;
    loading_ = true;
    auto alive = alive_;
    Load();
    if (*alive) loading_ = false;
}

bool Form::UnloadForm(int unloadMode)
{
    if (!loaded_) return true;
    auto alive = alive_;
    int cancel = 0;
    QueryUnload(cancel, unloadMode);
    if (!*alive) return true;
    if (cancel) return false;
    Unload(cancel);
    if (!*alive) return true;
    if (cancel) return false;
    loaded_ = false;
    shownOnce_ = false;
    if (visible_) {
        visible_ = false;
        Bridge::SilentScope quiet;
        window_->hide();
    }
    if (active_) {
        active_ = false;
        if (Bridge::ActiveForm() == this) Bridge::SetActiveForm(nullptr);
    }
    activeControl_ = nullptr;
    return true;
}

bool Form::OnCloseRequest() { return UnloadForm(vbFormControlMenu); }

void Form::Show(int modal, Form* owner)
{
    auto alive = alive_;
    if (!loaded_) LoadForm();
    if (!*alive || !loaded_) return;
    if (owner) owner_ = owner;
    if (owner_ && owner_ != this) {
        // A window opening over its shown owner is a dialog to the window system, with the title
        // bar's buttons it had. It is not made the owner's transient: a window manager minimises
        // a transient with its parent, and an owned window is minimised alone. Its place above
        // the owner is kept here instead (RaiseOwned).
        if (!window_->testAttribute(Qt::WA_WState_Created) && owner_->visible_ &&
            window_->windowType() == Qt::Window)
            window_->setWindowFlags((window_->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                    Qt::WindowCloseButtonHint);
    }
    const bool wasVisible = visible_;
    visible_ = true;
    if (!wasVisible) {
        static long serial = 0;
        shownSerial_ = ++serial;
    }
    UpdateMenuBar();
    if (!wasVisible && !shownOnce_) PlaceForShow();
    if (!wasVisible && modal == vbModal) CurrentPrompts().ModalShowing(*this);
    if (!wasVisible) {
        Bridge::SilentScope quiet;
        settingGeometry_ = true;
        showing_ = true;
        if (windowState_ == vbMaximized)
            window_->showMaximized();
        else if (windowState_ == vbMinimized)
            window_->showMinimized();
        else
            window_->show();
        settingGeometry_ = false;
        if (QGuiApplication::platformName() == "offscreen") {
            // No window manager: activate by hand so that focus works headless.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(window_);
            QT_WARNING_POP
        } else {
            window_->raise();
            window_->activateWindow();
        }
        showing_ = false;
    }
    if (!shownOnce_) {
        shownOnce_ = true;
        RaiseResize();
        if (!*alive) return;
    }
    OnActivated();
    if (!*alive) return;
    if (!activeControl_) {
        // The first control in tab order that can take the focus gets it.
        Control* first = nullptr;
        for (Control* c : controls_)
            if (c->Focusable() && c->TabStop() && c->Enabled() && c->VisibleInWindow() &&
                (!first || c->TabIndex() < first->TabIndex()))
                first = c;
        if (first) MoveFocus(first, false);
    } else {
        RestoreFocusSilently();
    }
    if (modal == vbModal && *alive && visible_) CurrentPrompts().ShowModal(*this, owner_);
    // Modal for that run only, also when it ended before it began.
    if (modal == vbModal && *alive) window_->setWindowModality(Qt::NonModal);
}

void Form::BringOwnedForward()
{
    if (enabled_) return;
    Form* latest = nullptr;
    for (auto& [handle, form] : Handles())
        if (form->owner_ == this && form->visible_ && form->windowState_ != vbMinimized &&
            (!latest || form->shownSerial_ > latest->shownSerial_))
            latest = form;
    if (!latest) return;
    latest->window_->raise();
    latest->window_->activateWindow();
}

std::vector<Form*> Form::OwnedShown() const
{
    std::vector<Form*> owned;
    for (auto& [handle, form] : Handles())
        if (form->owner_ == this && form != this && form->visible_) owned.push_back(form);
    std::sort(owned.begin(), owned.end(), [](Form* a, Form* b) { return a->shownSerial_ < b->shownSerial_; });
    return owned;
}

void Form::RaiseOwned()
{
    if (QGuiApplication::platformName() == "offscreen") return;
    for (Form* form : OwnedShown()) {
        if (form->windowState_ == vbMinimized) continue;
        form->window_->raise();
        form->RaiseOwned();
    }
}

void Form::OwnedFollow(int previous, int state)
{
    if (state == previous) return;
    for (Form* form : OwnedShown()) {
        if (state == vbMinimized && form->windowState_ != vbMinimized) {
            form->minimisedWithOwner_ = true;
            form->window_->showMinimized();
        } else if (previous == vbMinimized && form->minimisedWithOwner_) {
            form->minimisedWithOwner_ = false;
            form->window_->showNormal();
        }
    }
}

void Form::PlaceForShow()
{
    if (windowState_ != vbNormal) return;
    // Headless with the window system's own prompts there is no screen to keep to: the offscreen
    // platform's stand-in screen is smaller than the windows' designs.
    if (QGuiApplication::platformName() == "offscreen") {
        Prompts* installed = SetPrompts(nullptr);
        SetPrompts(installed);
        if (!installed) return;
    }
    const Rect area = CurrentPrompts().WorkArea();
    if (area.width <= 0 || area.height <= 0) return;
    const double width = std::min(rect_.width, area.width);
    const double height = std::min(rect_.height, area.height);
    double left = rect_.left, top = rect_.top;
    if (!placed_) {
        // A hidden owner window stands for the window that owns it.
        const Form* over = owner_ && owner_ != this ? ShownOwner(*owner_) : nullptr;
        const Rect on = over ? over->rect_ : area;
        // Whole pixels, as a placement made by hand would be.
        left = Tw(Px(on.left + (on.width - width) / 2));
        top = Tw(Px(on.top + (on.height - height) / 2));
    }
    left = std::clamp(left, area.left, area.left + area.width - width);
    top = std::clamp(top, area.top, area.top + area.height - height);
    if (left == rect_.left && top == rect_.top && width == rect_.width && height == rect_.height) return;
    rect_ = Rect{left, top, width, height};
    ApplyGeometry();
}

void Form::SetWindowRgn(const Region& region, bool redraw)
{
    region_ = region;
    if (region_.Empty()) {
        window_->clearMask();
    } else {
        QRegion mask;
        for (const PixelRect& r : region_.Rects()) mask += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        window_->setMask(mask);
    }
    if (redraw) window_->update();
}

void Form::Hide()
{
    if (!loaded_) LoadForm();
    if (!visible_) return;
    visible_ = false;
    {
        Bridge::SilentScope quiet;
        window_->hide();
    }
    if (active_) {
        active_ = false;
        if (Bridge::ActiveForm() == this) Bridge::SetActiveForm(nullptr);
        Deactivate();
    }
}

void Form::OnActivated()
{
    if (active_ || !visible_) return;
    Form* previous = Bridge::ActiveForm();
    if (previous && previous != this && previous->active_) {
        previous->active_ = false;
        previous->Deactivate();
    }
    active_ = true;
    Bridge::SetActiveForm(this);
    Activate();
}

bool Form::MoveFocus(Control* target, bool fromWindowSystem)
{
    if (target == activeControl_) {
        if (!fromWindowSystem && target) Bridge::SetQtFocus(*target);
        return true;
    }
    Control* current = activeControl_;
    if (current && target && target->CausesValidation() && current->Validate) {
        bool cancel = false;
        ++focusDepth_;
        current->Validate(cancel);
        --focusDepth_;
        if (cancel) {
            RestoreFocusSilently();
            return false;
        }
        if (activeControl_ != current) return false; // the handler moved the focus itself
    }
    activeControl_ = target;
    if (target && !fromWindowSystem) Bridge::SetQtFocus(*target);
    if (current) current->LostFocus();
    if (target && activeControl_ == target) target->GotFocus();
    return true;
}

void Form::RestoreFocusSilently()
{
    if (activeControl_) Bridge::SetQtFocus(*activeControl_);
}

void Form::Refresh()
{
    if (visible_) window_->repaint();
}

void Form::SetFocus()
{
    if (!visible_ || !enabled_) core::Raise(core::errInvalidProcedureCall, "Invalid procedure call or argument");
    window_->raise();
    window_->activateWindow();
    OnActivated();
    RestoreFocusSilently();
}

void Form::ZOrder(int position)
{
    if (position == 0)
        window_->raise();
    else
        window_->lower();
}

void Form::PopupMenu(Menu& menu, int flags)
{
    PopupMenu(menu, flags, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
}

void Form::PopupMenu(Menu& menu, int flags, double x, double y, Menu* defaultMenu)
{
    // Opening a menu raises its header's Click before its entries show.
    menu.Click();
    Menu* chosen = CurrentPrompts().PopupMenu(*this, menu, flags, x, y, defaultMenu);
    if (!chosen || !chosen->Enabled() || !chosen->Visible() || chosen->IsSeparator()) return;
    chosen->Click();
}

void Form::UpdateMenuBar()
{
    bool any = false;
    for (Menu* m : menus_)
        if (m->Visible()) any = true;
    if (!any && !menuBar_) return;
    if (!menuBar_) menuBar_ = new QMenuBar(window_);
    auto* bar = static_cast<QMenuBar*>(menuBar_);
    bar->clear();
    for (Menu* m : menus_) {
        if (!m->Visible()) continue;
        QMenu* sub = bar->addMenu(detail::Q(m->Caption()));
        sub->setEnabled(m->Enabled());
        QObject::connect(sub, &QMenu::aboutToShow, [m] { m->Click(); });
        detail::FillQMenu(sub, *m, [](Menu* chosen) {
            if (chosen) chosen->Click();
        });
    }
    bar->setVisible(any);
    ApplyGeometry();
}

Form* FormFromHandle(long hWnd)
{
    auto it = Handles().find(hWnd);
    return it == Handles().end() ? nullptr : it->second;
}

bool SetParent(Form& window, long parentHandle)
{
    Form* parent = FormFromHandle(parentHandle);
    if (!parent || parent == &window) return false;
    window.owner_ = parent;
    return true;
}

void ReleaseLater(std::shared_ptr<core::Object> object)
{
    if (!object) return;
    detail::EnsureApplication();
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(object)]() mutable { held.reset(); });
}

} // namespace ui
