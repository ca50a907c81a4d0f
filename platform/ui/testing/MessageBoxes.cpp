#include "platform/ui/testing/MessageBoxes.h"

#include "platform/ui/detail/FileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ui::testkit {

struct MessageBoxes::Watch
{
    QTimer timer;
    std::vector<std::string> texts;
};

MessageBoxes::MessageBoxes() : watch_(std::make_unique<Watch>()), outer_(CurrentPrompts())
{
    Watch* watch = watch_.get();
    QObject::connect(&watch->timer, &QTimer::timeout, [watch] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            QAbstractButton* button = box->defaultButton();
            if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
            if (!button) continue;
            watch->texts.push_back(box->text().toStdString());
            // The hand lets go of the button it pressed before, then clicks.
            for (const Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (QApplication::mouseButtons() & held) QTest::mouseRelease(box, held);
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    });
    watch->timer.start(20);
    installed_ = SetPrompts(this);
}

MessageBoxes::~MessageBoxes() { SetPrompts(installed_); }

const std::vector<std::string>& MessageBoxes::Texts() const { return watch_->texts; }

int MessageBoxes::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    return detail::RunMessageBox(prompt, buttons, title);
}
std::string MessageBoxes::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    return outer_.InputBox(prompt, title, defaultText);
}
std::string MessageBoxes::MaskedInputBox(const std::string& prompt, const std::string& title)
{
    return outer_.MaskedInputBox(prompt, title);
}
std::string MessageBoxes::OpenFileName(FileDialogOptions& request) { return outer_.OpenFileName(request); }
std::string MessageBoxes::SaveFileName(FileDialogOptions& request) { return outer_.SaveFileName(request); }
void MessageBoxes::ShowModal(Form& form, Form* owner) { outer_.ShowModal(form, owner); }
void MessageBoxes::ModalShowing(Form& form) { outer_.ModalShowing(form); }
Menu* MessageBoxes::PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu)
{
    return outer_.PopupMenu(owner, menu, flags, x, y, defaultMenu);
}
void MessageBoxes::DoEvents() { outer_.DoEvents(); }
Rect MessageBoxes::ScreenArea() { return outer_.ScreenArea(); }
Rect MessageBoxes::WorkArea() { return outer_.WorkArea(); }
void MessageBoxes::MousePointerChanged(int pointer) { outer_.MousePointerChanged(pointer); }

} // namespace ui::testkit
