#include "platform/ui/testing/LayoutCheck.h"

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/Driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <sstream>

namespace ui::testkit {

using detail::Bridge;

namespace {

// Twips rounded to pixels may lay two neighbours one pixel over each other, which nobody sees.
constexpr int kSlack = 1;

std::string NameOf(const Control& c)
{
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

std::string Size(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

QString Drawn(const QString& text) { return ui::detail::WithoutAccessKeys(text); }

int TextWidth(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// "*" matches any control, "Name*" the names that start so, "*Name" those that end so; "%" stands
// for the part that the other name of the pair matched with "%".
bool Matches(const std::string& pattern, const Control& c, std::string* stem = nullptr)
{
    const std::string& name = c.Name();
    if (pattern == "*" || pattern == NameOf(c) || pattern == name || pattern == c.ClassName()) return true;
    if (pattern.size() > 1 && pattern.back() == '*') return name.starts_with(pattern.substr(0, pattern.size() - 1));
    if (pattern.size() > 1 && pattern.front() == '*') return name.ends_with(pattern.substr(1));
    if (const auto at = pattern.find('%'); at != std::string::npos && stem) {
        const std::string before = pattern.substr(0, at), after = pattern.substr(at + 1);
        if (name.size() < before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after))
            return false;
        const std::string part = name.substr(before.size(), name.size() - before.size() - after.size());
        if (stem->empty()) *stem = part;
        return *stem == part;
    }
    return false;
}

bool Pair(const std::string& first, const std::string& second, const Control& a, const Control& b)
{
    std::string stem;
    return Matches(first, a, &stem) && Matches(second, b, &stem);
}

bool Designed(const std::vector<DesignedOverlap>& designed, const Form& form, const Control& a, const Control& b)
{
    for (const auto& d : designed) {
        if (d.window != "*" && d.window != form.Name()) continue;
        if (Pair(d.first, d.second, a, b) || Pair(d.first, d.second, b, a)) return true;
    }
    return false;
}

// A control designed to run past its window's or container's edge, clipped there.
bool PastEdge(const std::vector<DesignedOverlap>& designed, const Form& form, const Control& c)
{
    for (const auto& d : designed)
        if ((d.window == "*" || d.window == form.Name()) && d.second == "(edge)" && Matches(d.first, c)) return true;
    return false;
}

// Where a control draws what a reader needs: a caption, drawn beneath the windowed controls, only
// where its text is (its box may reach under its field).
QRect Drawn(QWidget& w)
{
    auto* l = qobject_cast<QLabel*>(&w);
    if (!l || l->frameShape() != QFrame::NoFrame) return w.geometry();
    if (l->text().isEmpty()) return QRect();
    const QRect room = l->contentsRect();
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect text = l->fontMetrics().boundingRect(room, flags, l->text()).intersected(room);
    return text.translated(w.pos());
}

// Where one of two sibling captions, opaque and stacked above the other, paints over the other's text.
QRect OpaqueCaptionOver(QWidget& a, QWidget& b)
{
    auto* la = qobject_cast<QLabel*>(&a);
    auto* lb = qobject_cast<QLabel*>(&b);
    if (!la || !lb || !a.parentWidget()) return QRect();
    const QObjectList& stack = a.parentWidget()->children();
    const bool aOnTop = stack.indexOf(&a) > stack.indexOf(&b);
    QLabel& top = aOnTop ? *la : *lb;
    QLabel& under = aOnTop ? *lb : *la;
    if (!top.autoFillBackground()) return QRect();
    return top.geometry().intersected(Drawn(under));
}

// How far a control's line runs to its right before another shown control's drawing or its
// container's edge, from the control's left (pixels).
int RoomToTheRight(QWidget& w)
{
    QWidget* parent = w.parentWidget();
    if (!parent) return w.width();
    int end = parent->width();
    const QRect line = w.geometry();
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == &w || !other->isVisible() || !Bridge::ControlOf(other)) continue;
        const QRect drawn = Drawn(*other);
        if (drawn.isEmpty() || drawn.bottom() < line.top() || drawn.top() > line.bottom()) continue;
        if (drawn.left() > line.left()) end = std::min(end, drawn.left());
    }
    return end - line.left();
}

class Checker
{
public:
    Checker(Form& form, std::vector<std::string>& faults) : form_(form), faults_(faults) {}

