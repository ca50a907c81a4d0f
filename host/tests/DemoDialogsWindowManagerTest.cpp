// Dialogs under a real X server with a window manager: a policy window's dialog and a history's
// window open centred over the window they grey out, and a click on that greyed window leaves the
// dialog in front, where the user's next click still reaches it; the desktop's own tool windows
// stay over the desktop when it is clicked. Skipped where no X server can start.
#include "host/tests/DemoDesktop.h"
#include "host/tests/XSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <sstream>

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
    // A point of the window at g, relative to it, that the window at over leaves uncovered (frames
    // included); {-1, -1} when there is none.
    static std::pair<int, int> Uncovered(const Geometry& g, const Geometry& over)
    {
        const int frame = 8;
        for (const auto& [x, y] : {std::pair{6, g.height / 2}, std::pair{g.width - 6, g.height / 2},
                                   std::pair{30, g.height - 30}, std::pair{g.width / 2, g.height - 6},
                                   std::pair{g.width / 2, 6}}) {
            const int ax = g.x + x, ay = g.y + y;
            if (ax < over.x - frame || ax > over.x + over.width + frame || ay < over.y - frame ||
                ay > over.y + over.height + frame)
                return {x, y};
        }
        return {-1, -1};
    }
    // A click on the button, where the X server shows it in the window of that id.
    static bool ClickOn(const std::string& windowId, const ui::Control& button)
    {
        const int cx = int(button.Left() + button.Width() / 2) / 15;
        const int cy = int(button.Top() + button.Height() / 2) / 15;
        return Act([&] { return Xdo("mousemove --window " + windowId + " " + At(cx, cy)) && Xdo("click 1"); });
    }
    std::string Artifact(const std::string& name) const { return std::string(LUMENO_ARTIFACTS_DIR) + "/" + name; }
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

// The amendment window and the suspension dialog a history opens while it waits greyed: owned by
// the history, centred over it, and in front of it after a click on the history.
TEST_F(DemoDialogsWindowManager, AHistorysWindowStaysReachableOverTheGreyedHistory)
{
    const struct
    {
        const char* menu;
        std::string term;
        const char* history;
        const char* child;
        const char* button;
    } cases[] = {
        {"btmnActas",
         demo->Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2024-0230'"),
         "frmHistoricoActas", "frmActas", "Command2"},
        {"btmnSuspensoes",
         demo->Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AF-2023-0000915' ORDER "
                      "BY data_inicio DESC"),
         "frmHistoricoSuspensoes", "frmRarirezEuspensa", "Cancelar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        script->AnswerInputBox(c.term);
        demo->Window().CommandMenu("mnAbrirApolice")->Click();
        std::string policyId, historyId;
        ui::Form* policy = Shown("frmApolice", policyId);
        ASSERT_TRUE(policy);
        tk::ChooseButtonMenu(Control<ui::Toolbar>(*policy, "Toolbar1"), "btHistorico", c.menu);
        ui::Form* history = Shown(c.history, historyId);
        ASSERT_TRUE(history);
        auto& list = Control<ui::ListView>(*history, "ListView1");
        ASSERT_GE(list.ListItems().Count(), 1);

        bool reached = false;
        Soon soon;
        soon.Until(50, [&] {
            ui::Form* child = ui::Screen.ActiveForm();
            if (!child || child->Name() != c.child || !child->Visible()) return false;
            std::string childId;
            if (!Shown(c.child, childId)) return true;
            EXPECT_EQ(child->Owner(), history);
            EXPECT_FALSE(history->Enabled());
            const Geometry h = WindowGeometry(historyId), d = WindowGeometry(childId);
            EXPECT_NEAR(d.x + d.width / 2, h.x + h.width / 2, 8) << d << " over " << h;
            EXPECT_NEAR(d.y + d.height / 2, h.y + h.height / 2, 24) << d << " over " << h;
            EXPECT_TRUE(tk::SaveScreenScreenshot(Artifact(std::string(c.child) + "-wm-opened.png")));

            // A click on what the window leaves of the greyed history.
            const auto [x, y] = Uncovered(h, d);
            EXPECT_GE(x, 0) << d << " covers " << h;
            EXPECT_TRUE(Act([&] { return Xdo("mousemove --window " + historyId + " " + At(x, y)) && Xdo("click 1"); }));
            EXPECT_TRUE(tk::ProcessEventsUntil([&] { return Active() == childId; }, 5000))
                << "active: " << Active() << ", window: " << childId;
            EXPECT_TRUE(tk::SaveScreenScreenshot(Artifact(std::string(c.child) + "-wm-after-click.png")));

            // The next click, on its Cancelar, reaches it and closes it.
            EXPECT_TRUE(ClickOn(childId, Control<ui::CommandButton>(*child, c.button)));
            reached = tk::ProcessEventsUntil([&] { return !child->IsLoaded() || !child->Visible(); }, 8000);
            if (!reached && child->IsLoaded()) ui::Unload(*child);
            return true;
        });
        tk::DoubleClickItem(list, list.ListItems()(1));
        tk::ProcessEvents(50);
        EXPECT_TRUE(reached) << "the window's Cancelar did not close it";
        EXPECT_TRUE(history->Enabled());
        tk::CloseWindow(*history);
        tk::CloseWindow(*policy);
        tk::ProcessEvents(100);
    }
}

