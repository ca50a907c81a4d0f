// Labels, status panels and tips show a stored or typed text as it was written: tags and entities
// as typed, never read as markup.
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/detail/Bridge.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>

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

} // namespace
