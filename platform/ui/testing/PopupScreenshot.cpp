#include "platform/ui/testing/PopupScreenshot.h"

#include "platform/ui/Form.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/MenuBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace ui::testkit {

namespace {

// The window's picture with the menu drawn at a point of its inside (twips), saved as PNG.
bool SaveWithMenu(Form& owner, QMenu& popup, double x, double y, const std::string& path)
{
    QWidget* window = detail::Bridge::WindowOf(owner);
    QWidget* client = detail::Bridge::ClientOf(owner);
    QCoreApplication::processEvents();
    QPixmap shot = window->grab();
    const QPoint at = client->mapTo(window, QPoint(detail::Px(x), detail::Px(y)));
    popup.popup(window->mapToGlobal(at));
    QCoreApplication::processEvents();
    const QPixmap drawn = popup.grab();
    popup.close();
    {
        // A menu that runs past the window's edge, as one opened at the far right does, widens
        // the picture so the whole menu shows beside the window.
        const QRect whole = shot.rect().united(QRect(at, drawn.size()));
        if (whole != shot.rect()) {
            QPixmap wider(whole.size());
            wider.fill(Qt::white);
            QPainter painter(&wider);
            painter.drawPixmap(-whole.topLeft(), shot);
            shot = wider;
        }
        QPainter painter(&shot);
        painter.drawPixmap(at - whole.topLeft(), drawn);
    }
    const QFileInfo info(detail::Q(path));
    QDir().mkpath(info.absolutePath());
    return shot.save(info.absoluteFilePath(), "PNG");
}

} // namespace

bool SavePopupScreenshot(Form& owner, Menu& menu, double x, double y, const std::string& path)
{
    QMenu popup;
    detail::FillQMenu(&popup, menu, [](Menu*) {});
    return SaveWithMenu(owner, popup, x, y, path);
}

bool SaveDropdownScreenshot(Form& owner, Toolbar& toolbar, const std::string& buttonKey, const std::string& path)
{
    const ToolbarButton& button = toolbar.Buttons()(buttonKey);
    QMenu popup;
    for (int i = 1; i <= button.ButtonMenuCount(); ++i) {
        const ButtonMenu& entry = button.ButtonMenus(i);
        if (!entry.Visible()) continue;
        popup.addAction(detail::Q(entry.Text()))->setEnabled(entry.Enabled());
    }
    return SaveWithMenu(owner, popup, toolbar.Left() + button.Left(), toolbar.Top() + button.Top() + button.Height(),
                        path);
}

} // namespace ui::testkit
