// The user's editor of a search's list columns and sort: loading, moves and the sort list's rules,
// and the save that the search window lists at once.
#include "search/editors/frmEditarLista.h"

#include "common/modEncriptSerial.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/StatementLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using core::Variant;
using search::Data;
using search::frmEditarLista;
using search::frmPesquisar;

namespace {

using Keys = std::vector<std::string>;

dbschema::Refusals refusals;

Keys KeysOf(ui::ListView& list)
{
    Keys keys;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        keys.push_back(list.ListItems()(i).Key());
    return keys;
}

// The search window's list columns, by caption.
Keys Columns(frmPesquisar& w)
{
    Keys captions;
    for (int i = 1; i <= w.ListView1.ColumnHeaders().Count(); ++i)
        captions.push_back(w.ListView1.ColumnHeaders()(i).Text());
    return captions;
}

const Keys DefaultColumns{"#recibo_no",  "#nome",       "#estado_id",       "#premio_total",
                          "#comissao",   "#comissao_perc", "#comissao_m",   "#comissao_m_perc",
                          "#comissao_c", "#comissao_c_perc", "#comissao_cr", "#comissao_cr_perc"};
const Keys Others{"#comercial_id", "#executivo_id", "#origem_id"};
const Keys DefaultSort{"#recibo_no"};

class EditarLista : public ::testing::Test
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusalsSession>(engine.Open(settings), refusals));
                               }};
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    std::unique_ptr<frmPesquisar> window;

    void SetUp() override { refusals = {}; }
    void TearDown() override
    {
        refusals = {};
        Close();
    }

    std::string Rec() { return std::to_string(catalog.SearchId("TESTE_REC")); }

    void Close()
    {
        if (window) ui::Unload(*window);
        window.reset();
    }
    // The search window of that user with the search loaded.
    frmPesquisar& Search(const std::string& user)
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
        return *window;
    }
    // An editor opened from the search window's menu; the probes from the one numbered failProbe of
    // its loading on fail, with no server to reconnect to (0: none).
    frmEditarLista& Open(const std::string& user, int failProbe = 0)
    {
        frmPesquisar& w = Search(user);
        if (failProbe) {
            Data.strSQLMasterConnString = Data.strSQLSecondaryConnString = modEncriptSerial::EncriptSerial(
                "Provider=SQLOLEDB;Data Source=/nenhum/servidor;Initial Catalog=Lumeno", search::ComponentTexts);
            refusals.refuseProbeFrom = refusals.probes + failProbe;
        }
        w.mnCampos_Listagem_Click();
        refusals.refuseProbeFrom = 0;
        auto editor = std::dynamic_pointer_cast<frmEditarLista>(w.OpenEditors.back().lock());
        if (!editor) throw std::logic_error("no editor");
        return *editor;
    }
    static std::string Quoted(std::string text)
    {
        for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
            text.insert(at, "'");
        return "'" + text + "'";
    }
    void Own(const char* table, const std::string& user, const Keys& names)
    {
        for (size_t i = 0; i < names.size(); ++i)
            catalog.Execute(std::string("INSERT INTO ") + table + " (id, pesquisa_id, descrit, user_descrit) VALUES (" +
                            std::to_string(i) + ", " + Rec() + ", " +
                            (names[i].empty() ? std::string("NULL") : Quoted(names[i])) + ", " + Quoted(user) + ")");
    }
    Keys Stored(const char* table, const std::string& user)
    {
        Keys rows;
        db::Recordset rs(catalog.database.Connection(), std::string("SELECT id, descrit FROM ") + table +
                                                            " WHERE pesquisa_id = " + Rec() +
                                                            " AND user_descrit = " + Quoted(user) + " ORDER BY id");
        for (; !rs.EOF(); rs.MoveNext())
            rows.push_back(core::CStr(rs["id"].Value()) + ":" + core::CStr(rs["descrit"].Value()));
        return rows;
    }
};

