// The window system's own prompts: message and input boxes, file dialogs, modal windows, popups.
#include "platform/ui/Prompts.h"
#include "platform/ui/ProgressPrompts.h"
#include "platform/ui/ProgressWindow.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/FileDialog.h"
#include "platform/ui/detail/MenuBuilder.h"
#include "platform/ui/detail/PortugueseTexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui {

using detail::Q;
using detail::S;

namespace {

// Without a person in front of the screen nobody can answer: stop loudly instead of waiting.
void RefuseHeadless(const char* kind, const std::string& text)
{
    if (QGuiApplication::platformName() != "offscreen") return;
    std::fprintf(stderr, "%s shown with no test script to answer it: %s\n", kind, text.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace

namespace detail {
std::string RunInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                        bool masked)
{
    QInputDialog dialog;
    if (masked) dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setWindowTitle(Q(title));
    dialog.setLabelText(Q(prompt));
    // The prompt as written, never read as markup.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(Q(defaultText));
    dialog.setOkButtonText(QString::fromUtf8(InputBoxOk));
    dialog.setCancelButtonText(QString::fromUtf8(InputBoxCancel));
    return dialog.exec() == QDialog::Accepted ? S(dialog.textValue()) : std::string();
}

struct FocusKeeper::State
{
    QPointer<QWidget> window;
    QTimer timer;
    bool wasActive = false;
    int tries = 0;
};

FocusKeeper::FocusKeeper(QWidget* window) : state_(new State)
{
    state_->window = window;
    State* s = state_;
    const auto tick = [s] {
        QWidget* w = s->window;
        if (!w || !w->isVisible()) return;
        QWidget* active = QApplication::activeWindow();
        if (active == w) {
            s->wasActive = true;
            return;
        }
        // None of ours active: only until the window first had the focus, and not for ever.
        if (!active && (s->wasActive || ++s->tries > 60)) return;
        // One of ours that this window blocks gives the focus back.
        if (active && QApplication::activeModalWidget() != w) return;
        w->raise();
        w->activateWindow();
    };
    QObject::connect(&s->timer, &QTimer::timeout, tick);
    s->timer.start(50);
    QTimer::singleShot(0, &s->timer, tick);
}

FocusKeeper::~FocusKeeper() { delete state_; }

int RunMessageBox(const std::string& prompt, int buttons, const std::string& title)
{
    QMessageBox box;
    box.setWindowTitle(Q(title));
    // The text as written, never read as markup: it may hold what a user typed or a file brought.
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(prompt));
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B {
        const char* text;
        int result;
        QMessageBox::ButtonRole role;
    };
    std::vector<B> set;
    switch (buttons & 0x7) {
    case vbOKCancel: set = {{"OK", vbOK, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}}; break;
    case vbAbortRetryIgnore:
        set = {{"&Anular", vbAbort, QMessageBox::RejectRole},
               {"&Repetir", vbRetry, QMessageBox::AcceptRole},
               {"&Ignorar", vbIgnore, QMessageBox::AcceptRole}};
        break;
    case vbYesNoCancel:
        set = {{"&Sim", vbYes, QMessageBox::YesRole},
               {"&Não", vbNo, QMessageBox::NoRole},
               {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNo: set = {{"&Sim", vbYes, QMessageBox::YesRole}, {"&Não", vbNo, QMessageBox::NoRole}}; break;
    case vbRetryCancel:
        set = {{"&Repetir", vbRetry, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    default: set = {{"OK", vbOK, QMessageBox::AcceptRole}}; break;
    }
    std::vector<QPushButton*> made;
    for (const auto& b : set) made.push_back(box.addButton(QString::fromUtf8(b.text), b.role));
    const size_t def = static_cast<size_t>((buttons >> 8) & 0x3);
    box.setDefaultButton(made[def < made.size() ? def : 0]);
    for (size_t i = 0; i < set.size(); ++i)
        if (set[i].result == vbCancel || set.size() == 1) box.setEscapeButton(made[i]);
    if (buttons & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    FocusKeeper keeper(&box);
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return set[i].result;
    return set.size() == 1 ? vbOK : vbCancel;
}

} // namespace detail

namespace {

class QtPrompts : public Prompts
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        RefuseHeadless("MsgBox", prompt);
        return detail::RunMessageBox(prompt, buttons, title);
    }

    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override
    {
        RefuseHeadless("InputBox", prompt);
        return detail::RunInputBox(prompt, title, defaultText, false);
    }

    std::string MaskedInputBox(const std::string& prompt, const std::string& title) override
    {
        RefuseHeadless("InputBox", prompt);
        return detail::RunInputBox(prompt, title, {}, true);
    }

    std::string OpenFileName(FileDialogOptions& o) override
    {
        RefuseHeadless("Open file dialog", o.title);
        return detail::RunFileDialog(o, false);
    }

    std::string SaveFileName(FileDialogOptions& o) override
    {
        RefuseHeadless("Save file dialog", o.title);
        return detail::RunFileDialog(o, true);
    }

    void ModalShowing(Form& form) override
    {
        if (QWidget* window = detail::Bridge::WindowOf(form)) window->setWindowModality(Qt::ApplicationModal);
    }

    void ShowModal(Form& form, Form*) override
    {
        RefuseHeadless("Modal window", form.Name());
        QPointer<QWidget> window = detail::Bridge::WindowOf(form);
        if (window->windowModality() != Qt::ApplicationModal) {
            // Shown before it was known modal: the window system takes modality only from a
            // showing. Shown, hidden and shown again at once, a window manager may lose the second
            // showing and leave the window off the screen while it blocks every other, so this is
            // only for a window that was already on the screen.
            window->setWindowModality(Qt::ApplicationModal);
            window->hide();
            window->show();
        }
        {
            detail::FocusKeeper keeper(window);
            while (window && form.Visible() && form.IsLoaded())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        }
        if (window) window->setWindowModality(Qt::NonModal);
    }

    Menu* PopupMenu(Form& owner, Menu& menu, int flags, double x, double y, Menu* defaultMenu) override
    {
        RefuseHeadless("Popup menu", menu.Name());
        QMenu popup;
        Menu* chosen = nullptr;
        detail::FillQMenu(&popup, menu, [&chosen](Menu* entry) { chosen = entry; }, defaultMenu);
        QPoint at = std::isnan(x) || std::isnan(y)
                        ? QCursor::pos()
                        : detail::Bridge::ClientOf(owner)->mapToGlobal(QPoint(detail::Px(x), detail::Px(y)));
        const int width = popup.sizeHint().width();
        if (flags & vbPopupMenuCenterAlign) at.rx() -= width / 2;
        if (flags & vbPopupMenuRightAlign) at.rx() -= width;
        popup.exec(at);
        return chosen;
    }

    void DoEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    Rect ScreenArea() override
    {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return Rect{0, 0, 800.0 * TwipsPerPixel, 600.0 * TwipsPerPixel};
        const QRect g = s->geometry();
        return Rect{detail::Tw(g.x()), detail::Tw(g.y()), detail::Tw(g.width()), detail::Tw(g.height())};
    }

    Rect WorkArea() override
    {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return ScreenArea();
        const QRect g = s->availableGeometry();
        return Rect{detail::Tw(g.x()), detail::Tw(g.y()), detail::Tw(g.width()), detail::Tw(g.height())};
    }

    void MousePointerChanged(int pointer) override
    {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (pointer == vbHourglass)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (pointer == vbArrowHourglass)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else if (pointer != vbDefault)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
};

} // namespace

// The window system's prompts become the default as soon as the window layer is loaded.
namespace {
Prompts& QtDefaultPrompts()
{
    detail::EnsureApplication();
    static QtPrompts prompts;
    return prompts;
}
const bool registered = (SetDefaultPrompts(&QtDefaultPrompts), true);

// The progress window of the window system.
class QtProgress : public ProgressPrompts
{
public:
    void Show(const std::string& title, const std::string& text, long steps) override
    {
        ShowProgressWindow(title, text, steps);
    }
    void Step(long value) override { StepProgressWindow(value); }
    void Close() override { CloseProgressWindow(); }
};

ProgressPrompts& QtDefaultProgress()
{
    static QtProgress progress;
    return progress;
}

const bool progressRegistered = (SetDefaultProgressPrompts(&QtDefaultProgress), true);
} // namespace

} // namespace ui
