// From the demo desktop, a user opens the histories of a contract from the policy window's history
// button: filters the receipts and goes to a receipt or a term of another year, resolves an amendment
// and corrects a suspension from their lists and sees each list follow.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

class DemoHistories : public ::testing::Test
{
protected:
    DemoDesktop demo;
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;

    std::string Scalar(const std::string& sql) { return demo.Scalar(sql); }

    // The policy window opened on a term as the user does from the desktop's menu.
    ui::Form* OpenTerm(const std::string& term)
    {
        script.AnswerInputBox(term);
        demo.Window().CommandMenu("mnAbrirApolice")->Click();
        tk::ProcessEvents(50);
        ui::Form* window = ui::Screen.ActiveForm();
        return window && window->Name() == "frmApolice" ? window : nullptr;
    }
    static std::vector<std::string> Column(ui::ListView& list, int subItem)
    {
        std::vector<std::string> texts;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            texts.push_back(subItem ? list.ListItems()(i).SubItems(subItem) : list.ListItems()(i).Text());
        return texts;
    }
};

TEST_F(DemoHistories, TheFiveTermContractsHistoriesLeadToAReceiptAndATermOfEarlierYears)
{
    ASSERT_TRUE(demo.desktop);
    const std::string latest = Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                      "'AT-2024-000377' ORDER BY data_inicio DESC");
    ui::Form* window = OpenTerm(latest);
    ASSERT_TRUE(window);
    auto& toolbar = Control<ui::Toolbar>(*window, "Toolbar1");

    // The terms, oldest first, the one shown selected.
    tk::ChooseButtonMenu(toolbar, "btHistorico", "btmnRenovacoes");
    ui::Form* terms = Active("frmHistoricoRenovacoes");
    ASSERT_TRUE(terms);
    auto& termList = Control<ui::ListView>(*terms, "ListView1");
    EXPECT_EQ(Column(termList, 0), (std::vector<std::string>{"01-01-2021", "01-01-2022", "01-01-2023", "01-01-2024",
                                                             "01-01-2025"}));
    ASSERT_TRUE(termList.SelectedItem());
    EXPECT_EQ(termList.SelectedItem()->Key(), "#" + latest);
    EXPECT_EQ(termList.ListItems()(1).SubItems(2), "AT-2024-000377 (01-01-2021)");
    EXPECT_TRUE(tk::SaveScreenshot(*terms, std::string(LUMENO_ARTIFACTS_DIR) + "/frmHistoricoRenovacoes.png"));

    // The 2022 term: the policy window goes there and the history closes.
    tk::DoubleClickItem(termList, termList.ListItems()(2));
    tk::ProcessEvents(50);
    EXPECT_EQ(ui::Screen.ActiveForm(), window);
    EXPECT_EQ(Control<ui::MaskEdBox>(*window, "FXData_Inicio").Text(), "01-01-2022");

    // Back on the latest term, the receipts of every year: a 2024 receipt opens on its term.
    tk::ChooseButtonMenu(toolbar, "btHistorico", "btmnRenovacoes");
    terms = Active("frmHistoricoRenovacoes");
    ASSERT_TRUE(terms);
    auto& again = Control<ui::ListView>(*terms, "ListView1");
    tk::DoubleClickItem(again, again.ListItems()("#" + latest));
    tk::ProcessEvents(50);
    tk::ClickButton(toolbar, "btHistorico");
    ui::Form* receipts = Active("frmHistoricoRecibos");
    ASSERT_TRUE(receipts);
    auto& list = Control<ui::ListView>(*receipts, "ListView1");
    const std::string earlier = Scalar("SELECT TOP 1 R.recibo_id FROM tbClientes_Rarireze_Recibos R INNER JOIN "
                                       "tbClientes_Rarireze T ON R.apolice_id = T.apolice_id WHERE T.apolice_no = "
                                       "'AT-2024-000377' AND T.data_inicio = '2024-01-01' ORDER BY R.recibo_id");
    // At opening, receipts in collection and not settled; the 2024 receipts were paid and settled
    // with the insurer, so they come with "Recibos Cobrados" and "Recibos Liquidados".
    EXPECT_FALSE(list.ListItems().Exists("#" + earlier));
    tk::Click(Control<ui::CheckBox>(*receipts, "Check_Recibos_a_Cobranca"));
    tk::Click(Control<ui::CheckBox>(*receipts, "Check_Recibos_Cobrados"));
    EXPECT_FALSE(list.ListItems().Exists("#" + earlier));
    tk::Click(Control<ui::CheckBox>(*receipts, "Check_Recibos_Liquidados"));
    ASSERT_TRUE(list.ListItems().Exists("#" + earlier));
    tk::DoubleClickItem(list, list.ListItems()("#" + earlier));
    tk::ProcessEvents(50);
    EXPECT_EQ(ui::Screen.ActiveForm(), window);
    auto& premios = Control<ui::ListView>(*window, "ListView1");
    EXPECT_TRUE(tk::ProcessEventsUntil([&] {
        return premios.SelectedItem() && premios.SelectedItem()->Key() == "#" + earlier;
    })) << "the receipt opens on its term";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);
}