// The desktop's tool windows open over the desktop and stay in front of it when it is clicked: the
// user's next click reaches their button. Minimised, they go alone.
TEST_F(DemoDialogsWindowManager, TheDesktopsToolWindowsStayOverTheDesktop)
{
    std::string desktopId;
    tk::ProcessEventsUntil([&] { return !(desktopId = ShownWindow(demo->Window().Caption())).empty(); }, 15000);
    ASSERT_FALSE(desktopId.empty());
    const struct
    {
        const char* menu;
        const char* window;
        const char* button;
        // Before the button is clicked, and what it did once it was.
        std::function<void(ui::Form&)> before;
        std::function<bool(ui::Form&)> done;
    } cases[] = {
        {"mnEmailTeste", "frmEmailTeste", "cmdFechar", [](ui::Form&) {}, [](ui::Form& f) { return !f.IsLoaded(); }},
        {"mnDadosBancarios", "frmDadosBancarios", "cmdData",
         [](ui::Form& f) { Control<ui::Label>(f, "lbData").SetCaption(""); },
         [](ui::Form& f) { return !Control<ui::Label>(f, "lbData").Caption().empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        demo->Window().CommandMenu(c.menu)->Click();
        std::string toolId;
        ui::Form* tool = Shown(c.window, toolId);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->Owner(), &demo->Window());
        const Geometry o = WindowGeometry(desktopId), t = WindowGeometry(toolId);
        EXPECT_NEAR(t.x + t.width / 2, o.x + o.width / 2, 8) << t << " over " << o;
        EXPECT_NEAR(t.y + t.height / 2, o.y + o.height / 2, 24) << t << " over " << o;

        const auto [x, y] = Uncovered(o, t);
        ASSERT_GE(x, 0) << t << " covers " << o;
        // The desktop in front of the user, who clicks again where a loaded machine lost the click.
        bool desktopActive = false;
        for (int tries = 0; tries < 3 && !desktopActive; ++tries) {
            Act([&] { return Xdo("mousemove --window " + desktopId + " " + At(x, y)) && Xdo("click 1"); });
            desktopActive = tk::ProcessEventsUntil([&] { return Active() == desktopId; }, 3000);
        }
        EXPECT_TRUE(desktopActive) << "active: " << Active();
        EXPECT_TRUE(tk::SaveScreenScreenshot(Artifact(std::string(c.window) + "-wm-after-click.png")));
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return Above(toolId, desktopId); }, 3000))
            << "the desktop came over it";

        // Minimised, it goes alone: the desktop stays shown. Brought back, it is over the desktop.
        EXPECT_TRUE(Act([&] { return Xdo("windowminimize " + toolId); }));
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return ShownWindow(tool->Caption()).empty(); }, 8000));
        tk::ProcessEvents(300);
        EXPECT_EQ(ShownWindow(demo->Window().Caption()), desktopId) << "the desktop went with it";
        EXPECT_TRUE(Act([&] { return Xdo("windowactivate " + toolId); }));
        EXPECT_TRUE(tk::ProcessEventsUntil(
            [&] { return ShownWindow(tool->Caption()) == toolId && WindowGeometry(toolId) == t; }, 8000))
            << WindowGeometry(toolId) << " was " << t;
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return Above(toolId, desktopId); }, 3000));
        EXPECT_EQ(tool->WindowState(), ui::vbNormal);

        c.before(*tool);
        // Still over the desktop: the click on its button reaches it, not the desktop under it.
        const std::weak_ptr<core::Object> alive = tool->weak_from_this();
        EXPECT_TRUE(ClickOn(toolId, Control<ui::CommandButton>(*tool, c.button)));
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return alive.expired() || c.done(*tool); }, 5000));
        if (!alive.expired() && tool->IsLoaded()) tk::CloseWindow(*tool);
        tk::ProcessEvents(100);
    }
}

} // namespace

