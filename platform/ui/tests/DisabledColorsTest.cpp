// A disabled control reads as disabled whatever colours its window gave it: its caption or text is
// drawn in the style's disabled colour, not in the window's fore colour.
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/Driver.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

using ui::detail::Bridge;

namespace {

// The darkest grey level drawn anywhere in the control: its text, as the frames are lighter.
int Darkest(ui::Control& control)
{
    const QImage image = Bridge::WidgetOf(control)->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

TEST(DisabledColors, DisabledCaptionsAndTextsAreGreyedWhateverTheWindowsColours)
{
    ui::Form form("frmTeste", "Teste", ui::Rect{0, 0, 9000, 6000});
    form.SetBackColor(0xE0FFFF);
    ui::CommandButton button(form, "Command3", ui::Rect{120, 120, 1800, 400}, "Finalizar");
    ui::OptionButton option(form, "Option2", ui::Rect{120, 700, 2400, 300}, "Renovar com alterações");
    ui::CheckBox check(form, "Check1", ui::Rect{120, 1100, 2400, 300}, "Imprimir aviso");
    ui::Label label(form, "Label1", ui::Rect{120, 1500, 2400, 255}, "Data de fim:");
    ui::TextBox text(form, "FXData_Fim", ui::Rect{120, 1900, 1800, 315});
    text.SetText("31-12-2025");
    ui::MaskEdBox date(form, "FXData", ui::Rect{120, 2400, 1800, 315});
    date.SetText("01-07-2025");
    std::vector<ui::Control*> controls = {&button, &option, &check, &label, &text, &date};
    for (ui::Control* c : controls) {
        c->SetForeColor(ui::vbBlack);
        c->SetBackColor(0xE0FFFF);
    }
    form.Show();
    ui::testkit::ProcessEvents(20);

    for (ui::Control* c : controls) EXPECT_LT(Darkest(*c), 60) << c->Name() << " enabled draws in its fore colour";
    for (ui::Control* c : controls) c->SetEnabled(false);
    ui::testkit::ProcessEvents(20);
    for (ui::Control* c : controls) EXPECT_GT(Darkest(*c), 100) << c->Name() << " disabled is greyed";
    // Colours set while disabled do not bring the fore colour back.
    button.SetForeColor(ui::vbBlack);
    EXPECT_GT(Darkest(button), 100);
    button.SetEnabled(true);
    EXPECT_LT(Darkest(button), 60);
}
