#include "platform/core/Errors.h"
#include "platform/core/testing/ErrorOf.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using core::testkit::ErrorOf;

using namespace ui;

namespace {

struct frmSample : Form {
    frmSample() : Form("frmSample", "Amostra", Rect{1920, 1860, 12015, 9615}) {}
    TextBox Text1{*this, "Text1", Rect{120, 120, 2000, 315}};
    Label Label1{*this, "Label1", Rect{120, 600, 2000, 255}, "Nome"};
    CommandButton Command1{*this, "Command1", Rect{120, 1000, 1200, 375}, "OK"};
};

} // namespace

TEST(Geometry, TwipsReadBackExactly)
{
    frmSample form;
    const double values[] = {0, 7, 15, 1234, 1000.5, 11895.25, 29999};
    for (double v : values) {
        form.Text1.Move(v, v + 1, v + 2, v + 3);
        EXPECT_EQ(form.Text1.Left(), v);
        EXPECT_EQ(form.Text1.Top(), v + 1);
        EXPECT_EQ(form.Text1.Width(), v + 2);
        EXPECT_EQ(form.Text1.Height(), v + 3);
        form.SetLeft(v);
        form.SetWidth(v + 9000);
        EXPECT_EQ(form.Left(), v);
        EXPECT_EQ(form.Width(), v + 9000);
    }
}

TEST(Geometry, NegativeSizeIsRefusedAndKeepsTheOldValue)
{
    frmSample form;
    EXPECT_EQ(ErrorOf([&] { form.Text1.SetWidth(-15); }), 380);
    EXPECT_EQ(form.Text1.Width(), 2000);
    EXPECT_EQ(ErrorOf([&] { form.SetHeight(-1); }), 380);
    EXPECT_EQ(form.Height(), 9615);
}

TEST(Geometry, InsideIsTheOuterSizeLessBordersAndTitleBar)
{
    frmSample form;
    EXPECT_EQ(form.ScaleWidth(), 12015 - 120);
    EXPECT_EQ(form.ScaleHeight(), 9615 - 495);
    form.SetBorderStyle(vbBSNone);
    EXPECT_EQ(form.ScaleWidth(), 12015);
    EXPECT_EQ(form.ScaleHeight(), 9615);
}

TEST(FormResize, RunsInsideTheSizeSetters)
{
    frmSample form;
    std::vector<std::pair<double, double>> seen;
    form.Resize = [&] { seen.emplace_back(form.Width(), form.Height()); };
    form.SetWidth(9000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(9000.0, 9615.0));
    form.SetHeight(8000);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::make_pair(9000.0, 8000.0));
    // The same size is no change: no event.
    form.SetWidth(9000);
    form.SetLeft(100);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(FormResize, MinimizedRaisesResizeAndKeepsTheSize)
{
    testkit::PromptScript script;
    frmSample form;
    form.Show();
    int resizes = 0;
    form.Resize = [&] { ++resizes; };
    form.SetWindowState(vbMinimized);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form.Width(), 12015);
    EXPECT_EQ(ErrorOf([&] { form.SetWidth(5000); }), 384);
    form.SetWindowState(vbNormal);
    EXPECT_EQ(form.Width(), 12015);
}

TEST(FormResize, NormalStateBringsBackTheWindowsOwnPlacement)
{
    testkit::PromptScript script;
    frmSample first, second;
    second.Move(300, 450, 6000, 4500);
    first.SetWindowState(vbMaximized);
    second.SetWindowState(vbMaximized);
    first.SetWindowState(vbNormal);
    EXPECT_EQ(first.Left(), 1920);
    EXPECT_EQ(first.Top(), 1860);
    EXPECT_EQ(first.Width(), 12015);
    EXPECT_EQ(first.Height(), 9615);

    // Maximized, then minimized, then back to normal.
    second.SetWindowState(vbMinimized);
    second.SetWindowState(vbNormal);
    EXPECT_EQ(second.Left(), 300);
    EXPECT_EQ(second.Top(), 450);
    EXPECT_EQ(second.Width(), 6000);
    EXPECT_EQ(second.Height(), 4500);
}

