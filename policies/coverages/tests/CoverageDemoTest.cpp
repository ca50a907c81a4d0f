// The demo motor policy's coverages tab, opened as a user does, with screenshots: choosing another
// branch rebuilds the tree; the detail pane shows a coverage whole; own entries are added with the
// coverage dialog.
#include "policies/policy_window/frmApolice.h"

#include "db/Migrations.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/ui/Screen.h"
#include "policies/coverages/frmCobertura.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class CoverageDemo : public ::testing::Test
{
public:
    policies::testing::ConnectedComponent component{"tester"};
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();

    // The demo motor term in its window at 1024 x 768, its coverages tab in front.
    void SetUp() override
    {
        for (const char* name :
             {"0001_configuracao", "0002_seguranca", "0003_apolices", "0020_janela_apolice", "0270_coberturas",
              "0332_coberturas_taxas"}) {
            std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/db/demo/" + name + ".sql");
            ASSERT_TRUE(in) << name;
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                component.database.Connection().Execute(batch);
        }
        window->Apolice_ID = core::CLng(component.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE "
                                                         "apolice_no = 'AU-2024-0001873' ORDER BY data_inicio DESC"));
        ASSERT_TRUE(window->Fill());
        window->Show();
        window->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        tk::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabCoberturas").Index());
        tk::ProcessEvents(50);
    }
    void TearDown() override
    {
        window->AbortExit = true;
        if (window->IsLoaded()) tk::CloseWindow(*window);
    }
};

// The width a caption takes on one line in the label's own font.
double CaptionWidth(const ui::Label& label)
{
    ui::Form host("frmMedida", "", ui::Rect{0, 0, 6000, 1000});
    ui::Label probe(host, "probe", ui::Rect{0, 0, 100, 100}, "");
    probe.SetFontName(label.FontName());
    probe.SetFontSize(label.FontSize());
    probe.SetFontBold(label.FontBold());
    probe.SetWordWrap(false);
    probe.SetAutoSize(true);
    probe.SetCaption(label.Caption());
    return probe.Width();
}

TEST_F(CoverageDemo, TheMotorTermShowsItsSavedCoveragesAndFollowsTheBranch)
{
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
}

TEST_F(CoverageDemo, ThePaneShowsACheckedValueCoverageWhole)
{
    auto& w = *window;
    for (const bool maximised : {false, true}) {
        const std::string size = maximised ? "maximised" : "1024x768";
        if (maximised) w.SetWindowState(ui::vbMaximized);
        tk::ProcessEvents(50);
        long index = w.TreeView1.Nodes()("#112").Index();
        w.ShowDetalhesCobertura(index);
        tk::ProcessEvents(20);
        EXPECT_EQ(w.FXTipo.Caption(), "Cobertura facultativa.") << size;
        EXPECT_EQ(w.FXValor.Text(), "18.500,00") << size;
        EXPECT_EQ(w.FXTaxa.Text(), "1,20 %") << size;
        EXPECT_EQ(w.FXFranquia.Text(), "2,00 %") << size;
        EXPECT_EQ(w.FXCopagamento.Text(), "€ 250,00") << size;
        EXPECT_EQ(w.FXObs.Text(), "Valor venal do veículo") << size;
        EXPECT_FALSE(w.FXValor.Locked());
        // Every caption shows on one line inside the pane; the boxes end inside it too.
        for (ui::Label* label : {&w.Label(52), &w.Label(53), &w.Label(54), &w.LabelValor, &w.FXTaxa_Label,
                                 &w.FXFranquia_Label, &w.FXCopagamento_Label, &w.FXCopagamento_Label2,
                                 &w.FXPremio_Fixo_Label, &w.FXObs_Label, &w.FXTipo, &w.FXCodigo}) {
            EXPECT_LE(CaptionWidth(*label), label->Width()) << size << ": " << label->Caption();
            EXPECT_LE(label->Left() + label->Width(), w.Frame12.Width()) << size << ": " << label->Caption();
        }
        for (ui::Control* c : std::initializer_list<ui::Control*>{&w.FXValor, &w.FXTaxa, &w.FXFranquia,
                                                                   &w.FXCopagamento, &w.FXPremio_Fixo, &w.FXObs, &w.FXdescrit}) {
            EXPECT_LE(c->Left() + c->Width(), w.Frame12.Width()) << size << ": " << c->Name();
            EXPECT_LE(c->Top() + c->Height(), w.Frame12.Height()) << size << ": " << c->Name();
        }
        EXPECT_LE(w.TreeView1_Frame.Left() + w.TreeView1_Frame.Width(), w.Frame12.Left()) << size;
        EXPECT_LE(w.Frame12.Top() + w.Frame12.Height(), w.Frame_Coberturas.Height()) << size;
        if (!maximised) {
            std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
            EXPECT_TRUE(tk::SaveScreenshot(w, std::string(LUMENO_ARTIFACTS_DIR) + "/coverage_detail.png"));
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(CoverageDemo, AUserAddsAnOwnGroupAndACoverageUnderIt)
{
    const auto add = [&] {
        tk::ClickButton(window->Toolbar4, "btAdicionar");
        tk::ProcessEvents(20);
        auto* dialog = dynamic_cast<frmCobertura*>(ui::Screen.ActiveForm());
        EXPECT_TRUE(dialog);
        return dialog;
    };
    const auto type = [](ui::TextBox& box, const std::string& text) {
        tk::FocusTo(box);
        tk::Type(box, text);
    };
    component.GrantContract(window->Apolice_Main_ID);
    frmCobertura* dialog = add();
    ASSERT_TRUE(dialog);

    tk::Click(dialog->Option1);
    type(dialog->FXDescrit_Grupo_Code, "ACD");
    type(dialog->FXDescrit_Grupo, "Acordos do cliente");
    tk::Click(dialog->Command2);
    tk::ProcessEvents(20);
    auto& nodes = window->TreeView1.Nodes();
    ASSERT_TRUE(window->TreeView1.SelectedItem());
    const std::string group = window->TreeView1.SelectedItem()->Key();
    EXPECT_EQ(nodes(group).Text(), "ACD - Acordos do cliente");
    EXPECT_EQ(nodes(group).Parent(), nullptr);

    dialog = add();
    ASSERT_TRUE(dialog);
    int entry = -1;
    for (int i = 0; i < dialog->FXDepende.ListCount(); ++i)
        if (dialog->FXDepende.List(i) == " ACD - Acordos do cliente") entry = i;
    ASSERT_NE(entry, -1);
    tk::ChooseItem(dialog->FXDepende, entry);
    type(dialog->FXDescrit_Cobertura_Code, "ACD1");
    type(dialog->FXDescrit_Cobertura, "Reboque alargado");
    tk::Click(dialog->FXValor);
    tk::Click(dialog->FXFranquia);
    tk::Click(dialog->Command2);
    tk::ProcessEvents(20);
    ui::Node* coverage = window->TreeView1.SelectedItem();
    ASSERT_TRUE(coverage);
    ASSERT_TRUE(nodes.Exists(group));
    EXPECT_EQ(coverage->Text(), "ACD1 - Reboque alargado ");
    EXPECT_EQ(coverage->Parent(), &nodes(group));
    EXPECT_TRUE(window->Frame12.Visible());
    EXPECT_EQ(window->FXdescrit.Caption(), "Reboque alargado");
    EXPECT_EQ(window->LabelValor.Caption(), "Capital:");
    EXPECT_TRUE(window->FXValor.Visible());
    EXPECT_TRUE(window->FXFranquia.Visible());
    EXPECT_FALSE(window->FXTaxa.Visible());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
