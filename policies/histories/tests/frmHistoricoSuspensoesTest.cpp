// The suspension history of a contract: every term's suspensions by id, and a suspension corrected
// in the dialog opened from it, the list following the change.
#include "policies/policy_window/tests/CallbacksFixture.h"

#include "platform/ui/testing/Later.h"
#include "policies/histories/frmHistoricoSuspensoes.h"
#include "policies/lifecycle/frmRarirezEuspensa.h"

#include <string>
#include <vector>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class SuspensionHistory : public policies::testing::CallbacksFixture
{
protected:
    long first = 0, second = 0;
    void SetUp() override
    {
        CallbacksFixture::SetUp();
        first = Term(", apolice_no, data_inicio", ", 'SH-1', '2023-01-01'");
        second = Term(", apolice_no, data_inicio", ", 'SH-1', '2024-01-01'", first);
    }
    long Add(long term, const std::string& columns, const std::string& values)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id" + columns + ") VALUES (" +
                                std::to_string(term) + values + ")");
    }
    std::shared_ptr<frmHistoricoSuspensoes> Open()
    {
        auto history = std::make_shared<frmHistoricoSuspensoes>();
        history->Apolice_Main_ID = first;
        history->Frm = window;
        history->Show(ui::vbModeless, window.get());
        tk::ProcessEvents(20);
        return history;
    }
};

TEST_F(SuspensionHistory, EveryTermsSuspensionsByIdWithTheOpenOnesBlank)
{
    const long closed = Add(second, ", data_inicio, data_fim, motivo, created_by, finalized_by",
                            ", '2024-03-01', '2024-04-15', 'Viatura em reparação', 'ana', 'rui'");
    const long open = Add(first, ", data_inicio, motivo, created_by", ", '2023-06-01', 'Pedido do cliente', 'ana'");
    Add(999999, ", data_inicio", ", '2023-01-01'"); // a term that is gone
    Show(second);
    auto history = Open();
    ui::ListView& list = history->ListView1;
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"#" + std::to_string(closed), "#" + std::to_string(open)}));
    const std::vector<std::vector<std::string>> texts{
        {"01-03-2024", "15-04-2024", "Viatura em reparação", "ana", "rui"},
        {"01-06-2023", "  ", "Pedido do cliente", "ana", "  "}};
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(list.ListItems()(i).Text(), texts[i - 1][0]);
        EXPECT_EQ(list.ListItems()(i).SmallIcon(), 1);
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(list.ListItems()(i).SubItems(s), texts[i - 1][s]) << i << "." << s;
    }
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SuspensionHistory, ACorrectedEndDateShowsOnTheSameSuspensionOnceTheDialogCloses)
{
    const long one = Add(first, ", data_inicio, data_fim", ", '2023-02-01', '2023-03-01'");
    const long two = Add(second, ", data_inicio, data_fim", ", '2024-02-01', '2024-03-01'");
    Show(second);
    auto history = Open();
    ui::ListView& list = history->ListView1;
    ui::testkit::Later later;
    ui::Load(later);
    bool disabled = false, refusedKeptWaiting = false;
    later.After(200, [&] {
        ui::Form* front = ui::Screen.ActiveForm();
        auto* dialog = dynamic_cast<frmRarirezEuspensa*>(front);
        if (!dialog) {
            ADD_FAILURE() << "no suspension dialog in front";
            if (front && front != history.get()) ui::Unload(*front);
            return;
        }
        EXPECT_EQ(dialog->Suspensao_ID, two);
        EXPECT_EQ(dialog->Apolice_ID, second);
        EXPECT_EQ(dialog->Contacto_ID, window->Contacto_ID);
        EXPECT_FALSE(dialog->WantToFinalize);
        EXPECT_EQ(dialog->Owner(), history.get());
        disabled = !history->Enabled();
        // Refused inside the dialog (no right on the contract): it stays open and the history waits.
        component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
        prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar este registo");
        tk::Click(dialog->Command1);
        refusedKeptWaiting = prompts.Pending() == 0 && dialog->IsLoaded() && !history->Enabled();
        // Saved there, and the other suspension gone: another row stands at the old place.
        component.Execute("UPDATE tbClientes_Rarireze_Suspensoes SET data_fim = '2024-05-20' WHERE suspensao_id = " +
                          std::to_string(two));
        component.Execute("DELETE FROM tbClientes_Rarireze_Suspensoes WHERE suspensao_id = " + std::to_string(one));
        ui::Unload(*dialog);
    });
    tk::DoubleClickItem(list, list.ListItems()("#" + std::to_string(two)));
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(refusedKeptWaiting);
    EXPECT_TRUE(history->Enabled());
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Key(), "#" + std::to_string(two));
    EXPECT_EQ(list.SelectedItem()->SubItems(1), "20-05-2024");
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
