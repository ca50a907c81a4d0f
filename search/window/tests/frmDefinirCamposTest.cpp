// The administrator's editor of a search's fields and tables: loading, the lock and its password,
// the commands that open the dialogs or remove rows, and the two ways of its save.
#include "search/editors/frmDefinirCampos.h"

#include "db/testing/StatementLog.h"
#include "platform/db/PasswordHash.h"
#include "search/editors/frmDefinirCamposSub.h"
#include "search/editors/frmDefinirCamposSub1.h"
#include "search/window/tests/DefinitionEditorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using core::Variant;
using search::Data;
using search::frmDefinirCampos;
using search::frmPesquisar;

namespace {

using namespace search::testing;
using DefinirCampos = DefinitionEditor;

TEST_F(DefinirCampos, LoadsTheFieldsAndTablesByNameLockedWithTheUsersOwnPrintWidths)
{
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
                    "VALUES (" + Rec() + ", 'rui', 'nome', 4000, 2200)");
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
                    "VALUES (" + Rec() + ", 'rui', 'recibo_no', 4000, NULL)");
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
                    "VALUES (" + Rec() + ", 'ana', 'estado_id', 4000, 3300)");
    const Texts fields{"#comercial_id",    "#comissao",        "#comissao_c",    "#comissao_c_perc", "#comissao_cr",
                       "#comissao_cr_perc", "#comissao_m",     "#comissao_m_perc", "#comissao_perc",  "#estado_id",
                       "#executivo_id",    "#nome",            "#origem_id",     "#premio_total",    "#recibo_no"};
    const struct
    {
        const char* name;
        int failProbe;
        Texts tables;
    } cases[] = {
        {"a whole load", 0, {"#0", "#1"}},
        {"the probe before the tables fails", 2, {}},
    };
    for (const auto& c : cases) {
        frmDefinirCampos& f = Open("rui", c.failProbe);
        EXPECT_EQ(KeysOf(f.ListView1), fields) << c.name;
        EXPECT_EQ(KeysOf(f.ListView2), c.tables) << c.name;
        EXPECT_TRUE(f.Locked) << c.name;
        EXPECT_TRUE(AdministratorsDisabled(f)) << c.name;
        EXPECT_TRUE(f.Command5.Enabled()) << c.name;
        Close();
    }

    frmDefinirCampos& f = Open("rui");
    EXPECT_EQ(f.Caption(), "Campos e Tabelas");
    EXPECT_EQ(Row(f.ListView1, "#nome"), "nome|Cliente|Text|3000|2200|0| | | | ") << "his own print width";
    EXPECT_EQ(Row(f.ListView1, "#recibo_no"), "recibo_no|Recibo|Text|1200|1000|0| | | | ") << "his Null width";
    EXPECT_EQ(Row(f.ListView1, "#estado_id"), "estado_id|Estado|Number|1200|1000|1|0| | | ");
    EXPECT_EQ(f.ListView1.ListItems()(1).SmallIcon(), 1);
    EXPECT_EQ(Row(f.ListView2, "#1"), "Todos os recibos|SELECT * FROM tbTeste_Recibos");
    EXPECT_EQ(f.ListView2.ListItems()(1).SmallIcon(), 2);
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(DefinirCampos, OnlyTheRightPasswordTypedInAMaskedBoxUnlocks)
{
    const struct
    {
        const char* name;
        std::string setting; // "-": none written
        std::string answer;
        bool unlocks;
    } cases[] = {
        {"a wrong answer", "-", "qz7wk3mv9P", false},
        {"an empty or cancelled box", "-", "", false},
        {"the right answer", "-", Password, true},
        {"the right answer, the setting another password's", db::HashPassword("Outra senha"), Password, false},
        {"the other password", db::HashPassword("Outra senha"), "Outra senha", true},
        {"a setting that is no hash", Password, Password, false},
        {"an empty setting", "", Password, false},
    };
    for (const auto& c : cases) {
        if (c.setting != "-") SetHash(c.setting);
        frmDefinirCampos& f = Open();
        const size_t shown = prompts.Shown().size();
        Unlock(f, c.answer, !c.unlocks);
        ASSERT_GT(prompts.Shown().size(), shown) << c.name;
        const auto& box = prompts.Shown()[shown];
        EXPECT_EQ(box.kind, "InputBox") << c.name;
        EXPECT_EQ(box.title, "Acesso Restrito") << c.name;
        EXPECT_TRUE(box.masked) << c.name;
        if (!c.unlocks) {
            ASSERT_EQ(prompts.Shown().size(), shown + 2) << c.name;
            EXPECT_EQ(prompts.Shown()[shown + 1].title, "Acesso Restrito") << c.name;
            EXPECT_EQ(prompts.Shown()[shown + 1].buttons & 0x70, ui::vbCritical) << c.name;
        }
        EXPECT_EQ(f.Locked, !c.unlocks) << c.name;
        EXPECT_TRUE(c.unlocks ? AdministratorsEnabled(f) : AdministratorsDisabled(f)) << c.name;
        EXPECT_EQ(prompts.Pending(), 0u) << c.name;

        // At most one prompt per opening.
        ui::testkit::DoubleClickWindow(f, 8100, 3500);
        ui::testkit::ProcessEvents(300);
        EXPECT_EQ(prompts.Shown().size(), shown + (c.unlocks ? 1 : 2)) << c.name;
        Close();
    }
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(DefinirCampos, TheComponentHoldsNoClearPassword)
{
    auto holds = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str().find(Password) != std::string::npos;
    };
    ASSERT_TRUE(std::filesystem::exists(LUMENO_SEARCH_COMPONENT));
    EXPECT_FALSE(holds(LUMENO_SEARCH_COMPONENT));
    int read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(LUMENO_SOURCE_DIR) + "/search")) {
        if (!entry.is_regular_file() || entry.path().string().find("/tests/") != std::string::npos) continue;
        ++read;
        EXPECT_FALSE(holds(entry.path())) << entry.path();
    }
    EXPECT_GT(read, 20);
}

