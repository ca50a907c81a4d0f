#include "common/frmSQLServer.h"

#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(frmSQLServer, ShowsTheWarningCentredWithOnlyTheConnectButton)
{
    ui::testkit::PromptScript prompts;
    frmSQLServer form;
    form.TryAgain = true;
    form.Show();
    EXPECT_FALSE(form.TryAgain) << "False when it loads";
    EXPECT_EQ(form.Caption(), "Ligação ao Servidor de Dados (SQL)");
    EXPECT_EQ(form.BorderStyle(), ui::vbFixedToolWindow);
    EXPECT_TRUE(form.Label1.FontBold());
    EXPECT_FALSE(form.Image1.Picture().IsNothing());
    EXPECT_TRUE(form.cmdLigar.Visible());
    EXPECT_FALSE(form.cmdSair.Visible());
    EXPECT_EQ(form.Left(), (ui::Screen.Width() - form.Width()) / 2);
    EXPECT_EQ(form.Top(), (ui::Screen.Height() - form.Height()) / 2);
    if (const char* dir = std::getenv("LUMENO_SCREENSHOTS"))
        ui::testkit::SaveScreenshot(form, std::string(dir) + "/frmSQLServer.png");
}

TEST(frmSQLServer, ConnectAsksToTryAgainAndClosingOnlyHides)
{
    ui::testkit::PromptScript prompts;
    frmSQLServer form;
    form.Show();
    ui::testkit::Click(form.cmdLigar);
    EXPECT_TRUE(form.TryAgain);
    EXPECT_FALSE(form.cmdLigar.Enabled());
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.IsLoaded()) << "an unload while shown only hides it";

    form.Show();
    form.cmdSair.SetValue(true);
    EXPECT_FALSE(form.TryAgain);
    EXPECT_FALSE(form.Visible());

    form.Show();
    ui::testkit::CloseWindow(form);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(ui::Unload(form)) << "hidden, it unloads";
    EXPECT_FALSE(form.IsLoaded());
}

} // namespace