TEST_F(EditarLista, LoadsTheColumnsAndTheSortEachFromTheUsersRowsOrTheSearchs)
{
    const struct
    {
        const char* name;
        Keys ownColumns, ownSort;
        int failProbe;
        Keys available, columns, sort;
        bool loaded;
    } cases[] = {
        {"the search's columns and sort", {}, {}, 0, Others, DefaultColumns, DefaultSort, true},
        {"his columns (one named twice, one gone) with the search's sort",
         {"estado_id", "nome", "estado_id", "campo_extinto", ""},
         {},
         0,
         {"#comercial_id", "#comissao", "#comissao_c", "#comissao_c_perc", "#comissao_cr", "#comissao_cr_perc",
          "#comissao_m", "#comissao_m_perc", "#comissao_perc", "#executivo_id", "#origem_id", "#premio_total",
          "#recibo_no"},
         {"#estado_id", "#nome", "#campo_extinto"},
         DefaultSort,
         true},
        {"the search's columns with his sort, of fields that are not columns",
         {},
         {"origem_id", "nome", "comercial_id"},
         0,
         Others,
         DefaultColumns,
         {"#origem_id", "#nome", "#comercial_id"},
         true},
        {"the probe before the columns fails", {}, {}, 2, Others, {}, {}, false},
        {"the probe before the sort fails", {}, {}, 3, Others, DefaultColumns, {}, false},
    };
    for (const auto& c : cases) {
        catalog.Execute("DELETE FROM tbPesquisas_List_UserDefaults");
        catalog.Execute("DELETE FROM tbPesquisas_List_Order_UserDefaults");
        Own("tbPesquisas_List_UserDefaults", "rui", c.ownColumns);
        Own("tbPesquisas_List_Order_UserDefaults", "rui", c.ownSort);
        frmEditarLista& f = Open("rui", c.failProbe);
        EXPECT_EQ(KeysOf(f.List1), c.available) << c.name;
        EXPECT_EQ(KeysOf(f.List2), c.columns) << c.name;
        EXPECT_EQ(KeysOf(f.List3), c.sort) << c.name;
        EXPECT_FALSE(f.ListsChangedForTest()) << c.name;
        EXPECT_TRUE(f.IsLoaded()) << c.name;
        if (c.loaded) {
            EXPECT_EQ(f.List1.ListItems()(1).SmallIcon(), 1) << c.name;
            EXPECT_EQ(f.List2.ListItems()(1).SmallIcon(), 2) << c.name;
            EXPECT_EQ(f.List3.ListItems()(1).SmallIcon(), 3) << c.name;
        }
        Close();
    }
    // A field gone from the search shows its name.
    Own("tbPesquisas_List_UserDefaults", "rui", {"campo_extinto", "estado_id"});
    frmEditarLista& f = Open("rui");
    EXPECT_EQ(f.List2.ListItems()(1).Text(), "campo_extinto");
    EXPECT_EQ(f.List2.ListItems()(2).Text(), "Estado");
    EXPECT_EQ(f.Caption(), "Editar layout das colunas");
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(EditarLista, MovesAndTheSortListsRules)
{
    using Act = std::function<void(frmEditarLista&)>;
    auto item = [](ui::ListView& list, const char* key) -> ui::ListItem& { return list.ListItems()(key); };
    const struct
    {
        const char* name;
        Act act;
        Keys available, columns, sort;
        bool changed;
        std::string dragSource;
    } cases[] = {
        {"> with nothing chosen", [](frmEditarLista& f) { ui::testkit::Click(f.Command1); }, Others, DefaultColumns,
         DefaultSort, false, ""},
        {"< with nothing chosen", [](frmEditarLista& f) { ui::testkit::Click(f.Command2); }, Others, DefaultColumns,
         DefaultSort, false, ""},
        {"> on a chosen field: last of the columns",
         [&](frmEditarLista& f) {
             ui::testkit::ClickItem(f.List1, item(f.List1, "#executivo_id"));
             ui::testkit::Click(f.Command1);
             EXPECT_EQ(f.List2.SelectedItem(), &item(f.List2, "#executivo_id"));
             EXPECT_EQ(item(f.List2, "#executivo_id").SmallIcon(), 2);
         },
         {"#comercial_id", "#origem_id"}, [] {
             Keys k = DefaultColumns;
             k.push_back("#executivo_id");
             return k;
         }(), DefaultSort, true, ""},
        {"a double click on a column moves it back to the end, out of the sort",
         [&](frmEditarLista& f) { ui::testkit::DoubleClickItem(f.List2, item(f.List2, "#recibo_no")); },
         {"#comercial_id", "#executivo_id", "#origem_id", "#recibo_no"},
         Keys(DefaultColumns.begin() + 1, DefaultColumns.end()), {}, true, ""},
        {"< takes the sort row of its caption wherever it stands",
         [&](frmEditarLista& f) {
             ui::testkit::DragItem(f.List2, item(f.List2, "#nome"), f.List3);
             ui::testkit::DragItem(f.List2, item(f.List2, "#estado_id"), f.List3);
             ui::testkit::ClickItem(f.List2, item(f.List2, "#nome"));
             ui::testkit::Click(f.Command2);
             EXPECT_EQ(item(f.List1, "#nome").SmallIcon(), 1);
         },
         {"#comercial_id", "#executivo_id", "#origem_id", "#nome"},
         [] {
             Keys k = DefaultColumns;
             k.erase(k.begin() + 1);
             return k;
         }(),
         {"#recibo_no", "#estado_id"}, true, "List2"},
        {"a column dropped on the sort list: last, not chosen",
         [&](frmEditarLista& f) {
             ui::testkit::DragItem(f.List2, item(f.List2, "#premio_total"), f.List3);
             EXPECT_EQ(item(f.List3, "#premio_total").SmallIcon(), 3);
             EXPECT_EQ(item(f.List3, "#premio_total").Text(), "Prémio");
             EXPECT_EQ(f.List3.SelectedItem(), nullptr);
         },
         Others, DefaultColumns, {"#recibo_no", "#premio_total"}, true, "List2"},
        {"a column already sorting is refused by the sort list",
         [&](frmEditarLista& f) { ui::testkit::DragItem(f.List2, item(f.List2, "#recibo_no"), f.List3); }, Others,
         DefaultColumns, DefaultSort, false, "List2"},
        {"a field that is not a column is refused by the sort list",
         [&](frmEditarLista& f) { ui::testkit::DragItem(f.List1, item(f.List1, "#origem_id"), f.List3); }, Others,
         DefaultColumns, DefaultSort, false, "List1"},
        {"drops between the first two lists",
         [&](frmEditarLista& f) {
             ui::testkit::DragItem(f.List1, item(f.List1, "#origem_id"), f.List2);
             ui::testkit::DragItem(f.List2, item(f.List2, "#nome"), f.List1);
         },
         {"#comercial_id", "#executivo_id", "#nome"},
         [] {
             Keys k = DefaultColumns;
             k.erase(k.begin() + 1);
             k.push_back("#origem_id");
             return k;
         }(),
         DefaultSort, true, ""},
        {"a drop on a row's own list",
         [&](frmEditarLista& f) {
             ui::testkit::DragItem(f.List1, item(f.List1, "#origem_id"), f.List1);
             ui::testkit::DragItem(f.List2, item(f.List2, "#nome"), f.List2);
         },
         Others, DefaultColumns, DefaultSort, false, ""},
        {"a double click on a sort row",
         [&](frmEditarLista& f) { ui::testkit::DoubleClickItem(f.List3, item(f.List3, "#recibo_no")); }, Others,
         DefaultColumns, {}, true, ""},
        {"Delete on a chosen sort row",
         [&](frmEditarLista& f) {
             ui::testkit::ClickItem(f.List3, item(f.List3, "#recibo_no"));
             ui::testkit::PressKey(f.List3, ui::vbKeyDelete);
         },
         Others, DefaultColumns, {}, true, ""},
        {"Delete and double clicks on an emptied sort list",
         [&](frmEditarLista& f) {
             ui::testkit::DoubleClickItem(f.List3, item(f.List3, "#recibo_no"));
             ui::testkit::DoubleClick(f.List3);
             ui::testkit::FocusTo(f.List3);
             ui::testkit::PressKey(f.List3, ui::vbKeyDelete);
         },
         Others, DefaultColumns, {}, true, ""},
        {"Delete in the first two lists",
         [&](frmEditarLista& f) {
             ui::testkit::ClickItem(f.List1, item(f.List1, "#origem_id"));
             ui::testkit::PressKey(f.List1, ui::vbKeyDelete);
             ui::testkit::ClickItem(f.List2, item(f.List2, "#recibo_no"));
             ui::testkit::PressKey(f.List2, ui::vbKeyDelete);
         },
         Others, DefaultColumns, DefaultSort, false, ""},
    };
    for (const auto& c : cases) {
        frmEditarLista& f = Open("carla");
        c.act(f);
        EXPECT_EQ(KeysOf(f.List1), c.available) << c.name;
        EXPECT_EQ(KeysOf(f.List2), c.columns) << c.name;
        EXPECT_EQ(KeysOf(f.List3), c.sort) << c.name;
        EXPECT_EQ(f.ListsChangedForTest(), c.changed) << c.name;
        EXPECT_EQ(f.DragSourceForTest(), c.dragSource) << c.name;
        ui::Unload(f);
    }

    // Captions are not edited in place, in any of the three lists.
    frmEditarLista& f = Open("carla");
    for (ui::ListView* list : {&f.List1, &f.List2, &f.List3}) {
        ui::ListItem& first = list->ListItems()(1);
        const std::string caption = first.Text();
        ui::testkit::ClickItem(*list, first);
        list->StartLabelEdit();
        ui::testkit::Type(*list, "Outro");
        ui::testkit::PressKey(*list, ui::vbKeyReturn);
        EXPECT_EQ(first.Text(), caption) << list->Name();
    }
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(EditarLista, OKStoresBothListsAndTheSearchWindowListsWithThem)
{
    const std::string user = "o'neil";
    dbschema::StatementLog log;
    auto listings = [&] { return log.Matching("FROM tbTeste_Recibos").size(); };

    // No edit: nothing written, nothing listed.
    Search(user).Listar(false, 0, "");
    frmEditarLista& idle = Open(user);
    const Keys shown = Columns(*window);
    size_t listed = listings();
    ui::testkit::Click(idle.Command3);
    EXPECT_FALSE(idle.IsLoaded());
    EXPECT_EQ(listings(), listed);
    EXPECT_EQ(log.Matching("INSERT INTO").size(), 0u);

    // Edits: both sets stored with ids from 0 in list order; the window lists them at once.
    frmEditarLista& f = Open(user);
    while (f.List2.ListItems().Count() > 2) {
        ui::testkit::ClickItem(f.List2, f.List2.ListItems()(3));
        ui::testkit::Click(f.Command2);
    }
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#premio_total"));
    ui::testkit::Click(f.Command1);
    ui::testkit::DragItem(f.List2, f.List2.ListItems()("#premio_total"), f.List3);
    ui::testkit::DragItem(f.List2, f.List2.ListItems()("#nome"), f.List3);
    ui::testkit::DoubleClickItem(f.List3, f.List3.ListItems()("#recibo_no"));
    ui::testkit::Click(f.Command3);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Stored("tbPesquisas_List_UserDefaults", user), (Keys{"0:recibo_no", "1:nome", "2:premio_total"}));
    EXPECT_EQ(Stored("tbPesquisas_List_Order_UserDefaults", user), (Keys{"0:premio_total", "1:nome"}));
    EXPECT_EQ(Columns(*window), (Keys{"Recibo", "Cliente", "Prémio"}));
    ASSERT_EQ(listings(), listed + 1);
    const std::string query = log.Matching("FROM tbTeste_Recibos").back();
    EXPECT_EQ(query.substr(query.rfind(" ORDER BY ")), " ORDER BY premio_total,nome") << query;
    Keys receipts;
    for (int i = 1; i <= window->ListView1.ListItems().Count(); ++i)
        receipts.push_back(window->ListView1.ListItems()(i).Text());
    EXPECT_EQ(receipts, (Keys{"R-0002", "R-0004", "R-0001", "R-0003"}));
    listed = listings();

    // The INSERT of the sort refused: both sets as they were, the editor open and changed, no listing.
    frmEditarLista& refused = Open(user);
    ui::testkit::DoubleClickItem(refused.List3, refused.List3.ListItems()("#nome"));
    ui::testkit::DoubleClickItem(refused.List2, refused.List2.ListItems()("#recibo_no"));
    refusals.fragment = "INSERT INTO tbPesquisas_List_Order_UserDefaults";
    ui::testkit::Click(refused.Command3);
    refusals.fragment.clear();
    EXPECT_TRUE(refused.IsLoaded());
    EXPECT_TRUE(refused.ListsChangedForTest());
    EXPECT_EQ(KeysOf(refused.List2), (Keys{"#nome", "#premio_total"}));
    EXPECT_EQ(Stored("tbPesquisas_List_UserDefaults", user), (Keys{"0:recibo_no", "1:nome", "2:premio_total"}));
    EXPECT_EQ(Stored("tbPesquisas_List_Order_UserDefaults", user), (Keys{"0:premio_total", "1:nome"}));
    EXPECT_EQ(listings(), listed);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Command3_Click");
    EXPECT_EQ(capture.Reports()[0].object, "frmEditarLista");
    ui::Unload(refused);

    // Inside a caller's transaction the save is his: left open, and gone with his rollback.
    frmEditarLista& joined = Open(user);
    ui::testkit::DoubleClickItem(joined.List3, joined.List3.ListItems()("#nome"));
    Data.SqlServer().BeginTrans();
    ui::testkit::Click(joined.Command3);
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Stored("tbPesquisas_List_Order_UserDefaults", user), (Keys{"0:premio_total", "1:nome"}));

    // Two editors saved one after the other: the second's lists stay. An emptied sort list gives the
    // search's sort back and keeps his columns; emptied columns give the search's columns back.
    frmEditarLista& first = Open(user);
    frmEditarLista& second = Open(user);
    ui::testkit::DoubleClickItem(first.List2, first.List2.ListItems()("#nome"));
    while (second.List3.ListItems().Count() > 0)
        ui::testkit::DoubleClickItem(second.List3, second.List3.ListItems()(1));
    ui::testkit::Click(first.Command3);
    EXPECT_EQ(Stored("tbPesquisas_List_UserDefaults", user), (Keys{"0:recibo_no", "1:premio_total"}));
    ui::testkit::Click(second.Command3);
    EXPECT_EQ(Stored("tbPesquisas_List_UserDefaults", user), (Keys{"0:recibo_no", "1:nome", "2:premio_total"}));
    EXPECT_EQ(Stored("tbPesquisas_List_Order_UserDefaults", user), Keys{});
    frmEditarLista& next = Open(user);
    EXPECT_EQ(KeysOf(next.List3), DefaultSort);
    while (next.List2.ListItems().Count() > 0)
        ui::testkit::DoubleClickItem(next.List2, next.List2.ListItems()(1));
    ui::testkit::Click(next.Command3);
    EXPECT_EQ(Stored("tbPesquisas_List_UserDefaults", user), Keys{});
    EXPECT_EQ(Columns(*window), shown);
    EXPECT_EQ(capture.Reports().size(), 1u) << ::testing::PrintToString(capture.Reports());
}

