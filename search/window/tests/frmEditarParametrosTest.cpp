// The user's editor of a search's search fields: loading, moves by buttons, double clicks and
// drag and drop, and the save that the search window shows at once.
#include "search/editors/frmEditarParametros.h"

#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using core::Variant;
using search::Data;
using search::frmEditarParametros;
using search::frmPesquisar;

namespace {

using Keys = std::vector<std::string>;

std::string failing;

Keys KeysOf(ui::ListView& list)
{
    Keys keys;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        keys.push_back(list.ListItems()(i).Key());
    return keys;
}

std::string Texts(ui::ListView& list)
{
    std::string texts;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        texts += (i > 1 ? "|" : "") + list.ListItems()(i).Text();
    return texts;
}

// The fields the search window offers, by name, in its order.
Keys Offered(frmPesquisar& w)
{
    Keys names;
    for (int i = 1; i <= w.Parametros.ListItems().Count(); ++i)
        names.push_back(w.Parametros.ListItems()(i).SubItems(1));
    return names;
}

const Keys Defaults{"#recibo_no",    "#nome",         "#comissao",  "#comissao_perc", "#comissao_m",
                    "#executivo_id", "#comercial_id", "#origem_id", "#premio_total"};

class EditarParametros : public ::testing::Test
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusingSession>(engine.Open(settings), failing));
                               }};
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    std::unique_ptr<frmPesquisar> window;

    void SetUp() override { failing.clear(); }
    void TearDown() override
    {
        failing.clear();
        if (window) ui::Unload(*window);
    }

    std::string Rec() { return std::to_string(catalog.SearchId("TESTE_REC")); }

    // The search window of that user with the search loaded, and an editor opened from its menu.
    frmEditarParametros& Open(const std::string& user)
    {
        if (!window) {
            catalog.ConnectAs(user);
            window = std::make_unique<frmPesquisar>();
            window->OnClick_Action = Variant(true);
            ui::Load(*window);
            window->FillCriterionCombos(false);
            window->SetPRegistryEntry("TESTE_REC");
            window->PRegistryEntry_FillOptions(false);
            window->Show();
        }
        window->mnParametros_Click();
        auto editor = std::dynamic_pointer_cast<frmEditarParametros>(window->OpenEditors.back().lock());
        if (!editor) throw std::logic_error("no editor");
        return *editor;
    }
    Keys Stored(const std::string& user)
    {
        Keys rows;
        db::Recordset rs(catalog.database.Connection(),
                         "SELECT id, descrit FROM tbPesquisas_Parametros_UserDefaults WHERE pesquisa_id = " + Rec() +
                             " AND user_descrit = '" + user + "' ORDER BY id");
        for (; !rs.EOF(); rs.MoveNext())
            rows.push_back(core::CStr(rs["id"].Value()) + ":" + core::CStr(rs["descrit"].Value()));
        return rows;
    }
    void Own(std::string user, const Keys& names)
    {
        for (size_t at = user.find('\''); at != std::string::npos; at = user.find('\'', at + 2))
            user.insert(at, "'");
        for (size_t i = 0; i < names.size(); ++i)
            catalog.Execute("INSERT INTO tbPesquisas_Parametros_UserDefaults (id, pesquisa_id, descrit, user_descrit) "
                            "VALUES (" +
                            std::to_string(i) + ", " + Rec() + ", " +
                            (names[i].empty() ? std::string("NULL") : "'" + names[i] + "'") + ", '" + user + "')");
    }
};

