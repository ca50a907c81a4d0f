// Labels, status panels and tips show a stored or typed text as it was written: tags and entities
// as typed, never read as markup.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/detail/Bridge.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct frmTexto : ui::Form
{
    frmTexto() : ui::Form("frmTexto", "Texto", ui::Rect{0, 0, 9000, 5000}) {}
    ui::Label Label1{*this, "Label1", ui::Rect{120, 120, 6000, 600}};
    ui::TextBox Text1{*this, "Text1", ui::Rect{120, 900, 3000, 315}, ""};
    ui::Toolbar Toolbar1{*this, "Toolbar1", ui::Rect{0, 0, 9000, 420}};
    ui::StatusBar StatusBar1{*this, "StatusBar1", ui::Rect{0, 4500, 9000, 330}};
};

// What a tip shows: the window system reads a tip that looks like markup as markup.
std::string ShownTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip)) return tip.toStdString();
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText().toStdString();
}

TEST(PlainText, LabelsPanelsAndTipsShowTheTextAsWritten)
{
    frmTexto form;
    form.Show();
    auto& panel = form.StatusBar1.AddPanel(-1, "p1");
    panel.SetWidth(8500);
    auto& button = form.Toolbar1.Buttons().Add(-1, "b1", "Gravar");
    const auto text = [](const QLabel* label) { return label->text().toStdString(); };
    for (const std::string typed : {"<h2>Recibo gravado.</h2><font color=#efefef>", "<b>R-7</b>  e  R-8",
                                    "R-7 &amp; R-8", "<img src=\"/tmp/x.png\">"}) {
        SCOPED_TRACE(typed);
        form.Label1.SetCaption(typed);
        form.Text1.SetToolTipText(typed);
        panel.SetText(typed);
        panel.SetToolTipText(typed);
        button.SetToolTipText(typed);
        form.StatusBar1.SetSimpleText(typed);
        QApplication::processEvents();
        const QWidget* bar = ui::detail::Bridge::WidgetOf(form.StatusBar1);
        const auto* shown = qobject_cast<const QLabel*>(ui::detail::Bridge::WidgetOf(form.Label1));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        // A label's "&" marks its access key.
        if (typed.find('&') == std::string::npos) {
            EXPECT_EQ(text(shown), typed);
        }
        for (const QLabel* label : bar->findChildren<QLabel*>()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << text(label);
            if (!label->text().isEmpty()) {
                EXPECT_EQ(text(label), typed);
            }
            if (!label->toolTip().isEmpty()) {
                EXPECT_EQ(ShownTip(label->toolTip()), typed);
            }
        }
        EXPECT_EQ(ShownTip(ui::detail::Bridge::WidgetOf(form.Text1)->toolTip()), typed);
        const auto* tool = ui::detail::Bridge::WidgetOf(form.Toolbar1)->findChild<QToolButton*>();
        ASSERT_TRUE(tool);
        EXPECT_EQ(ShownTip(tool->toolTip()), typed);
    }
    ui::Unload(form);
}

// ---- the door: whatever the platform hands Qt, read by Qt as Qt reads it

// A text handed to Qt where Qt may read markup (tips, What's This, labels not set to plain), with
// what Qt shows of it and whether that holds a picture.
struct Handed
{
    std::string where;
    std::string shown;
    bool picture = false;
};

Handed ReadAsQtDoes(std::string where, const QString& text, Qt::TextFormat format)
{
    const bool markup = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!markup) return {std::move(where), text.toStdString(), false};
    QTextDocument document;
    document.setHtml(text);
    bool picture = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            picture = picture || it.fragment().charFormat().isImageFormat();
    return {std::move(where), document.toPlainText().toStdString(), picture};
}

void ReadModel(const QAbstractItemModel& model, const QModelIndex& parent, const std::string& where,
               std::vector<Handed>& out)
{
    for (int r = 0; r < model.rowCount(parent); ++r)
        for (int c = 0; c < model.columnCount(parent); ++c) {
            const QModelIndex index = model.index(r, c, parent);
            for (int role : {int(Qt::ToolTipRole), int(Qt::WhatsThisRole)}) {
                const QString text = model.data(index, role).toString();
                if (!text.isEmpty()) out.push_back(ReadAsQtDoes(where + " row tip", text, Qt::AutoText));
            }
            if (c == 0) ReadModel(model, index, where, out);
        }
    for (int c = 0; c < model.columnCount(parent); ++c)
        if (const QString tip = model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(); !tip.isEmpty())
            out.push_back(ReadAsQtDoes(where + " header tip", tip, Qt::AutoText));
}

