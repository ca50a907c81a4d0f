// The search window as a window: its frame's controls and the layout pass at every size.
#include "search/window/frmPesquisar.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "search/component/Data.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>

using search::frmPesquisar;

namespace {

TEST(frmPesquisar_Frame, TheSkinsControlsStandAtTheirDesignPlaces)
{
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    frmPesquisar w;
    const struct
    {
        const char* name;
        ui::Rect place;
        bool visible;
    } cases[] = {
        {"ImageTopLeft", {0, 0, 210, 780}, true},          {"ImageTop", {180, 0, 16455, 780}, true},
        {"ImageTopRight", {16635, 0, 825, 780}, true},     {"ButtonTop", {270, 90, 16035, 675}, true},
        {"ButtonMin", {16635, 45, 255, 270}, true},        {"Image_Close_Over", {17160, 45, 255, 270}, false},
        {"BorderRight", {17355, 150, 120, 11925}, true},   {"ImageBottom", {195, 9865, 17010, 405}, true},
        {"ImageCurrent_Item", {60, 780, 2985, 405}, true}, {"ImageCentralDivider", {3045, 780, 60, 3825}, true},
        {"ImageTopBar", {3105, 780, 14430, 405}, true},    {"FXProcurar_Click", {10230, 2355, 1215, 390}, false},
        {"List2_Right", {17250, 3240, 15, 1230}, true},    {"ListView1_FrameHeader", {60, 4620, 17340, 315}, true},
    };
    for (const auto& c : cases) {
        ui::Control* control = w.FindControl(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->Left(), c.place.left) << c.name;
        EXPECT_EQ(control->Top(), c.place.top) << c.name;
        EXPECT_EQ(control->Width(), c.place.width) << c.name;
        EXPECT_EQ(control->Height(), c.place.height) << c.name;
        EXPECT_EQ(control->Visible(), c.visible) << c.name;
    }
    EXPECT_EQ(w.FXSair.Caption(), "Fechar");
    EXPECT_EQ(w.FXOpcoes.Caption(), "Opções");
    EXPECT_EQ(w.ButtonMax.ToolTipText(), "Maximizar");
    EXPECT_EQ(w.FXLimpar_Over.X1(), 15615);
    EXPECT_EQ(w.FXLimpar_Over.X2(), 16095);
    EXPECT_FALSE(w.FXLimpar_Over.Visible());
    EXPECT_EQ(w.ListView1_Over.Count(), 1);
}

// A shown window on a screen of a fixed size, at its design place; every layout pass counted.
class SearchWindowLayout : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    std::unique_ptr<frmPesquisar> w;
    int passes = 0;
    static constexpr double ScreenW = 1280.0 * 15, ScreenH = 800.0 * 15;

    void SetUp() override
    {
        Screen(ScreenW, ScreenH);
        w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = core::Variant(true);
        ui::Load(*w);
        w->Move(600, 600, 17460, 10275);
        w->Show();
        w->Resize = [this] {
            ++passes;
            w->Form_Resize();
        };
    }
    void TearDown() override
    {
        if (w) ui::Unload(*w);
        EXPECT_TRUE(capture.Reports().empty());
    }
    void Screen(double width, double height) { prompts.SetScreen({0, 0, width, height}, {0, 0, width, height}); }

    struct Place
    {
        double left, top, width, height;
        bool operator==(const Place&) const = default;
    };
    // Every control's place, the underlines' ends as their left and width.
    std::map<std::string, Place> Places()
    {
        std::map<std::string, Place> out;
        for (ui::Control* c : w->Controls()) {
            const std::string key = c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
            if (auto* line = dynamic_cast<ui::Line*>(c))
                out[key] = {line->X1(), line->Y1(), line->X2(), line->Y2()};
            else
                out[key] = {c->Left(), c->Top(), c->Width(), c->Height()};
        }
        return out;
    }
    // The places at design size moved by the table for a change of dW x dH.
    std::map<std::string, Place> Expected(const std::map<std::string, Place>& design, double dW, double dH)
    {
        auto out = design;
        for (const auto& anchor : w->AnchorTable()) {
            Place& p = out.at(anchor.control->Name());
            switch (anchor.rule) {
            case frmPesquisar::Anchoring::MoveRight:
                p.left += dW;
                break;
            case frmPesquisar::Anchoring::MoveDown:
                p.top += dH;
                break;
            case frmPesquisar::Anchoring::GrowWidth:
                p.width += dW;
                break;
            case frmPesquisar::Anchoring::GrowHeight:
                p.height += dH;
                break;
            }
        }
        for (const char* line : {"FXSair_Over", "FXOpcoes_Over", "FXRefrescar_Over", "FXLimpar_Over"}) {
            out.at(line).left += dW;
            out.at(line).width += dW;
        }
        // The title ends 120 before the toolbar's first icon, no wider than designed.
        Place& title = out.at("FXSoftware_Nome");
        title.width = std::max(0.0, std::min(title.width, out.at("FXSair_Icon").left - 120 - title.left));
        return out;
    }
    static void ExpectSame(const std::map<std::string, Place>& got, const std::map<std::string, Place>& want,
                           const std::string& what)
    {
        for (const auto& [name, p] : want) {
            const Place& g = got.at(name);
            EXPECT_TRUE(g == p) << what << ": " << name << " at " << g.left << "," << g.top << " " << g.width << "x"
                                << g.height << ", expected " << p.left << "," << p.top << " " << p.width << "x"
                                << p.height;
        }
    }
};

