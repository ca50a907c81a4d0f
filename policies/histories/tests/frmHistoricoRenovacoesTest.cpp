// The term history of a contract: its terms in date order, the term shown selected, and the double
// click that reloads the policy window on a term.
#include "policies/policy_window/tests/CallbacksFixture.h"

#include "policies/histories/frmHistoricoRenovacoes.h"

#include <string>
#include <vector>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class TermHistory : public policies::testing::CallbacksFixture
{
protected:
    std::shared_ptr<frmHistoricoRenovacoes> Open(long contract, long term)
    {
        auto history = std::make_shared<frmHistoricoRenovacoes>();
        history->Apolice_Main_ID = contract;
        history->Apolice_ID = term;
        history->Frm = window;
        history->Show(ui::vbModeless, window.get());
        tk::ProcessEvents(20);
        return history;
    }
};

TEST_F(TermHistory, TermsByStartThenIdWithTheTermShownSelectedAndTheirTexts)
{
    const long first = Term(", apolice_no, data_inicio, data_termo, tipo_id, nvigor, premio_simples, premio, premio_total",
                            ", 'AT-1', '2023-01-01', '2023-12-31', 1, 1, 100, 110, 1120.5");
    const long sameDay = Term(", apolice_no, data_inicio, tipo_id, nvigor", ", 'AT-1', '2024-01-01', 2, 0", first);
    const long undated = Term(", apolice_no, nvigor", ", 'AT-1', NULL", first);
    const long earlierDay = Term(", apolice_no, data_inicio", ", 'AT-1', '2024-01-01'", first);
    Term(", apolice_no, data_inicio", ", 'OUTRA', '2020-01-01'");
    Show(sameDay);
    auto history = Open(first, sameDay);
    ui::ListView& list = history->ListView1;
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"#" + std::to_string(undated), "#" + std::to_string(first),
                                                    "#" + std::to_string(sameDay), "#" + std::to_string(earlierDay)}));
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Key(), "#" + std::to_string(sameDay));

    const ui::ListItem& full = list.ListItems()(2);
    EXPECT_EQ(full.Text(), "01-01-2023");
    EXPECT_EQ(full.SmallIcon(), 1);
    const std::vector<std::string> texts{"31-12-2023", "AT-1 (01-01-2023)", "Nova", "Não está em vigor",
                                         "€ 100,00", "€ 110,00", "€ 1.120,50"};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(full.SubItems(i), texts[i - 1]) << i;
    EXPECT_EQ(list.ListItems()(3).SubItems(3), "Continuada");
    EXPECT_EQ(list.ListItems()(3).SubItems(4), "Em vigor");
    const ui::ListItem& empty = list.ListItems()(1);
    EXPECT_EQ(empty.Text(), "");
    EXPECT_EQ(empty.SubItems(1), " ");
    EXPECT_EQ(empty.SubItems(2), "AT-1");
    for (int i = 3; i <= 7; ++i)
        EXPECT_EQ(empty.SubItems(i), " ") << i;
    ui::Unload(*history);

    // A term that is not the contract's selects nothing.
    history = Open(first, 999999);
    EXPECT_EQ(history->ListView1.SelectedItem(), nullptr);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(TermHistory, ADoubleClickReloadsThePolicyWindowOnTheTermAfterItsQuestions)
{
    const long first = Term(", apolice_no, data_inicio", ", 'AT-2', '2023-01-01'");
    const long second = Term(", apolice_no, data_inicio", ", 'AT-2', '2024-01-01'", first);
    Show(second);
    auto history = Open(first, second);
    ui::ListView& list = history->ListView1;
    const auto doubleClick = [&] { tk::DoubleClickItem(list, list.ListItems()("#" + std::to_string(first))); };

    window->SetCobert_Changed(true);
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações às coberturas desta apólice.");
    doubleClick();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->Apolice_ID, second);
    EXPECT_TRUE(window->Cobert_Changed());
    EXPECT_TRUE(history->IsLoaded() && history->Visible());

    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações às coberturas desta apólice.");
    doubleClick();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->Apolice_ID, first);
    EXPECT_EQ(window->OpenInRecibo, 0);
    EXPECT_EQ(window->Username, component.user);
    EXPECT_FALSE(history->IsLoaded());
    EXPECT_EQ(ui::Screen.ActiveForm(), window.get());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(TermHistory, ATermDeletedMeanwhileLeavesBothWindowsAsTheyWere)
{
    const long first = Term(", apolice_no, data_inicio", ", 'AT-3', '2023-01-01'");
    const long second = Term(", apolice_no, data_inicio", ", 'AT-3', '2024-01-01'", first);
    Show(second);
    auto history = Open(first, second);
    component.Execute("DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(first));
    tk::DoubleClickItem(history->ListView1, history->ListView1.ListItems()("#" + std::to_string(first)));
    EXPECT_EQ(window->Apolice_ID, second);
    EXPECT_TRUE(history->IsLoaded() && history->Visible());
    EXPECT_EQ(history->MousePointer(), ui::vbDefault);
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