// Every text of the window's widgets that Qt may read as markup.
std::vector<Handed> HandedToQt(QWidget& window)
{
    std::vector<Handed> out;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        const std::string kind = w->metaObject()->className();
        if (!w->toolTip().isEmpty()) out.push_back(ReadAsQtDoes(kind + " tip", w->toolTip(), Qt::AutoText));
        if (!w->whatsThis().isEmpty()) out.push_back(ReadAsQtDoes(kind + " what's this", w->whatsThis(), Qt::AutoText));
        if (const auto* label = qobject_cast<QLabel*>(w))
            out.push_back(ReadAsQtDoes(kind + " text", label->text(), label->textFormat()));
        if (const auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i)
                if (!bar->tabToolTip(i).isEmpty())
                    out.push_back(ReadAsQtDoes(kind + " tab tip", bar->tabToolTip(i), Qt::AutoText));
        if (const auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            ReadModel(*view->model(), QModelIndex(), kind, out);
    }
    return out;
}

// A picture the markup names, in a colour nothing else on the screen has.
constexpr QRgb Magenta = 0xffff00ff;
std::string TestPicture()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("plain_text_" + std::to_string(getpid()) + ".png")).string();
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Magenta);
    image.save(QString::fromStdString(path));
    return path;
}

// The rows of a large list, from the source.
struct Rows : ui::ListRowSource
{
    std::string typed;
    int RowCount() const override { return 2; }
    std::string Key(int row) const override { return "k" + std::to_string(row); }
    std::string Text(int, int) const override { return typed; }
    int Find(const std::string&) const override { return 0; }
    void RemoveRow(int) override {}
};

struct frmTudo : ui::Form
{
    frmTudo() : ui::Form("frmTudo", "Tudo", ui::Rect{0, 0, 12000, 9000}) {}
};

// Each kind of view or widget that shows a text, the hostile text set through the public API into
// every text it shows, tips included.
struct Kind
{
    const char* what;
    std::function<std::shared_ptr<void>(ui::Form&, const std::string&)> fill;
};

std::vector<Kind> Kinds()
{
    const ui::Rect box{120, 600, 9000, 3000};
    return {
        {"list",
         [box](ui::Form& form, const std::string& typed) {
             auto list = std::make_shared<ui::ListView>(form, "ListView1", box);
             list->ColumnHeaders().Add(-1, "c1", typed, 3000);
             list->ColumnHeaders().Add(-1, "c2", typed, 3000);
             for (int i = 1; i <= 2; ++i) {
                 ui::ListItem& row = list->ListItems().Add(-1, "k" + std::to_string(i), typed);
                 row.SetSubItems(1, typed);
                 row.SetToolTipText(typed);
             }
             list->SetToolTipText(typed);
             return list;
         }},
        {"large-data list",
         [box](ui::Form& form, const std::string& typed) {
             auto rows = std::make_shared<Rows>();
             rows->typed = typed;
             auto list = std::make_shared<ui::ListView>(form, "ListView1", box);
             list->ColumnHeaders().Add(-1, "c1", typed, 3000);
             list->ColumnHeaders().Add(-1, "c2", typed, 3000);
             list->SetRowSource(rows.get());
             list->ListItems()(1).SetToolTipText(typed);
             list->SetToolTipText(typed);
             return std::shared_ptr<void>(new std::pair(list, rows));
         }},
        {"tab strip",
         [box](ui::Form& form, const std::string& typed) {
             auto tabs = std::make_shared<ui::TabStrip>(form, "TabStrip1", box);
             for (int i = 1; i <= 2; ++i) tabs->Tabs().Add(-1, "t" + std::to_string(i), typed).SetToolTipText(typed);
             tabs->SetToolTipText(typed);
             return tabs;
         }},
        {"status panel",
         [](ui::Form& form, const std::string& typed) {
             auto bar = std::make_shared<ui::StatusBar>(form, "StatusBar1", ui::Rect{0, 8000, 12000, 330});
             auto& whole = bar->AddPanel(-1, "p1", typed);
             whole.SetWidth(8000);
             whole.SetToolTipText(typed);
             bar->AddPanel(-1, "p2", typed).SetWidth(600); // too narrow: its tip shows the whole text
             bar->SetToolTipText(typed);
             return bar;
         }},
        {"label",
         [box](ui::Form& form, const std::string& typed) {
             auto label = std::make_shared<ui::Label>(form, "Label1", box);
             label->SetCaption(typed);
             label->SetToolTipText(typed);
             return label;
         }},
        {"tree",
         [box](ui::Form& form, const std::string& typed) {
             auto tree = std::make_shared<ui::TreeView>(form, "TreeView1", box);
             tree->Nodes().Add("n1", typed);
             tree->Nodes().Add("n1", ui::tvwChild, "n2", typed);
             tree->SetToolTipText(typed);
             return tree;
         }},
        {"toolbar",
         [](ui::Form& form, const std::string& typed) {
             auto bar = std::make_shared<ui::Toolbar>(form, "Toolbar1", ui::Rect{0, 0, 12000, 420});
             bar->Buttons().Add(-1, "b1", typed).SetToolTipText(typed);
             bar->SetToolTipText(typed);
             return bar;
         }},
        {"control tips",
         [](ui::Form& form, const std::string& typed) {
             struct Controls
             {
                 explicit Controls(ui::Form& f)
                     : text(f, "Text1", ui::Rect{120, 600, 3000, 315}, ""),
                       button(f, "Command1", ui::Rect{120, 1000, 2000, 400}),
                       check(f, "Check1", ui::Rect{120, 1500, 3000, 300}),
                       combo(f, "Combo1", ui::Rect{120, 1900, 3000, 315}),
                       listBox(f, "List1", ui::Rect{120, 2300, 3000, 900}),
                       frame(f, "Frame1", ui::Rect{4000, 600, 3000, 2000})
                 {
                 }
                 ui::TextBox text;
                 ui::CommandButton button;
                 ui::CheckBox check;
                 ui::ComboBox combo;
                 ui::ListBox listBox;
                 ui::Frame frame;
             };
             auto c = std::make_shared<Controls>(form);
             for (ui::Control* control : std::initializer_list<ui::Control*>{&c->text, &c->button, &c->check, &c->combo,
                                                                           &c->listBox, &c->frame})
                 control->SetToolTipText(typed);
             c->button.SetCaption(typed);
             c->check.SetCaption(typed);
             c->frame.SetCaption(typed);
             c->combo.AddItem(typed);
             c->listBox.AddItem(typed);
             return c;
         }},
    };
}

