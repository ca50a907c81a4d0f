// A user's own sets of a search as the search window lists them, and the editors beside the
// window: alive while loaded, closed with the window or when another search is loaded into it.
#include "search/window/frmPesquisar.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/editors/SearchEditor.h"
#include "search/engine/ReporDefinicoes.h"
#include "search/engine/UserSets.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;
using search::UserSet;

namespace {

class UserSetsWindow : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;

    std::unique_ptr<frmPesquisar> Loaded(const std::string& key = "TESTE_REC")
    {
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry(key);
        w->PRegistryEntry_FillOptions(false);
        return w;
    }
    long Rec() { return catalog.SearchId("TESTE_REC"); }
    // The captions and widths of the listed columns, as "caption:width".
    std::vector<std::string> Listed(const std::string& user)
    {
        catalog.ConnectAs(user);
        auto w = Loaded();
        w->Listar(false, 0, "");
        std::vector<std::string> columns;
        for (int i = 1; i <= w->ListView1.ColumnHeaders().Count(); ++i)
            columns.push_back(w->ListView1.ColumnHeaders()(i).Text() + ":" +
                              std::to_string(long(w->ListView1.ColumnHeaders()(i).Width())));
        ui::Unload(*w);
        return columns;
    }
    // The rows in the order the window lists them, by receipt number.
    std::vector<std::string> Order(const std::string& user)
    {
        catalog.ConnectAs(user);
        auto w = Loaded();
        w->Listar(false, 0, "");
        std::vector<std::string> numbers;
        int numberColumn = 0;
        for (int i = 1; i <= w->ListView1.ColumnHeaders().Count(); ++i)
            if (w->ListView1.ColumnHeaders()(i).Text() == "Recibo") numberColumn = i;
        for (int i = 1; numberColumn && i <= w->ListView1.ListItems().Count(); ++i) {
            ui::ListItem& item = w->ListView1.ListItems()(i);
            numbers.push_back(numberColumn == 1 ? item.Text() : item.SubItems(numberColumn - 1));
        }
        ui::Unload(*w);
        return numbers;
    }
    void Save(const std::string& user, UserSet set, const std::vector<std::string>& names)
    {
        catalog.ConnectAs(user);
        search::SaveUserSets(Data.SqlServer(), Rec(), user, {{set, names}});
    }
};

using Columns = std::vector<std::string>;

