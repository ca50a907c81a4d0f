// The demo desktop under a real X server with a window manager. The policies search, driven with the
// pointer as a user drives it: its painted title bar and border move and size it, a double click on
// the title bar maximises and restores it, and it minimises and comes back. And a user's first
// steps: the terms in force, a client by name, a policy by its number, an amendment printed where no
// program opens it. Skipped where no X server can start.
#include "common/OpenDocument.h"
#include "host/tests/DemoDesktop.h"
#include "host/tests/XSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

using namespace host::testing;
using namespace host::testing::x11;

namespace {

class DemoWindowManager : public ::testing::Test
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
        // The desktop speaks to this X server, not offscreen.
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        demo = std::make_unique<DemoDesktop>();
        ASSERT_TRUE(demo->desktop);
        demo->Window().CommandMenu("mnPesquisaApolices")->Click();
        ASSERT_TRUE(ui::testkit::ProcessEventsUntil(
            [&] {
                ui::Form* active = ui::Screen.ActiveForm();
                if (active && active->Name() == "frmPesquisar" && active->Visible()) search = active;
                return search != nullptr && RunX("xdotool search --onlyvisible --name '^" + search->Caption() + "$'",
                                                &window);
            },
            15000));
        window = window.substr(0, window.find('\n'));
    }
    void TearDown() override
    {
        if (demo && demo->desktop) demo->desktop->Session().ShutDown();
        demo.reset();
    }

    // Where the X server has the window now.
    Geometry OnScreen() { return WindowGeometry(window); }
    // Lets the desktop run until the X server shows the window there (or the time is up).
    bool Until(const std::function<bool(const Geometry&)>& done, int milliseconds = 8000)
    {
        return ui::testkit::ProcessEventsUntil([&] { return done(OnScreen()); }, milliseconds);
    }
    // A press at (x0, y0), the pointer taken dx, dy further in the steps of a hand, each answered
    // by the window before the next (the first while the window manager takes the drag over), and
    // the release once the window has come to rest.
    void Drag(int x0, int y0, int dx, int dy)
    {
        EXPECT_TRUE(Act([&] {
            if (!Xdo("mousemove " + At(x0, y0)) || !Xdo("mousedown 1")) return false;
            Geometry last = OnScreen();
            for (int i = 1; i <= DragSteps; ++i) {
                Xdo("mousemove " + At(x0 + dx * i / DragSteps, y0 + dy * i / DragSteps));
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
    }
    static constexpr int DragSteps = 15;
    // Within the step a window manager may still have been taking over.
    static void ExpectNear(const Geometry& got, const Geometry& want, int slack, const char* step)
    {
        EXPECT_NEAR(got.x, want.x, slack) << step << ": " << got;
        EXPECT_NEAR(got.y, want.y, slack) << step << ": " << got;
        EXPECT_NEAR(got.width, want.width, slack) << step << ": " << got;
        EXPECT_NEAR(got.height, want.height, slack) << step << ": " << got;
    }
    // The window's layout pass has fitted its frame and list to the size the X server shows.
    void ExpectLaidOutTo(const Geometry& g, const char* step)
    {
        EXPECT_EQ(long(search->Width()), long(g.width) * 15) << step;
        EXPECT_EQ(long(search->Height()), long(g.height) * 15) << step;
        const auto right = [&](const char* name) {
            const ui::Control& c = *search->FindControl(name);
            return long(c.Left() + c.Width());
        };
        const auto bottom = [&](const char* name) {
            const ui::Control& c = *search->FindControl(name);
            return long(c.Top() + c.Height());
        };
        // The painted frame reaches the window's edges (within a pixel's rounding).
        EXPECT_NEAR(right("ImageRight"), long(search->Width()), 15) << step;
        EXPECT_NEAR(bottom("ImageBottom"), long(search->Height()), 15) << step;
        EXPECT_LE(right("ListView1"), long(search->Width())) << step;
        EXPECT_LE(bottom("ListView1"), search->FindControl("ImageBottom")->Top()) << step;
        EXPECT_LE(right("ButtonClose"), long(search->Width())) << step;
    }
};

TEST_F(DemoWindowManager, TheSearchWindowMovesSizesMaximisesAndMinimisesUnderTheWindowManager)
{
    const Geometry start = OnScreen();
    ASSERT_GT(start.width, 0);
    ExpectLaidOutTo(start, "shown");

    // The bottom-right border dragged: the window is smaller and laid out again.
    Drag(start.x + start.width - 4, start.y + start.height - 4, -300, -210);
    const Geometry sized = OnScreen();
    ExpectNear(sized, {start.x, start.y, start.width - 300, start.height - 210}, 300 / DragSteps + 2, "sized");
    EXPECT_LT(sized.width, start.width - 200);
    ExpectLaidOutTo(sized, "sized");
    EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/search-wm-resized.png"));

    // The title bar dragged: the window follows the pointer, its size kept.
    Drag(sized.x + 400, sized.y + 48, 150, 105);
    const Geometry moved = OnScreen();
    ExpectNear(moved, {sized.x + 150, sized.y + 105, sized.width, sized.height}, 150 / DragSteps + 2, "moved");
    EXPECT_EQ(moved.width, sized.width);
    EXPECT_EQ(moved.height, sized.height);
    EXPECT_GT(moved.x, sized.x + 100);
    ExpectLaidOutTo(moved, "moved");
    EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/search-wm-moved.png"));

    // A double click on the title bar maximises it to the screen, another restores it.
    EXPECT_TRUE(Act([&] {
        return Xdo("mousemove " + At(moved.x + 400, moved.y + 48)) && Xdo("click --repeat 2 --delay 80 1");
    }));
    EXPECT_TRUE(Until([](const Geometry& g) { return g == Geometry{0, 0, 1024, 768}; })) << OnScreen();
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return search->WindowState() == ui::vbMaximized; }));
    ExpectLaidOutTo(OnScreen(), "maximised");
    EXPECT_TRUE(Act([&] { return Xdo("mousemove " + At(400, 48)) && Xdo("click --repeat 2 --delay 80 1"); }));
    EXPECT_TRUE(Until([&](const Geometry& g) { return g == moved; })) << OnScreen();
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return search->WindowState() == ui::vbNormal; }));
    ExpectLaidOutTo(OnScreen(), "restored");

    // Minimised from its own button, brought back as a task list would.
    ui::Control& minimise = *search->FindControl("ButtonMin");
    const int mx = moved.x + int(minimise.Left() + minimise.Width() / 2) / 15,
              my = moved.y + int(minimise.Top() + minimise.Height() / 2) / 15;
    EXPECT_TRUE(Act([&] { return Xdo("mousemove " + At(mx, my)) && Xdo("click 1"); }));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil(
        [&] { return !RunX("xdotool search --onlyvisible --name '^" + search->Caption() + "$'"); }, 8000))
        << "still shown";
    EXPECT_EQ(search->WindowState(), ui::vbMinimized);
    EXPECT_TRUE(Act([&] { return Xdo("windowactivate " + window); }));
    EXPECT_TRUE(Until([&](const Geometry& g) { return g == moved; })) << OnScreen();
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return search->WindowState() == ui::vbNormal; }));
    ExpectLaidOutTo(OnScreen(), "restored from the task list");
}