namespace {

// The letter preview where no program opens the letter, twenty times over: each time the message
// that says so is shown on the screen, in front of the policy window, and the policy window answers
// again once it is closed.
TEST_F(DemoDialogsWindowManager, TheLetterPreviewsMessageIsShownEveryTime)
{
    // An opener that fails at once, as one with no program for the file's type does.
    ::setenv("LUMENO_SHELL_OPEN", "false", 1);
    script->AnswerInputBox(demo->Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                        "'AU-2024-0001873' ORDER BY data_inicio DESC"));
    demo->Window().CommandMenu("mnAbrirApolice")->Click();
    std::string policyId;
    ui::Form* policy = Shown("frmApolice", policyId);
    ASSERT_TRUE(policy);
    // From here on the window system's own prompts and modal windows.
    script.reset();

    const int tries = 20;
    int shown = 0;
    std::string missed;
    for (int i = 1; i <= tries; ++i) {
        tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar1"), "btCartas");
        std::string lettersId;
        ui::Form* letters = Shown("frmImpressoes", lettersId);
        ASSERT_TRUE(letters) << "try " << i;
        bool done = false;
        int ticks = 0;
        Soon soon;
        soon.Until(50, [&] {
            ui::Form* message = ui::Screen.ActiveForm();
            if (!message || message->Name() != "frmAbrirFicheiro") return false;
            const std::string id = ShownWindow(message->Caption());
            if (!id.empty() && id != lettersId) {
                ++shown;
                tk::Click(Control<ui::CommandButton>(*message, "cmdOK"));
                return done = true;
            }
            // Not on the screen after three seconds: taken down so that the test goes on.
            if (++ticks < 60) return false;
            missed += " " + std::to_string(i);
            ui::Unload(*message);
            return done = true;
        });
        tk::ClickButton(Control<ui::Toolbar>(*letters, "Toolbar2"), "btVisualizar");
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return done; }, 15000)) << "try " << i << ": no message";
        tk::ProcessEvents(50);
        ASSERT_TRUE(policy->Enabled()) << "try " << i;
    }
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_EQ(shown, tries) << "not shown at tries" << missed;
    tk::CloseWindow(*policy);
    tk::ProcessEvents(100);
}

} // namespace

namespace {

// Where a message is answered from the keyboard: whether it was the active window once shown, and
// whether a Return pressed then closed it.
struct KeyAnswer
{
    bool shown = false;
    bool activeWhenShown = false;
    bool closedByReturn = false;
    bool done = false;
};

// The message the program shows modal now, by its own window, once the window manager manages it;
// empty before (or when the modal window is `other`).
std::string ModalOnScreen(const std::string& other = {})
{
    const std::string id = tk::ModalWindowId();
    if (id.empty() || id == other) return {};
    const auto managed = Stacking();
    return std::find(managed.begin(), managed.end(), id) != managed.end() ? id : std::string();
}

// Watches for the message (found() gives its window once it shows), then presses Return as the user
// does; nothing is pressed before it is found. A message that stays is given the focus and Return
// again, so that the test goes on; one never seen ends the watch.
void AnswerWithReturn(Soon& soon, std::function<std::string()> found, KeyAnswer& answer)
{
    int ticks = 0;
    bool pressed = false;
    std::string box;
    soon.Until(50, [=, &answer]() mutable {
        ++ticks;
        if (!answer.shown) {
            box = found();
            if (box.empty()) return ticks > 240 && (answer.done = true);
            answer.shown = true;
            ticks = 0;
        }
        const bool active = [&] {
            std::string id;
            RunX("xdotool getactivewindow", &id);
            return id.substr(0, id.find('\n')) == box;
        }();
        if (!pressed) {
            // The window manager has a moment to map it and give it the focus.
            if (!active && ticks < 30) return false;
            answer.activeWhenShown = active;
            Xdo("key Return");
            pressed = true;
            ticks = 0;
            return false;
        }
        if (found() != box) {
            answer.closedByReturn = ticks < 30;
            return answer.done = true;
        }
        if (ticks % 30 == 0) {
            Xdo("windowactivate --sync " + box);
            Xdo("key Return");
        }
        return ticks > 90 && (answer.done = true);
    });
}

} // namespace

