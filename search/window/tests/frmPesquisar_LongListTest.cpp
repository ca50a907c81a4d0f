// A search that lists 200,000 receipts: the first screen and the totals come before the rest of the
// rows, and whatever reads the list while it still fills sees it whole.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/com/CallByName.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/engine/ListingTotals.h"
#include "search/print/modPrint.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

constexpr long kRows = 200000;
const std::string Money = "€ #,##0.00;€ -#,##0.00";

std::string Number(long id) { return "R" + std::to_string(1000000 + id); }

class SearchLongList : public ::testing::Test
{
public:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;

    void SetUp() override
    {
        // Written in one transaction, doubling up to the size wanted; the receipt numbers follow the
        // ids, so the search's order (by number) lists them by id.
        catalog.Execute("TRUNCATE TABLE tbTeste_Recibos");
        catalog.Execute("BEGIN TRAN");
        catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, "
                        "comissao_m) VALUES ('" +
                        Number(1) + "', 1, 1, 12.34, 1.5, NULL)");
        for (long have = 1; have < kRows; have *= 2) {
            const std::string h = std::to_string(have);
            catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, "
                            "comissao_m) SELECT 'R' + CONVERT(varchar(10), 1000000 + recibo_id + " +
                            h + "), contacto_id, 1 + (recibo_id + " + h +
                            ") % 3, premio_total + 0.07, comissao, "
                            "CASE WHEN (recibo_id + " +
                            h +
                            ") % 5 = 0 THEN NULL ELSE premio_total / 4 END "
                            "FROM tbTeste_Recibos WHERE recibo_id + " +
                            h + " <= " + std::to_string(kRows));
        }
        catalog.Execute("COMMIT");
    }

    std::unique_ptr<frmPesquisar> Shown()
    {
        catalog.ConnectAs("carla");
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        w->Show();
        return w;
    }
    // The three totals as a walk over every row gives them.
    std::vector<std::string> Walked()
    {
        core::Currency sums[3];
        db::Recordset rs(Data.SqlServer(), "SELECT premio_total, comissao, comissao_m FROM tbTeste_Recibos");
        for (; !rs.EOF(); rs.MoveNext())
            for (long n = 0; n < 3; ++n)
                if (!rs.Fields(n).Value().IsNull()) sums[n] = sums[n] + core::CCur(rs.Fields(n).Value());
        return {"Prémios:  " + core::Format(Variant(sums[0]), Money),
                "Comissões:  " + core::Format(Variant(sums[1]), Money),
                "Mediação:  " + core::Format(Variant(sums[2]), Money)};
    }
    static std::vector<std::string> Shown(frmPesquisar& w)
    {
        return {w.DSUM1_Label.Caption(), w.DSUM2_Label.Caption(), w.DSUM3_Label.Caption()};
    }
    static void RemoteKey(frmPesquisar& w, long id)
    {
        Variant key = id;
        Variant flag = 20140928L;
        com::CallByName(w.AsCaller(), "RemoteKey", com::vbMethod, key, flag);
    }
};

} // namespace

