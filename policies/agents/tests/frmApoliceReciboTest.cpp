// A receipt's commission split opened from the policy window's "Comissões:" captions, driven
// headless as a user does.
#include "policies/agents/frmApoliceRecibo.h"

#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/policy_window/frmApolice.h"

#include <gtest/gtest.h>

using policies::Data;
using policies::frmApolice;
using policies::frmApoliceRecibo;
namespace tk = ui::testkit;

namespace {

std::string refused; // the fragment the refusing backend refuses; nothing while empty

const char* const SumMessage = "As comissões parciais introduzidas não correpodem ao total das comissões deste recibo.";
const char* const ChangedMessage = "O recibo original foi modificado as comissões totais são agora diferentes. Feche "
                                   "esta janela e volte a introduzir as comissões.";

std::string S(long v) { return std::to_string(v); }

// A term of a product paying commission on the simple premium, with a premium receipt, a second
// premium, a refund and an indemnity, in its policy window.
class Split : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::unique_ptr<dbschema::BackendWrap> refusing;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long term = 0, premium = 0, second = 0, refund = 0, indemnity = 0;

    void SetUp() override
    {
        refused.clear();
        const long product = component.Insert(
            "INSERT INTO tbSeguradoras_Produtos (descrit, base_id, comissoes_off) VALUES ('Auto', 1, 0)");
        term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no, produto_id) VALUES (1, "
                                "'AP-1', " + S(product) + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(term));
        component.GrantContract(term);
        premium = Receipt("'R-1', 1, '2024-01-01', 200, 250, 300, 30, 0, 25, 5");
        second = Receipt("'R-2', 1, '2024-06-01', 200, 250, 300, 30, 0, 25, 5");
        refund = Receipt("'E-1', 3, '2024-02-01', 40, 48, 52, 10, 0, 8, 2");
        indemnity = Receipt("'S-1', 5, '2024-03-01', 0, 0, 0, 4, 0, 4, 0");
        window->Apolice_ID = term;
        ASSERT_TRUE(window->Fill());
        window->Show();
        window->Move(0, 0, 1024 * 15, 768 * 15);
        tk::ProcessEvents(50);
        window->Fill_Recibos();
        window->Fill_Estornos();
        tk::ProcessEvents(10);
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || f->Name() != "frmApoliceRecibo") break;
            ui::Unload(*f);
            tk::ProcessEvents(0);
        }
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
        tk::ProcessEvents(0);
    }
    long Receipt(const std::string& values)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, tipo_id, "
                                "data_inicio, premio_simples, premio_comercial, premio_total, comissao, comissao_cr, "
                                "comissao_m, comissao_c) VALUES (" + S(term) + ", 1, " + values + ")");
    }
    std::string Column(long id, const std::string& column)
    {
        const core::Variant v =
            component.Scalar("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
        return v.IsNull() ? "Null" : core::CStr(v);
    }
    std::vector<std::string> Parts(long id)
    {
        return {Column(id, "comissao_cr"), Column(id, "comissao_m"), Column(id, "comissao_c"),
                Column(id, "comissao_cr_perc"), Column(id, "comissao_m_perc"), Column(id, "comissao_c_perc")};
    }
    // Selects the receipt in its list and double-clicks the pane's "Comissões:" caption.
    frmApoliceRecibo* OpenFrom(ui::ListView& list, long id, int caption)
    {
        const char* tab = &list == &window->ListView3 ? "tabEstornos" : "tabPremios";
        tk::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()(tab).Index());
        tk::ProcessEvents(10);
        tk::ClickItem(list, list.ListItems()("#" + S(id)));
        tk::ProcessEvents(10);
        tk::DoubleClick(window->Label(caption));
        return Active();
    }
    frmApoliceRecibo* Active()
    {
        tk::ProcessEvents(20);
        ui::Form* f = ui::Screen.ActiveForm();
        return f && f->Name() == "frmApoliceRecibo" ? static_cast<frmApoliceRecibo*>(f) : nullptr;
    }
    static void Retype(ui::TextBox& box, const std::string& text, ui::Control& next)
    {
        tk::FocusTo(box);
        box.SetText("");
        tk::Type(box, text);
        tk::FocusTo(next);
    }
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(
                    std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
};