// Every message box takes the focus when it shows, whatever window was active before, so that
// Return answers it: the system-modal refusal of a restricted user over the desktop, and the letter
// preview's message over the letters window.
// The demo as its restricted login "consulta", under the window manager.
class DemoRestrictedWindowManager : public DemoDialogsWindowManager
{
protected:
    void SetUp() override
    {
        std::string why;
        if (!x.Start(why)) GTEST_SKIP() << "No X server with a window manager for this test: " << why;
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        demo = std::make_unique<DemoDesktop>(std::vector<std::string>{"--demo", "--user", "consulta"});
        ASSERT_TRUE(demo->desktop);
    }
};

TEST_F(DemoRestrictedWindowManager, TheRefusalAndTheLetterPreviewsMessageTakeTheFocusAndAnswerReturn)
{
    {
        // The desktop's commands answer once it is connected; the user chooses it from the keyboard.
        ui::Menu* import = demo->Window().CommandMenu("mnImportarRecibos");
        ASSERT_TRUE(tk::ProcessEventsUntil([&] { return import->Enabled(); }, 15000));
        std::string desktopId;
        ASSERT_TRUE(Shown("frmLumeno", desktopId));
        KeyAnswer answer;
        Soon soon;
        AnswerWithReturn(soon, [] { return ModalOnScreen(); }, answer);
        EXPECT_TRUE(Act([&] { return Xdo("windowactivate --sync " + desktopId) && Xdo("key --delay 300 alt+a i"); }));
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return answer.done; }, 30000));
        const std::string title = "Sistema de Segurança";
        EXPECT_TRUE(answer.shown) << title;
        EXPECT_TRUE(answer.activeWhenShown) << title;
        EXPECT_TRUE(answer.closedByReturn) << title;
    }

    // The letter preview where no program opens the letter.
    ::setenv("LUMENO_SHELL_OPEN", "false", 1);
    script = std::make_unique<tk::PromptScript>();
    const ui::Rect screen{0, 0, 1024.0 * 15, 768.0 * 15};
    script->SetScreen(screen, screen);
    script->AnswerInputBox(demo->Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                        "'AU-2024-0001873' ORDER BY data_inicio DESC"));
    demo->Window().CommandMenu("mnAbrirApolice")->Click();
    std::string policyId;
    ui::Form* policy = Shown("frmApolice", policyId);
    ASSERT_TRUE(policy);
    script.reset();
    tk::ClickButton(Control<ui::Toolbar>(*policy, "Toolbar1"), "btCartas");
    std::string lettersId;
    ui::Form* letters = Shown("frmImpressoes", lettersId);
    ASSERT_TRUE(letters);
    // The message is the modal window shown once the letters window goes.
    KeyAnswer answer;
    Soon soon;
    AnswerWithReturn(soon, [&] { return ModalOnScreen(lettersId); }, answer);
    // "Visualizar" clicked as the user does.
    auto& bar = Control<ui::Toolbar>(*letters, "Toolbar2");
    const ui::ToolbarButton& preview = bar.Buttons()("btVisualizar");
    const int px = int(bar.Left() + preview.Left() + preview.Width() / 2) / 15;
    const int py = int(bar.Top() + preview.Top() + preview.Height() / 2) / 15;
    EXPECT_TRUE(Act([&] { return Xdo("mousemove --window " + lettersId + " " + At(px, py)) && Xdo("click 1"); }));
    EXPECT_TRUE(tk::ProcessEventsUntil([&] { return answer.done; }, 30000));
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_TRUE(answer.shown) << "the letter preview's message";
    EXPECT_TRUE(answer.activeWhenShown) << "the letter preview's message";
    EXPECT_TRUE(answer.closedByReturn) << "the letter preview's message";
    tk::ProcessEvents(50);
    EXPECT_TRUE(policy->Enabled());
    tk::CloseWindow(*policy);
    tk::ProcessEvents(100);
}

