#include "platform/ui/testing/Driver.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Picture.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/detail/Bridge.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <fstream>

namespace ui::testkit {

using detail::Bridge;

namespace {
QWidget* WidgetFor(Control& control)
{
    QWidget* w = Bridge::WidgetOf(control);
    if (!w) throw std::logic_error("control " + control.Name() + " has no window");
    return w;
}

void Activate(QWidget* w)
{
    QWidget* window = w->window();
    if (!window->isVisible()) return;
    if (QApplication::activeWindow() != window) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
}
} // namespace

void Click(Control& control)
{
    QWidget* w = WidgetFor(control);
    Activate(w);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void DoubleClick(Control& control)
{
    QWidget* w = WidgetFor(control);
    Activate(w);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void FocusTo(Control& control)
{
    QWidget* w = Bridge::FocusWidgetOf(control);
    if (!w) w = WidgetFor(control);
    Activate(w);
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void Type(Control& control, const std::string& text)
{
    QWidget* w = Bridge::FocusWidgetOf(control);
    if (!w) w = WidgetFor(control);
    Activate(w);
    // The test library's own typing knows only ASCII keys: any other character goes as the text of
    // a key event, its key the character's capital where the keyboard has one.
    const QString all = detail::Q(text);
    for (int i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QString one(c);
        if (c.isHighSurrogate() && i + 1 < all.size()) one += all.at(++i);
        const char32_t upper = QChar::toUpper(one.toUcs4().value(0));
        const Qt::Key key = upper <= 0xff ? Qt::Key(upper) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, one, Qt::NoModifier);
    }
}

static Qt::KeyboardModifiers Modifiers(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & vbAltMask) m |= Qt::AltModifier;
    return m;
}

void PressKey(Control& control, int keyCode, int shift)
{
    QWidget* w = Bridge::FocusWidgetOf(control);
    if (!w) w = WidgetFor(control);
    Activate(w);
    QTest::keyClick(w, Qt::Key(detail::QtKey(keyCode)), Modifiers(shift));
}

void ChooseItem(ComboBox& combo, int index)
{
    auto* box = static_cast<QComboBox*>(WidgetFor(combo));
    Activate(box);
    if (combo.Focusable() && combo.Parent().ActiveControl() != &combo) FocusTo(combo);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

void ClickItem(ListView& list, ListItem& item, int button, int shift)
{
    // The list's view holds its own items or draws the rows of a source (owner-data): a row is its index either way.
    auto* tree = static_cast<QAbstractItemView*>(WidgetFor(list));
    Activate(tree);
    const QModelIndex q = tree->model()->index(item.Index() - 1, 0);
    tree->scrollTo(q);
    const QRect r = tree->visualRect(q);
    const Qt::MouseButton b = button == vbRightButton    ? Qt::RightButton
                              : button == vbMiddleButton ? Qt::MiddleButton
                                                         : Qt::LeftButton;
    QTest::mouseClick(tree->viewport(), b, Modifiers(shift), QPoint(r.left() + 4, r.center().y()));
}

namespace {
// The middle of a row's text in its view's rows area.
QPoint RowPoint(QAbstractItemView* view, ListItem& item)
{
    const QModelIndex q = view->model()->index(item.Index() - 1, 0);
    view->scrollTo(q);
    const QRect r = view->visualRect(q);
    return QPoint(r.left() + 4, r.center().y());
}
} // namespace

void DoubleClickItem(ListView& list, ListItem& item)
{
    auto* view = static_cast<QAbstractItemView*>(WidgetFor(list));
    Activate(view);
    // As the window system delivers it: a click, then the second press as a double click.
    const QPoint at = RowPoint(view, item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void DragItem(ListView& list, ListItem& item, Control& onto)
{
    auto* view = static_cast<QAbstractItemView*>(WidgetFor(list));
    Activate(view);
    QWidget* source = view->viewport();
    QWindow* window = source->window()->windowHandle();
    const QPoint from = source->mapTo(source->window(), RowPoint(view, item));
    QWidget* target = WidgetFor(onto);
    const QPoint global = target->mapToGlobal(target->rect().center());
    const QPoint to = window->mapFromGlobal(global);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, from + (to - from) * i / steps);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
}

void SlideItem(ListView& list, ListItem& from, ListItem& to, int button)
{
    auto* view = static_cast<QAbstractItemView*>(WidgetFor(list));
    Activate(view);
    QWidget* rows = view->viewport();
    const QPoint start = RowPoint(view, from);
    const QPoint end = RowPoint(view, to);
    const Qt::MouseButton b = button == vbRightButton    ? Qt::RightButton
                              : button == vbMiddleButton ? Qt::MiddleButton
                                                         : Qt::LeftButton;
    // Straight to the rows' area, as ClickItem: the list is the one under the pointer.
    QTest::mousePress(rows, b, Qt::NoModifier, start);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(rows, start + (end - start) * i / steps);
    QTest::mouseRelease(rows, b, Qt::NoModifier, end);
}

void ClickColumnHeader(ListView& list, int column)
{
    QWidget* view = WidgetFor(list);
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    else if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
}

void ClickTab(TabStrip& strip, int index)
{
    QWidget* w = WidgetFor(strip);
    Activate(w);
    auto* bar = w->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index - 1).center());
}

void ClickButton(Toolbar& toolbar, const std::string& key, int mouseButton)
{
    ToolbarButton& button = toolbar.Buttons()(key);
    QWidget* w = WidgetFor(toolbar);
    Activate(w);
    // The button's own widget, found by its place on the bar.
    const QPoint at(detail::Px(button.Left() + button.Width() / 2), detail::Px(button.Top() + button.Height() / 2));
    QWidget* target = w->childAt(at);
    if (!target || !button.Visible() || button.Style() == tbrSeparator) return;
    QTest::mouseClick(target, mouseButton == vbRightButton ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier,
                      target->mapFrom(w, at));
}

void ChooseButtonMenu(Toolbar& toolbar, const std::string& buttonKey, const std::string& itemKey)
{
    ToolbarButton& button = toolbar.Buttons()(buttonKey);
    toolbar.ButtonDropDown(button);
    toolbar.ChooseButtonMenu(button.ButtonMenus(itemKey));
}

void DoubleClickWindow(Form& form, double x, double y)
{
    QWidget* client = Bridge::ClientOf(form);
    Activate(client);
    const QPoint at(int(x / TwipsPerPixel), int(y / TwipsPerPixel));
    QWidget* target = client->childAt(at);
    if (!target) target = client;
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(client, at));
}

void CloseWindow(Form& form) { Bridge::WindowOf(form)->close(); }

void ProcessEvents(int milliseconds)
{
    if (milliseconds <= 0)
        QCoreApplication::processEvents();
    else
        QTest::qWait(milliseconds);
}

bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= milliseconds) return false;
        QTest::qWait(5);
    }
    return true;
}

