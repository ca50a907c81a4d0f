// The demo contracts opened in the policy window, one per state, with screenshots of two of them.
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

namespace {

class DemoContracts : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;

    void SetUp() override
    {
        // The demo files the window's data comes from.
        for (const char* name : {"0001_configuracao", "0002_seguranca", "0003_apolices", "0020_janela_apolice"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.Execute(batch);
        }
    }
    long Term(const std::string& where)
    {
        return core::CLng(component.Scalar("SELECT MIN(apolice_id) FROM tbClientes_Rarireze WHERE " + where));
    }
};

TEST_F(DemoContracts, EachStateOpensWithItsFieldsFilled)
{
    const struct
    {
        std::string where, caption, insurer;
    } cases[] = {
        {"apolice_no = 'AU-2024-0001873' AND tipo_id = 2", "Apólice Continuada, AU-2024-0001873", "Atlântida Seguros"},
        {"apolice_no = 'MR-2024-004512'", "Apólice Anulada (Não está em vigor), MR-2024-004512",
         "Lusa Previdente Seguros"},
        {"apolice_no = 'AT-2024-000377' AND tipo_id = 1", "Apólice Nova, AT-2024-000377", "Tágide Companhia de Seguros"},
        {"apolice_no = 'SA-2024-010044'", "Apólice Nova, SA-2024-010044", "Atlântida Seguros"},
        {"apolice_no = 'AU-2024-0002210'", "Apólice Nova, AU-2024-0002210", "Lusa Previdente Seguros"},
        {"apolice_no = 'AU-2025-0003050'", "Apólice Nova, AU-2025-0003050", "Atlântida Seguros"},
        {"proposta_no = 'PR-25-0120'", "Proposta de Apólice (Não está em vigor)", "Tágide Companhia de Seguros"},
        {"proposta_no = 'PR-25-0098'", "Proposta de Apólice Reprovada (Não está em vigor)", "Atlântida Seguros"},
        {"apolice_no = 'AF-2023-0000915'", "Apólice Suspensa (Não está em vigor), AF-2023-0000915",
         "Lusa Previdente Seguros"},
        {"apolice_no = 'SA-2023-009001'", "Apólice Anulada (Não está em vigor), SA-2023-009001", "Atlântida Seguros"},
        {"apolice_no = 'MR-2025-000100'", "Apólice Nova, MR-2025-000100", "Lusa Previdente Seguros"},
        {"apolice_no = 'MR-2025-0001000001'", "Apólice Nova, MR-2025-0001000001", "Lusa Previdente Seguros"},
    };
    for (const auto& c : cases) {
        auto window = std::make_shared<frmApolice>();
        window->Apolice_ID = Term(c.where);
        ASSERT_NE(window->Apolice_ID, 0) << c.where;
        ASSERT_TRUE(window->Fill()) << c.where;
        EXPECT_EQ(window->Descrit2.Caption(), c.caption) << c.where;
        EXPECT_EQ(window->FXSeguradora_ID.Text(), c.insurer) << c.where;
        EXPECT_FALSE(window->Descrit1.Caption().empty()) << c.where;
        EXPECT_NE(window->FXForma_Pagamento_id.ListIndex(), -1) << c.where;
        EXPECT_NE(window->FXComercial_id.ListIndex(), -1) << c.where;
        EXPECT_NE(window->FXEnvio_Morada_ID.ListIndex(), -1) << c.where;
        ui::Unload(*window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(DemoContracts, ScreenshotsOfAPolicyInForceAndACancelledOne)
{
    const struct
    {
        std::string where, file, tab;
    } shots[] = {
        {"apolice_no = 'AU-2024-0001873' AND tipo_id = 2", "frmApolice_em_vigor", "tabPremios"},
        {"apolice_no = 'MR-2024-004512'", "frmApolice_anulada", "tabOutros"},
    };
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    for (const auto& s : shots) {
        auto window = std::make_shared<frmApolice>();
        window->Apolice_ID = Term(s.where);
        ASSERT_TRUE(window->Fill());
        window->Show();
        window->Move(0, 0, 1024 * 15, 768 * 15);
        ui::testkit::ProcessEvents(50);
        window->TabStrip2.Tabs()(s.tab).SetSelected(true);
        ui::testkit::ProcessEvents(50);
        const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/" + s.file + ".png";
        EXPECT_TRUE(ui::testkit::SaveScreenshot(*window, png));
        EXPECT_GT(std::filesystem::file_size(png), 10000u);
        ui::testkit::CloseWindow(*window);
    }
}

} // namespace