    void Fault(const Control& c, const std::string& what)
    {
        faults_.push_back(form_.Name() + " " + NameOf(c) + " [" + c.ClassName() + "]: " + what);
    }

    void Cut(const Control& c, const std::string& kind, const QString& text, int needed, int room)
    {
        std::ostringstream out;
        out << kind << " \"" << text.toStdString() << "\" needs " << needed << " px, has " << room;
        Fault(c, out.str());
    }

    void Label(const Control& c, QLabel& l)
    {
        const QString text = l.text();
        if (text.isEmpty()) return;
        // A label that elides its text on purpose keeps the whole text in its tooltip, and shortens
        // it only where its line has no room for the whole of it.
        if (text.endsWith(QChar(0x2026)) && !l.toolTip().isEmpty()) {
            const QString whole = Drawn(l.toolTip());
            const int needed = TextWidth(QFontMetrics(l.font()), whole);
            const int room = RoomToTheRight(l) - (l.contentsRect().left() + l.margin());
            if (needed <= room)
                Cut(c, "caption shortened with room left", whole, needed, l.contentsRect().width());
            return;
        }
        const QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        const QFontMetrics fm(l.font());
        if (l.wordWrap()) {
            const int needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height();
            if (needed > room.height() + kSlack) Cut(c, "wrapped caption (height)", text, needed, room.height());
            for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(word) > room.width() + kSlack)
                    Cut(c, "word of caption", word, fm.horizontalAdvance(word), room.width());
            return;
        }
        const int needed = TextWidth(fm, text);
        if (needed > room.width() + kSlack) Cut(c, "caption", text, needed, room.width());
        const int lines = static_cast<int>(text.count('\n')) + 1;
        if (fm.height() * lines - fm.descent() > room.height() + kSlack)
            Cut(c, "caption (height)", text, fm.height() * lines, room.height());
    }

    void Button(const Control& c, QPushButton& b)
    {
        const QString text = Drawn(b.text());
        if (text.isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        opt.icon = b.icon();
        opt.iconSize = b.iconSize();
        const QRect room = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b);
        int needed = TextWidth(b.fontMetrics(), text);
        if (!b.icon().isNull()) needed += b.iconSize().width() + 4;
        if (needed > room.width() + kSlack) Cut(c, "button text", text, needed, room.width());
    }

    void Check(const Control& c, QAbstractButton& b, QStyle::SubElement element)
    {
        const QString text = Drawn(b.text());
        if (text.isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(&b);
        opt.text = b.text();
        const QRect room = b.style()->subElementRect(element, &opt, &b);
        const int needed = TextWidth(b.fontMetrics(), text);
        // The contents rectangle runs to the widget's edge; the text must end inside the widget.
        if (room.left() + needed > b.width() + kSlack) Cut(c, "caption", text, needed, b.width() - room.left());
    }

    void Group(const Control& c, QGroupBox& g)
    {
        const QString text = Drawn(g.title());
        if (text.isEmpty()) return;
        const int needed = g.fontMetrics().horizontalAdvance(text) + 2 * 6;
        if (needed > g.width() + kSlack) Cut(c, "frame caption", text, needed, g.width());
        // The caption is drawn on the frame itself: no control inside may lie over it.
        QStyleOptionGroupBox opt;
        opt.initFrom(&g);
        opt.text = g.title();
        opt.subControls = QStyle::SC_GroupBoxLabel;
        const QRect caption = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
        for (QWidget* child : g.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) continue;
            const Control* inside = Bridge::ControlOf(child);
            const QRect both = caption.intersected(Drawn(*child));
            if (inside && both.width() > kSlack && both.height() > kSlack)
                Fault(c, "frame caption \"" + text.toStdString() + "\" at " + Size(caption) + " covered by " +
                             NameOf(*inside) + " at " + Size(child->geometry()));
        }
    }

