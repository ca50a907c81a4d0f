#include "platform/ui/App.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace ui;

namespace {

struct frmPergunta : Form {
    frmPergunta() : Form("frmPergunta", "Nome do cliente", Rect{0, 0, 4800, 2400}) {}
    TextBox FXNome{*this, "FXNome", Rect{120, 120, 3000, 315}};
    CommandButton btOK{*this, "btOK", Rect{120, 600, 1200, 375}, "OK"};
};

struct frmPrincipal : Form {
    frmPrincipal() : Form("frmPrincipal", "Principal", Rect{0, 0, 6000, 4000})
    {
        btNome.Click = [this] {
            frmPergunta dialog;
            dialog.btOK.Click = [&dialog] { ui::Unload(dialog); };
            dialog.Show(vbModal, this);
            answer = dialog.FXNome.Text();
        };
        btApagar.Click = [this] {
            if (MsgBox("Deseja apagar o registo?", vbYesNo + vbQuestion + vbDefaultButton2) == vbYes) deleted = true;
        };
    }
    CommandButton btNome{*this, "btNome", Rect{120, 120, 1200, 375}, "Nome"};
    CommandButton btApagar{*this, "btApagar", Rect{120, 600, 1200, 375}, "Apagar"};
    Menu mnRecibos{*this, "mnRecibos", "Prémios"};
    Menu mnCriarPremio{mnRecibos, "mnCriarPremio", "Novo Recibo de Prémio"};
    Menu mnBar1{mnRecibos, "mnBar1", "-"};
    Menu mnPremioAnuidades{mnRecibos, "mnPremioAnuidades", "Transferir para outra Anuidade"};
    ControlArray<Menu> mnPremioAnuidade{"mnPremioAnuidade"};
    std::string answer;
    bool deleted = false;
};

} // namespace

TEST(Prompts, ScriptedMsgBoxAnswerReachesTheCaller)
{
    testkit::PromptScript script;
    App.SetTitle("Rarireze");
    frmPrincipal form;
    script.AnswerMsgBox(vbNo, "apagar").AnswerMsgBox(vbYes, "apagar");
    form.btApagar.Click();
    EXPECT_FALSE(form.deleted);
    form.btApagar.Click();
    EXPECT_TRUE(form.deleted);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].title, "Rarireze");
    EXPECT_EQ(script.Shown()[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);
}

TEST(Prompts, UnexpectedPromptFailsTheTestWithItsText)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testkit::PromptScript script;
            EXPECT_EQ(MsgBox("Registo gravado.", vbYesNoCancel), vbCancel);
        },
        "Registo gravado.");
    EXPECT_NONFATAL_FAILURE({ testkit::PromptScript script; script.AnswerMsgBox(vbOK, "nunca"); }, "nunca");
}

TEST(Prompts, ActsOnAModalWindowShownFromCodeAndClosesIt)
{
    testkit::PromptScript script;
    frmPrincipal form;
    form.Show();
    bool sawOwner = false;
    script.OnModal("frmPergunta", [&](Form& dialog) {
        auto& pergunta = static_cast<frmPergunta&>(dialog);
        sawOwner = dialog.Owner() == &form && dialog.Visible();
        testkit::FocusTo(pergunta.FXNome);
        testkit::Type(pergunta.FXNome, "Maria");
        testkit::Click(pergunta.btOK);
    });
    testkit::Click(form.btNome);
    EXPECT_TRUE(sawOwner);
    EXPECT_EQ(form.answer, "Maria");
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(Prompts, ModalWindowLeftOpenFailsAndIsHidden)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testkit::PromptScript script;
            frmPergunta dialog;
            script.OnModal("frmPergunta", [](Form&) {});
            dialog.Show(vbModal);
            EXPECT_FALSE(dialog.Visible());
        },
        "left open");
}

TEST(PopupMenu, HeaderClickFirstThenTheChosenEntry)
{
    testkit::PromptScript script;
    frmPrincipal form;
    std::vector<std::string> log;
    form.mnRecibos.Click = [&] { log.push_back("mnRecibos"); };
    form.mnCriarPremio.Click = [&] { log.push_back("mnCriarPremio"); };
    script.ChoosePopup("mnRecibos", "mnCriarPremio").ChoosePopup("mnRecibos", "");
    form.PopupMenu(form.mnRecibos);
    form.PopupMenu(form.mnRecibos, 0, 1200, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"mnRecibos", "mnCriarPremio", "mnRecibos"}));
}

