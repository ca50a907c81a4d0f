// The receipt history of a contract: the check boxes' filters over every term, the receipt it was
// opened on, and the double click that reloads the policy window on a receipt.
#include "policies/policy_window/tests/CallbacksFixture.h"

#include "policies/histories/frmHistoricoRecibos.h"

#include <string>
#include <vector>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class ReceiptHistory : public policies::testing::CallbacksFixture
{
protected:
    long first = 0, second = 0;
    std::vector<std::pair<long, std::string>> receipts;
    // Each test's receipts are issued from the 28th backwards.
    int day = 28;

    void SetUp() override
    {
        CallbacksFixture::SetUp();
        first = Term(", apolice_no, data_inicio", ", 'AU-1', '2023-01-01'");
        second = Term(", apolice_no, data_inicio", ", 'AU-1', '2024-01-01'", first);
    }

    // A receipt of the term, issued on day (fixture order gives newer days first).
    long Add(long term, const std::string& number, int tipo, const std::string& more = "", const std::string& values = "",
             const std::string& issued = "")
    {
        const std::string date = issued.empty() ? "2024-06-" + std::to_string(day--) : issued;
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no, data_emissao" + more +
            ") VALUES (" + std::to_string(term) + ", 1, " + std::to_string(tipo) + ", '" + number + "', '" + date +
            "'" + values + ")");
        receipts.emplace_back(id, number);
        return id;
    }

    std::shared_ptr<frmHistoricoRecibos> Open(long reciboId = 0)
    {
        auto history = std::make_shared<frmHistoricoRecibos>();
        history->Apolice_Main_ID = first;
        history->Recibo_ID = reciboId;
        history->Frm = window;
        history->Show(ui::vbModeless, window.get());
        tk::ProcessEvents(20);
        return history;
    }

    static std::vector<std::string> Numbers(ui::ListView& list)
    {
        std::vector<std::string> numbers;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            numbers.push_back(list.ListItems()(i).SubItems(1));
        return numbers;
    }

    static void Tick(ui::CheckBox& box, bool ticked)
    {
        if ((box.Value() != 0) != ticked) tk::Click(box);
        ASSERT_EQ(box.Value() != 0, ticked) << box.Name();
    }
};