TEST_F(SearchWindowLayout, AGrowthMovesAndStretchesExactlyTheControlsOfTheFourRules)
{
    const auto design = Places();
    w->Move(600, 600, 17460 + 1000, 10275 + 500);
    EXPECT_EQ(passes, 1);
    const auto grown = Places();
    ExpectSame(grown, Expected(design, 1000, 500), "grown");
    // A sample read by hand: the close button, a total, the lists and a control that stays put.
    EXPECT_EQ(w->ButtonClose.Left(), 18160);
    EXPECT_EQ(w->DSUM1_Label.Left(), 14875);
    EXPECT_EQ(w->DSUM1_Label.Top(), 10455);
    EXPECT_EQ(w->ListView1.Width(), 18310);
    EXPECT_EQ(w->ListView1.Height(), 5430);
    EXPECT_EQ(w->FXLimpar_Over.X1(), 16615);
    EXPECT_EQ(w->FXLimpar_Over.X2(), 17095);
    EXPECT_EQ(w->FXProcurar.Left(), 10230);
    EXPECT_EQ(w->LastWidth, 18460);
    EXPECT_EQ(w->LastHeight, 10775);
    // Twice to one size, and back again: one layout.
    w->Move(600, 600, 20000, 11000);
    w->Move(600, 600, 17460 + 1000, 10275 + 500);
    ExpectSame(Places(), grown, "back to the same size");
    w->Move(600, 600, 17460, 10275);
    ExpectSame(Places(), design, "back to the design size");
}

TEST_F(SearchWindowLayout, SizeLimitsAndPlaceOnTheScreen)
{
    const auto design = Places();
    struct Case
    {
        const char* what;
        double screenW, screenH;
        double left, top, width, height;
        double wantLeft, wantTop, wantWidth, wantHeight;
        int wantPasses;
    };
    const Case cases[] = {
        {"narrow: the screen's width, one nested pass", ScreenW, ScreenH, 600, 600, 6000, 10275, 600, 600, ScreenW,
         10275, 2},
        {"low: the screen's height, one nested pass", ScreenW, ScreenH, 600, 600, 17460, 5000, 600, 600, 17460, ScreenH,
         2},
        {"a screen narrower than the limit: its width and no further pass", 6000, ScreenH, 600, 600, 5000, 10275, 600,
         600, 6000, 10275, 2},
        {"dragged wider than the screen: cut back", ScreenW, ScreenH, 600, 600, ScreenW + 3000, 10275, 600, 600,
         ScreenW, 10275, 2},
        {"dragged higher than the screen: cut back", ScreenW, ScreenH, 600, 600, 17460, ScreenH + 15, 600, 600, 17460,
         ScreenH, 2},
        {"top 30 and left 40 go to 0", ScreenW, ScreenH, 40, 30, 17475, 10275, 0, 0, 17475, 10275, 1},
        {"a top and left beyond the screen go to 0", ScreenW, ScreenH, ScreenW + 15, ScreenH + 15, 17475, 10275, 0, 0,
         17475, 10275, 1},
        {"50 is on the screen", ScreenW, ScreenH, 50, 50, 17475, 10275, 50, 50, 17475, 10275, 1},
    };
    for (const Case& c : cases) {
        w->Move(600, 600, 17460, 10275);
        Screen(c.screenW, c.screenH);
        passes = 0;
        w->Move(c.left, c.top, c.width, c.height);
        EXPECT_EQ(passes, c.wantPasses) << c.what;
        EXPECT_EQ(w->Left(), c.wantLeft) << c.what;
        EXPECT_EQ(w->Top(), c.wantTop) << c.what;
        EXPECT_EQ(w->Width(), c.wantWidth) << c.what;
        EXPECT_EQ(w->Height(), c.wantHeight) << c.what;
        // The controls follow the final size once, however many passes it took.
        ExpectSame(Places(), Expected(design, c.wantWidth - 17460, c.wantHeight - 10275), c.what);
        Screen(ScreenW, ScreenH);
    }
}

