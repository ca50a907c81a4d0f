// The policies search dragged by its painted title bar under a real X server with a window manager,
// as a user takes it: by the title's text, by its icon, by the bare bar. Each drag takes the window
// the pointer's way, its size kept and inside the work area. Skipped where no X server can start.
#include "host/tests/DemoDesktop.h"
#include "host/tests/XSession.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"

#include <gtest/gtest.h>

using namespace host::testing;
using namespace host::testing::x11;
namespace tk = ui::testkit;

namespace {

class DemoSearchDrag : public ::testing::Test
{
protected:
    XSession x;
    std::unique_ptr<DemoDesktop> demo;
    ui::Form* search = nullptr;
    std::string window; // the search window's X id

    void SetUp() override
    {
        std::string why;
        if (!x.Start(why)) GTEST_SKIP() << "No X server with a window manager for this test: " << why;
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        demo = std::make_unique<DemoDesktop>();
        ASSERT_TRUE(demo->desktop);
        demo->Window().CommandMenu("mnPesquisaApolices")->Click();
        ASSERT_TRUE(tk::ProcessEventsUntil(
            [&] {
                ui::Form* active = ui::Screen.ActiveForm();
                if (active && active->Name() == "frmPesquisar" && active->Visible()) search = active;
                return search && !(window = ShownWindow(search->Caption())).empty();
            },
            15000));
    }
    void TearDown() override
    {
        if (demo && demo->desktop) demo->desktop->Session().ShutDown();
        demo.reset();
    }

    Geometry OnScreen() { return WindowGeometry(window); }
    // Pressed at (x0, y0) on the screen, taken dx, dy further in a hand's steps, released once the
    // window has come to rest.
    void Drag(int x0, int y0, int dx, int dy)
    {
        constexpr int steps = 12;
        EXPECT_TRUE(Act([&] {
            if (!Xdo("mousemove " + At(x0, y0)) || !Xdo("mousedown 1")) return false;
            Geometry last = OnScreen();
            for (int i = 1; i <= steps; ++i) {
                Xdo("mousemove " + At(x0 + dx * i / steps, y0 + dy * i / steps));
                Poll([&] { return !(OnScreen() == last); }, i <= 2 ? 2000 : 300);
                last = OnScreen();
            }
            Poll([&] {
                const Geometry now = OnScreen();
                const bool rest = now == last;
                last = now;
                return rest;
            }, 2000);
            return Xdo("mouseup 1");
        }));
        tk::ProcessEvents(100);
    }
};

TEST_F(DemoSearchDrag, ThePaintedTitleBarMovesTheWindowByTheDragsDistanceInsideTheWorkArea)
{
    // Room to move in every direction: the window a little smaller than the screen (wide enough for
    // its title and toolbar side by side), in its middle.
    search->SetWindowState(ui::vbNormal);
    search->Move(32 * 15, 104 * 15, 960 * 15, 560 * 15);
    ASSERT_TRUE(tk::ProcessEventsUntil([&] { return OnScreen() == Geometry{32, 104, 960, 560}; }, 8000))
        << OnScreen();
    const ui::Rect work = ui::Screen.WorkArea();
    // The title, a long one, ends before the toolbar on the title bar.
    const ui::Control& title = *search->FindControl("FXSoftware_Nome");
    EXPECT_LE(title.Left() + title.Width(), search->FindControl("FXSair_Icon")->Left());

    // Where a user takes the bar, in the window's pixels: the middle of a control's first line, or
    // a spot of the bar that nothing else covers.
    const auto on = [&](const char* name, int dx = 0) {
        const ui::Control& c = *search->FindControl(name);
        return std::pair{int(c.Left()) / 15 + (dx ? dx : int(c.Width()) / 30), int(c.Top() + c.Height() / 2) / 15};
    };
    const struct
    {
        const char* what;
        std::pair<int, int> at;
        int dx, dy;
    } drags[] = {
        {"the title's text", on("FXSoftware_Nome", 20), 30, 90},
        {"the search's name before it", on("Label9"), -60, -120},
        {"the icon", on("Image21"), 50, -60},
        {"the bar beside the title", {int(search->FindControl("ButtonTop")->Left()) / 15 + 330, 48}, -20, 90},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        const Geometry from = OnScreen();
        // The spot is on the title bar, under no command of the toolbar.
        ASSERT_LT(d.at.second, int(search->FindControl("ButtonTop")->Top() + search->FindControl("ButtonTop")->Height()) / 15);
        Drag(from.x + d.at.first, from.y + d.at.second, d.dx, d.dy);
        // A busy window manager may still be placing it.
        const Geometry want{from.x + d.dx, from.y + d.dy, from.width, from.height};
        tk::ProcessEventsUntil([&] { return OnScreen() == want; }, 3000);
        const Geometry to = OnScreen();
        EXPECT_NEAR(to.x, from.x + d.dx, 3) << from << " -> " << to;
        EXPECT_NEAR(to.y, from.y + d.dy, 3) << from << " -> " << to;
        EXPECT_EQ(to.width, from.width);
        EXPECT_EQ(to.height, from.height);
        // The window knows where it now is, and it lies inside the work area.
        EXPECT_TRUE(tk::ProcessEventsUntil(
            [&] { return long(search->Left()) == to.x * 15L && long(search->Top()) == to.y * 15L; }, 3000))
            << search->Left() / 15 << "," << search->Top() / 15;
        EXPECT_GE(to.x * 15.0, work.left);
        EXPECT_GE(to.y * 15.0, work.top);
        EXPECT_LE((to.x + to.width) * 15.0, work.left + work.width);
        EXPECT_LE((to.y + to.height) * 15.0, work.top + work.height);
    }
    EXPECT_TRUE(tk::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/search-wm-dragged-by-title.png"));
}

} // namespace