TEST_F(Split, APremiumSplitIsWrittenAndShownInItsPaneWithoutAnUnsavedMark)
{
    frmApoliceRecibo* split = OpenFrom(window->ListView1, premium, 29);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->Caption(), "Comissões (Recibo)");
    EXPECT_EQ(split->Owner(), window.get());
    EXPECT_TRUE(window->Enabled()) << "the policy window stays usable";
    EXPECT_EQ(split->FXTotal.Text(), "€ 30,00");
    EXPECT_EQ(split->FXMediacao.Text(), "€ 25,00");
    EXPECT_FALSE(split->FXDiferenca.Visible());
    ASSERT_FALSE(window->RcChanged);
    ASSERT_FALSE(window->Changed());

    // Five moved from mediation to brokerage: short of the total in between, then even again.
    Retype(split->FXMediacao, "20", split->FXCorretagem);
    EXPECT_TRUE(split->FXDiferenca.Visible());
    EXPECT_EQ(split->FXDiferenca.Caption(), "€ -5,00");
    Retype(split->FXCorretagem, "5", split->FXCobranca);
    EXPECT_FALSE(split->FXDiferenca.Visible());
    tk::Click(split->Command1(1));
    tk::ProcessEvents(20);

    EXPECT_FALSE(Active()) << "closed after the write";
    EXPECT_EQ(Parts(premium), (std::vector<std::string>{"5", "20", "5", "0,025", "0,1", "0,025"}));
    EXPECT_EQ(Column(premium, "comissao"), "30") << "the total is kept";
    EXPECT_EQ(window->RcComissao_cr.Text(), "€ 5,00");
    EXPECT_EQ(window->RcComissao_cr.Tag(), "5");
    EXPECT_EQ(window->RcComissao_m.Text(), "€ 20,00");
    EXPECT_EQ(window->RcComissao_cr_Perc.Tag(), "0,025");
    EXPECT_EQ(window->RcComissao_m_Perc.Tag(), "0,1");
    EXPECT_FALSE(window->RcChanged);
    EXPECT_FALSE(window->Changed());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Split, ARefundSplitLeavesTheRefundPaneUnmarkedThoughItsBoxesChange)
{
    frmApoliceRecibo* split = OpenFrom(window->ListView3, refund, 32);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->FXTotal.Text(), "€ 10,00");
    ASSERT_FALSE(window->EsChanged);
    Retype(split->FXMediacao, "6", split->FXCorretagem);
    Retype(split->FXCorretagem, "2", split->FXCobranca);
    tk::Click(split->Command1(1));
    tk::ProcessEvents(20);
    EXPECT_FALSE(Active());
    EXPECT_EQ(Parts(refund), (std::vector<std::string>{"2", "6", "2", "0,05", "0,15", "0,05"}));
    EXPECT_EQ(window->EsComissao_cr.Tag(), "2");
    EXPECT_EQ(window->EsComissao_m.Tag(), "6");
    EXPECT_EQ(window->EsComissao_m_Perc.Tag(), "0,15");
    EXPECT_FALSE(window->EsChanged);
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Split, RefusalsKeepTheWindowOpenAndWriteNothing)
{
    const auto before = Parts(premium);
    frmApoliceRecibo* split = OpenFrom(window->ListView1, premium, 29);
    ASSERT_TRUE(split);

    // A cent short, and a cent over.
    for (const char* typed : {"24,99", "25,01"}) {
        SCOPED_TRACE(typed);
        Retype(split->FXMediacao, typed, split->FXCorretagem);
        EXPECT_EQ(split->FXDiferenca.Caption(), std::string(typed) == "24,99" ? "€ -0,01" : "€ 0,01");
        prompts.AnswerMsgBox(ui::vbOK, SumMessage);
        tk::Click(split->Command1(1));
        EXPECT_EQ(Active(), split);
        EXPECT_EQ(Parts(premium), before);
    }
    EXPECT_EQ(prompts.Shown().back().buttons & ui::vbInformation, ui::vbInformation);

    // The total saved meanwhile in the policy window.
    Retype(split->FXMediacao, "25", split->FXCorretagem);
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET comissao = 31 WHERE recibo_id = " + S(premium));
    prompts.AnswerMsgBox(ui::vbOK, ChangedMessage);
    tk::Click(split->Command1(1));
    EXPECT_EQ(Active(), split);
    EXPECT_EQ(Parts(premium), before);

    // The database refusing the write: the receipt as it was, the window open, the error reported.
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET comissao = 30 WHERE recibo_id = " + S(premium));
    UseRefusingBackend();
    refused = "SET comissao_m = ";
    tk::Click(split->Command1(1));
    refused.clear();
    EXPECT_EQ(Active(), split);
    EXPECT_EQ(Parts(premium), before);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports().front().procedure, "Command1_Click");

    // Cancel writes nothing and closes.
    tk::Click(split->Command1(0));
    EXPECT_FALSE(Active());
    EXPECT_EQ(Parts(premium), before);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Split, AnEmptiedPartCountsAndIsWrittenAsZero)
{
    frmApoliceRecibo* split = OpenFrom(window->ListView1, premium, 29);
    ASSERT_TRUE(split);
    // The collection part emptied: the parts fall short by its 5, shown and refused.
    Retype(split->FXCobranca, "", split->FXCorretagem);
    EXPECT_EQ(split->FXCobranca.Text(), "€ 0,00");
    EXPECT_EQ(split->FXDiferenca.Caption(), "€ -5,00");
    prompts.AnswerMsgBox(ui::vbOK, SumMessage);
    tk::Click(split->Command1(1));
    EXPECT_EQ(Active(), split);
    EXPECT_EQ(Column(premium, "comissao_c"), "5");

    // Its 5 moved to brokerage, and the brokerage box emptied and retyped: written as numbers, none Null.
    Retype(split->FXCorretagem, "5", split->FXMediacao);
    tk::Click(split->Command1(1));
    EXPECT_FALSE(Active());
    EXPECT_EQ(Parts(premium), (std::vector<std::string>{"5", "25", "0", "0,025", "0,125", "0"}));
    EXPECT_EQ(window->RcComissao_c.Text(), "€ 0,00");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Split, EnterInAPartTakesItsValueBeforeOK)
{
    frmApoliceRecibo* split = OpenFrom(window->ListView1, premium, 29);
    ASSERT_TRUE(split);
    // A right split left behind, then a wrong value typed and Enter pressed in the box: refused with
    // the message, nothing written.
    Retype(split->FXMediacao, "20", split->FXCorretagem);
    Retype(split->FXCorretagem, "5", split->FXCobranca);
    tk::FocusTo(split->FXCorretagem);
    split->FXCorretagem.SetText("");
    tk::Type(split->FXCorretagem, "3");
    prompts.AnswerMsgBox(ui::vbOK, SumMessage);
    tk::PressKey(split->FXCorretagem, ui::vbKeyReturn);
    EXPECT_EQ(Active(), split);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Column(premium, "comissao_m"), "25");

    // Then the right one typed in the box and Enter: saved with the value just typed.
    tk::FocusTo(split->FXCorretagem);
    split->FXCorretagem.SetText("");
    tk::Type(split->FXCorretagem, "5");
    tk::PressKey(split->FXCorretagem, ui::vbKeyReturn);
    tk::ProcessEvents(20);
    EXPECT_FALSE(Active());
    EXPECT_EQ(Parts(premium), (std::vector<std::string>{"5", "20", "5", "0,025", "0,1", "0,025"}));
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Split, ThePaneFollowsOnlyTheReceiptItShowsAndOnlyForPremiumsAndRefunds)
{
    // The policy window moved on to another premium: the receipt is written, the pane left alone.
    frmApoliceRecibo* split = OpenFrom(window->ListView1, premium, 29);
    ASSERT_TRUE(split);
    tk::ClickItem(window->ListView1, window->ListView1.ListItems()("#" + S(second)));
    tk::ProcessEvents(10);
    const std::string shown = window->RcComissao_cr.Tag();
    Retype(split->FXMediacao, "15", split->FXCorretagem);
    Retype(split->FXCorretagem, "10", split->FXCobranca);
    tk::Click(split->Command1(1));
    EXPECT_FALSE(Active());
    EXPECT_EQ(Column(premium, "comissao_cr"), "10");
    EXPECT_EQ(window->RcComissao_cr.Tag(), shown);

    // An indemnity: written without any pane refresh.
    auto claim = std::make_shared<frmApoliceRecibo>();
    claim->Main = window;
    claim->Recibo_ID = indemnity;
    claim->Show(ui::vbModeless, window.get());
    tk::ProcessEvents(10);
    const std::string esShown = window->EsComissao_cr.Tag(), rcShown = window->RcComissao_cr.Tag();
    Retype(claim->FXMediacao, "3", claim->FXCorretagem);
    Retype(claim->FXCorretagem, "1", claim->FXCobranca);
    tk::Click(claim->Command1(1));
    EXPECT_EQ(Column(indemnity, "comissao_cr"), "1");
    EXPECT_EQ(Column(indemnity, "comissao_cr_perc"), "0") << "an indemnity has no simple premium";
    EXPECT_EQ(window->EsComissao_cr.Tag(), esShown);
    EXPECT_EQ(window->RcComissao_cr.Tag(), rcShown);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Split, TheCaptionOpensNothingWithoutTheContractRightOrOnANewRow)
{
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    Data.namedRights.clear();
    EXPECT_FALSE(OpenFrom(window->ListView1, premium, 29));
    component.GrantContract(term);
    // A premium being typed has no receipt id yet: its row has no key.
    ui::ListRowData typed;
    typed.text = "(novo)";
    window->ListView1.SetSelectedItem(&window->ListView1.ListItems().Add(typed));
    ASSERT_EQ(window->ListView1.SelectedItem()->Key(), "");
    tk::DoubleClick(window->Label(29));
    EXPECT_FALSE(Active());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