TEST_F(SearchLongList, TheFirstScreenAndTheTotalsComeBeforeTheRestOfTheRows)
{
    auto w = Shown();
    w->Listar(false, 0, "");
    // The fill still runs: the first rows are there, and the engine sums every row apart; the
    // totals come in through the message loop.
    ASSERT_TRUE(w->Tlista->Filling());
    EXPECT_GE(w->ListView1.ListItems().Count(), 40);
    EXPECT_LT(w->Tlista->ItemsCount(), kRows);
    EXPECT_EQ(w->ListView1.ListItems()(1).Key(), "1#");
    EXPECT_EQ(w->ListView1.ListItems()(1).Text(), Number(1));
    ASSERT_TRUE(w->Totals && w->Totals->Pending());
    ui::WaitWhile([&] { return w->Totals->Pending(); });
    EXPECT_EQ(Shown(*w), Walked());
    EXPECT_TRUE(w->DSUM3_Label.Visible());

    ui::WaitWhile([&] { return w->Tlista->Filling(); });
    EXPECT_EQ(w->Tlista->ItemsCount(), kRows);
    EXPECT_EQ(w->ListView1.ListItems()(kRows).Key(), std::to_string(kRows) + "#");
    EXPECT_EQ(w->ListView1.ToolTipText(), "Estão listados 200000 registos.");

    // A search without total fields shows none and walks nothing.
    catalog.Execute("UPDATE tbPesquisas SET dsum1_field = NULL, dsum2_field = NULL, dsum3_field = NULL "
                    "WHERE chave = 'TESTE_REC'");
    auto plain = Shown();
    plain->Listar(false, 0, "");
    EXPECT_TRUE(plain->Tlista->Filling());
    EXPECT_FALSE(plain->DSUM1_Label.Visible());
    EXPECT_FALSE(plain->DSUM3_Label.Visible());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchLongList, ReadersOfTheListWhileItFillsSeeItWhole)
{
    const long nearEnd = kRows - 3;
    const struct
    {
        const char* name;
        std::function<void(SearchLongList&, frmPesquisar&)> read;
    } cases[] = {
        {"the refresh re-selects a position near the end",
         [&](SearchLongList&, frmPesquisar& w) {
             // A row near the end is only there to be chosen once this fill is done; the refresh's
             // own fill is the one still running when the position is chosen again.
             w.Tlista->FinishFill();
             w.ListView1.SetSelectedItem(&w.ListView1.ListItems()(int(nearEnd)));
             w.Command8_Click();
             ASSERT_NE(w.ListView1.SelectedItem(), nullptr);
             EXPECT_EQ(w.ListView1.SelectedItem()->Index(), nearEnd);
             EXPECT_EQ(w.ListView1.SelectedItem()->Key(), std::to_string(nearEnd) + "#");
         }},
        {"the print preview counts the whole list",
         [&](SearchLongList&, frmPesquisar& w) {
             long counted = -1;
             long listed = -1;
             modPrint::PreviewService preview([&](ui::ListView& list, std::string&, std::string&, std::string&,
                                                  long& count, core::DateTime&, core::DateTime&, std::string&,
                                                  std::string&, std::string&, std::string&, std::string&) {
                 counted = count;
                 listed = list.ListItems().Count();
             });
             w.Menus->mnVisualizar.Click();
             EXPECT_EQ(counted, kRows);
             EXPECT_EQ(listed, kRows);
         }},
        {"RemoteKey for a row not filled yet rewrites it in place",
         [&](SearchLongList& t, frmPesquisar& w) {
             const std::string key = std::to_string(nearEnd) + "#";
             ASSERT_FALSE(w.ListView1.ListItems().Exists(key));
             t.catalog.Execute("UPDATE tbTeste_Recibos SET premio_total = 999999.99 WHERE recibo_id = " +
                               std::to_string(nearEnd));
             const std::string criteria = w.strWhere;
             RemoteKey(w, nearEnd);
             EXPECT_EQ(w.strWhere, criteria);
             EXPECT_FALSE(w.Tlista->Filling());
             EXPECT_EQ(w.Tlista->ItemsCount(), kRows);
             EXPECT_EQ(w.ListView1.ListItems()(key).SubItems(3), "€ 999.999,99");
             EXPECT_EQ(w.ListView1.ListItems()(key).Index(), nearEnd);
             EXPECT_EQ(w.ListView1.SelectedItem()->Key(), key);
             EXPECT_EQ(Shown(w), t.Walked());
         }},
        {"a pick near the end sees the whole list",
         [&](SearchLongList&, frmPesquisar& w) {
             w.OnClick_Action = Variant(false);
             const int picked = w.ListView1.ListItems().Count();
             w.ListView1.SetSelectedItem(&w.ListView1.ListItems()(picked));
             w.ListView1_DblClick();
             EXPECT_FALSE(w.Tlista->Filling());
             EXPECT_EQ(w.Tlista->ItemsCount(), kRows);
             EXPECT_EQ(core::CStr(Data.gSelectedKey), std::to_string(picked));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Shown();
        w->Listar(false, 0, "");
        ASSERT_TRUE(w->Tlista->Filling());
        c.read(*this, *w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchLongList, ANewerListingDropsTheTotalsStillBeingSummed)
{
    auto w = Shown();
    w->Listar(false, 0, "");
    ASSERT_TRUE(w->Totals->Pending());
    // One receipt, read whole at its opening and totalled at once.
    w->strWhere = " (recibo_no = '" + Number(7) + "')";
    w->Listar(false, 0, "");
    EXPECT_FALSE(w->Totals->Pending());
    EXPECT_EQ(w->Tlista->ItemsCount(), 1);
    const auto narrow = Shown(*w);
    EXPECT_NE(narrow, Walked());
    // Time for the first listing's sums to come in, were they still wanted.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until)
        ui::DoEvents();
    EXPECT_EQ(Shown(*w), narrow);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchLongList, TheWindowAnswersWhileTheListFills)
{
    auto w = Shown();
    // Keys typed into the criterion box while the list fills, as the message loop hands them over.
    bool typedWhileFilling = false;
    std::string typed;
    ui::Timer typist{*w, "typist", 1, false};
    typist.Tick = [&] {
        typist.SetEnabled(false);
        ui::testkit::Type(w->Text1, "Ana");
        typed = w->Text1.Text();
        typedWhileFilling = w->Tlista->Filling();
    };
    w->Listar(false, 0, "");
    ASSERT_TRUE(w->Tlista->Filling());
    typist.SetEnabled(true);

    // To the end of the list as far as it goes: its last row is the last one listed so far.
    ui::testkit::PressKey(w->ListView1, ui::vbKeyEnd);
    ASSERT_NE(w->ListView1.SelectedItem(), nullptr);
    const long listed = w->ListView1.ListItems().Count();
    EXPECT_EQ(w->ListView1.SelectedItem()->Index(), listed);
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), std::to_string(listed) + "#");
    EXPECT_TRUE(w->Tlista->Filling());

    ui::WaitWhile([&] { return w->Tlista->Filling(); });
    EXPECT_TRUE(typedWhileFilling);
    EXPECT_EQ(typed, "Ana");
    ui::testkit::PressKey(w->ListView1, ui::vbKeyEnd);
    ASSERT_NE(w->ListView1.SelectedItem(), nullptr);
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), std::to_string(kRows) + "#");
    EXPECT_EQ(w->ListView1.SelectedItem()->Text(), Number(kRows));
    EXPECT_TRUE(capture.Reports().empty());
}
