// A policy window's dialog under a real X server with a window manager: it opens centred over the
// window it greys out, and a click on that greyed window leaves the dialog in front, where the
// user's next click still reaches it. Skipped where no X server can start.
#include "host/tests/DemoDesktop.h"
#include "host/tests/XSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

using namespace host::testing;
using namespace host::testing::x11;
namespace tk = ui::testkit;

namespace {

class DemoDialogsWindowManager : public ::testing::Test
{
protected:
    XSession x;
    std::unique_ptr<DemoDesktop> demo;
    std::unique_ptr<tk::PromptScript> script;

    void SetUp() override
    {
        std::string why;
        if (!x.Start(why)) GTEST_SKIP() << "No X server with a window manager for this test: " << why;
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        demo = std::make_unique<DemoDesktop>();
        ASSERT_TRUE(demo->desktop);
        // Only the prompt that asks which term to open is answered by the test; the windows are real.
        script = std::make_unique<tk::PromptScript>();
        const ui::Rect screen{0, 0, 1024.0 * 15, 768.0 * 15};
        script->SetScreen(screen, screen);
    }
    void TearDown() override
    {
        if (demo && demo->desktop) demo->desktop->Session().ShutDown();
        demo.reset();
        script.reset();
    }
    // The named window once it is in front and the X server shows it under its caption.
    ui::Form* Shown(const std::string& name, std::string& xid)
    {
        ui::Form* found = nullptr;
        tk::ProcessEventsUntil(
            [&] {
                ui::Form* f = ui::Screen.ActiveForm();
                if (f && f->Name() == name && f->Visible()) found = f;
                return found && !(xid = ShownWindow(found->Caption())).empty();
            },
            15000);
        return found;
    }
    static std::string Active()
    {
        std::string id;
        RunX("xdotool getactivewindow", &id);
        return id.substr(0, id.find('\n'));
    }
};

TEST_F(DemoDialogsWindowManager, TheRenewalDialogStaysReachableOverItsGreyedPolicyWindow)
{
    script->AnswerInputBox(demo->Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'"));
    demo->Window().CommandMenu("mnAbrirApolice")->Click();
    std::string policyId, dialogId;
    ui::Form* policy = Shown("frmApolice", policyId);
    ASSERT_TRUE(policy);
    const Geometry p = WindowGeometry(policyId);

    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar1"), "btRenovar");
    ui::Form* dialog = Shown("frmRenovacao", dialogId);
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(policy->Enabled());
    ASSERT_EQ(dialog->Owner(), policy);
    // Centred over the window it belongs to, within the frames' few pixels.
    const Geometry d = WindowGeometry(dialogId);
    EXPECT_NEAR(d.x + d.width / 2, p.x + p.width / 2, 8) << d;
    EXPECT_NEAR(d.y + d.height / 2, p.y + p.height / 2, 24) << d;
    EXPECT_TRUE(tk::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/renewal-wm-opened.png"));

    // A click on the greyed window, well away from the dialog.
    EXPECT_TRUE(Act([&] {
        return Xdo("mousemove --window " + policyId + " " + At(30, p.height - 30)) && Xdo("click 1");
    }));
    EXPECT_TRUE(tk::ProcessEventsUntil([&] { return Active() == dialogId; }, 5000))
        << "active: " << Active() << ", dialog: " << dialogId;
    EXPECT_TRUE(tk::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/renewal-wm-after-click.png"));

    // The user's next click, on the dialog's Cancelar, reaches it: the dialog closes and the
    // window answers again.
    const auto& cancel = Control<ui::CommandButton>(*dialog, "Cancelar");
    const int cx = int(cancel.Left() + cancel.Width() / 2) / 15;
    const int cy = int(cancel.Top() + cancel.Height() / 2) / 15;
    EXPECT_TRUE(Act([&] { return Xdo("mousemove --window " + dialogId + " " + At(cx, cy)) && Xdo("click 1"); }));
    EXPECT_TRUE(tk::ProcessEventsUntil([&] { return policy->Enabled() && ShownWindow("Renovação da Apólice").empty(); },
                                       8000))
        << "loaded " << dialog->IsLoaded() << " visible " << dialog->Visible() << " enabled " << policy->Enabled()
        << " shown '" << ShownWindow("Renovação da Apólice") << "' at " << cx << "," << cy << " " << d;
}

} // namespace