TEST_F(DefinirCampos, CommandsOpenNewDialogsAndMarkTheChange)
{
    using Act = std::function<void(frmDefinirCampos&)>;
    auto choose = [](ui::ListView& list, int row) { ui::testkit::ClickItem(list, list.ListItems()(row)); };
    const struct
    {
        const char* name;
        bool unlock;
        Act act;
        const char* dialog; // "": none opened
        bool update;
        std::string key;
        bool changed;
    } cases[] = {
        {"fields' Adicionar", true, [](frmDefinirCampos& f) { ui::testkit::Click(f.Command1); }, "frmDefinirCamposSub",
         false, "", true},
        {"fields' Editar", false,
         [&](frmDefinirCampos& f) {
             choose(f.ListView1, 2);
             ui::testkit::Click(f.Command5);
         },
         "frmDefinirCamposSub", true, "#comissao", true},
        {"a double click on a field, locked", false,
         [&](frmDefinirCampos& f) { ui::testkit::DoubleClickItem(f.ListView1, f.ListView1.ListItems()(3)); },
         "frmDefinirCamposSub", true, "#comissao_c", true},
        {"fields' Editar on an empty list", true,
         [](frmDefinirCampos& f) {
             f.ListView1.ListItems().Clear();
             ui::testkit::Click(f.Command5);
         },
         "", false, "", false},
        {"tables' Adicionar", true,
         [](frmDefinirCampos& f) {
             f.TabStrip1.Tabs()(2).SetSelected(true);
             ui::testkit::Click(f.Command8);
         },
         "frmDefinirCamposSub1", false, "", true},
        {"tables' Editar", true,
         [&](frmDefinirCampos& f) {
             f.TabStrip1.Tabs()(2).SetSelected(true);
             choose(f.ListView2, 2);
             ui::testkit::Click(f.Command6);
         },
         "frmDefinirCamposSub1", true, "#1", true},
        {"a double click on a table", true,
         [&](frmDefinirCampos& f) {
             f.TabStrip1.Tabs()(2).SetSelected(true);
             ui::testkit::DoubleClickItem(f.ListView2, f.ListView2.ListItems()(1));
         },
         "frmDefinirCamposSub1", true, "#0", true},
        {"tables' Editar on an empty list", true,
         [](frmDefinirCampos& f) {
             f.TabStrip1.Tabs()(2).SetSelected(true);
             f.ListView2.ListItems().Clear();
             ui::testkit::Click(f.Command6);
         },
         "", false, "", true},
        {"a double click on a table, locked", false,
         [](frmDefinirCampos& f) {
             f.TabStrip1.Tabs()(2).SetSelected(true);
             ui::testkit::DoubleClickItem(f.ListView2, f.ListView2.ListItems()(1));
         },
         "", false, "", false},
    };
    for (const auto& c : cases) {
        frmDefinirCampos& f = Open();
        if (c.unlock) Unlock(f, Password, false);
        c.act(f);
        if (std::string(c.dialog) == "frmDefinirCamposSub") {
            auto d = Dialog<search::frmDefinirCamposSub>();
            ASSERT_TRUE(d) << c.name;
            EXPECT_EQ(d->Caption(), "Campo") << c.name;
            EXPECT_EQ(d->Owner(), &f) << c.name;
            EXPECT_EQ(d->MainClass.ObjectAs<frmDefinirCampos>().get(), &f) << c.name;
            EXPECT_EQ(d->Update, c.update) << c.name;
            EXPECT_EQ(d->PKey, c.key) << c.name;
            // Closed without OK: the editor stays changed.
            ui::testkit::CloseWindow(*d);
        } else if (*c.dialog) {
            auto d = Dialog<search::frmDefinirCamposSub1>();
            ASSERT_TRUE(d) << c.name;
            EXPECT_EQ(d->Caption(), "Tabela") << c.name;
            EXPECT_EQ(d->Owner(), &f) << c.name;
            EXPECT_EQ(d->MainForm.ObjectAs<frmDefinirCampos>().get(), &f) << c.name;
            EXPECT_EQ(d->Update, c.update) << c.name;
            EXPECT_EQ(d->PKey, c.key) << c.name;
            ui::testkit::CloseWindow(*d);
        } else {
            EXPECT_EQ(ui::Screen.ActiveForm(), &f) << c.name;
        }
        EXPECT_EQ(f.ChangedForTest(), c.changed) << c.name;
        Close();
    }

    // Removing asks first, under the window's caption.
    frmDefinirCampos& f = Open();
    Unlock(f, Password, false);
    choose(f.ListView1, 1);
    prompts.AnswerMsgBox(ui::vbNo, "Tem a certeza que deseja remover o campo 'comercial_id' ?");
    ui::testkit::Click(f.Command3);
    EXPECT_EQ(f.ListView1.ListItems().Count(), 15);
    EXPECT_FALSE(f.ChangedForTest());
    EXPECT_EQ(prompts.Shown().back().title, "Campos e Tabelas");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbQuestion | ui::vbYesNo);
    f.TabStrip1.Tabs()(2).SetSelected(true);
    EXPECT_TRUE(f.Frame2.Visible());
    EXPECT_FALSE(f.Frame1.Visible());
    choose(f.ListView2, 1);
    prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza que deseja remover a tabela 'Recibos' ?");
    ui::testkit::Click(f.Command7);
    EXPECT_EQ(KeysOf(f.ListView2), Texts{"#1"});
    EXPECT_TRUE(f.ChangedForTest());

    // Cancelar, the close box and a successful OK close the editor with its dialogs; so does closing
    // the search window. Nothing of a dialog is written.
    const std::string before = Scalar("SELECT COUNT(*) FROM tbPesquisas_Tables");
    const std::function<void(frmDefinirCampos&)> closers[] = {
        [](frmDefinirCampos& e) { ui::testkit::Click(e.Command4); },
        [](frmDefinirCampos& e) { ui::testkit::CloseWindow(e); },
        [](frmDefinirCampos& e) { ui::testkit::Click(e.Command2); },
        [this](frmDefinirCampos&) { Close(); },
    };
    ui::Unload(f);
    for (const auto& close : closers) {
        frmDefinirCampos& e = Open();
        Unlock(e, Password, false);
        ui::testkit::Click(e.Command1);
        std::weak_ptr<ui::Form> field = Dialog<search::frmDefinirCamposSub>();
        e.TabStrip1.Tabs()(2).SetSelected(true);
        ui::testkit::Click(e.Command8);
        std::weak_ptr<ui::Form> table = Dialog<search::frmDefinirCamposSub1>();
        ASSERT_FALSE(field.expired() || table.expired());
        std::weak_ptr<ui::Form> editor = std::dynamic_pointer_cast<ui::Form>(e.shared_from_this());
        close(e);
        ui::testkit::ProcessEvents(20);
        for (const auto& w : {editor, field, table})
            EXPECT_TRUE(w.expired() || !w.lock()->IsLoaded());
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbPesquisas_Tables"), before);
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(DefinirCampos, TheAdministratorsSaveRewritesTheDefinitionInListOrder)
{
    dbschema::StatementLog log;
    const std::string other = std::to_string(catalog.SearchId("LUMENO_APL"));
    const std::string otherFields = Scalar("SELECT COUNT(*) FROM tbPesquisas_Fields WHERE pesquisa_id = " + other);
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
                    "VALUES (" + Rec() + ", 'ana', 'nome', 4000, 2200)");
    auto put = [](ui::ListView& list, const std::string& key, const std::string& text, const Texts& subs, int icon) {
        ui::ListItem& item = list.ListItems().Add(-1, key, text, 0, icon);
        for (size_t s = 0; s < subs.size(); ++s)
            item.SetSubItems(int(s + 1), subs[s]);
    };

    frmDefinirCampos& f = Open();
    Unlock(f, Password, false);
    ui::testkit::Click(f.Command1);
    if (auto d = Dialog<search::frmDefinirCamposSub>()) ui::testkit::CloseWindow(*d);
    f.ListView1.ListItems().Clear();
    f.ListView2.ListItems().Clear();
    put(f.ListView1, "#3", " recibo_no ", {"Recibo", "Text", "", "1000", "", " ", " ", " ", " "}, 1);
    put(f.ListView1, "#nome", "nome", {"d'Ouro", "ListText", "3000", "abc", "2", "0", "nome", "id",
                                       "SELECT id, nome FROM c WHERE t = 'x'"},
        1);
    put(f.ListView1, "#1", "premio_total", {"Prémio", "Number", "1500", "1400", "1", "0.00", " ", " ", " "}, 1);
    put(f.ListView2, "#5", "Só os meus", {"SELECT * FROM tbTeste_Recibos WHERE nome = 'Rui d''Ávila'"}, 2);
    put(f.ListView2, "#0", "Recibos", {"SELECT * FROM tbTeste_Recibos"}, 2);
    ui::testkit::Click(f.Command2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Column("SELECT id, name, caption, type, align, width, width_print, format, list_field, bound_field, "
                     "sql_descrit FROM tbPesquisas_Fields WHERE pesquisa_id = " + Rec() + " ORDER BY id"),
              (Texts{"0|recibo_no|Recibo|Text|NULL|NULL|1000||||",
                     "1|nome|d'Ouro|ListText|2|3000|NULL|0|nome|id|SELECT id, nome FROM c WHERE t = 'x'",
                     "2|premio_total|Prémio|Number|1|1500|1400|0.00|||"}));
    EXPECT_EQ(Column("SELECT id, name, sql_descrit FROM tbPesquisas_Tables WHERE pesquisa_id = " + Rec() +
                     " ORDER BY id"),
              (Texts{"0|Só os meus|SELECT * FROM tbTeste_Recibos WHERE nome = 'Rui d''Ávila'",
                     "1|Recibos|SELECT * FROM tbTeste_Recibos"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbPesquisas_Fields WHERE pesquisa_id = " + other), otherFields);
    EXPECT_EQ(Scalar("SELECT width_print FROM tbPesquisas_Fields_UserDefaults WHERE user_descrit = 'ana'"), "2200");
    const Texts deletes = log.Matching("DELETE FROM tbPesquisas_");
    EXPECT_EQ(deletes, (Texts{"DELETE FROM tbPesquisas_Tables WHERE pesquisa_id = " + Rec(),
                              "DELETE FROM tbPesquisas_Fields WHERE pesquisa_id = " + Rec()}));
    ASSERT_EQ(log.Matching("INSERT INTO tbPesquisas_Tables").size(), 2u);
    EXPECT_EQ(log.Matching("INSERT INTO tbPesquisas_Tables")[1],
              "INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (1, " + Rec() +
                  ",'Recibos','SELECT * FROM tbTeste_Recibos')");

    // A fault at the fourth statement: both tables as they were, the editor open and changed.
    const Texts fieldsBefore = Column("SELECT id, name FROM tbPesquisas_Fields ORDER BY pesquisa_id, id");
    const Texts tablesBefore = Column("SELECT id, name FROM tbPesquisas_Tables ORDER BY pesquisa_id, id");
    frmDefinirCampos& refused = Open();
    Unlock(refused, Password, false);
    ui::testkit::Click(refused.Command8);
    if (auto d = Dialog<search::frmDefinirCamposSub1>()) ui::testkit::CloseWindow(*d);
    refusals.fragment = "DELETE FROM tbPesquisas_Fields";
    ui::testkit::Click(refused.Command2);
    refusals.fragment.clear();
    EXPECT_TRUE(refused.IsLoaded());
    EXPECT_TRUE(refused.ChangedForTest());
    EXPECT_FALSE(refused.Locked);
    EXPECT_EQ(refused.ListView2.ListItems().Count(), 2);
    EXPECT_EQ(Column("SELECT id, name FROM tbPesquisas_Fields ORDER BY pesquisa_id, id"), fieldsBefore);
    EXPECT_EQ(Column("SELECT id, name FROM tbPesquisas_Tables ORDER BY pesquisa_id, id"), tablesBefore);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Command2_Click");
    EXPECT_EQ(capture.Reports()[0].object, "frmDefinirCampos");

    // Inside a caller's transaction the save is his: left open, and undone by his rollback.
    refused.ListView1.ListItems().Clear();
    Data.SqlServer().BeginTrans();
    ui::testkit::Click(refused.Command2);
    EXPECT_FALSE(refused.IsLoaded());
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbPesquisas_Fields WHERE pesquisa_id = " + Rec()), "3");

    // An emptied field list deletes the search's fields.
    frmDefinirCampos& empty = Open();
    Unlock(empty, Password, false);
    ui::testkit::Click(empty.Command1);
    if (auto d = Dialog<search::frmDefinirCamposSub>()) ui::testkit::CloseWindow(*d);
    empty.ListView1.ListItems().Clear();
    ui::testkit::Click(empty.Command2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbPesquisas_Fields WHERE pesquisa_id = " + Rec()), "0");

    // OK with nothing changed runs no statement.
    frmDefinirCampos& idle = Open();
    const size_t sent = log.Statements().size();
    ui::testkit::Click(idle.Command2);
    EXPECT_FALSE(idle.IsLoaded());
    EXPECT_EQ(log.Statements().size(), sent);
}

TEST_F(DefinirCampos, ALockedSaveStoresOnlyTheUsersOwnPrintWidths)
{
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = 1500 WHERE name = 'nome' AND pesquisa_id = " + Rec());
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = NULL WHERE name = 'estado_id' AND pesquisa_id = " +
                    Rec());
    const std::string own = "SELECT width, width_print FROM tbPesquisas_Fields_UserDefaults WHERE user_descrit = "
                            "'o' + CHAR(39) + 'neil' AND name = ";
    // The list's print width as the field dialog leaves it, after its "&Editar".
    auto save = [&](const std::string& key, const std::string& width) {
        frmDefinirCampos& f = Open("o'neil");
        ui::testkit::ClickItem(f.ListView1, f.ListView1.ListItems()(key));
        ui::testkit::Click(f.Command5);
        if (auto d = Dialog<search::frmDefinirCamposSub>()) ui::testkit::CloseWindow(*d);
        f.ListView1.ListItems()(key).SetSubItems(4, width);
        ui::testkit::Click(f.Command2);
        return f.IsLoaded();
    };
    const struct
    {
        const char* name;
        std::string key, width, stored;
    } cases[] = {
        {"another width than the definition's", "#nome", "2000", "3000|2000"},
        {"another width than his own", "#nome", "2500", "3000|2500"},
        {"the definition's again", "#nome", "1500", "3000|1500"},
        {"a definition without a print width", "#estado_id", "1800", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(save(c.key, c.width)) << c.name;
        const Texts rows = Column(own + "'" + c.key.substr(1) + "'");
        EXPECT_EQ(rows, c.stored.empty() ? Texts{} : Texts{c.stored}) << c.name;
    }
    EXPECT_EQ(Scalar("SELECT width_print FROM tbPesquisas_Fields WHERE name = 'nome' AND pesquisa_id = " + Rec()),
              "1500");

    // His stored print width Null: set to the list's.
    catalog.Execute("UPDATE tbPesquisas_Fields_UserDefaults SET width_print = NULL");
    EXPECT_FALSE(save("#nome", "1800"));
    EXPECT_EQ(Column(own + "'nome'"), Texts{"3000|1800"});
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());

    // Letters: rolled back, reported, the editor open with its list.
    EXPECT_TRUE(save("#nome", "abc"));
    EXPECT_EQ(Column(own + "'nome'"), Texts{"3000|1800"});
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Command2_Click");
    Close();

    // A probe failing halfway: the width written before it goes with the rollback.
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = 1000 WHERE name = 'recibo_no' AND pesquisa_id = " +
                    Rec());
    frmDefinirCampos& f = Open("o'neil");
    ui::testkit::ClickItem(f.ListView1, f.ListView1.ListItems()("#nome"));
    ui::testkit::Click(f.Command5);
    if (auto d = Dialog<search::frmDefinirCamposSub>()) ui::testkit::CloseWindow(*d);
    f.ListView1.ListItems()("#nome").SetSubItems(4, "2600");
    f.ListView1.ListItems()("#recibo_no").SetSubItems(4, "1100");
    // The save's probe, then two for each field (one for a field the definition prints at no width):
    // the last one, before his row of "recibo_no" is read, fails.
    int probes = 1;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i)
        probes += f.ListView1.ListItems()(i).Key() == "#estado_id" ? 1 : 2;
    ASSERT_EQ(f.ListView1.ListItems()(f.ListView1.ListItems().Count()).Key(), "#recibo_no");
    NoServer(probes);
    ui::testkit::Click(f.Command2);
    refusals.refuseProbeFrom = 0;
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.ChangedForTest());
    EXPECT_EQ(Column(own + "'nome'"), Texts{"3000|1800"});
    EXPECT_EQ(Column(own + "'recibo_no'"), Texts{});
}

TEST_F(DefinirCampos, RendersUnlockedOnTheFieldsOfADemoSearch)
{
    Search("sa", "LUMENO_APL");
    frmDefinirCampos& f = Open("sa");
    Unlock(f, Password, false);
    ui::testkit::ClickItem(f.ListView1, f.ListView1.ListItems()(2));
    ui::testkit::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(f, std::string(LUMENO_ARTIFACTS_DIR) + "/definir-campos.png"));
}

} // namespace