    void Tabs(const Control& c, QTabBar& bar)
    {
        const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
        for (int i = 0; i < bar.count(); ++i) {
            const QString text = Drawn(bar.tabText(i));
            int needed = bar.fontMetrics().horizontalAdvance(text) + space;
            if (!bar.tabIcon(i).isNull()) needed += bar.iconSize().width() + 4;
            if (bar.tabRect(i).width() + kSlack < needed) Cut(c, "tab caption", text, needed, bar.tabRect(i).width());
            if (!bar.rect().contains(bar.tabRect(i)) && bar.tabRect(i).right() > bar.width())
                Fault(c, "tab \"" + text.toStdString() + "\" beyond the strip at " + Size(bar.tabRect(i)));
        }
    }

    void Combo(const Control& c, QComboBox& box)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(&box);
        opt.editable = box.isEditable();
        const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &box);
        const QString current = box.currentText();
        const int needed = box.fontMetrics().horizontalAdvance(current) + (box.isEditable() ? 4 : 0);
        if (!current.isEmpty() && needed > field.width() + kSlack) Cut(c, "combo text", current, needed, field.width());
        if (box.count() == 0 || !box.isEnabled()) return;
        // The list as the user drops it down.
        box.showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* list = box.view();
        // A locked list does not drop down.
        if (!list->isVisible()) return;
        const int room = list->viewport()->width();
        const QFontMetrics fm(list->font());
        for (int i = 0; i < box.count(); ++i) {
            const int entry = fm.horizontalAdvance(box.itemText(i)) + 8;
            if (entry > room + kSlack) Cut(c, "combo entry", box.itemText(i), entry, room);
        }
        box.hidePopup();
        QCoreApplication::processEvents();
    }

    void Edit(const Control& c, QLineEdit& edit)
    {
        const QString text = edit.displayText();
        if (text.isEmpty() || edit.echoMode() != QLineEdit::Normal) return;
        QStyleOptionFrame opt;
        opt.initFrom(&edit);
        opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
        const QRect room =
            edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit).marginsRemoved(edit.textMargins());
        // The box draws its text 2 px in from each side and scrolls it once it and the cursor's
        // pixel do not fit.
        const int needed = edit.fontMetrics().horizontalAdvance(text) + 2 * 2 + 1;
        if (needed > room.width() + kSlack) Cut(c, "text", text, needed, room.width());
    }

    void Items(const Control& c, QAbstractItemView& view)
    {
        auto* tree = qobject_cast<QTreeView*>(&view);
        // The column headers of a tree or of a table alike: a header too narrow loses its text's
        // end, or, aligned right or centred, its start.
        QHeaderView* header = tree ? tree->header() : nullptr;
        if (auto* table = qobject_cast<QTableView*>(&view)) header = table->horizontalHeader();
        if (header && header->isVisible() && view.model()) {
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int s = 0; s < header->count(); ++s) {
                if (header->isSectionHidden(s) || header->sectionSize(s) == 0) continue;
                const QString text = view.model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == s)
                    needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
                if (needed > header->sectionSize(s) + kSlack)
                    Cut(c, "column header", text, needed, header->sectionSize(s));
            }
        }
        QAbstractItemModel* model = view.model();
        if (!model) return;
        const int columns = model->columnCount();
        int reported = 0;
        std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
            for (int r = 0; r < model->rowCount(parent) && r < 300; ++r) {
                for (int col = 0; col < columns; ++col) {
                    if (tree && (tree->isColumnHidden(col) || tree->columnWidth(col) == 0)) continue;
                    const QModelIndex index = model->index(r, col, parent);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.isEmpty()) continue;
                    // A text elided on purpose keeps the whole of it in the row's tip.
                    if (index.data(Qt::ToolTipRole).toString() == text && text.size() > 0) continue;
                    const QRect cell = view.visualRect(index);
                    if (cell.isEmpty()) continue;
                    int room = cell.width();
                    // A list of icons or lines ends its texts at its edge; a table's columns past
                    // the edge are scrolled into view whole.
                    if (qobject_cast<QListView*>(&view)) room = std::min(room, view.viewport()->width() - cell.left());
                    const int needed = view.sizeHintForIndex(index).width();
                    // One pixel short already shortens the text to "…".
                    if (needed > room && reported++ < 5) Cut(c, "cell", text, needed, room);
                }
                if (tree && tree->isExpanded(model->index(r, 0, parent))) rows(model->index(r, 0, parent));
            }
        };
        rows(QModelIndex());
    }

    void Text(const Control& c, QWidget& w)
    {
        if (auto* l = qobject_cast<QLabel*>(&w)) return Label(c, *l);
        if (auto* b = qobject_cast<QPushButton*>(&w)) return Button(c, *b);
        if (auto* b = qobject_cast<QCheckBox*>(&w)) return Check(c, *b, QStyle::SE_CheckBoxContents);
        if (auto* b = qobject_cast<QRadioButton*>(&w)) return Check(c, *b, QStyle::SE_RadioButtonContents);
        if (auto* g = qobject_cast<QGroupBox*>(&w)) return Group(c, *g);
        if (auto* box = qobject_cast<QComboBox*>(&w)) return Combo(c, *box);
        if (auto* edit = qobject_cast<QLineEdit*>(&w)) return Edit(c, *edit);
        if (auto* view = qobject_cast<QAbstractItemView*>(&w)) return Items(c, *view);
        for (QToolButton* button : w.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!button->isVisible()) continue;
            const QRect inside = button->geometry().intersected(w.rect());
            const QString text = Drawn(button->text()).isEmpty() ? button->toolTip() : Drawn(button->text());
            // A button wholly past the bar's end is reached through the window's "»".
            if (inside.isEmpty()) continue;
            // A picture-only button needs room for its picture; one with a caption, its whole face.
            const QRect icon(button->geometry().center() - QPoint(button->iconSize().width() / 2,
                                                                   button->iconSize().height() / 2),
                             button->iconSize());
            const bool cut = Drawn(button->text()).isEmpty()
                                 ? !w.rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(icon)
                                 : inside.width() + kSlack < button->width() ||
                                       inside.height() + kSlack < button->sizeHint().height();
            if (cut)
                Fault(c, "button \"" + text.toStdString() + "\" at " + Size(button->geometry()) + " cut by the bar " +
                             Size(w.rect()));
        }
        for (QTabBar* bar : w.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible()) Tabs(c, *bar);
        // A status bar's panels: a text longer than its panel is shortened on purpose, whole in its tip.
        for (QLabel* panel : w.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // The panels are the bar's own parts; a label that is a control of its own is read as one.
            const Control* owner = Bridge::ControlOf(panel);
            if (!panel->isVisible() || (owner && owner != &c)) continue;
            const QString text = panel->text();
            if (text.isEmpty() || (text.endsWith(QChar(0x2026)) && !panel->toolTip().isEmpty())) continue;
            const int needed = TextWidth(panel->fontMetrics(), text);
            const int room = panel->contentsRect().width() - 2 * panel->margin();
            if (needed > room + kSlack) Cut(c, "panel text", text, needed, room);
        }
        for (QAbstractItemView* view : w.findChildren<QAbstractItemView*>(Qt::FindDirectChildrenOnly))
            if (view->isVisible()) Items(c, *view);
        for (QDateTimeEdit* date : w.findChildren<QDateTimeEdit*>(Qt::FindDirectChildrenOnly))
            if (date->isVisible())
                if (QLineEdit* edit = date->findChild<QLineEdit*>()) Edit(c, *edit);
    }

