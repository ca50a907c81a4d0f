#include "platform/ui/detail/Bridge.h"

#include "platform/ui/detail/PortugueseTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QStyleFactory>

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace ui::detail {

namespace {

int argc = 1;
char programName[] = "lumeno";
char* argv[] = {programName, nullptr};

std::unordered_map<const QObject*, Control*>& Map()
{
    static std::unordered_map<const QObject*, Control*> map;
    return map;
}

int silent = 0;
Form* activeForm = nullptr;

class ControlFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto it = Map().find(watched);
        if (it == Map().end()) return false;
        return Bridge::DispatchEvent(*it->second, watched, event);
    }
};

ControlFilter& Filter()
{
    static auto* filter = new ControlFilter;
    return *filter;
}

} // namespace

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    // Windows were designed for these fonts; DejaVu stands in for them.
    QFont::insertSubstitution("MS Sans Serif", "DejaVu Sans");
    QFont::insertSubstitution("Microsoft Sans Serif", "DejaVu Sans");
    QFont::insertSubstitution("Tahoma", "DejaVu Sans");
    QFont::insertSubstitution("Segoe UI", "DejaVu Sans");
    QFont::insertSubstitution("Arial", "DejaVu Sans");
    QFont::insertSubstitution("Verdana", "DejaVu Sans");
    QFont::insertSubstitution("Courier New", "DejaVu Sans Mono");
    QFont::insertSubstitution("Times New Roman", "DejaVu Serif");
    // Lives as long as the process: windows may be destroyed after main returns.
    auto* app = new QApplication(argc, argv);
    // Month and day names as the users read them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    QCoreApplication::installTranslator(new PortugueseTexts(app));
    if (auto* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    app->setFont(ToQFont(Font{}));
    app->setQuitOnLastWindowClosed(false);
}

QColor ToQColor(Color color)
{
    static const unsigned system[] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
        0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
        0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1,
    };
    if (color & 0x80000000L) {
        long n = color & 0xFF;
        if (n >= 0 && n < static_cast<long>(std::size(system))) return QColor(QRgb(system[n]));
        return QColor(Qt::black);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QDateTime ToQDateTime(core::DateTime date)
{
    const double serial = date.Serial();
    const double days = std::trunc(serial);
    const long long seconds = std::llround(std::fabs(serial - days) * 86400.0);
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0).addSecs(int(seconds % 86400)));
}

core::DateTime FromQDateTime(const QDateTime& date)
{
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(date.date()));
    const double fraction = date.time().msecsSinceStartOfDay() / 86400000.0;
    return core::DateTime(days >= 0 ? days + fraction : days - fraction);
}

QFont ToQFont(const Font& font)
{
    QFont f(Q(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 8);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

QIcon ToIcon(const Picture& picture)
{
    if (picture.IsNothing()) return QIcon();
    return QIcon(QPixmap::fromImage(picture.Data()->image));
}

Qt::Alignment ToQtAlignment(int alignment)
{
    switch (alignment) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

namespace {
struct KeyPair {
    int qt;
    int vb;
};
const KeyPair keyTable[] = {
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab},         {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},    {Qt::Key_Return, vbKeyReturn},   {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},    {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},    {Qt::Key_CapsLock, vbKeyCapital}, {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},    {Qt::Key_PageUp, vbKeyPageUp},   {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},        {Qt::Key_Home, vbKeyHome},       {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},          {Qt::Key_Right, vbKeyRight},     {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Print, vbKeyPrint},    {Qt::Key_Insert, vbKeyInsert},   {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Semicolon, 186},       {Qt::Key_Equal, 187},            {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},           {Qt::Key_Period, 190},           {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192},       {Qt::Key_BracketLeft, 219},      {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},    {Qt::Key_Apostrophe, 222},
};
} // namespace

int VbKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? vbKeyNumpad0 : vbKey0) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vbKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vbKeyF1 + (key - Qt::Key_F1);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    for (const auto& k : keyTable)
        if (k.qt == key) return k.vb;
    return 0;
}

int QtKey(int vb)
{
    if (vb >= vbKey0 && vb <= vbKey9) return Qt::Key_0 + (vb - vbKey0);
    if (vb >= vbKeyA && vb <= vbKeyZ) return Qt::Key_A + (vb - vbKeyA);
    if (vb >= vbKeyF1 && vb <= vbKeyF12) return Qt::Key_F1 + (vb - vbKeyF1);
    for (const auto& k : keyTable)
        if (k.vb == vb) return k.qt;
    return 0;
}

int VbShift(Qt::KeyboardModifiers m)
{
    int shift = 0;
    if (m & Qt::ShiftModifier) shift |= vbShiftMask;
    if (m & Qt::ControlModifier) shift |= vbCtrlMask;
    if (m & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

int VbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

int VbButtons(Qt::MouseButtons b)
{
    int out = 0;
    if (b & Qt::LeftButton) out |= vbLeftButton;
    if (b & Qt::RightButton) out |= vbRightButton;
    if (b & Qt::MiddleButton) out |= vbMiddleButton;
    return out;
}

long NextHandle()
{
    static long next = 0x10000;
    next += 4;
    return next;
}

void Bridge::Register(QObject* object, Control* control)
{
    Map()[object] = control;
    QObject::connect(object, &QObject::destroyed, [object] { Map().erase(object); });
}

void Bridge::Forget(QObject* object) { Map().erase(object); }

Control* Bridge::ControlOf(const QObject* object)
{
    for (auto* o = object; o; o = o->parent()) {
        auto it = Map().find(o);
        if (it != Map().end()) return it->second;
    }
    return nullptr;
}

void Bridge::InstallFilter(QObject* object) { object->installEventFilter(&Filter()); }

bool Bridge::Silent() { return silent > 0; }

QPoint& LastPressOnScreen()
{
    static QPoint at;
    return at;
}
Bridge::SilentScope::SilentScope() { ++silent; }
Bridge::SilentScope::~SilentScope() { --silent; }

void Bridge::SetQtFocus(Control& control)
{
    QWidget* w = control.FocusWidget();
    if (!w) return;
    SilentScope quiet;
    w->setFocus(Qt::OtherFocusReason);
}

QWidget* Bridge::WindowOf(const Form& form) { return form.window_; }

Form* Bridge::ActiveForm() { return activeForm; }
void Bridge::SetActiveForm(Form* form) { activeForm = form; }

void FormCreated(Form*) {}
void FormDestroyed(Form* form)
{
    if (activeForm == form) activeForm = nullptr;
}

} // namespace ui::detail
