// Labels, images and lines are drawn beneath the windowed controls of their container, whatever
// order they were created in, so a caption laid over a box never hides the box's text.
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/detail/Bridge.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using ui::detail::Bridge;

struct frmTeste : ui::Form
{
    frmTeste() : ui::Form("frmTeste", "Teste", ui::Rect{0, 0, 9000, 4500}) {}
};

// Position in the container's stacking order: higher is drawn later, over the lower ones.
int Depth(const ui::Control& control)
{
    QWidget* w = Bridge::WidgetOf(control);
    return static_cast<int>(w->parentWidget()->children().indexOf(w));
}

TEST(Stacking, ACaptionWidenedOverABoxLeavesTheBoxTextShowing)
{
    frmTeste form;
    ui::Frame Frame1{form, "Frame1", ui::Rect{0, 0, 8000, 3000}, ""};
    ui::TextBox FXProposta_No{Frame1, "FXProposta_No", ui::Rect{1260, 480, 2080, 315}, "SA-2024-0802"};
    // Created after the box and widened by a layout over the box's first 300 twips.
    ui::Label caption{Frame1, "Label7", ui::Rect{60, 480, 1500, 315}, "Nº Proposta:"};
    caption.SetBackColor(ui::RGB(255, 0, 0));
    form.Show();
    QApplication::processEvents();

    QWidget* frame = Bridge::WidgetOf(Frame1);
    QWidget* box = Bridge::WidgetOf(FXProposta_No);
    const QPoint inOverlap = box->geometry().topLeft() + QPoint(8, box->height() / 2);
    EXPECT_EQ(frame->childAt(inOverlap), box) << "a click there reaches the box";
    const QImage shot = frame->grab().toImage();
    EXPECT_NE(shot.pixelColor(inOverlap).name().toStdString(), "#ff0000") << "the caption's background covers the box";
    const QPoint captionOnly(Bridge::WidgetOf(caption)->geometry().left() + 4, inOverlap.y());
    EXPECT_EQ(shot.pixelColor(captionOnly).name().toStdString(), "#ff0000")
        << "the caption still shows where nothing covers it";
}

TEST(Stacking, AFrameInFrontHidesWhatLiesBehindIt)
{
    frmTeste form;
    ui::Frame pane{form, "Frame3", ui::Rect{0, 0, 8000, 3000}, "Detalhes:"};
    ui::Label behind{pane, "Label41", ui::Rect{120, 1800, 2000, 255}, "Liquidação:"};
    behind.SetBackColor(ui::RGB(255, 0, 0));
    // A sibling of the pane laid over the caption, with and without its border.
    for (const int border : {1, 0}) {
        ui::Frame front{form, "Frame_Devolucao", ui::Rect{60, 1500, 6000, 900}, "Devolução:"};
        front.SetBorderStyle(border);
        front.ZOrder(0);
        form.Show();
        QApplication::processEvents();
        QWidget* window = Bridge::WidgetOf(pane)->parentWidget();
        const QRect caption = Bridge::WidgetOf(behind)->geometry().translated(Bridge::WidgetOf(pane)->pos());
        const QImage shot = window->grab().toImage();
        EXPECT_NE(shot.pixelColor(caption.center()).name().toStdString(), "#ff0000")
            << "border " << border << ": the caption shows through the frame in front";
    }
}

TEST(Stacking, WindowlessControlsStayBeneathWindowedOnes)
{
    using Make = std::function<std::unique_ptr<ui::Control>(ui::Frame&)>;
    const std::pair<const char*, Make> windowless[] = {
        {"Label",
         [](ui::Frame& f) {
             return std::make_unique<ui::Label>(f, "Label1", ui::Rect{0, 0, 900, 255});
         }},
        {"Image",
         [](ui::Frame& f) {
             return std::make_unique<ui::Image>(f, "Image1", ui::Rect{0, 0, 900, 255});
         }},
        {"Line", [](ui::Frame& f) { return std::make_unique<ui::Line>(f, "Line1", 0, 100, 900, 100); }},
    };
    const std::pair<const char*, Make> windowed[] = {
        {"TextBox",
         [](ui::Frame& f) {
             return std::make_unique<ui::TextBox>(f, "Text1", ui::Rect{300, 0, 900, 315});
         }},
        {"ComboBox",
         [](ui::Frame& f) {
             return std::make_unique<ui::ComboBox>(f, "Combo1", ui::Rect{300, 0, 900, 315});
         }},
        {"Frame",
         [](ui::Frame& f) {
             return std::make_unique<ui::Frame>(f, "Frame2", ui::Rect{300, 0, 900, 315}, "");
         }},
    };
    for (const auto& [lightName, makeLight] : windowless) {
        for (const auto& [boxName, makeBox] : windowed) {
            SCOPED_TRACE(std::string(lightName) + " over " + boxName);
            frmTeste form;
            ui::Frame Frame1{form, "Frame1", ui::Rect{0, 0, 8000, 3000}, ""};
            const auto box = makeBox(Frame1);
            const auto light = makeLight(Frame1);
            EXPECT_LT(Depth(*light), Depth(*box)) << "created later";
            light->ZOrder(0);
            EXPECT_LT(Depth(*light), Depth(*box)) << "brought to the front";
            box->ZOrder(1);
            EXPECT_LT(Depth(*light), Depth(*box)) << "the box sent to the back";
        }
    }
}

TEST(Stacking, ZOrderReordersInsideEachLayer)
{
    frmTeste form;
    ui::TextBox Text1{form, "Text1", ui::Rect{0, 0, 900, 315}};
    ui::TextBox Text2{form, "Text2", ui::Rect{0, 0, 900, 315}};
    ui::Label Label1{form, "Label1", ui::Rect{0, 0, 900, 255}};
    ui::Label Label2{form, "Label2", ui::Rect{0, 0, 900, 255}};
    ui::ControlArray<ui::Label> Label3{"Label3"};
    Label3.Create(0, form, ui::Rect{0, 0, 900, 255}, "");
    ui::Label& loaded = Label3.Load(1);

    EXPECT_LT(Depth(Label2), Depth(Text1));
    EXPECT_LT(Depth(loaded), Depth(Text1)) << "a loaded element joins the windowless layer";
    EXPECT_LT(Depth(Label1), Depth(Label2));
    Label1.ZOrder(0);
    EXPECT_GT(Depth(Label1), Depth(Label2));
    EXPECT_GT(Depth(Label1), Depth(loaded));
    Label1.ZOrder(1);
    EXPECT_LT(Depth(Label1), Depth(Label2));

    EXPECT_LT(Depth(Text1), Depth(Text2));
    Text2.ZOrder(1);
    EXPECT_LT(Depth(Text2), Depth(Text1));
    EXPECT_GT(Depth(Text2), Depth(Label2)) << "the back of the windowed layer is above every label";
    Text2.ZOrder(0);
    EXPECT_GT(Depth(Text2), Depth(Text1));
}

} // namespace
