#include "platform/ui/testing/Pointer.h"

#include "platform/ui/Control.h"
#include "platform/ui/detail/Bridge.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <stdexcept>

namespace ui::testkit {

using detail::Bridge;

namespace {

struct Target {
    QWindow* window;
    QPoint point;
};

// The window the control lives in and the point in that window's own coordinates.
Target At(Control& control, double x, double y)
{
    QWidget* w = Bridge::WidgetOf(control);
    if (!w) throw std::logic_error("control " + control.Name() + " has no window");
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    if (!window || !top->isVisible()) throw std::logic_error("the window of " + control.Name() + " is not shown");
    if (QApplication::activeWindow() != top) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(top);
        QT_WARNING_POP
    }
    const QPoint local(static_cast<int>(std::lround(x / TwipsPerPixel)), static_cast<int>(std::lround(y / TwipsPerPixel)));
    return {window, w->mapTo(top, local)};
}

Qt::MouseButton QtButton(int button)
{
    return button == vbRightButton ? Qt::RightButton : button == vbMiddleButton ? Qt::MiddleButton : Qt::LeftButton;
}

} // namespace

void PressAt(Control& control, double x, double y, int button)
{
    const Target t = At(control, x, y);
    QTest::mousePress(t.window, QtButton(button), Qt::NoModifier, t.point);
}

void MoveTo(Control& control, double x, double y)
{
    const Target t = At(control, x, y);
    QTest::mouseMove(t.window, t.point);
}

void ReleaseAt(Control& control, double x, double y, int button)
{
    const Target t = At(control, x, y);
    QTest::mouseRelease(t.window, QtButton(button), Qt::NoModifier, t.point);
}

void ClickAt(Control& control, double x, double y, int button)
{
    PressAt(control, x, y, button);
    ReleaseAt(control, x, y, button);
}

void Drag(Control& control, double x, double y, double dx, double dy, int steps, int button)
{
    // Every point is taken before the press: the control may move or hide while it is dragged.
    const Target start = At(control, x, y);
    const Target end = At(control, x + dx, y + dy);
    QTest::mousePress(start.window, QtButton(button), Qt::NoModifier, start.point);
    for (int i = 1; i <= steps; ++i) {
        const QPoint step = start.point + (end.point - start.point) * i / steps;
        QTest::mouseMove(start.window, step);
    }
    QTest::mouseRelease(start.window, QtButton(button), Qt::NoModifier, end.point);
}

} // namespace ui::testkit
