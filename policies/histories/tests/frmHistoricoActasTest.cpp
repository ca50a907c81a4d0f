// The amendment history of a contract: its amendments by number with their states, and an amendment
// opened from it in a window of its own, the list following what changed there.
#include "policies/policy_window/tests/CallbacksFixture.h"

#include "platform/ui/testing/Later.h"
#include "policies/amendments/frmActas.h"
#include "policies/histories/frmHistoricoActas.h"

#include <string>
#include <vector>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class AmendmentHistory : public policies::testing::CallbacksFixture
{
protected:
    long first = 0, second = 0;
    void SetUp() override
    {
        CallbacksFixture::SetUp();
        first = Term(", apolice_no, data_inicio", ", 'AH-1', '2023-01-01'");
        second = Term(", apolice_no, data_inicio", ", 'AH-2', '2024-01-01'", first);
    }
    long Add(long term, const std::string& estado, const std::string& more = "", const std::string& values = "")
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, contacto_id, estado_id" + more +
                                ") VALUES (" + std::to_string(term) + ", 1, " + estado + values + ")");
    }
    std::shared_ptr<frmHistoricoActas> Open()
    {
        auto history = std::make_shared<frmHistoricoActas>();
        history->Apolice_Main_ID = first;
        history->Frm = window;
        history->Show(ui::vbModeless, window.get());
        tk::ProcessEvents(20);
        return history;
    }
};

TEST_F(AmendmentHistory, EveryTermsAmendmentsByNumberWithTheirStatesPicturesAndEmphasis)
{
    const long resolved = Add(second, "3", ", data, tipo, created_by", ", '2024-02-03', 'Mudança de morada', 'ana'");
    const long pending = Add(first, "1");
    const long sent = Add(second, "2");
    const long cancelled = Add(first, "4");
    const long other = Add(second, "7");
    const long none = Add(first, "NULL");
    Add(Term(", apolice_no", ", 'OUTRO'"), "1"); // another contract
    Add(999999, "1");                               // a term that is gone
    Show(second);
    auto history = Open();
    ui::ListView& list = history->ListView1;
    const struct
    {
        long id;
        int picture;
        bool open;
    } rows[] = {{resolved, 14, false}, {pending, 12, true}, {sent, 13, true},
                {cancelled, 18, false}, {other, 13, false}, {none, 13, false}};
    ASSERT_EQ(list.ListItems().Count(), 6);
    for (int i = 1; i <= 6; ++i) {
        const ui::ListItem& item = list.ListItems()(i);
        const auto& r = rows[i - 1];
        EXPECT_EQ(item.Key(), "#" + std::to_string(r.id)) << i;
        EXPECT_EQ(item.SmallIcon(), r.picture) << i;
        EXPECT_EQ(item.Bold(), r.open) << i;
        EXPECT_EQ(item.ForeColor() == ui::vbHighlight, r.open) << i;
        for (int s = 1; s <= 7; ++s) {
            EXPECT_EQ(item.SubItemBold(s), r.open || s == 3) << i << "." << s;
            EXPECT_EQ(item.SubItemForeColor(s) == ui::vbHighlight, r.open) << i << "." << s;
        }
        EXPECT_EQ(item.SubItems(3), std::to_string(r.id)) << i;
    }
    const ui::ListItem& full = list.ListItems()(1);
    EXPECT_EQ(full.Text(), "03-02-2024");
    EXPECT_EQ(full.SubItems(5), "AH-2");
    EXPECT_EQ(full.SubItems(6), "Mudança de morada");
    EXPECT_EQ(full.SubItems(7), "ana");
    const ui::ListItem& empty = list.ListItems()(6);
    EXPECT_EQ(empty.Text(), "  ");
    for (int s : {1, 2, 4, 6, 7})
        EXPECT_EQ(empty.SubItems(s), "  ") << s;
    EXPECT_EQ(empty.SubItems(5), "AH-1");
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(AmendmentHistory, AnOpenedAmendmentKeepsTheHistoryWaitingUntilClosedAndTheSameAmendmentIsSelectedAfter)
{
    const long before = Add(first, "1");
    const long chosen = Add(second, "1");
    Add(second, "2");
    Show(second);
    auto history = Open();
    ui::ListView& list = history->ListView1;
    ui::testkit::Later later, check;
    ui::Load(later);
    ui::Load(check);
    std::shared_ptr<frmActas> acta;
    bool waitedWhileHidden = false;
    later.After(200, [&] {
        ui::Form* front = ui::Screen.ActiveForm();
        acta = front ? std::dynamic_pointer_cast<frmActas>(front->weak_from_this().lock()) : nullptr;
        if (!acta) {
            ADD_FAILURE() << "no amendment window in front";
            if (front && front != history.get()) ui::Unload(*front);
            return;
        }
        EXPECT_EQ(acta->Acta_ID, chosen);
        EXPECT_FALSE(acta->IsNew);
        EXPECT_EQ(acta->Contacto_ID, window->Contacto_ID);
        EXPECT_EQ(acta->Apolice_ID, second);
        EXPECT_EQ(acta->Username, component.user);
        EXPECT_EQ(acta->Owner(), history.get());
        EXPECT_FALSE(history->Enabled());
        // Resolved there, and an earlier amendment removed: another row now stands at its place.
        component.Execute("UPDATE tbClientes_Rarireze_Actas SET estado_id = 3 WHERE acta_id = " +
                          std::to_string(chosen));
        component.Execute("DELETE FROM tbClientes_Rarireze_Actas WHERE acta_id = " + std::to_string(before));
        // Hidden while its e-mail goes out: still open, the history keeps waiting.
        acta->Hide();
        check.After(200, [&] {
            waitedWhileHidden = !history->Enabled() && acta->IsLoaded();
            ui::Unload(*acta);
        });
    });
    // Chosen with a click and opened by what the double click runs: the test driver sends the
    // double click's last release after the handler returns, onto the refilled list, where a user's
    // release arrives while the history is still disabled and is dropped.
    tk::ClickItem(list, list.ListItems()("#" + std::to_string(chosen)));
    history->Abrir_Acta();
    EXPECT_TRUE(waitedWhileHidden);
    EXPECT_TRUE(history->Enabled());
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Key(), "#" + std::to_string(chosen));
    EXPECT_EQ(list.SelectedItem()->SmallIcon(), 14);
    EXPECT_FALSE(acta->IsLoaded());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(AmendmentHistory, ARowGoneMeanwhileSelectsNothingAndAClosedPolicyWindowOpensNothing)
{
    const long only = Add(second, "1");
    Show(second);
    auto history = Open();
    ui::ListView& list = history->ListView1;
    ui::testkit::Later later;
    ui::Load(later);
    later.After(200, [&] {
        component.Execute("DELETE FROM tbClientes_Rarireze_Actas WHERE acta_id = " + std::to_string(only));
        ui::Form* front = ui::Screen.ActiveForm();
        EXPECT_TRUE(front && front->Name() == "frmActas");
        if (front && front != history.get()) ui::Unload(*front);
    });
    tk::DoubleClickItem(list, list.ListItems()(1));
    EXPECT_EQ(list.ListItems().Count(), 0);
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_TRUE(history->Enabled());

    const long again = Add(second, "2");
    history->Fill_Actas();
    history->Frm.reset();
    tk::DoubleClickItem(list, list.ListItems()("#" + std::to_string(again)));
    tk::ProcessEvents(20);
    EXPECT_EQ(ui::Screen.ActiveForm(), history.get());
    EXPECT_TRUE(history->Enabled());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