TEST(PopupMenu, HiddenOrDisabledEntryCannotBeChosen)
{
    frmPrincipal form;
    form.mnCriarPremio.SetEnabled(false);
    int clicks = 0;
    form.mnCriarPremio.Click = [&] { ++clicks; };
    EXPECT_NONFATAL_FAILURE(
        {
            testkit::PromptScript script;
            script.ChoosePopup("mnRecibos", "mnCriarPremio");
            form.PopupMenu(form.mnRecibos);
        },
        "cannot be chosen");
    EXPECT_EQ(clicks, 0);
}

TEST(ControlArrays, LoadedMenuElementsPassTheirIndex)
{
    testkit::PromptScript script;
    frmPrincipal form;
    form.mnPremioAnuidade.Create(0, form.mnPremioAnuidades, "(Descrição da Anuidade)");
    std::vector<int> chosen;
    form.mnPremioAnuidade.Wire([&](Menu& m) { m.Click = [&chosen, &m] { chosen.push_back(m.Index()); }; });
    for (int i = 1; i <= 2; ++i) form.mnPremioAnuidade.Load(i).SetCaption("2015-2016 #" + std::to_string(i));
    EXPECT_EQ(form.mnPremioAnuidades.Items().size(), 3u);
    EXPECT_EQ(form.mnPremioAnuidades.Items()[2]->Caption(), "2015-2016 #2");
    script.ChoosePopup("mnRecibos", "mnPremioAnuidade", 2).ChoosePopup("mnRecibos", "mnPremioAnuidade", 0);
    form.PopupMenu(form.mnRecibos);
    form.PopupMenu(form.mnRecibos);
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
    form.mnPremioAnuidade.Unload(2);
    EXPECT_EQ(form.mnPremioAnuidade.UBound(), 1);
    EXPECT_EQ(form.mnPremioAnuidades.Items().size(), 2u);
    EXPECT_THROW(form.mnPremioAnuidade.Unload(0), core::RuntimeError);
}

TEST(Timer, TicksWhileEnabledAndIntervalZeroStops)
{
    testkit::PromptScript script;
    frmPrincipal form;
    Timer Timer3{form, "Timer3", 0};
    int ticks = 0;
    Timer3.Tick = [&] { ++ticks; };
    form.Show();
    EXPECT_FALSE(Timer3.Running());
    Timer3.SetInterval(10);
    EXPECT_TRUE(Timer3.Running());
    testkit::ProcessEvents(80);
    EXPECT_GT(ticks, 0);
    Timer3.SetInterval(0);
    const int before = ticks;
    testkit::ProcessEvents(40);
    EXPECT_EQ(ticks, before);
    Timer3.SetInterval(10);
    Timer3.SetEnabled(false);
    EXPECT_FALSE(Timer3.Running());
}

TEST(IdleTask, EachRunningTaskStepsOnceAPassOfTheLoop)
{
    testkit::PromptScript script;
    frmPrincipal form;
    form.Show();
    // A long step beside short ones: however long it takes, no task steps twice in one pass.
    // The long one starts a one-step task each time, as a filling list has its view laid out.
    int steps[3] = {};
    IdleTask once([&] { return ++steps[2], false; });
    IdleTask slow([&] {
        ++steps[0];
        once.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        return true;
    });
    IdleTask quick([&] { return ++steps[1], true; });
    slow.Start();
    quick.Start();
    for (int pass = 1; pass <= 4; ++pass) {
        testkit::ProcessEvents();
        EXPECT_EQ(steps[0], pass);
        EXPECT_EQ(steps[1], pass);
    }
    EXPECT_TRUE(slow.Running());
}

TEST(Screen, SizeAndWorkAreaComeFromTheSeam)
{
    testkit::PromptScript script;
    script.SetScreen(Rect{0, 0, 28800, 16200}, Rect{0, 0, 28800, 15600});
    EXPECT_EQ(Screen.Width(), 28800);
    EXPECT_EQ(Screen.Height(), 16200);
    EXPECT_EQ(Screen.WorkArea().height, 15600);
    EXPECT_EQ(Screen.TwipsPerPixelX(), 15);
    Screen.SetMousePointer(vbHourglass);
    EXPECT_EQ(Screen.MousePointer(), vbHourglass);
    EXPECT_EQ(script.MousePointer(), vbHourglass);
    Screen.SetMousePointer(vbDefault);
}