TEST_F(EditarParametros, TheUsersOwnRowsOrTheSearchsDecideBothLists)
{
    // Without rows of his own: the search's fields in their order, every other field by name.
    frmEditarParametros& plain = Open("carla");
    EXPECT_EQ(plain.Caption(), "Editar layout dos campos de pesquisa");
    EXPECT_EQ(KeysOf(plain.List2), Defaults);
    EXPECT_EQ(KeysOf(plain.List1), (Keys{"#comissao_c", "#comissao_c_perc", "#comissao_cr", "#comissao_cr_perc",
                                         "#comissao_m_perc", "#estado_id"}));
    EXPECT_EQ(plain.List1.ListItems()(1).SmallIcon(), 1);
    EXPECT_EQ(plain.List2.ListItems()(1).SmallIcon(), 2);
    ui::Unload(plain);
    ui::Unload(*window);
    window.reset();

    // His own rows: a field named twice listed once and the rows after it still come; a field gone
    // from the search shows its name; a row naming no field is left out.
    Own("rui", {"estado_id", "nome", "estado_id", "campo_extinto", "", "comissao"});
    frmEditarParametros& own = Open("rui");
    EXPECT_EQ(KeysOf(own.List2), (Keys{"#estado_id", "#nome", "#campo_extinto", "#comissao"}));
    EXPECT_EQ(Texts(own.List2), "Estado|Cliente|campo_extinto|Comissão");
    EXPECT_EQ(own.List1.ListItems().Count(), 12);
    EXPECT_TRUE(own.List1.ListItems().Exists("#recibo_no"));
    EXPECT_FALSE(own.List1.ListItems().Exists("#nome"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(EditarParametros, AMoveAppendsAtTheEndOfTheOtherListOnceAndMarksTheChange)
{
    frmEditarParametros& f = Open("carla");
    // Nothing selected: no button does anything.
    ui::testkit::Click(f.Command1);
    ui::testkit::Click(f.Command2);
    EXPECT_FALSE(f.ListsChangedForTest());
    EXPECT_EQ(KeysOf(f.List2), Defaults);

    // Offered by ">" and by a double click: last, with the list's picture, selected.
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#estado_id"));
    ui::testkit::Click(f.Command1);
    EXPECT_TRUE(f.ListsChangedForTest());
    ASSERT_EQ(KeysOf(f.List2).back(), "#estado_id");
    EXPECT_EQ(f.List2.ListItems()(10).Text(), "Estado");
    EXPECT_EQ(f.List2.ListItems()(10).SmallIcon(), 2);
    EXPECT_EQ(f.List2.SelectedItem(), &f.List2.ListItems()(10));
    EXPECT_FALSE(f.List1.ListItems().Exists("#estado_id"));
    // The next move waits for a choice.
    EXPECT_EQ(f.List1.SelectedItem(), nullptr);
    ui::testkit::Click(f.Command1);
    EXPECT_EQ(f.List2.ListItems().Count(), 10);
    ui::testkit::DoubleClickItem(f.List1, f.List1.ListItems()("#comissao_c"));
    EXPECT_EQ(KeysOf(f.List2).back(), "#comissao_c");

    // Withdrawn by "<": to the end, not to its place by name.
    ui::testkit::ClickItem(f.List2, f.List2.ListItems()("#nome"));
    ui::testkit::Click(f.Command2);
    EXPECT_EQ(KeysOf(f.List1).back(), "#nome");
    EXPECT_EQ(f.List1.ListItems()("#nome").SmallIcon(), 1);
    ui::testkit::DoubleClickItem(f.List2, f.List2.ListItems()("#recibo_no"));
    EXPECT_EQ(KeysOf(f.List1).back(), "#recibo_no");

    // A key the other list holds already: only removed from its own.
    f.List2.ListItems().Add(-1, "#comissao_m_perc", "% Mediação", 0, 2);
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#comissao_m_perc"));
    ui::testkit::Click(f.Command1);
    EXPECT_FALSE(f.List1.ListItems().Exists("#comissao_m_perc"));
    const Keys offered = KeysOf(f.List2);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "#comissao_m_perc"), 1);
    EXPECT_TRUE(f.ListsChangedForTest());

    // Captions are not edited in place.
    ui::testkit::ClickItem(f.List2, f.List2.ListItems()(1));
    const std::string caption = f.List2.ListItems()(1).Text();
    f.List2.StartLabelEdit();
    ui::testkit::Type(f.List2, "Outro");
    ui::testkit::PressKey(f.List2, ui::vbKeyReturn);
    EXPECT_EQ(f.List2.ListItems()(1).Text(), caption);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(EditarParametros, ADropActsOnlyWhenTheDragCameFromTheOtherListOfThisWindow)
{
    frmEditarParametros& f = Open("carla");
    ui::ListItem& estado = f.List1.ListItems()("#estado_id");

    // Onto its own list: nothing moves, the source is forgotten.
    ui::testkit::DragItem(f.List1, estado, f.List1);
    EXPECT_EQ(f.DragSourceForTest(), "");
    EXPECT_FALSE(f.ListsChangedForTest());

    // Released outside both lists: the source stays recorded, nothing moves.
    ui::testkit::DragItem(f.List1, estado, f.Command3);
    EXPECT_EQ(f.DragSourceForTest(), "List1");
    EXPECT_EQ(KeysOf(f.List2), Defaults);

    // From the available list onto the search fields: offered, and the source forgotten.
    ui::testkit::DragItem(f.List1, estado, f.List2);
    EXPECT_EQ(KeysOf(f.List2).back(), "#estado_id");
    EXPECT_EQ(f.DragSourceForTest(), "");
    EXPECT_TRUE(f.ListsChangedForTest());
    ui::testkit::DragItem(f.List2, f.List2.ListItems()("#nome"), f.List1);
    EXPECT_EQ(KeysOf(f.List1).back(), "#nome");

    // A row dragged in from another editor's list moves nothing here.
    frmEditarParametros& other = Open("carla");
    other.Move(f.Left() + f.Width(), f.Top());
    const Keys before = KeysOf(f.List2);
    ui::testkit::DragItem(f.List1, f.List1.ListItems()(1), f.List1);
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()(1));
    ui::testkit::DragItem(other.List1, other.List1.ListItems()(1), f.List2);
    EXPECT_EQ(KeysOf(f.List2), before);
    EXPECT_EQ(other.DragSourceForTest(), "List1");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(EditarParametros, OKStoresTheListInOrderAndTheSearchWindowShowsItAtOnce)
{
    // No move: nothing written, no reload (a row stored meanwhile does not show).
    frmEditarParametros& idle = Open("o'neil");
    // The search's fields as the window shows them to him (his rights withhold the commissions).
    const Keys shown = Offered(*window);
    ASSERT_EQ(shown.front(), "recibo_no");
    Own("o'neil", {"estado_id"});
    ui::testkit::Click(idle.Command3);
    EXPECT_FALSE(idle.IsLoaded());
    EXPECT_EQ(Offered(*window).front(), "recibo_no");
    catalog.Execute("DELETE FROM tbPesquisas_Parametros_UserDefaults");

    // Moves, then OK: ids 0, 1, 2 ... in list order; the window lists them at once.
    frmEditarParametros& f = Open("o'neil");
    ui::testkit::ClickItem(f.List2, f.List2.ListItems()("#recibo_no"));
    ui::testkit::Click(f.Command2);
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#estado_id"));
    ui::testkit::Click(f.Command1);
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#recibo_no"));
    ui::testkit::Click(f.Command1);
    ui::testkit::Click(f.Command3);
    const Keys stored{"0:nome",        "1:comissao",     "2:comissao_perc", "3:comissao_m", "4:executivo_id",
                      "5:comercial_id", "6:origem_id",   "7:premio_total",  "8:estado_id",  "9:recibo_no"};
    EXPECT_EQ(Stored("o''neil"), stored);
    EXPECT_EQ(Offered(*window), (Keys{"nome", "premio_total", "estado_id", "recibo_no"}));
    EXPECT_FALSE(f.IsLoaded());

    // The third INSERT refused: his rows as they were, the editor open and still changed, no reload.
    frmEditarParametros& refused = Open("o'neil");
    ui::testkit::ClickItem(refused.List2, refused.List2.ListItems()("#nome"));
    ui::testkit::Click(refused.Command2);
    failing = "VALUES (2, ";
    ui::testkit::Click(refused.Command3);
    failing.clear();
    EXPECT_TRUE(refused.IsLoaded());
    EXPECT_TRUE(refused.ListsChangedForTest());
    EXPECT_EQ(Stored("o''neil"), stored);
    EXPECT_EQ(Offered(*window).front(), "nome");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Command3_Click");
    EXPECT_EQ(capture.Reports()[0].object, "frmEditarParametros");

    // Two editors saved one after the other: the second's list stays. An emptied list gives the
    // search's fields back, in the window and in the next editor.
    frmEditarParametros& first = Open("o'neil");
    frmEditarParametros& second = Open("o'neil");
    ui::testkit::ClickItem(first.List2, first.List2.ListItems()(1));
    ui::testkit::Click(first.Command2);
    while (second.List2.ListItems().Count() > 0) {
        ui::testkit::ClickItem(second.List2, second.List2.ListItems()(1));
        ui::testkit::Click(second.Command2);
    }
    ui::testkit::Click(first.Command3);
    EXPECT_EQ(Stored("o''neil").size(), 9u);
    ui::testkit::Click(second.Command3);
    EXPECT_EQ(Stored("o''neil"), Keys{});
    EXPECT_EQ(Offered(*window), shown);
    frmEditarParametros& next = Open("o'neil");
    EXPECT_EQ(KeysOf(next.List2), Defaults);
    ui::Unload(next);
    ui::Unload(refused);
}

TEST_F(EditarParametros, RendersAfterTwoMoves)
{
    frmEditarParametros& f = Open("carla");
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#estado_id"));
    ui::testkit::Click(f.Command1);
    ui::testkit::ClickItem(f.List2, f.List2.ListItems()("#nome"));
    ui::testkit::Click(f.Command2);
    ui::testkit::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(f, std::string(LUMENO_ARTIFACTS_DIR) + "/editar-parametros.png"));
}

} // namespace
