#include "platform/ui/Prompts.h"

#include "platform/ui/App.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/MenuBuilder.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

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

QString QtFilter(const std::string& filter)
{
    // "Desc|*.a;*.b|Other|*.*" -> "Desc (*.a *.b);;Other (*.*)"
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

QString Directory(const FileDialogOptions& o)
{
    if (!o.fileName.empty()) {
        if (o.initDir.empty()) return Q(o.fileName);
        return Q(o.initDir) + "/" + Q(o.fileName);
    }
    return Q(o.initDir);
}

class QtPrompts : public Prompts
{
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        RefuseHeadless("MsgBox", prompt);
        QMessageBox box;
        box.setWindowTitle(Q(title));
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
        box.exec();
        for (size_t i = 0; i < made.size(); ++i)
            if (box.clickedButton() == made[i]) return set[i].result;
        return set.size() == 1 ? vbOK : vbCancel;
    }

    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override
    {
        RefuseHeadless("InputBox", prompt);
        bool ok = false;
        QString text = QInputDialog::getText(nullptr, Q(title), Q(prompt), QLineEdit::Normal, Q(defaultText), &ok);
        return ok ? S(text) : std::string();
    }

    std::string OpenFileName(const FileDialogOptions& o) override
    {
        RefuseHeadless("Open file dialog", o.title);
        return S(QFileDialog::getOpenFileName(nullptr, Q(o.title), Directory(o), QtFilter(o.filter)));
    }

    std::string SaveFileName(const FileDialogOptions& o) override
    {
        RefuseHeadless("Save file dialog", o.title);
        return S(QFileDialog::getSaveFileName(nullptr, Q(o.title), Directory(o), QtFilter(o.filter)));
    }

    void ShowModal(Form& form, Form*) override
    {
        RefuseHeadless("Modal window", form.Name());
        QPointer<QWidget> window = detail::Bridge::WindowOf(form);
        window->setWindowModality(Qt::ApplicationModal);
        window->hide();
        window->show();
        while (window && form.Visible() && form.IsLoaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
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

Prompts* current = nullptr;

Prompts& DefaultPrompts()
{
    static QtPrompts prompts;
    return prompts;
}

} // namespace

Prompts& CurrentPrompts()
{
    detail::EnsureApplication();
    return current ? *current : DefaultPrompts();
}

Prompts* SetPrompts(Prompts* prompts)
{
    Prompts* previous = current;
    current = prompts;
    return previous;
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    return CurrentPrompts().MsgBox(prompt, buttons, title.empty() ? App.Title() : title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    return CurrentPrompts().InputBox(prompt, title.empty() ? App.Title() : title, defaultText);
}

void DoEvents() { CurrentPrompts().DoEvents(); }

} // namespace ui
