// "Ler definição…" reads through the settings server, started on the desktop's own private bus.
#include "host/LerDefinicao.h"
#include "host/DemoSetup.h"
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "platform/com/LocalServer.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/testing/PrivateBus.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Registry.h"
#include "platform/winreg/testing/TempHome.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <climits>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace host;

namespace {

TEST(LerDefinicao, TheDemoCatalogComesFromTheSettingsServer)
{
    com::testing::PrivateBus bus;
    winreg::TempHome home;
    // lumeno --demo: the demo's settings, and the settings server registered for its home.
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    frmLumeno& form = desktop->Window();
    ui::testkit::PromptScript script;
    script.AnswerInputBox("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "Chave")
        .AnswerInputBox("dtInitialCatalog", "Nome do valor")
        .AnswerInputBox("", "Valor por omissão")
        .AnswerMsgBox(ui::vbOK, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno : dtInitialCatalog = «Lumeno»");
    ASSERT_NE(form.CommandMenu("mnLerDefinicao"), nullptr);
    form.CommandMenu("mnLerDefinicao")->Click();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(form.StatusText().find("«Lumeno»"), std::string::npos) << form.StatusText();

    // The answer came from a server process of this home.
    char resolved[PATH_MAX];
    EXPECT_GT(
        bus.NameOwnerPid(com::LocalServerBusName(LUMENO_REGISTRY_SERVER, ::realpath(home.Path().c_str(), resolved))),
        0);
}

TEST(LerDefinicao, AnswersAreShownByKind)
{
    EXPECT_EQ(DescribeSetting(core::Variant("x")), "«x»");
    EXPECT_EQ(DescribeSetting(core::Variant(12)), "«12»");
    EXPECT_EQ(DescribeSetting(core::Null), "sem valor (não existe, nem há valor por omissão)");
    EXPECT_EQ(DescribeSetting(core::Variant()), "a chave não é válida");
}

} // namespace

namespace {

// A window of its own beside the desktop, with a button that counts its clicks.
struct frmOutra : ui::Form
{
    frmOutra() : ui::Form("frmOutra", "Outra", ui::Rect{0, 0, 3000, 1500}) { Command1.Click = [this] { ++clicks; }; }
    ui::CommandButton Command1{*this, "Command1", ui::Rect{120, 120, 1200, 375}, "OK"};
    ui::Timer Timer1{*this, "Timer1", 50};
    int clicks = 0;
};

TEST(LerDefinicao, ASilentServerIsAskedAboutAfterTheTimeoutWhileTheDesktopAnswers)
{
    com::testing::PrivateBus bus;
    winreg::TempHome home;
    int exitCode = -1;
    auto desktop = Desktop::Start({"--demo"}, exitCode);
    ASSERT_TRUE(desktop);
    frmLumeno& form = desktop->Window();
    // The three answers of the read, then what the test expects after them.
    auto read = [&](ui::testkit::PromptScript& script, const std::function<void()>& then) {
        script.AnswerInputBox("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "Chave")
            .AnswerInputBox("dtInitialCatalog", "Nome do valor")
            .AnswerInputBox("", "Valor por omissão");
        then();
        ASSERT_NE(form.CommandMenu("mnLerDefinicao"), nullptr);
        form.CommandMenu("mnLerDefinicao")->Click();
    };
    {
        ui::testkit::PromptScript script;
        read(script, [&] { script.AnswerMsgBox(ui::vbOK, "«Lumeno»"); });
        ASSERT_EQ(script.Pending(), 0u);
    }
    char resolved[PATH_MAX];
    const pid_t server =
        bus.NameOwnerPid(com::LocalServerBusName(LUMENO_REGISTRY_SERVER, ::realpath(home.Path().c_str(), resolved)));
    ASSERT_GT(server, 0);
    {
        using namespace winreg;
        HKEY key = 0;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", &key), ERROR_SUCCESS);
        const std::uint32_t seconds = 2;
        RegSetValueEx(key, "ServerTimeout", 0, REG_DWORD, reinterpret_cast<const std::uint8_t*>(&seconds), 4);
        RegCloseKey(key);
    }
    ::kill(server, SIGSTOP);

    frmOutra other;
    other.Show();
    int ticks = 0;
    auto last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest{};
    other.Timer1.Tick = [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - last);
        last = now;
        if (++ticks % 5 == 0) ui::testkit::Click(other.Command1);
    };
    ui::testkit::PromptScript script;
    const auto start = std::chrono::steady_clock::now();
    last = start;
    read(script, [&] {
        script.AnswerMsgBox(ui::vbCancel, "O servidor não responde")
            .AnswerMsgBox(ui::vbOK, "não respondeu: O servidor não responde (erro 462)");
    });
    const auto waited = std::chrono::steady_clock::now() - start;
    ::kill(server, SIGCONT);
    EXPECT_EQ(script.Pending(), 0u) << "the question, then the failure with 462";
    EXPECT_GE(waited, std::chrono::seconds(2));
    // The message loop ran throughout: the timer kept firing and the other window took its clicks.
    EXPECT_GE(ticks, 20);
    EXPECT_GE(other.clicks, 4);
    std::printf("[ figure ] waited %lld ms for the silent server; longest gap between 50 ms ticks %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()));
    // The desktop is usable afterwards: the server, resumed, answers the next read.
    ui::testkit::PromptScript again;
    read(again, [&] { again.AnswerMsgBox(ui::vbOK, "«Lumeno»"); });
    EXPECT_EQ(again.Pending(), 0u);
}

} // namespace