// The text as typed, or its start when it was cut short to its room.
bool AsTyped(const std::string& shown, const std::string& typed)
{
    const std::string ellipsis = "\u2026";
    return shown == typed || (shown.ends_with(ellipsis) && shown.size() > ellipsis.size() &&
                              typed.starts_with(shown.substr(0, shown.size() - ellipsis.size())));
}

// Whatever the platform hands Qt where Qt may read markup shows the text as typed, in every view
// and widget that shows one: no heading, no picture loaded.
TEST(PlainText, EveryTextAViewOrWidgetShowsIsHandedToQtAsTyped)
{
    const std::string picture = TestPicture();
    const std::string typed = "<h1>X</h1><img src=\"" + picture + "\">";
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.what);
        frmTudo form;
        const auto controls = kind.fill(form, typed);
        ui::Load(form);
        form.Show();
        QApplication::processEvents();
        const auto handed = HandedToQt(*ui::detail::Bridge::WindowOf(form));
        int shownWhole = 0;
        for (const Handed& h : handed) {
            if (h.shown.empty()) continue;
            SCOPED_TRACE(h.where);
            EXPECT_FALSE(h.picture);
            EXPECT_TRUE(AsTyped(h.shown, typed)) << h.shown;
            if (h.shown == typed) ++shownWhole;
        }
        EXPECT_GT(shownWhole, 0) << "no text of this kind reached Qt";
        ui::Unload(form);
    }
    std::filesystem::remove(picture);
}

// A list row's tip, shown by the view as the user points at the row: the markup as typed, not a
// single pixel of the picture it names.
TEST(PlainText, ARowsTipShownOnScreenLoadsNoPicture)
{
    const std::string picture = TestPicture();
    const std::string typed = "<h1>X</h1><img src=\"" + picture + "\">";
    frmTudo form;
    ui::ListView list(form, "ListView1", ui::Rect{120, 120, 9000, 3000});
    list.ColumnHeaders().Add(-1, "c1", "Recibo", 3000);
    list.ListItems().Add(-1, "k1", "2026000402").SetToolTipText(typed);
    ui::Load(form);
    form.Show();
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractItemView*>(ui::detail::Bridge::WidgetOf(list));
    ASSERT_TRUE(view);
    view->scrollTo(view->model()->index(0, 0));
    const QRect row = view->visualRect(view->model()->index(0, 0));
    QHelpEvent point(QEvent::ToolTip, row.center(), view->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(view->viewport(), &point);
    QApplication::processEvents();
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_TRUE(tip) << "the view showed no tip";
    const auto* label = qobject_cast<QLabel*>(tip);
    ASSERT_TRUE(label);
    EXPECT_EQ(ReadAsQtDoes("tip", label->text(), label->textFormat()).shown, typed);
    const QImage shown = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int magenta = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) magenta += shown.pixel(x, y) == Magenta;
    EXPECT_EQ(magenta, 0);
    tip->hide();
    ui::Unload(form);
    std::filesystem::remove(picture);
}

} // namespace