std::vector<std::string> FileLinesWhen(const std::string& path, std::size_t count, int milliseconds)
{
    std::vector<std::string> lines;
    ProcessEventsUntil(
        [&] {
            lines.clear();
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            return lines.size() >= count;
        },
        milliseconds);
    return lines;
}

bool SamePicture(const Picture& a, const Picture& b)
{
    if (a.IsNothing() || b.IsNothing()) return a.IsNothing() == b.IsNothing();
    return a.Data()->image.convertToFormat(QImage::Format_ARGB32) == b.Data()->image.convertToFormat(QImage::Format_ARGB32);
}

bool SaveScreenshot(Form& form, const std::string& path)
{
    QWidget* window = Bridge::WindowOf(form);
    QCoreApplication::processEvents();
    const QPixmap shot = window->grab();
    const QFileInfo info(detail::Q(path));
    QDir().mkpath(info.absolutePath());
    return shot.save(info.absoluteFilePath(), "PNG");
}

bool SaveScreenScreenshot(const std::string& path)
{
    QCoreApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QPixmap shot = screen->grabWindow(0);
    const QFileInfo info(detail::Q(path));
    QDir().mkpath(info.absolutePath());
    return !shot.isNull() && shot.save(info.absoluteFilePath(), "PNG");
}

std::string ModalWindowId()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return {};
    return std::to_string(modal->winId());
}

} // namespace ui::testkit
