// The window system's own texts read in Portuguese: the input box's buttons, a text box's context
// menu, a file dialog's captions.
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/detail/FileDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

template <class W> W* Shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

QStringList ButtonTexts(QWidget& dialog)
{
    QStringList texts;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible()) texts << b->text();
    return texts;
}

QStringList MenuTexts(QMenu& menu)
{
    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) texts << a->text().section('\t', 0, 0).remove('&');
    return texts;
}

} // namespace

TEST(PortugueseTexts, TheInputBoxOffersOkAndCancelar)
{
    ui::detail::EnsureApplication();
    QStringList buttons;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QInputDialog* box = Shown<QInputDialog>()) {
            shown = true;
            buttons = ButtonTexts(*box);
            box->findChild<QLineEdit*>()->setText("typed");
            box->reject();
        }
    });
    EXPECT_EQ(ui::detail::RunInputBox("Número da apólice:", "Abrir pesquisa", "12"), "") << "cancelled";
    ASSERT_TRUE(shown);
    EXPECT_TRUE(buttons.contains("OK")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Cancel"));

    QTimer::singleShot(0, [&] {
        if (QInputDialog* box = Shown<QInputDialog>()) box->accept();
    });
    EXPECT_EQ(ui::detail::RunInputBox("Número da apólice:", "Abrir pesquisa", "12"), "12") << "accepted";

    // A secret's box shows bullets and still answers what was typed.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, [&] {
        if (QInputDialog* box = Shown<QInputDialog>()) {
            echo = box->findChild<QLineEdit*>()->echoMode();
            box->findChild<QLineEdit*>()->setText("segredo");
            box->accept();
        }
    });
    EXPECT_EQ(ui::detail::RunInputBox("Palavra-passe:", "Acesso", "", true), "segredo");
    EXPECT_EQ(echo, QLineEdit::Password);
}

TEST(PortugueseTexts, TextBoxMenusSpeakPortuguese)
{
    ui::detail::EnsureApplication();
    ui::Form form("frmTextos", "Textos", ui::Rect{0, 0, 6000, 4000});
    ui::TextBox line(form, "Text1", ui::Rect{100, 100, 2000, 300}, "abc");
    ui::TextBox multi(form, "Text2", ui::Rect{100, 600, 2000, 900}, "abc");
    multi.SetMultiLine(true);
    QStringList lineMenu, multiMenu;
    if (auto* edit = qobject_cast<QLineEdit*>(ui::detail::Bridge::FocusWidgetOf(line))) {
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        lineMenu = MenuTexts(*menu);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(ui::detail::Bridge::FocusWidgetOf(multi))) {
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        multiMenu = MenuTexts(*menu);
    }
    for (const QStringList* menu : {&lineMenu, &multiMenu}) {
        EXPECT_TRUE(menu->contains("Copiar")) << menu->join(", ").toStdString();
        EXPECT_TRUE(menu->contains("Colar")) << menu->join(", ").toStdString();
        EXPECT_TRUE(menu->contains("Seleccionar Tudo")) << menu->join(", ").toStdString();
        EXPECT_FALSE(menu->contains("Copy")) << menu->join(", ").toStdString();
    }
}

TEST(PortugueseTexts, TheFileDialogSpeaksPortuguese)
{
    ui::detail::EnsureApplication();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.show();
    QApplication::processEvents();
    const QStringList buttons = ButtonTexts(dialog);
    EXPECT_TRUE(buttons.contains("&Abrir")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join(", ").toStdString();
    dialog.hide();
}
