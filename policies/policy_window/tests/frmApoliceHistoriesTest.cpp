// The history windows the policy window opens: what each is given, and the receipt the receipts
// history selects from the list in front.
#include "policies/policy_window/tests/CallbacksFixture.h"

#include "policies/histories/frmHistoricoActas.h"
#include "policies/histories/frmHistoricoRecibos.h"
#include "policies/histories/frmHistoricoRenovacoes.h"
#include "policies/histories/frmHistoricoSuspensoes.h"

#include <functional>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class Histories : public policies::testing::CallbacksFixture
{
protected:
    policies::testing::InstalledWindows installed{"frmHistoricoRecibos", "frmHistoricoRenovacoes",
                                                  "frmHistoricoActas", "frmHistoricoSuspensoes"};
};

TEST_F(Histories, EachOpensModelessOwnedByTheWindowWithTheContractReadFromTheTerm)
{
    const long first = Term(", apolice_no, data_inicio", ", 'AU-1', '2023-01-01'");
    const long second = Term(", apolice_no, data_inicio", ", 'AU-1', '2024-01-01'", first);
    Show(second);
    // The contract comes from the term's row, whatever the window holds.
    window->Apolice_Main_ID = 0;
    const struct
    {
        const char* name;
        const char* caption;
        void (frmApolice::*open)();
    } cases[] = {
        {"frmHistoricoRecibos", "Histórico de Recibos", &frmApolice::OpenHistoricoRecibos},
        {"frmHistoricoRenovacoes", "Histórico de Renovações", &frmApolice::OpenHistoricoRenovacoes},
        {"frmHistoricoActas", "Histórico de Actas", &frmApolice::OpenHistoricoActas},
        {"frmHistoricoSuspensoes", "Histórico de Suspensões", &frmApolice::OpenHistoricoSuspensoes},
    };
    for (const auto& c : cases) {
        ((*window).*c.open)();
        auto* history = dynamic_cast<HistoryWindow*>(Opened(c.name));
        ASSERT_TRUE(history) << c.name;
        EXPECT_EQ(history->Caption(), c.caption);
        EXPECT_EQ(history->Apolice_Main_ID, first) << c.name;
        EXPECT_EQ(history->Frm.lock(), window) << c.name;
        EXPECT_EQ(history->Owner(), window.get()) << c.name;
        EXPECT_TRUE(window->Enabled()) << c.name << ": the policy window stays usable";
        if (auto* renewals = dynamic_cast<frmHistoricoRenovacoes*>(history)) {
            EXPECT_EQ(renewals->Apolice_ID, second) << "the window's own term";
        }
        ui::Unload(*history);
    }
    // Each call opens a window of its own.
    window->OpenHistoricoActas();
    ui::Form* one = Opened("frmHistoricoActas");
    window->OpenHistoricoActas();
    ui::Form* two = Opened("frmHistoricoActas");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_TRUE(one->Visible());
    ui::Unload(*two);
    ui::Unload(*one);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Histories, TheReceiptsHistoryGetsTheSelectedReceiptOfTheListInFront)
{
    const long term = Term(", apolice_no", ", 'AU-2'");
    Receipt(term, 1, "P-1");
    const long p2 = Receipt(term, 1, "P-2");
    const long c1 = Receipt(term, 5, "S-1");
    Show(term);
    const auto select = [&](ui::ListView& list, int row) { list.ListItems()(row).SetSelected(true); };
    const struct
    {
        const char* what;
        const char* tab;
        std::function<void()> prepare;
        long reciboId;
    } cases[] = {
        {"a premium receipt selected", "tabPremios",
         [&] {
             window->Fill_Recibos();
             select(window->ListView1, 2);
         },
         p2},
        {"a claim receipt selected", "tabSinistros",
         [&] {
             window->Fill_Sinistros();
             select(window->ListView5, 1);
         },
         c1},
        {"the refund list empty", "tabEstornos", [&] { window->Fill_Estornos(); }, 0},
        {"the coverages in front, a premium selected behind", "tabCoberturas",
         [&] {
             window->Fill_Recibos();
             select(window->ListView1, 2);
         },
         0},
        {"the other data in front", "tabOutros", [] {}, 0},
        {"a new premium not yet saved (no key)", "tabPremios",
         [&] {
             window->Fill_Recibos();
             window->ListView1.ListItems().Add(-1, "", "novo").SetSelected(true);
         },
         0},
        {"premium rows but none selected", "tabPremios",
         [&] {
             window->Fill_Recibos();
             window->ListView1.SetSelectedItem(nullptr);
         },
         0},
    };
    for (const auto& c : cases) {
        InnerTab(c.tab);
        ASSERT_EQ(window->TabStrip2.SelectedItem()->Key(), c.tab) << c.what;
        c.prepare();
        window->OpenHistoricoRecibos();
        auto* history = dynamic_cast<frmHistoricoRecibos*>(Opened("frmHistoricoRecibos"));
        ASSERT_TRUE(history) << c.what;
        EXPECT_EQ(history->Recibo_ID, c.reciboId) << c.what;
        EXPECT_EQ(history->Apolice_Main_ID, term) << c.what;
        ui::Unload(*history);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Histories, ASubPoliciesArrowOffersNoReceiptsNorTermsAndTheButtonStillTheReceipts)
{
    const long master = Term(", ramo_id, apolice_no", ", 0, 'M-2'");
    const long sub = Term(", apolice_master_id, apolice_no", ", " + std::to_string(master) + ", 'M-2/1'");
    Show(sub);
    auto& historico = window->Toolbar1.Buttons()("btHistorico");
    // Hidden, not greyed: the arrow's menu lists the amendments and the suspensions alone.
    std::vector<std::string> offered;
    for (int m = 1; m <= historico.ButtonMenuCount(); ++m)
        if (historico.ButtonMenus(m).Visible()) offered.push_back(historico.ButtonMenus(m).Key());
    EXPECT_EQ(offered, (std::vector<std::string>{"btmnActas", "btmnSuspensoes"}));

    tk::ChooseButtonMenu(window->Toolbar1, "btHistorico", "btmnSuspensoes");
    auto* suspensoes = dynamic_cast<frmHistoricoSuspensoes*>(Opened("frmHistoricoSuspensoes"));
    ASSERT_TRUE(suspensoes);
    EXPECT_EQ(suspensoes->Apolice_Main_ID, sub);
    ui::Unload(*suspensoes);

    // The premium list stays behind, hidden, whatever it holds: the tab in front is no receipt tab.
    ASSERT_NE(window->TabStrip2.SelectedItem()->Key(), "tabPremios");
    window->ListView1.ListItems().Add(-1, "#77", "escondido").SetSelected(true);
    tk::ClickButton(window->Toolbar1, "btHistorico");
    auto* recibos = dynamic_cast<frmHistoricoRecibos*>(Opened("frmHistoricoRecibos"));
    ASSERT_TRUE(recibos);
    EXPECT_EQ(recibos->Apolice_Main_ID, sub);
    EXPECT_EQ(recibos->Recibo_ID, 0);
    ui::Unload(*recibos);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Histories, ATermWithNoRowOpensNothingAndSaysNothing)
{
    const long term = Term(", apolice_no", ", 'AU-3'");
    Show(term);
    component.Execute("DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
    for (auto open : {&frmApolice::OpenHistoricoRecibos, &frmApolice::OpenHistoricoRenovacoes,
                      &frmApolice::OpenHistoricoActas, &frmApolice::OpenHistoricoSuspensoes})
        ((*window).*open)();
    tk::ProcessEvents(20);
    EXPECT_EQ(ui::Screen.ActiveForm(), window.get());
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
