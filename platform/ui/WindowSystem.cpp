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

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks an X window manager to move the window from the pointer's place at `from`. Qt's own request
// gives the place of the last pointer event in window coordinates, which no longer holds once the
// window has been moved to follow the pointer: the window would lag behind it by that much. False
// where there is no X server or its window manager does not take such requests.
bool AskWindowManagerToMove(QWindow* handle, const QPoint& from)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const auto window = xcb_window_t(handle->winId());
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    const xcb_window_t root = tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    const xcb_atom_t moveResize = Atom(c, "_NET_WM_MOVERESIZE");
    if (root == XCB_WINDOW_NONE || moveResize == XCB_ATOM_NONE) return false;
    // Only a window manager that says it takes the request.
    bool supported = false;
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (list && list->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list));
        const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_atom_t));
        supported = std::find(atoms, atoms + count, moveResize) != atoms + count;
    }
    std::free(list);
    if (!supported) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = moveResize;
    message.data.data32[0] = uint32_t(from.x());
    message.data.data32[1] = uint32_t(from.y());
    message.data.data32[2] = 8; // move
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = 1; // a normal application
    // The window manager can take the pointer only once the window has let it go.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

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
        QPoint start = detail::LastPressOnScreen();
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
            const QPoint pressed = detail::LastPressOnScreen();
            if (real && !DraggedFromPress()) return;
            // The window takes the way the pointer went before the move is handed over, and the
            // window manager has placed it there before it takes over.
            if (real) {
                const QPoint at = QCursor::pos();
                const QPoint to = window->pos() + (at - pressed);
                window->move(to);
                QElapsedTimer placed;
                placed.start();
                while (window->pos() != to && QGuiApplication::mouseButtons() != Qt::NoButton && placed.elapsed() < 500)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                // The move starts where the pointer was when the window took its way, so that the
                // spot the user took stays under the pointer.
                if (AskWindowManagerToMove(handle, at)) return;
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