TEST_F(DemoWindowManager, TheFirstStepsOfAUserFindOpenAndPrint)
{
    const std::string artifacts = LUMENO_ARTIFACTS_DIR;
    // No desktop here registers a program for the amendment printout's kind of file, nor a browser.
    const std::string bare = std::filesystem::temp_directory_path() / ("lumeno-sem-programas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bare);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        ::setenv(variable, bare.c_str(), 1);
    ::setenv("BROWSER", "lumeno-sem-navegador", 1);
    ::unsetenv("LUMENO_SHELL_OPEN");
    ui::testkit::PromptScript script;
    ui::ListView& list = List(*search);
    const auto column = [&](const std::string& caption) {
        for (int c = 1; c <= list.ColumnHeaders().Count(); ++c)
            if (list.ColumnHeaders()(c).Text() == caption) return c;
        return 0;
    };
    const auto cell = [&](int row, int c) {
        return c == 1 ? list.ListItems()(row).Text() : list.ListItems()(row).SubItems(c - 1);
    };

    // Opened from the menu, the search says what it lists and lists the terms in force, each "Sim".
    EXPECT_EQ(search->Caption(), "Apólices — abre nas anuidades em vigor");
    EXPECT_EQ(std::to_string(list.ListItems().Count()),
              demo->Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE nvigor = 0"));
    const int inForce = column("Em vigor"), client = column("Cliente");
    ASSERT_GT(inForce, 0);
    ASSERT_GT(client, 0);
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        EXPECT_EQ(cell(i, inForce), "Sim") << cell(i, 1);
    EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(artifacts + "/desktop-wm-em-vigor.png"));

    // A client's name typed under "Cliente" and Enter: her terms in force.
    auto& fields = Control<ui::ListView>(*search, "Parametros");
    ui::ListItem* field = nullptr;
    for (int i = 1; i <= fields.ListItems().Count(); ++i)
        if (fields.ListItems()(i).Text() == "Cliente") field = &fields.ListItems()(i);
    ASSERT_TRUE(field);
    ui::testkit::ClickItem(fields, *field);
    auto& text = Control<ui::TextBox>(*search, "Text1");
    ui::testkit::FocusTo(text);
    ui::testkit::Type(text, "Maria");
    ui::testkit::PressKey(text, ui::vbKeyReturn);
    ui::testkit::ProcessEventsUntil([&] { return list.ListItems().Count() > 0 && cell(1, client).find("Maria") != std::string::npos; });
    EXPECT_EQ(std::to_string(list.ListItems().Count()),
              demo->Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze a INNER JOIN tbContactos c ON c.contacto_id = "
                           "a.contacto_id WHERE a.nvigor = 0 AND c.nome_union LIKE '%Maria%'"));
    ASSERT_GT(list.ListItems().Count(), 0);
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        EXPECT_NE(cell(i, client).find("Maria"), std::string::npos) << cell(i, client);
        EXPECT_EQ(cell(i, inForce), "Sim");
    }
    EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(artifacts + "/desktop-wm-cliente.png"));
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(100);

    // A policy by its number: the newest term of its contract.
    const std::string newest = demo->Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                            "'AT-2024-000377' ORDER BY data_inicio DESC");
    script.AnswerInputBox("AT-2024-000377", "Número da apólice");
    demo->Window().CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = nullptr;
    ASSERT_TRUE(ui::testkit::ProcessEventsUntil([&] { return (policy = Active("frmApolice")) != nullptr; }, 10000));
    EXPECT_TRUE(demo->Window().StatusText().ends_with("pedido enviado para o registo " + newest + "."))
        << demo->Window().StatusText();
    ui::testkit::ProcessEvents(300);
    EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(artifacts + "/desktop-wm-apolice.png"));
    ui::testkit::CloseWindow(*policy);
    ui::testkit::ProcessEvents(100);

    // An amendment printed: no program opens it, and the user is told where the file is.
    script.AnswerInputBox("ACT-2025-0041", "Número da acta");
    demo->Window().CommandMenu("mnAbrirActa")->Click();
    ui::Form* amendment = nullptr;
    ASSERT_TRUE(ui::testkit::ProcessEventsUntil([&] { return (amendment = Active("frmActas")) != nullptr; }, 10000));
    std::string path, reason;
    script.OnModal("frmAbrirFicheiro", [&](ui::Form& form) {
        auto& message = dynamic_cast<common::frmAbrirFicheiro&>(form);
        path = message.FXCaminho.Text();
        reason = message.lbMotivo.Caption();
        message.Show(ui::vbModeless, amendment);
        ui::testkit::ProcessEvents(400);
        EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(artifacts + "/desktop-wm-impressao-sem-programa.png"));
        ui::testkit::Click(message.cmdOK);
    });
    ui::testkit::Click(Control<ui::CommandButton>(*amendment, "Command4"));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return script.Pending() == 0; }, 15000)) << "no message";
    EXPECT_TRUE(path.ends_with("/Acta.doc")) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(reason.rfind("Não há neste computador nenhum programa registado para abrir ficheiros deste tipo.", 0),
              0u)
        << reason;
    ui::testkit::CloseWindow(*amendment);
    ui::testkit::ProcessEvents(100);
    std::error_code ec;
    std::filesystem::remove_all(bare, ec);
}

} // namespace

