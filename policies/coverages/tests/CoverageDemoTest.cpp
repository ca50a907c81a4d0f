// The demo motor policy's coverages tab, opened as a user does, with a screenshot; choosing another
// branch rebuilds the tree.
#include "policies/policy_window/frmApolice.h"

#include "db/Migrations.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace policies;
namespace tk = ui::testkit;

namespace {

TEST(CoverageDemo, TheMotorTermShowsItsSavedCoveragesAndFollowsTheBranch)
{
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    for (const char* name :
         {"0001_configuracao", "0002_seguranca", "0003_apolices", "0020_janela_apolice", "0270_coberturas"}) {
        std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& batch : dbschema::SplitBatches(text.str()))
            component.database.Connection().Execute(batch);
    }
    auto window = std::make_shared<frmApolice>();
    window->Apolice_ID = core::CLng(component.Scalar(
        "SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY data_inicio DESC"));
    ASSERT_TRUE(window->Fill());
    window->Show();
    window->Move(0, 0, 1024 * 15, 768 * 15);
    tk::ProcessEvents(50);
    tk::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabCoberturas").Index());
    tk::ProcessEvents(50);
    auto& nodes = window->TreeView1.Nodes();
    ASSERT_TRUE(nodes.Exists("#101"));
    EXPECT_TRUE(nodes("#101").Checked());
    EXPECT_EQ(nodes("#101").Text(), "RC01 - Responsabilidade Civil Obrigatória (6.450.000,00)");
    EXPECT_EQ(nodes("#112").Text(), "CCC - Choque, Colisão e Capotamento (18.500,00)");
    EXPECT_EQ(nodes("#121").Text(), "AV01 - Âmbito territorial (Portugal e Espanha)");
    EXPECT_TRUE(nodes("#111").Checked());
    EXPECT_FALSE(nodes("#113").Checked());
    EXPECT_EQ(nodes("#130").Parent()->Key(), "#ORFAO");
    EXPECT_TRUE(window->Frame12.Visible());
    EXPECT_FALSE(window->Cobert_Changed());
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/coverage_tree.png";
    EXPECT_TRUE(tk::SaveScreenshot(*window, png));

    // Another branch of the insurer: its catalogue replaces the motor one, the term's own entries stay.
    tk::FocusTo(window->FXRamo_id);
    int other = -1;
    for (int i = 0; i < window->FXRamo_id.ListCount(); ++i)
        if (window->FXRamo_id.List(i) == "Saúde") other = i;
    ASSERT_NE(other, -1);
    tk::ChooseItem(window->FXRamo_id, other);
    tk::ProcessEvents(20);
    EXPECT_FALSE(nodes.Exists("#101"));
    bool own = false;
    for (int i = 1; i <= nodes.Count(); ++i)
        own = own || nodes(i).Tag().find("#USERDEF") != std::string::npos;
    EXPECT_TRUE(own);
    EXPECT_TRUE(capture.Reports().empty());
    window->AbortExit = true;
    tk::CloseWindow(*window);
}

} // namespace
