// The window system's message box takes the focus when it shows, over whatever window was active
// before, so that Return answers its default button and Escape its cancel.
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/FileDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

struct frmDono : ui::Form
{
    frmDono() : ui::Form("frmDono", "Dono", ui::Rect{0, 0, 6000, 3000}) {}
    ui::TextBox Text1{*this, "Text1", ui::Rect{120, 120, 3000, 315}, ""};
};

QMessageBox* ShownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

} // namespace

TEST(MessageBox, TakesTheFocusWhenShownAndAnswersReturnAndEscape)
{
    frmDono owner;
    owner.Show();
    owner.Text1.SetFocus();
    QApplication::processEvents();
    const struct
    {
        const char* what;
        int buttons;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"OK, Return", ui::vbOKOnly, Qt::Key_Return, ui::vbOK},
        {"Yes/No, Return", ui::vbYesNo | ui::vbQuestion, Qt::Key_Return, ui::vbYes},
        {"Yes/No with No the default, Return", ui::vbYesNo | ui::vbDefaultButton2, Qt::Key_Return, ui::vbNo},
        {"Yes/No/Cancel, Escape", ui::vbYesNoCancel | ui::vbExclamation, Qt::Key_Escape, ui::vbCancel},
        {"OK/Cancel with Cancel the default, Return", ui::vbOKCancel | ui::vbDefaultButton2, Qt::Key_Return,
         ui::vbCancel},
        {"a system-modal refusal, Return", ui::vbCritical | ui::vbSystemModal, Qt::Key_Return, ui::vbOK},
    };
    for (const auto& c : cases) {
        bool active = false, answered = false;
        int ticks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* box = ShownBox();
            if (!box) return;
            if (!answered) {
                // The box is answered from the keyboard only once it has the focus.
                if (QApplication::activeWindow() != box && ++ticks < 100) return;
                active = QApplication::activeWindow() == box;
                answered = true;
                QWidget* focus = QApplication::focusWidget();
                QWidget* to = focus && focus->window() == box ? focus : static_cast<QWidget*>(box);
                QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
                QApplication::sendEvent(to, &press);
                QApplication::sendEvent(to, &release);
                return;
            }
            // Still up long after the key: taken down so that the test goes on.
            if (++ticks > 200) box->reject();
        });
        watch.start(10);
        // Another window of the program holds the focus when the box comes up.
        ui::detail::Bridge::WindowOf(owner)->activateWindow();
        const int answer = ui::detail::RunMessageBox(std::string("Mensagem: ") + c.what, c.buttons, "Teste");
        EXPECT_TRUE(active) << c.what << ": the box took the focus";
        EXPECT_EQ(answer, c.answer) << c.what;
    }
}