private:
    Form& form_;
    std::vector<std::string>& faults_;
};

} // namespace

std::vector<std::string> LayoutFaults(Form& form, const std::vector<DesignedOverlap>& designed)
{
    std::vector<std::string> faults;
    QCoreApplication::processEvents();
    QWidget* window = Bridge::WindowOf(form);
    QWidget* client = Bridge::ClientOf(form);
    if (!window || !window->isVisible()) return faults;
    if (QScreen* screen = window->screen()) {
        const QRect frame = window->frameGeometry();
        if (!screen->availableGeometry().contains(frame))
            faults.push_back(form.Name() + ": window " + Size(frame) + " not inside the screen's available " +
                             Size(screen->availableGeometry()));
    }
    Checker check(form, faults);
    struct Shown {
        Control* control;
        QWidget* widget;
    };
    std::vector<Shown> shown;
    for (Control* c : form.Controls()) {
        QWidget* w = Bridge::WidgetOf(*c);
        if (!w || !w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        if (!w->isVisibleTo(client)) continue;
        shown.push_back({c, w});
    }
    for (const auto& [c, w] : shown) {
        QWidget* parent = w->parentWidget();
        if (!parent) continue;
        const QRect inside = parent == client ? client->rect() : parent->rect();
        if (!inside.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(w->geometry()) &&
            !PastEdge(designed, form, *c))
            check.Fault(*c, "at " + Size(w->geometry()) + " outside its " +
                                (parent == client ? std::string("window ") : std::string("container ")) +
                                Size(inside));
        check.Text(*c, *w);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (shown[i].widget->parentWidget() != shown[j].widget->parentWidget()) continue;
            QRect both = Drawn(*shown[i].widget).intersected(Drawn(*shown[j].widget));
            // Of two captions, an opaque one paints its whole box over the one beneath it.
            if (both.width() <= kSlack || both.height() <= kSlack) both = OpaqueCaptionOver(*shown[i].widget, *shown[j].widget);
            if (both.width() <= kSlack || both.height() <= kSlack) continue;
            if (Designed(designed, form, *shown[i].control, *shown[j].control)) continue;
            check.Fault(*shown[i].control, "at " + Size(shown[i].widget->geometry()) + " overlaps " +
                                               NameOf(*shown[j].control) + " at " +
                                               Size(shown[j].widget->geometry()));
        }
    return faults;
}

struct LayoutWatch::Filter : QObject {
    explicit Filter(LayoutWatch& watch) : watch(watch) { qApp->installEventFilter(this); }
    ~Filter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto* window = dynamic_cast<detail::FormWidget*>(watched);
        if (!window) return false;
        // Looked at once the window has drawn what it loads as it comes up.
        QPointer<QWidget> alive(window);
        QTimer::singleShot(80, this, [this, alive] {
            if (auto* w = dynamic_cast<detail::FormWidget*>(alive.data()); w && w->isVisible()) watch.Check(w->form);
        });
        return false;
    }
    LayoutWatch& watch;
};

LayoutWatch::LayoutWatch(std::vector<DesignedOverlap> designed, std::string folder)
    : designed_(std::move(designed)), folder_(std::move(folder)), filter_(std::make_unique<Filter>(*this))
{
}

LayoutWatch::~LayoutWatch() = default;

void LayoutWatch::Check(Form& form, const std::string& state)
{
    const std::string shot = form.Name() + (state.empty() ? std::string() : "_" + state);
    windows_.insert(form.Name());
    for (const std::string& fault : LayoutFaults(form, designed_))
        if (seen_.insert(fault).second) faults_.push_back(state.empty() ? fault : fault + " (" + state + ")");
    SaveScreenshot(form, folder_ + "/" + shot + ".png");
}

} // namespace ui::testkit