TEST(FormLifecycle, ShowRaisesLoadResizeActivateThenFocusOnce)
{
    testkit::PromptScript script;
    frmSample form;
    std::vector<std::string> order;
    form.Load = [&] { order.push_back("Load"); };
    form.Resize = [&] { order.push_back("Resize"); };
    form.Activate = [&] { order.push_back("Activate"); };
    form.Text1.GotFocus = [&] { order.push_back("Text1_GotFocus"); };
    form.Show();
    form.Show();
    EXPECT_EQ(order, (std::vector<std::string>{"Load", "Resize", "Activate", "Text1_GotFocus"}));
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.ActiveControl(), &form.Text1);
    EXPECT_EQ(Screen.ActiveForm(), &form);
}

// A window with no controls is drawn too, and says so; with controls it says so as well.
TEST(FormLifecycle, PaintIsRaisedWhenAWindowIsDrawnWithOrWithoutControls)
{
    testkit::PromptScript script;
    Form plain("frmVazia", "Vazia", Rect{0, 0, 6000, 4000});
    frmSample sample;
    for (Form* form : {&plain, static_cast<Form*>(&sample)}) {
        int paints = 0;
        form->Paint = [&] { ++paints; };
        form->Show();
        EXPECT_TRUE(testkit::ProcessEventsUntil([&] { return paints > 0; }, 5000)) << form->Name();
        form->Paint = [] {};
    }
}

TEST(FormLifecycle, QueryUnloadAndUnloadCanCancel)
{
    testkit::PromptScript script;
    frmSample form;
    form.Show();
    std::vector<int> modes;
    int refuse = 1;
    form.QueryUnload = [&](int& cancel, int mode) {
        modes.push_back(mode);
        cancel = refuse;
    };
    EXPECT_FALSE(Unload(form));
    EXPECT_TRUE(form.IsLoaded());
    testkit::CloseWindow(form);
    EXPECT_TRUE(form.Visible());
    refuse = 0;
    int unloads = 0;
    form.Unload = [&](int& cancel) { cancel = ++unloads == 1; };
    EXPECT_FALSE(Unload(form));
    testkit::CloseWindow(form);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(modes, (std::vector<int>{vbFormCode, vbFormControlMenu, vbFormCode, vbFormControlMenu}));
}

TEST(FormLifecycle, AWindowOutlivingItsOwnerForgetsIt)
{
    testkit::PromptScript script;
    frmSample owned, parented;
    {
        frmSample owner;
        owner.Show();
        owned.Show(vbModeless, &owner);
        owned.Hide();
        ASSERT_TRUE(SetParent(parented, owner.hWnd()));
        ASSERT_EQ(owned.Owner(), &owner);
    }
    EXPECT_EQ(owned.Owner(), nullptr);
    EXPECT_EQ(parented.Owner(), nullptr);
    owned.Show();
    parented.Show();
    EXPECT_TRUE(owned.Visible());
    EXPECT_TRUE(parented.Visible());
}

// Owned windows go down with their owner and come back with it; one minimised by itself stays
// down when its owner comes back, and minimising it leaves the owner as it was.
TEST(FormLifecycle, OwnedWindowsFollowTheirOwnersMinimiseAlone)
{
    testkit::PromptScript script;
    frmSample owner, first, second;
    owner.Show();
    first.Show(vbModeless, &owner);
    second.Show(vbModeless, &owner);
    second.SetWindowState(vbMinimized);
    testkit::ProcessEvents(20);
    EXPECT_EQ(owner.WindowState(), vbNormal);

    owner.SetWindowState(vbMinimized);
    EXPECT_TRUE(testkit::ProcessEventsUntil([&] { return first.WindowState() == vbMinimized; }, 2000));
    owner.SetWindowState(vbNormal);
    EXPECT_TRUE(testkit::ProcessEventsUntil([&] { return first.WindowState() == vbNormal; }, 2000));
    testkit::ProcessEvents(20);
    EXPECT_EQ(second.WindowState(), vbMinimized);
}

