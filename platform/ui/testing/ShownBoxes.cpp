#include "platform/ui/testing/ShownBoxes.h"

#include "platform/ui/detail/FileDialog.h"

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <memory>

namespace ui::testkit {

namespace {

QWidget* ShownBoxWidget()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w)) && w->isVisible()) return w;
    return nullptr;
}

QLabel* TextLabel(QWidget* box)
{
    if (qobject_cast<QMessageBox*>(box)) return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return box->findChild<QLabel*>();
}

} // namespace

void ShownBoxes::ReadAndCloseNext()
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [this, timer, ticks] {
        QWidget* box = ShownBoxWidget();
        if (!box && ++*ticks < 500) return;
        timer->stop();
        timer->deleteLater();
        if (!box) return;
        ShownBox shown;
        shown.title = box->windowTitle().toStdString();
        if (QLabel* label = TextLabel(box)) {
            shown.text = label->text().toStdString();
            shown.plainText = label->textFormat() == Qt::PlainText;
            shown.lines = int(std::lround(double(label->sizeHint().height()) / label->fontMetrics().lineSpacing()));
        }
        const QImage picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == watched_) ++shown.watchedPixels;
        boxes_.push_back(std::move(shown));
        if (auto* message = qobject_cast<QMessageBox*>(box); message && message->defaultButton())
            message->defaultButton()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
    });
    timer->start();
}

int ShownBoxes::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    ReadAndCloseNext();
    return detail::RunMessageBox(prompt, buttons, title);
}

std::string ShownBoxes::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    ReadAndCloseNext();
    return detail::RunInputBox(prompt, title, defaultText);
}

} // namespace ui::testkit