// The search is kept above the desktop that opened it, even after a click on the desktop; minimised
// from its own button it goes alone and the desktop stays shown; the desktop minimised takes the
// search with it, and brings it back.
TEST_F(DemoWindowManager, TheSearchStaysAboveTheDesktopAndMinimisesAlone)
{
    const std::string desktop = ShownWindow(demo->Window().Caption());
    ASSERT_FALSE(desktop.empty());
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return Above(window, desktop); }, 5000));
    // The desktop at the screen's left and the search, smaller, off its left part, so that a click
    // can reach the desktop.
    demo->Window().Move(0, demo->Window().Top());
    ASSERT_TRUE(ui::testkit::ProcessEventsUntil([&] { return WindowGeometry(desktop).x < 20; }, 8000));
    const Geometry d = WindowGeometry(desktop);
    search->Move((d.x + 120) * 15.0, 60 * 15.0, 640 * 15.0, 560 * 15.0);
    ASSERT_TRUE(Until([&](const Geometry& g) { return g.x == d.x + 120 && g.width == 640; })) << OnScreen();
    const Geometry s = OnScreen();

    // A click on what the search leaves of the desktop, again where a loaded machine lost it.
    const int x = d.x + 40, y = d.y + d.height / 2;
    const auto active = [] {
        std::string id;
        RunX("xdotool getactivewindow", &id);
        return id.substr(0, id.find('\n'));
    };
    bool desktopActive = false;
    for (int tries = 0; tries < 3 && !desktopActive; ++tries) {
        Act([&] { return Xdo("mousemove " + At(x, y)) && Xdo("click 1"); });
        desktopActive = ui::testkit::ProcessEventsUntil([&] { return active() == desktop; }, 3000);
    }
    EXPECT_TRUE(desktopActive) << "active: " << active();
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return Above(window, desktop); }, 3000))
        << "the desktop came over the search";

    ui::Control& minimise = *search->FindControl("ButtonMin");
    const int mx = s.x + int(minimise.Left() + minimise.Width() / 2) / 15,
              my = s.y + int(minimise.Top() + minimise.Height() / 2) / 15;
    EXPECT_TRUE(Act([&] { return Xdo("mousemove " + At(mx, my)) && Xdo("click 1"); }));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return ShownWindow(search->Caption()).empty(); }, 8000))
        << "the search is still shown";
    ui::testkit::ProcessEvents(300);
    EXPECT_EQ(ShownWindow(demo->Window().Caption()), desktop) << "the desktop went with the search";
    EXPECT_EQ(demo->Window().WindowState(), ui::vbNormal);
    EXPECT_TRUE(ui::testkit::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/search-wm-minimised.png"));

    // Brought back, it is above the desktop again.
    EXPECT_TRUE(Act([&] { return Xdo("windowactivate " + window); }));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return search->WindowState() == ui::vbNormal; }, 8000));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil([&] { return Above(window, desktop); }, 5000));

    // The desktop minimised: the search goes down with it and comes back with it, above it.
    EXPECT_TRUE(Act([&] { return Xdo("windowminimize " + desktop); }));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil(
        [&] { return ShownWindow(demo->Window().Caption()).empty() && ShownWindow(search->Caption()).empty(); }, 8000))
        << "desktop '" << ShownWindow(demo->Window().Caption()) << "' search '" << ShownWindow(search->Caption())
        << "'";
    EXPECT_TRUE(Act([&] { return Xdo("windowactivate " + desktop); }));
    EXPECT_TRUE(ui::testkit::ProcessEventsUntil(
        [&] { return ShownWindow(search->Caption()) == window && Above(window, desktop); }, 8000));
    EXPECT_EQ(search->WindowState(), ui::vbNormal);
}