TEST(FormControls, KeptInCreationOrderAndFoundByName)
{
    frmSample form;
    ASSERT_EQ(form.Controls().size(), 3u);
    EXPECT_EQ(form.Controls()[0], &form.Text1);
    EXPECT_EQ(form.Controls()[2], &form.Command1);
    EXPECT_EQ(form.FindControl("label1"), &form.Label1);
    EXPECT_EQ(form.FindControl("Label1", 0), nullptr);
    EXPECT_STREQ(form.Label1.ClassName(), "Label");
    EXPECT_STREQ(form.ClassName(), "frmSample");
}

TEST(FormPlacement, AWindowOpensInsideTheWorkAreaAndADialogCentredOverItsOwner)
{
    testkit::PromptScript script;
    // A 1024 x 768 screen whose work area leaves a 30-pixel panel at the top.
    script.SetScreen(Rect{0, 0, 15360, 11520}, Rect{0, 450, 15360, 11070});
    const struct
    {
        const char* what;
        Rect design;
        bool owned;
        std::function<void(Form&)> place; // what the window's own code does before it shows
        Rect shown;
    } cases[] = {
        {"unplaced, no owner: centred on the work area", {0, 0, 6000, 4500}, false, {}, {4680, 3735, 6000, 4500}},
        {"unplaced, owned: centred over the owner", {0, 0, 6000, 4500}, true, {}, {1500, 1950, 6000, 4500}},
        {"placed by its code: kept", {0, 0, 6000, 4500}, true, [](Form& f) { f.Move(300, 600); }, {300, 600, 6000, 4500}},
        {"placed off the right edge: moved inside", {0, 0, 6000, 4500}, false,
         [](Form& f) { f.Move(14000, 9000); }, {9360, 7020, 6000, 4500}},
        {"larger than the work area: fitted", {1800, 1845, 15540, 12000}, false, {}, {0, 450, 15360, 11070}},
    };
    for (const auto& c : cases) {
        Form owner("frmDono", "Dono", Rect{0, 0, 9000, 7500});
        owner.Move(0, 450);
        if (c.owned) owner.Show();
        Form form("frmDialogo", "Diálogo", c.design);
        double resizedTo = 0;
        form.Resize = [&] { resizedTo = form.Width(); };
        if (c.place) c.place(form);
        form.Show(vbModeless, c.owned ? &owner : nullptr);
        EXPECT_EQ(form.Left(), c.shown.left) << c.what;
        EXPECT_EQ(form.Top(), c.shown.top) << c.what;
        EXPECT_EQ(form.Width(), c.shown.width) << c.what;
        EXPECT_EQ(form.Height(), c.shown.height) << c.what;
        EXPECT_EQ(resizedTo, c.shown.width) << c.what << ": the window laid out for the size it shows at";
    }
}

// A component shows its window owned by a hidden window that stands for its caller's: the window
// opens centred over the caller's window, also when its own code centres it on its owner.
TEST(FormPlacement, AWindowOwnedThroughAHiddenOwnerOpensOverTheShownOne)
{
    testkit::PromptScript script;
    script.SetScreen(Rect{0, 0, 15360, 11520}, Rect{0, 450, 15360, 11070});
    for (const bool centredByItsCode : {false, true}) {
        Form caller("frmDesktop", "Desktop", Rect{0, 0, 9000, 7500});
        caller.Move(3000, 1950);
        caller.Show();
        Form hidden("frmMainChilds", "", Rect{0, 0, 1500, 1500});
        Load(hidden);
        ASSERT_TRUE(SetParent(hidden, caller.hWnd()));
        Form form("frmDetalhes", "Pagamento", Rect{0, 0, 6000, 4500});
        form.Resize = [&] {
            if (centredByItsCode && form.Owner()) CentreOn(form, *form.Owner());
        };
        form.Show(vbModeless, &hidden);
        EXPECT_EQ(form.Left(), 4500) << centredByItsCode;
        EXPECT_EQ(form.Top(), 3450) << centredByItsCode;
        Unload(form);
    }
}
