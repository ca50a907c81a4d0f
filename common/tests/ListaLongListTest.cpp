// A long list fills while the message loop runs: what the list keeps once the fill ends, and what
// a reader sees when it calls in the middle of it.
#include "common/Lista.h"

#include "ComponentDatabase.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr long kRows = 200000;

struct frmLong : ui::Form
{
    frmLong() : Form("frmLong", "Pesquisa", ui::Rect{0, 0, 9000, 6000}) {}
    ui::ListView Lista1{*this, "Lista1", ui::Rect{0, 0, 8000, 5000}};
};

const char* const listSql = "SELECT id, apolice, premio FROM tbLonga ORDER BY id";
const char* const rowSql = "SELECT id, apolice, premio FROM tbLonga WHERE id=";

class ListaLongList : public ::testing::Test
{
public:
    ComponentDatabase db;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript script;
    frmLong form;
    Lista lista{db.data};
    int fim = 0, erro = 0;

    void SetUp() override
    {
        // Written in one transaction, doubling up to the size wanted.
        db.Run("CREATE TABLE tbLonga (id int NOT NULL PRIMARY KEY, apolice varchar(20) NULL, premio money NULL)");
        db.Cn().BeginTrans();
        db.Run("INSERT INTO tbLonga VALUES (1, 'AP-1', 1)");
        for (long have = 1; have < kRows; have *= 2)
            db.Run("INSERT INTO tbLonga SELECT id + " + std::to_string(have) + ", 'AP-' + CONVERT(varchar(10), id + " +
                   std::to_string(have) + "), premio FROM tbLonga WHERE id + " + std::to_string(have) +
                   " <= " + std::to_string(kRows));
        db.Cn().CommitTrans();
        lista.Fim = [this] { ++fim; };
        lista.Erro = [this] { ++erro; };
        lista.SetList(&form.Lista1);
        lista.SetKey_Field("id");
        lista.AddHeader("apolice", "Apólice", 2000);
        lista.AddHeader("premio", "Prémio", 1200, 1, "#,##0.00");
    }

    void Fill(const std::string& sql = listSql)
    {
        auto rs = std::make_shared<db::Recordset>();
        rs->Open(sql, db.Cn());
        lista.Fill(rs);
    }
    void RunLoopUntilFilled() { ui::WaitWhile([&] { return lista.Filling(); }); }
    ui::ListItemCollection& Rows() { return form.Lista1.ListItems(); }
    std::string LastKey() { return Rows().Count() ? Rows()(Rows().Count()).Key() : std::string(); }
};

} // namespace

TEST_F(ListaLongList, TheFillEndsWithEveryRowWhetherTheLoopRunsOrAReaderCompletesIt)
{
    const struct {
        const char* name;
        std::function<void(ListaLongList&)> complete;
    } cases[] = {
        {"message loop", [](ListaLongList& t) { t.RunLoopUntilFilled(); }},
        {"reader", [](ListaLongList& t) { t.lista.FinishFill(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fim = 0;
        Fill();
        // The first screens are there at once, the rest still to come.
        ASSERT_TRUE(lista.Filling());
        EXPECT_EQ(Rows()(1).Key(), "1#");
        EXPECT_LT(lista.ItemsCount(), kRows);
        EXPECT_EQ(fim, 0);
        c.complete(*this);
        EXPECT_FALSE(lista.Filling());
        EXPECT_EQ(lista.ItemsCount(), kRows);
        EXPECT_EQ(LastKey(), std::to_string(kRows) + "#");
        EXPECT_EQ(Rows()(std::to_string(kRows) + "#").Text(), "AP-" + std::to_string(kRows));
        EXPECT_EQ(form.Lista1.ToolTipText(), "Estão listados " + std::to_string(kRows) + " registos.");
        // The view has heard of every row: End goes to the last one.
        ui::testkit::PressKey(form.Lista1, ui::vbKeyEnd);
        ASSERT_NE(form.Lista1.SelectedItem(), nullptr);
        EXPECT_EQ(form.Lista1.SelectedItem()->Index(), kRows);
        EXPECT_EQ(fim, 1);
        EXPECT_EQ(erro, 0);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ListaLongList, RefreshOfOneRowNearTheEndWhileTheListFills)
{
    const std::string id = std::to_string(kRows - 5);
    const std::string added = std::to_string(kRows + 1);
    const struct {
        const char* name;
        std::string change;
        std::string target;
        std::function<void(ListaLongList&)> check;
    } cases[] = {
        {"rewritten", "UPDATE tbLonga SET apolice = 'mudada' WHERE id = " + id, id,
         [&](ListaLongList& t) {
             EXPECT_EQ(t.Rows()(id + "#").Text(), "mudada");
             EXPECT_EQ(t.lista.ItemsCount(), kRows);
             EXPECT_EQ(t.fim, 1) << "the list was not listed again";
         }},
        {"removed", "DELETE FROM tbLonga WHERE id = " + id, id,
         [&](ListaLongList& t) {
             EXPECT_FALSE(t.Rows().Exists(id + "#"));
             EXPECT_EQ(t.Rows().Count(), kRows - 1);
         }},
        {"no row carries the key", "INSERT INTO tbLonga VALUES (" + added + ", 'nova', 1)", added,
         [&](ListaLongList& t) {
             // The whole list is listed again, the new row with it.
             t.lista.FinishFill();
             EXPECT_TRUE(t.Rows().Exists(added + "#"));
             EXPECT_EQ(t.fim, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill();
        ASSERT_TRUE(lista.Filling());
        fim = 0;
        db.Run(c.change);
        lista.Refresh(-1, rowSql + c.target, c.target);
        c.check(*this);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ListaLongList, AnEmptyResultAndASecondListingWhileTheFirstFills)
{
    Fill("SELECT id, apolice, premio FROM tbLonga WHERE id < 0");
    EXPECT_FALSE(lista.Filling());
    EXPECT_EQ(lista.ErrorNumber(), 3021);
    EXPECT_EQ(erro, 1);
    EXPECT_EQ(lista.ItemsCount(), 0);
    EXPECT_EQ(form.Lista1.ToolTipText(), "Estão listados 0 registos.");

    Fill();
    ASSERT_TRUE(lista.Filling());
    Fill("SELECT id, apolice, premio FROM tbLonga WHERE id > " + std::to_string(kRows - 3) + " ORDER BY id");
    RunLoopUntilFilled();
    for (int i = 0; i < 5; ++i) ui::DoEvents();
    // Only the second listing's rows: the first stopped and left none behind.
    EXPECT_EQ(Rows().Count(), 3);
    EXPECT_EQ(Rows()(1).Key(), std::to_string(kRows - 2) + "#");
    EXPECT_EQ(lista.ItemsCount(), 3);
    EXPECT_EQ(fim, 1);
}
