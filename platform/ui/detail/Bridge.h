#pragma once
// Private glue between the controls and Qt: the application object, unit and value conversions,
// the widget-to-control map and the event filter that gives every control its events.
#include "platform/core/DateTime.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cmath>
#include <string>

namespace ui::detail {

struct PictureData {
    QImage image;
};

// Creates the application object on first use (tests and tools need no set-up of their own).
void EnsureApplication();

inline int Px(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline double Tw(int px) { return static_cast<double>(px) * TwipsPerPixel; }
inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }
// A caption as drawn: "&" marks the access key and is not drawn; "&&" draws one ampersand.
inline QString WithoutAccessKeys(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

QColor ToQColor(Color color);
// The platform's dates (days since 30-12-1899) and Qt's.
QDateTime ToQDateTime(core::DateTime date);
core::DateTime FromQDateTime(const QDateTime& date);
QFont ToQFont(const Font& font);
QIcon ToIcon(const Picture& picture);
Qt::Alignment ToQtAlignment(int alignment);

// Key codes and shift state as the platform numbers them.
int VbKeyCode(const QKeyEvent& event);
int VbShift(Qt::KeyboardModifiers modifiers);
int VbButton(Qt::MouseButton button);
int VbButtons(Qt::MouseButtons buttons);
// The Qt key for a platform key code (for the test driver).
int QtKey(int vbKeyCode);

long NextHandle();

// Where on the screen the latest press of a control was made. A busy program handles a press after
// the pointer has gone on: what the press started (a window's move) is measured from here.
QPoint& LastPressOnScreen();

// The top-level window of a form.
class FormWidget : public QWidget
{
public:
    explicit FormWidget(Form& form);
    Form& form;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// The inside of a form, where it is drawn: each time it is painted the form raises Paint, and a
// double click on it (not on a control) raises DblClick. It covers the window's inside, so the
// window itself is seldom painted.
class ClientWidget : public QWidget
{
public:
    ClientWidget(QWidget* parent, Form& form);
    Form& form;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class Bridge
{
public:
    static void Register(QObject* object, Control* control);
    static void Forget(QObject* object);
    static Control* ControlOf(const QObject* object);
    static void InstallFilter(QObject* object);
    // While a silent scope lives, focus moves made by Qt (hiding a control, restoring focus) are
    // not taken as the user's.
    static bool Silent();
    struct SilentScope {
        SilentScope();
        ~SilentScope();
    };
    static void SetQtFocus(Control& control);
    static QWidget* FocusWidgetOf(const Control& control) { return control.FocusWidget(); }
    static QWidget* WidgetOf(const Control& control) { return control.Widget(); }
    static QWidget* WindowOf(const Form& form);
    static QWidget* ClientOf(const Form& form) { return form.ClientWidget(); }
    static bool DispatchEvent(Control& control, QObject* watched, QEvent* event)
    {
        return control.OnWidgetEvent(watched, event);
    }
    static bool MoveFocus(Form& form, Control* target, bool fromWindowSystem)
    {
        return form.MoveFocus(target, fromWindowSystem);
    }
    static Form* ActiveForm();
    static void SetActiveForm(Form* form);
};

// Forms that are loaded, for Screen.ActiveForm and activation.
void FormCreated(Form* form);
void FormDestroyed(Form* form);

} // namespace ui::detail