// The rule of a user's rows against the search's, from the listing's side.
TEST_F(UserSetsWindow, AUsersSetReplacesTheSearchsWholeUntilHeEmptiesItOrResets)
{
    const Columns defaults = Listed("carla");
    ASSERT_GT(defaults.size(), 4u);
    EXPECT_EQ(defaults[0], "Recibo:1200");
    EXPECT_EQ(defaults[1], "Cliente:3000");

    Save("carla", UserSet::List, {"nome", "recibo_no"});
    EXPECT_EQ(Listed("carla"), (Columns{"Cliente:3000", "Recibo:1200"})) << "exactly his two";
    EXPECT_EQ(Listed("rui"), defaults) << "another user keeps the search's";

    // His own columns with the search's order: the sets are decided apart.
    catalog.Execute("UPDATE tbPesquisas_List_Order SET descrit = 'nome' WHERE pesquisa_id = " + std::to_string(Rec()));
    const std::vector<std::string> byClient = Order("rui");
    ASSERT_FALSE(byClient.empty());
    EXPECT_EQ(Order("carla"), byClient);

    // A column the search gains later does not reach him until the reset.
    catalog.Execute("INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) VALUES (" +
                    std::to_string(defaults.size()) + ", " + std::to_string(Rec()) + ", 'origem_id')");
    EXPECT_EQ(Listed("carla"), (Columns{"Cliente:3000", "Recibo:1200"}));
    EXPECT_EQ(Listed("rui").back(), "Origem:1200");
    catalog.ConnectAs("carla");
    search::ReporDefinicoes(Data.SqlServer(), Rec(), "carla");
    EXPECT_EQ(Listed("carla").back(), "Origem:1200");

    // Saving none gives him the search's again.
    Save("carla", UserSet::List, {"recibo_no"});
    EXPECT_EQ(Listed("carla"), (Columns{"Recibo:1200"}));
    Save("carla", UserSet::List, {});
    EXPECT_EQ(Listed("carla"), Listed("rui"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(UserSetsWindow, WidthsAndTheNumberingOfTheSearchsColumns)
{
    const std::string id = std::to_string(Rec());
    catalog.Execute("DELETE FROM tbPesquisas_List WHERE pesquisa_id = " + id);
    for (const auto& [n, field] : {std::pair<int, const char*>{0, "recibo_no"}, {1, "nome"}, {3, "origem_id"}})
        catalog.Execute("INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) VALUES (" + std::to_string(n) + ", " +
                        id + ", '" + field + "')");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width = NULL WHERE name = 'recibo_no' AND pesquisa_id = " + id);
    catalog.Execute("UPDATE tbPesquisas_Fields SET width = 0 WHERE name = 'nome' AND pesquisa_id = " + id);
    // Numbered 0, 1, 3: two columns; a width Null or 0 lists 1000 twips wide.
    EXPECT_EQ(Listed("carla"), (Columns{"Recibo:1000", "Cliente:1000"}));
    // His own width comes before the field's.
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width) VALUES (" +
                    id + ", 'carla', 'nome', 2500)");
    EXPECT_EQ(Listed("carla"), (Columns{"Recibo:1000", "Cliente:2500"}));
    EXPECT_TRUE(capture.Reports().empty());
}

// An editor as the search window opens them, counting its own load.
class CountingEditor : public search::SearchEditor
{
public:
    CountingEditor() : SearchEditor("frmContador", "Contador", ui::Rect{0, 0, 3000, 2000}) {}
    int loads = 0, unloads = 0;

protected:
    void Form_Load() override { ++loads; }
    void Form_Unload(int&) override { ++unloads; }
};

std::weak_ptr<CountingEditor> OpenEditor(frmPesquisar& w)
{
    auto editor = std::make_shared<CountingEditor>();
    editor->MainClass = w.AsCaller();
    editor->Show(ui::vbModeless, &w);
    w.OpenEditors.push_back(editor);
    return editor;
}

TEST_F(UserSetsWindow, EditorsLiveWhileLoadedAndGoWithTheirWindowOrItsSearch)
{
    catalog.ConnectAs("carla");
    auto w = Loaded();
    std::weak_ptr<CountingEditor> first = OpenEditor(*w), second = OpenEditor(*w);
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(first.lock()->loads, 1) << "its own load runs once when shown";
    EXPECT_EQ(&first.lock()->Window(), w.get());

    // The same search loaded again (a save of the search fields editor) closes none.
    w->PRegistryEntry_FillOptions(false);
    EXPECT_TRUE(first.lock() && first.lock()->IsLoaded());
    EXPECT_TRUE(second.lock() && second.lock()->IsLoaded());

    // Another search loaded into the window closes both, as by their close boxes.
    catalog.Execute("INSERT INTO tbPesquisas (chave, primary_key, title, use_defaults) VALUES ('TESTE_OUTRA', "
                    "'recibo_id', 'Outra', 0)");
    w->SetPRegistryEntry("TESTE_OUTRA");
    w->PRegistryEntry_FillOptions(false);
    ui::testkit::ProcessEvents(10);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(w->OpenEditors.empty());

    // Closing the window unloads what it opened.
    auto third = OpenEditor(*w);
    ASSERT_FALSE(third.expired());
    ui::Unload(*w);
    ui::testkit::ProcessEvents(10);
    EXPECT_TRUE(third.expired());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST(SearchEditorWindow, WithoutASearchWindowRaises91)
{
    CountingEditor editor;
    try {
        editor.Window();
        ADD_FAILURE() << "no window";
    } catch (const core::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 91);
    }
    editor.MainClass = Variant(core::ObjectPtr());
    EXPECT_THROW(editor.Window(), core::RuntimeError);
}

} // namespace