TEST_F(ReceiptHistory, EachSettingOfTheBoxesListsItsReceiptsOfEveryTermNewestFirst)
{
    // Issued in this order, newest first, over both terms.
    Add(first, "P-cob", 1, ", p_directo_efectuado, pcontas", ", 1, 0");
    Add(second, "P-cob-L", 1, ", p_directo_efectuado, pcontas", ", 1, 5");
    Add(first, "P-aber", 1, ", pcontas", ", 0");
    Add(second, "P-aber-null", 1); // no settlement reference: not settled
    Add(first, "P-pre", 1, ", pcontas, data_pre_liquidacao", ", 0, '2024-05-01'");
    const long paid = Add(second, "P-pago", 1, ", pcontas", ", 0");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      std::to_string(paid) + ", 100, 100)");
    const long owing = Add(first, "P-divida", 1, ", pcontas", ", 0");
    component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago) VALUES (" +
                      std::to_string(owing) + ", 100, 40)");
    Add(second, "E-cob", 3, ", pp_valor, pcontas", ", 10, 0");
    Add(first, "E-aber", 3, ", pcontas", ", 0");
    Add(second, "I-aber-L", 5, ", pcontas", ", 1");
    Add(first, "R-cob", 9, ", p_directo_efectuado", ", 1");
    Add(second, "PD", 6, ", pcontas", ", 0");
    Add(first, "PA", 2);
    // Another contract's receipt is never listed.
    const long elsewhere = Term(", apolice_no", ", 'AU-9'");
    Add(elsewhere, "X", 1);

    Show(second);
    auto history = Open();
    const struct
    {
        bool a, c, l;
        std::vector<std::string> listed;
    } cases[] = {
        {true, false, false, {"P-aber", "P-aber-null", "P-divida", "E-aber"}},
        {false, false, false, {}},
        {false, false, true, {"P-cob-L", "P-pre", "I-aber-L"}},
        {true, false, true, {"P-pre", "I-aber-L"}},
        {false, true, false, {"P-cob", "P-pago", "E-cob", "R-cob"}},
        {false, true, true, {"P-cob-L"}},
        {true, true, false,
         {"P-cob", "P-aber", "P-aber-null", "P-pago", "P-divida", "E-cob", "E-aber", "R-cob", "PD", "PA"}},
        {true, true, true, {"P-cob-L", "P-pre", "I-aber-L"}},
    };
    for (const auto& c : cases) {
        Tick(history->Check_Recibos_a_Cobranca, c.a);
        Tick(history->Check_Recibos_Cobrados, c.c);
        Tick(history->Check_Recibos_Liquidados, c.l);
        EXPECT_EQ(Numbers(history->ListView1), c.listed) << c.a << c.c << c.l;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptHistory, TheOpeningListHasTheKindsStatePicturesAndTheReceiptItWasOpenedOn)
{
    Add(first, "P-1", 1);
    const long chosen = Add(second, "E-1", 3);
    Add(second, "I-1", 5);
    Show(second);
    const struct
    {
        const char* what;
        long reciboId;
        const char* selected; // "" for none
    } cases[] = {{"opened on a listed receipt", chosen, "E-1"}, {"opened on none", 0, ""}};
    for (const auto& c : cases) {
        auto history = Open(c.reciboId);
        EXPECT_TRUE(history->Check_Recibos_a_Cobranca.Value() != 0);
        EXPECT_FALSE(history->Check_Recibos_Cobrados.Value() != 0);
        EXPECT_FALSE(history->Check_Recibos_Liquidados.Value() != 0);
        ui::ListView& list = history->ListView1;
        ASSERT_EQ(Numbers(list), (std::vector<std::string>{"P-1", "E-1", "I-1"})) << c.what;
        // In collection, not settled: P1, E1, I1.
        EXPECT_EQ(list.ListItems()(1).SmallIcon(), 3);
        EXPECT_EQ(list.ListItems()(2).SmallIcon(), 13);
        EXPECT_EQ(list.ListItems()(3).SmallIcon(), 18);
        EXPECT_EQ(list.ListItems()(2).SubItems(2), "Estorno");
        EXPECT_EQ(list.SelectedItem() ? list.SelectedItem()->SubItems(1) : "", c.selected) << c.what;
        EXPECT_EQ(list.HideSelection(), c.reciboId == 0) << c.what;

        // Filtered out, nothing is selected; listed again, it is selected again.
        Tick(history->Check_Recibos_Liquidados, true);
        EXPECT_EQ(list.SelectedItem(), nullptr) << c.what;
        EXPECT_TRUE(list.HideSelection()) << c.what;
        Tick(history->Check_Recibos_Liquidados, false);
        EXPECT_EQ(list.SelectedItem() ? list.SelectedItem()->SubItems(1) : "", c.selected) << c.what;
        ui::Unload(*history);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptHistory, ADoubleClickOpensTheReceiptOnItsTermAndClosesTheHistory)
{
    const long earlier = Add(first, "P-2023", 1);
    Add(second, "P-2024", 1);
    Show(second);
    auto history = Open();
    std::weak_ptr<frmHistoricoRecibos> gone = history;
    ui::ListView& list = history->ListView1;
    ASSERT_TRUE(list.ListItems().Exists("#" + std::to_string(earlier)));
    tk::DoubleClickItem(list, list.ListItems()("#" + std::to_string(earlier)));
    EXPECT_EQ(window->Apolice_ID, first);
    EXPECT_EQ(window->Username, component.user);
    EXPECT_FALSE(history->IsLoaded());
    EXPECT_EQ(history->MousePointer(), ui::vbDefault);
    history.reset();
    tk::ProcessEvents(20);
    EXPECT_TRUE(gone.expired()) << "closed for good";
    // The receipt opens once the window has loaded its term.
    EXPECT_TRUE(tk::ProcessEventsUntil([&] {
        const ui::ListItem* row = window->ListView1.SelectedItem();
        return row && row->Key() == "#" + std::to_string(earlier);
    }));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptHistory, UnsavedWorkIsAskedAboutFirstAndACancelOrAFailedSaveChangesNothing)
{
    const long earlier = Add(first, "P-2023", 1);
    Show(second);
    auto history = Open();
    ui::ListView& list = history->ListView1;
    const auto doubleClick = [&] { tk::DoubleClickItem(list, list.ListItems()("#" + std::to_string(earlier))); };

    window->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbCancel, "Foram feitas alterações a esta apólice.");
    doubleClick();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->Apolice_ID, second);
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(history->IsLoaded() && history->Visible());
    EXPECT_EQ(history->MousePointer(), ui::vbDefault);

    // The user may open the contract but not change it: the save refuses, and nothing moves.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    component.GrantContract(first, "1000");
    prompts.AnswerMsgBox(ui::vbYes, "Foram feitas alterações a esta apólice.");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    doubleClick();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->Apolice_ID, second);
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(history->IsLoaded() && history->Visible());

    // A No gives the work up, and the window goes to the receipt's term.
    prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações a esta apólice.");
    doubleClick();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->Apolice_ID, first);
    EXPECT_FALSE(history->IsLoaded());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptHistory, AReceiptDeletedMeanwhileOnlyRestoresThePointer)
{
    const long earlier = Add(first, "P-2023", 1);
    Show(second);
    auto history = Open();
    component.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + std::to_string(earlier));
    window->SetChanged(true);
    tk::DoubleClickItem(history->ListView1, history->ListView1.ListItems()(1));
    EXPECT_TRUE(prompts.Shown().empty()) << "nothing is asked for a receipt that is gone";
    EXPECT_EQ(window->Apolice_ID, second);
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(history->IsLoaded() && history->Visible());
    EXPECT_EQ(history->MousePointer(), ui::vbDefault);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
