// The header of the policy window on the demo data, as a user at the desktop edits it: a new term
// of a demo client gets its insurer, branch, product and premiums, and a demo policy changes its
// branch and product. A screenshot of the edited header is rendered.
#include "policies/policy_window/frmApolice.h"

#include "common/modControls.h"
#include "db/Migrations.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateTime.h"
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

class DemoHeader : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();

    void SetUp() override
    {
        for (const char* name :
             {"0001_configuracao", "0002_seguranca", "0003_apolices", "0020_janela_apolice", "0080_cabecalho_apolice"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.Execute(batch);
        }
    }
    void TearDown() override
    {
        if (window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
    }
    void Choose(ui::ComboBox& combo, const std::string& text)
    {
        tk::FocusTo(combo);
        const int index = combo.FindStringExact(text);
        ASSERT_GE(index, 0) << combo.Name() << ": " << text;
        tk::ChooseItem(combo, index);
    }
    static std::string Entries(const ui::ComboBox& combo)
    {
        std::string out;
        for (int i = 0; i < combo.ListCount(); ++i) out += (i ? "|" : "") + combo.List(i);
        return out;
    }
};

} // namespace

TEST_F(DemoHeader, ANewTermOfADemoClientGetsItsInsurerBranchProductAndPremiums)
{
    component.GrantCreate();
    window->IsNew = true;
    window->Contacto_ID = 1;
    window->Username = component.user;
    ASSERT_TRUE(window->Fill());
    window->Show();
    window->Move(0, 0, 1024 * 15, 768 * 15);

    Choose(window->FXSeguradora_ID, "Lusa Previdente Seguros");
    EXPECT_EQ(Entries(window->FXRamo_id), "Automóvel|Multirriscos Habitação");
    EXPECT_EQ(Entries(window->FXProduto_id), "Auto Frota|Casa Segura|Casa Segura Premium");
    tk::FocusTo(window->FXRamo_id);
    EXPECT_EQ(Entries(window->FXRamo_id), "(Apólice Multi-Ramo)|Automóvel|Multirriscos Habitação");
    Choose(window->FXRamo_id, "Multirriscos Habitação");
    EXPECT_EQ(Entries(window->FXProduto_id), "Casa Segura|Casa Segura Premium");
    Choose(window->FXProduto_id, "Casa Segura Premium");

    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(DemoHeader, TypingThePremiumOfADemoProposalGivesTheOtherTwo)
{
    window->Apolice_ID =
        core::CLng(component.Scalar("SELECT MIN(apolice_id) FROM tbClientes_Rarireze WHERE proposta_no = 'PR-25-0120'"));
    ASSERT_TRUE(window->Fill());
    window->Show();
    window->Move(0, 0, 1024 * 15, 768 * 15);
    EXPECT_EQ(window->FXRamo_id.Text(), "Acidentes de Trabalho");

    // The branch charges 12%, a coefficient of 0,0115 and a stamp of 0,80.
    tk::FocusTo(window->FXPremio_Simples);
    tk::Type(window->FXPremio_Simples, "1234,56");
    tk::FocusTo(window->FXapolice_no);
    EXPECT_EQ(window->FXPremio_Simples.Text(), "€ 1.234,56");
    EXPECT_EQ(window->FXPremio.Tag(), "1382,707");
    EXPECT_EQ(window->FXPremio.Text(), "€ 1.382,71");
    EXPECT_EQ(window->FXPremio_Total.Tag(), "1420,544");
    EXPECT_EQ(window->FXPremio_Total.Text(), "€ 1.420,54");
    EXPECT_TRUE(window->Changed());

    tk::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string png = std::string(LUMENO_ARTIFACTS_DIR) + "/frmApolice_cabecalho_premios.png";
    EXPECT_TRUE(tk::SaveScreenshot(*window, png));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(DemoHeader, ADemoPolicyChangesItsBranchAndProduct)
{
    window->Apolice_ID = core::CLng(
        component.Scalar("SELECT MIN(apolice_id) FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' AND tipo_id = 2"));
    ASSERT_TRUE(window->Fill());
    window->Show();
    EXPECT_TRUE(window->FXSeguradora_ID.Locked()) << "a term's insurer changes through its own command";
    EXPECT_EQ(window->FXRamo_id.Text(), "Automóvel");
    EXPECT_EQ(window->FXProduto_id.Text(), "Auto Particular");

    Choose(window->FXRamo_id, "Saúde");
    EXPECT_EQ(Entries(window->FXProduto_id), "Saúde Família");
    EXPECT_EQ(window->FXProduto_id.ListIndex(), -1);
    EXPECT_TRUE(window->Changed());
    Choose(window->FXProduto_id, "Saúde Família");
    tk::FocusTo(window->FXapolice_no);
    EXPECT_EQ(window->FXRamo_id.Text(), "Saúde");
    EXPECT_EQ(window->FXProduto_id.Text(), "Saúde Família");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(DemoHeader, ADateATermDoesNotHaveShowsBlankAndStoredDatesShowAsStored)
{
    const auto dates = [&] {
        std::vector<std::string> out;
        for (ui::MaskEdBox* box : {&window->FXData_Inicio, &window->FXData_Termo, &window->FXAnulacao_Data,
                                         &window->FXData_Contrato})
            out.push_back(core::CDate(modControls::GetControlDate(*box, modControls::cftDate)) == core::NoDate
                              ? (box->Text().find_first_of("0123456789") == std::string::npos ? "blank" : box->Text())
                              : box->Text());
        return out;
    };
    component.GrantCreate();
    window->IsNew = true;
    window->Contacto_ID = 1;
    window->Username = component.user;
    ASSERT_TRUE(window->Fill());
    window->Show();
    // The new term's contract date is today's.
    EXPECT_EQ(dates(), (std::vector<std::string>{"blank", "blank", "blank", window->FXData_Contrato.Text()}))
        << "a new term";
    ui::Unload(*window);

    const struct
    {
        const char* number;
        std::vector<std::string> dates;
    } terms[] = {{"MR-2024-004512", {"15-06-2024", "14-06-2025", "14-06-2025", "15-06-2024"}},
                 {"AU-2024-0002210", {"01-04-2024", "31-03-2025", "blank", "01-04-2024"}}};
    for (const auto& t : terms) {
        window = std::make_shared<frmApolice>();
        window->Working = false;
        window->Apolice_ID = core::CLng(component.Scalar(
            std::string("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_no = '") + t.number + "'"));
        window->Username = component.user;
        ASSERT_TRUE(window->Fill());
        window->Show();
        EXPECT_EQ(dates(), t.dates) << t.number;
        ui::Unload(*window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}