TEST_F(DemoHistories, TheReceiptHistoryShowsEveryStatePicture)
{
    ASSERT_TRUE(demo.desktop);
    const std::string term = Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'");
    ui::Form* window = OpenTerm(term);
    ASSERT_TRUE(window);
    tk::ClickButton(Control<ui::Toolbar>(*window, "Toolbar1"), "btHistorico");
    ui::Form* receipts = Active("frmHistoricoRecibos");
    ASSERT_TRUE(receipts);
    auto& list = Control<ui::ListView>(*receipts, "ListView1");
    // No setting lists settled and unsettled receipts together: every unsettled one, then every
    // settled one.
    tk::Click(Control<ui::CheckBox>(*receipts, "Check_Recibos_Cobrados"));
    std::set<int> pictures;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        pictures.insert(list.ListItems()(i).SmallIcon());
    EXPECT_TRUE(tk::SaveScreenshot(*receipts, std::string(LUMENO_ARTIFACTS_DIR) + "/frmHistoricoRecibos.png"));
    tk::Click(Control<ui::CheckBox>(*receipts, "Check_Recibos_Liquidados"));
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        pictures.insert(list.ListItems()(i).SmallIcon());
    EXPECT_TRUE(
        tk::SaveScreenshot(*receipts, std::string(LUMENO_ARTIFACTS_DIR) + "/frmHistoricoRecibos_liquidados.png"));
    std::set<int> all;
    for (int i = 1; i <= 25; ++i)
        all.insert(i);
    EXPECT_EQ(pictures, all);
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*receipts);
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);
}

TEST_F(DemoHistories, AnAmendmentResolvedAndASuspensionCorrectedFromTheirHistoriesShowInTheirLists)
{
    ASSERT_TRUE(demo.desktop);
    const std::string acta = Scalar("SELECT acta_id FROM tbClientes_Rarireze_Actas WHERE acta_no = 'ACT-2024-0230'");
    ui::Form* window = OpenTerm(Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + acta));
    ASSERT_TRUE(window);
    auto& toolbar = Control<ui::Toolbar>(*window, "Toolbar1");

    // The open amendment stands out; resolved in its window, it no longer does.
    tk::ChooseButtonMenu(toolbar, "btHistorico", "btmnActas");
    ui::Form* actas = Active("frmHistoricoActas");
    ASSERT_TRUE(actas);
    auto& list = Control<ui::ListView>(*actas, "ListView1");
    ASSERT_TRUE(list.ListItems().Exists("#" + acta));
    EXPECT_TRUE(list.ListItems()("#" + acta).Bold());
    EXPECT_EQ(list.ListItems()("#" + acta).SmallIcon(), 12);
    EXPECT_TRUE(tk::SaveScreenshot(*actas, std::string(LUMENO_ARTIFACTS_DIR) + "/frmHistoricoActas.png"));
    bool historyWaited = false;
    Soon soon;
    soon.Until(50, [&] {
        ui::Form* amendment = ui::Screen.ActiveForm();
        if (!amendment || amendment->Name() != "frmActas" || !amendment->Visible()) return false;
        historyWaited = !actas->Enabled();
        auto& estado = Control<ui::ComboBox>(*amendment, "FXEstado_ID");
        for (int i = 0; i < estado.ListCount(); ++i)
            if (estado.ItemData(i) == 3) tk::ChooseItem(estado, i);
        script.AnswerMsgBox(ui::vbNo, "Ainda não foi enviado o relatório de encerramento de acta.");
        tk::Click(Control<ui::CommandButton>(*amendment, "Command1"));
        return true;
    });
    tk::DoubleClickItem(list, list.ListItems()("#" + acta));
    tk::ProcessEvents(50);
    EXPECT_TRUE(historyWaited);
    EXPECT_TRUE(actas->Enabled());
    EXPECT_EQ(Scalar("SELECT estado_id FROM tbClientes_Rarireze_Actas WHERE acta_id = " + acta), "3");
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Key(), "#" + acta);
    EXPECT_EQ(list.SelectedItem()->SmallIcon(), 14);
    EXPECT_FALSE(list.SelectedItem()->Bold());
    tk::CloseWindow(*actas);
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);

    // The fleet's closed suspension ends a day later once corrected in its dialog.
    window = OpenTerm(Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AF-2023-0000915' "
                             "ORDER BY data_inicio DESC"));
    ASSERT_TRUE(window);
    tk::ChooseButtonMenu(Control<ui::Toolbar>(*window, "Toolbar1"), "btHistorico", "btmnSuspensoes");
    ui::Form* suspensoes = Active("frmHistoricoSuspensoes");
    ASSERT_TRUE(suspensoes);
    auto& rows = Control<ui::ListView>(*suspensoes, "ListView1");
    ASSERT_EQ(rows.ListItems().Count(), 2);
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"15-04-2024", "  "}));
    EXPECT_TRUE(tk::SaveScreenshot(*suspensoes, std::string(LUMENO_ARTIFACTS_DIR) + "/frmHistoricoSuspensoes.png"));
    const std::string key = rows.ListItems()(1).Key();
    soon.Until(50, [&] {
        ui::Form* dialog = ui::Screen.ActiveForm();
        if (!dialog || dialog->Name() != "frmRarirezEuspensa" || !dialog->Visible()) return false;
        auto& fim = Control<ui::DTPicker>(*dialog, "FXData_Fim");
        tk::Click(fim);
        tk::PressKey(fim, 38); // Up: the next day
        tk::Click(Control<ui::CommandButton>(*dialog, "Command1"));
        return true;
    });
    tk::DoubleClickItem(rows, rows.ListItems()(1));
    tk::ProcessEvents(50);
    EXPECT_TRUE(suspensoes->Enabled());
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"16-04-2024", "  "}));
    ASSERT_TRUE(rows.SelectedItem());
    EXPECT_EQ(rows.SelectedItem()->Key(), key);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*suspensoes);
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);
}

} // namespace