TEST_F(SearchWindowLayout, AMaximisedWindowIsNeverClamped)
{
    // A work area reaching past the screen and starting near its corner.
    prompts.SetScreen({0, 0, ScreenW, ScreenH}, {40, 30, ScreenW + 600, ScreenH + 600});
    const auto design = Places();
    w->SetWindowState(ui::vbMaximized);
    EXPECT_EQ(w->Left(), 40);
    EXPECT_EQ(w->Top(), 30);
    EXPECT_EQ(w->Width(), ScreenW + 600);
    EXPECT_EQ(w->Height(), ScreenH + 600);
    ExpectSame(Places(), Expected(design, ScreenW + 600 - 17460, ScreenH + 600 - 10275), "maximised");
    w->SetWindowState(ui::vbNormal);
    ExpectSame(Places(), design, "restored");
}

TEST_F(SearchWindowLayout, AHiddenOrMinimisedWindowIsLaidOutByTheWholeChangeWhenItComesBack)
{
    const auto design = Places();
    w->Hide();
    w->Move(600, 600, 17460 + 300, 10275 + 150);
    w->Move(600, 600, 17460 + 600, 10275 + 300);
    EXPECT_EQ(passes, 2);
    ExpectSame(Places(), design, "hidden");
    EXPECT_EQ(w->LastWidth, 17460);
    w->Show();
    w->SetWindowState(ui::vbMinimized);
    ExpectSame(Places(), design, "minimised");
    w->SetWindowState(ui::vbNormal);
    ExpectSame(Places(), Expected(design, 600, 300), "restored");
}

TEST_F(SearchWindowLayout, EachPassCutsTheWindowToItsRoundedShape)
{
    w->Move(600, 600, 17460 + 15, 10275);
    w->Move(600, 600, 17460, 10275);
    const ui::Region& region = w->WindowRgn();
    // 1164 x 686 pixels: the height rounds up by one pixel's worth.
    const struct
    {
        int x, y;
        bool inside;
    } pixels[] = {{4, 0, false},  {5, 0, true},    {1158, 0, true},   {1159, 0, false},
                  {0, 4, false},  {0, 5, true},    {1163, 680, true}, {1163, 681, false},
                  {5, 685, true}, {4, 685, false}, {1158, 685, true}, {5, 686, false}};
    for (const auto& p : pixels)
        EXPECT_EQ(region.Contains(p.x, p.y), p.inside) << p.x << "," << p.y;
    w->SetWindowState(ui::vbMaximized);
    EXPECT_TRUE(w->WindowRgn().Contains(5, 0));
    EXPECT_FALSE(w->WindowRgn().Contains(4, 0));
    EXPECT_TRUE(w->WindowRgn().Contains(ScreenW / 15 - 1, 100)) << "the maximised window's own width";
}

TEST_F(SearchWindowLayout, AnchoringProceduresResetOrderAndTaxa)
{
    const double left = w->ButtonMin.Left();
    w->Hide();
    w->Move(600, 600, 17460 + 900, 10275);
    long Order = 1, Taxa = 1, W = 0, H = 0;
    w->Rpl_Move_Along(w->ButtonMin, Order, Taxa, W, H);
    EXPECT_EQ(w->ButtonMin.Left(), left) << "Order 1 moves nothing";
    EXPECT_EQ(Order, 0);
    EXPECT_EQ(Taxa, 0);
    const struct
    {
        long order, taxa, w, h;
        double wantLeft, wantWidth;
    } cases[] = {
        {0, 0, 0, 0, left, 255 + 900},         // both 0 become 1: the whole change, no move
        {2, 3, 0, 0, left + 300, 255 + 300},   // a third of the change, moved by one share
        {3, 2, 500, 0, left + 500, 255 + 250}, // the size given: half of it, moved by two shares
        {2, 2, 0, 7, left, 255},               // a height given: the width's given size, 0, counts
    };
    for (const auto& c : cases) {
        w->ButtonMin.Move(left, 45, 255, 270);
        Order = c.order, Taxa = c.taxa, W = c.w, H = c.h;
        w->Rpl_Expand_Along(w->ButtonMin, Order, Taxa, W, H);
        EXPECT_EQ(w->ButtonMin.Left(), c.wantLeft) << c.order << "/" << c.taxa;
        EXPECT_EQ(w->ButtonMin.Width(), c.wantWidth) << c.order << "/" << c.taxa;
        EXPECT_EQ(Order, 0);
        EXPECT_EQ(Taxa, 0);
    }
}

} // namespace