TEST_F(EditarLista, ClosesWithItsSearchWindowWritingNothing)
{
    frmEditarLista& f = Open("carla");
    ui::testkit::DoubleClickItem(f.List3, f.List3.ListItems()(1));
    std::weak_ptr<ui::Form> editor = std::dynamic_pointer_cast<ui::Form>(f.shared_from_this());
    Close();
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(editor.expired() || !editor.lock()->IsLoaded());
    EXPECT_EQ(Stored("tbPesquisas_List_Order_UserDefaults", "carla"), Keys{});
}

TEST_F(EditarLista, RendersWithAColumnAndASortFieldMoved)
{
    frmEditarLista& f = Open("carla");
    ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#executivo_id"));
    ui::testkit::Click(f.Command1);
    ui::testkit::DragItem(f.List2, f.List2.ListItems()("#premio_total"), f.List3);
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(f.ScaleWidth(), 10395);
    EXPECT_EQ(f.ScaleHeight(), 6765);
    // Centred over the search window that shows it, within a pixel's rounding.
    EXPECT_NEAR(f.Left() + f.Width() / 2, window->Left() + window->Width() / 2, 15);
    EXPECT_NEAR(f.Top() + f.Height() / 2, window->Top() + window->Height() / 2, 15);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(f, std::string(LUMENO_ARTIFACTS_DIR) + "/editar-lista.png"));
}

} // namespace
