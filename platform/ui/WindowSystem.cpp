#include "platform/ui/WindowSystem.h"

#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"
#include "platform/ui/detail/Bridge.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// The window follows the pointer itself until the button goes up: where the window manager refuses
// the move or size (or there is none to ask).
class FollowPointer : public QObject
{
public:
    FollowPointer(QWidget* window, Qt::Edges edges) : window_(window), edges_(edges)
    {
        start_ = QCursor::pos();
        from_ = window->geometry();
    }
    void Run()
    {
        if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
        qApp->installEventFilter(this);
        window_->grabMouse();
        // A release the window never sees (taken by another client) ends it as well.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop_, [this] {
            if (QGuiApplication::mouseButtons() == Qt::NoButton) loop_.quit();
        });
        poll.start(100);
        loop_.exec();
        window_->releaseMouse();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            loop_.quit();
            return true;
        }
        return false;
    }

private:
    void Follow(const QPoint& at)
    {
        const QPoint d = at - start_;
        if (!edges_) {
            window_->move(from_.topLeft() + d);
            return;
        }
        QRect r = from_;
        const QSize least = window_->minimumSize().expandedTo(QSize(1, 1));
        if (edges_ & Qt::LeftEdge) r.setLeft(std::min(from_.left() + d.x(), from_.right() - least.width() + 1));
        if (edges_ & Qt::RightEdge) r.setRight(std::max(from_.right() + d.x(), from_.left() + least.width() - 1));
        if (edges_ & Qt::TopEdge) r.setTop(std::min(from_.top() + d.y(), from_.bottom() - least.height() + 1));
        if (edges_ & Qt::BottomEdge) r.setBottom(std::max(from_.bottom() + d.y(), from_.top() + least.height() - 1));
        window_->setGeometry(r);
    }

    QWidget* window_;
    Qt::Edges edges_;
    QPoint start_;
    QRect from_;
    QEventLoop loop_;
};

// Waits, with the message loop running, until the pointer moves past the drag distance with the
// button held (true) or the button goes up first (false).
bool DraggedFromPress()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton) return false;
    class Watch : public QObject
    {
    public:
        QEventLoop loop;
        QPoint start = QCursor::pos();
        bool dragged = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove) {
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                if ((at - start).manhattanLength() >= QApplication::startDragDistance()) {
                    dragged = true;
                    loop.quit();
                }
            } else if (event->type() == QEvent::MouseButtonRelease) {
                loop.quit();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &watch.loop, [&] {
        if (QGuiApplication::mouseButtons() == Qt::NoButton) watch.loop.quit();
    });
    poll.start(100);
    watch.loop.exec();
    qApp->removeEventFilter(&watch);
    return watch.dragged;
}

// Hands the move or size to Qt, which asks the window manager; where the window manager refuses, the
// window follows the pointer itself. Offscreen nothing moves.
class QtWindowSystem : public WindowSystem
{
public:
    void BeginMoveOrSize(Form& form, int hitTest) override
    {
        QWidget* window = detail::Bridge::WindowOf(form);
        QWindow* handle = window ? window->windowHandle() : nullptr;
        if (!handle) return;
        const bool real = QGuiApplication::platformName() == "xcb" || QGuiApplication::platformName() == "wayland";
        if (hitTest == HTCAPTION) {
            // The move starts once the pointer is dragged: a click or a double click on the title
            // bar stays the window's own.
            const QPoint pressed = QCursor::pos();
            if (real && !DraggedFromPress()) return;
            // The window takes the way the pointer went before the move is handed over, and the
            // window manager has placed it there before it takes over.
            if (real) {
                const QPoint to = window->pos() + (QCursor::pos() - pressed);
                window->move(to);
                QElapsedTimer placed;
                placed.start();
                while (window->pos() != to && QGuiApplication::mouseButtons() != Qt::NoButton && placed.elapsed() < 500)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            if (!handle->startSystemMove() && real) FollowPointer(window, {}).Run();
            return;
        }
        Qt::Edges edges;
        switch (hitTest) {
        case HTLEFT:
            edges = Qt::LeftEdge;
            break;
        case HTRIGHT:
            edges = Qt::RightEdge;
            break;
        case HTTOP:
            edges = Qt::TopEdge;
            break;
        case HTTOPLEFT:
            edges = Qt::TopEdge | Qt::LeftEdge;
            break;
        case HTTOPRIGHT:
            edges = Qt::TopEdge | Qt::RightEdge;
            break;
        case HTBOTTOM:
            edges = Qt::BottomEdge;
            break;
        case HTBOTTOMLEFT:
            edges = Qt::BottomEdge | Qt::LeftEdge;
            break;
        case HTBOTTOMRIGHT:
            edges = Qt::BottomEdge | Qt::RightEdge;
            break;
        default:
            return;
        }
        if (!handle->startSystemResize(edges) && real) FollowPointer(window, edges).Run();
    }
};

QtWindowSystem qtWindowSystem;
WindowSystem* current = nullptr;

} // namespace

bool WindowSystem::PointerPosition(int& x, int& y)
{
    if (!qApp) return false;
    const QPoint at = QCursor::pos();
    x = at.x();
    y = at.y();
    return true;
}

WindowSystem& CurrentWindowSystem() { return current ? *current : qtWindowSystem; }

WindowSystem* SetWindowSystem(WindowSystem* system)
{
    WindowSystem* previous = current;
    current = system;
    return previous;
}

void ReleaseCapture()
{
    detail::EnsureApplication();
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void SendNonClientButtonDown(Form& form, int hitTest) { CurrentWindowSystem().BeginMoveOrSize(form, hitTest); }

void SetMouseIcon(Control& control, const Picture& picture)
{
    QWidget* widget = detail::Bridge::WidgetOf(control);
    if (!widget) return;
    if (picture.IsNothing())
        widget->unsetCursor();
    else
        widget->setCursor(QCursor(QPixmap::fromImage(picture.Data()->image), 0, 0));
}

} // namespace ui
