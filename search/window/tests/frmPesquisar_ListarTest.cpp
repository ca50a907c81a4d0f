// The search window's listing, totals, refresh, and each user's options and column widths.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "common/modData.h"
#include "search/engine/modGeneral_Module.h"
#include "db/Migrations.h"
#include "db/testing/StatementLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

using V = std::vector<std::string>;
const std::string Money = "€ #,##0.00;€ -#,##0.00";

class SearchListing : public ::testing::Test
{
protected:
    // The whole demo data set in its order, on a catalog without searches or demo users.
    void LoadDemoDataSet()
    {
        for (const char* table :
             {"tbPesquisas", "tbPesquisas_Fields", "tbPesquisas_Tables", "tbPesquisas_Parametros",
              "tbPesquisas_Parametros_UserDefaults", "tbPesquisas_List", "tbPesquisas_List_UserDefaults",
              "tbPesquisas_List_Order", "tbPesquisas_List_Order_UserDefaults", "tbPesquisas_Print",
              "tbPesquisas_Print_Order", "tbPesquisas_Fields_UserDefaults", "tbPesquisas_Conditions",
              "tbPesquisas_Images", "tbPesquisas_UserDefaults", "tbGroups_Users_Links", "tbUsers", "tbGroups",
              "tbSecurityPolicies"})
            catalog.Execute(std::string("DELETE FROM ") + table);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMENO_SOURCE_DIR) + "/db/demo"))
            if (entry.path().extension() == ".sql") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& batch : dbschema::SplitBatches(text.str()))
                catalog.Execute(batch);
        }
    }

    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    search::testing::SearchCatalog catalog;

    std::unique_ptr<frmPesquisar> Loaded(const std::string& user, const std::string& key = "TESTE_REC")
    {
        catalog.ConnectAs(user);
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry(key);
        w->PRegistryEntry_FillOptions(false);
        return w;
    }
    static V Columns(frmPesquisar& w)
    {
        V fields;
        for (int i = 1; i <= w.ListView1.ColumnHeaders().Count(); ++i)
            fields.push_back(w.Tlista->GetField_Headers(i - 1));
        return fields;
    }
    long Rec() { return catalog.SearchId("TESTE_REC"); }
    std::string Id() { return std::to_string(Rec()); }
    void Own(const std::string& table, const std::string& user, const std::vector<std::pair<int, std::string>>& rows)
    {
        for (const auto& [id, field] : rows)
            catalog.Execute("INSERT INTO " + table + " (id, pesquisa_id, descrit, user_descrit) VALUES (" +
                            std::to_string(id) + ", " + Id() + ", '" + field + "', '" + user + "')");
    }
};

const V AllColumns = {"recibo_no",   "nome",
                      "estado_id",   "premio_total",
                      "comissao",    "comissao_perc",
                      "comissao_m",  "comissao_m_perc",
                      "comissao_c",  "comissao_c_perc",
                      "comissao_cr", "comissao_cr_perc"};

TEST_F(SearchListing, ListsTheRowsWithIconsAndThreeTotals)
{
    auto w = Loaded("carla");
    w->Listar(false, 0, "");
    EXPECT_TRUE(w->Command8.Enabled());
    EXPECT_TRUE(w->Command3.Enabled());
    EXPECT_EQ(Columns(*w), AllColumns);
    ASSERT_EQ(w->ListView1.ListItems().Count(), 4);
    auto& items = w->ListView1.ListItems();
    EXPECT_EQ(items(1).Key(), "1#");
    EXPECT_EQ(items(1).Text(), "R-0001");
    EXPECT_EQ(items(1).SubItems(3), "€ 189,48");
    EXPECT_EQ(w->ListView1.ColumnHeaders()(2).Text(), "Cliente");
    EXPECT_EQ(w->ListView1.ColumnHeaders()(2).Width(), 3000);
    // A row no rule matches shows the first picture.
    const int icons[] = {1, 2, 3, 1};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(items(i).SmallIcon(), icons[i - 1]) << i;
    EXPECT_EQ(w->DSUM1_Label.Caption(), "Prémios:  € 1.344,43");
    EXPECT_EQ(w->DSUM2_Label.Caption(), "Comissões:  € 134,45");
    EXPECT_EQ(w->DSUM3_Label.Caption(), "Mediação:  € 107,55");
    for (auto* label : {&w->DSUM1_Label, &w->DSUM2_Label, &w->DSUM3_Label})
        EXPECT_TRUE(label->Visible());
    EXPECT_TRUE(w->varDSumTotal1.IsEmpty());
    EXPECT_EQ(Data.gCurrentTable, "Recibos");
    EXPECT_EQ(Data.gLastSQL.substr(Data.gLastSQL.size() - 20), "  ORDER BY recibo_no");
    EXPECT_EQ(w->rsList->State(), 1);
    EXPECT_EQ(w->Tlista->Recordset(), w->rsList);

    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    // The system's frame takes its share: the window grows by it so the whole design shows.
    w->Move(0, 0, 17460 + 240, 10275 + 600);
    w->Show();
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-listed.png"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, EachUserSeesTheirColumnsWidthsAndOrder)
{
    const struct
    {
        std::string what, user;
        std::function<void()> setup;
        V columns;
        std::string orderEnd;
    } cases[] = {
        {"the user's own order", "carla",
         [&] {
             Own("tbPesquisas_List_Order_UserDefaults", "carla", {{0, "nome"}, {1, "estado_id"}});
         },
         AllColumns, " ORDER BY nome,estado_id"},
        {"the user's columns",
         "carla",
         [&] {
             Own("tbPesquisas_List_UserDefaults", "carla", {{0, "nome"}, {1, "recibo_no"}});
             catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width) "
                             "VALUES (" +
                             Id() + ", 'carla', 'nome', 4800)");
         },
         {"nome", "recibo_no"},
         " ORDER BY recibo_no"},
        {"#0063 hides the total commission, later columns move up",
         "ana",
         [] {},
         {"recibo_no", "nome", "estado_id", "premio_total", "comissao_m", "comissao_m_perc", "comissao_c",
          "comissao_c_perc", "comissao_cr", "comissao_cr_perc"},
         " ORDER BY recibo_no"},
        {"rights unreadable", "ze", [] {}, {"recibo_no", "nome", "estado_id", "premio_total"}, " ORDER BY recibo_no"},
        {"no user name", "", [] {}, {"recibo_no", "nome", "estado_id", "premio_total"}, " ORDER BY recibo_no"},
        {"no order rows at all", "carla", [&] { catalog.Execute("DELETE FROM tbPesquisas_List_Order"); }, AllColumns,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"tbPesquisas_List_Order_UserDefaults", "tbPesquisas_List_UserDefaults",
                                  "tbPesquisas_Fields_UserDefaults"})
            catalog.Execute(std::string("DELETE FROM ") + table);
        catalog.Execute("DELETE FROM tbPesquisas_List_Order");
        catalog.Execute("INSERT INTO tbPesquisas_List_Order (id, pesquisa_id, descrit) VALUES (0, " + Id() +
                        ", 'recibo_no')");
        c.setup();
        auto w = Loaded(c.user);
        w->Listar(false, 0, "");
        EXPECT_EQ(Columns(*w), c.columns);
        EXPECT_EQ(w->ListView1.ListItems().Count(), 4);
        const std::string& sql = Data.gLastSQL;
        if (c.orderEnd.empty())
            EXPECT_EQ(sql.find("ORDER BY"), std::string::npos) << sql;
        else
            EXPECT_EQ(sql.substr(sql.size() - c.orderEnd.size()), c.orderEnd) << sql;
        if (c.columns.front() == "nome") {
            EXPECT_EQ(w->ListView1.ColumnHeaders()(1).Width(), 4800);
        }
        // Every shown column still names its own field: sorting by its caption sorts by it.
        for (int i = 1; i <= w->ListView1.ColumnHeaders().Count(); ++i)
            EXPECT_EQ(w->Tlista->GetField_Headers(i - 1), c.columns[i - 1]);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, AColumnClickOrdersByThatColumnFirst)
{
    auto w = Loaded("carla");
    w->Listar(false, 0, "");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems()(2));
    w->Listar(true, 0, "nome");
    EXPECT_NE(Data.gLastSQL.find(" ORDER BY  nome, recibo_no"), std::string::npos) << Data.gLastSQL;
    EXPECT_EQ(w->ListView1.ListItems()(1).Text(), "R-0001") << "Ana Maria Sousa first";
    ASSERT_NE(w->ListView1.SelectedItem(), nullptr);
    EXPECT_EQ(w->ListView1.SelectedItem()->Key(), "2#") << "the row selected before";
    EXPECT_EQ(Columns(*w), AllColumns);

    // A click can only name a column.
    const std::string before = Data.gLastSQL;
    w->Listar(true, 0, "nome; DELETE FROM tbPesquisas");
    EXPECT_EQ(Data.gLastSQL, before);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Listar");
}

TEST_F(SearchListing, TheCallersConditionAndTheCriteria)
{
    auto w = Loaded("carla");
    w->strWhere = " (r.recibo_no LIKE '%000%')";
    w->PForcedWhere = "r.estado_id <> 3";
    w->Listar(false, 0, "");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 3);
    EXPECT_NE(Data.gLastSQL.find(" WHERE ( (r.recibo_no LIKE '%000%')) AND (r.estado_id <> 3)"), std::string::npos);

    // A condition that would close its parentheses is refused before anything is listed.
    const std::string listed = Data.gLastSQL;
    w->PForcedWhere = "1=1) OR (1=1";
    w->Listar(false, 0, "");
    EXPECT_EQ(Data.gLastSQL, listed);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Listar");
}

TEST_F(SearchListing, ASimpleTableHandsTheViewersItsColumns)
{
    // Rule fields first, then the columns (the hidden one too), then the totals not yet named.
    Own("tbPesquisas_List_UserDefaults", "ana",
        {{0, "recibo_no"}, {1, "estado_id"}, {2, "comissao"}, {3, "premio_total"}});
    auto w = Loaded("ana");
    w->Combo5.SetText("Todos os recibos");
    w->Listar(false, 0, "");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 4);
    EXPECT_EQ(Columns(*w), (V{"recibo_no", "estado_id", "premio_total"}));
    EXPECT_EQ(Data.gLastSQL, "SELECT [recibo_id], [estado_id], [recibo_no], [comissao], [premio_total], [comissao_m] "
                             "FROM tbTeste_Recibos  ORDER BY recibo_no");
    EXPECT_EQ(Data.gCurrentTable, "Todos os recibos");
}

TEST_F(SearchListing, ListFailures)
{
    const struct
    {
        std::string what;
        std::function<void(frmPesquisar&, const std::vector<com::standins::testkit::ErrorReport>&)> before;
        std::function<void(frmPesquisar&, const std::vector<com::standins::testkit::ErrorReport>&)> check;
    } cases[] = {
        {"a column at position 100 is refused by the list",
         [&](frmPesquisar&, const auto&) {
             Own("tbPesquisas_List_UserDefaults", "carla", {{0, "recibo_no"}, {100, "nome"}});
         },
         [&](frmPesquisar& w, const auto& reports) {
             EXPECT_EQ(Columns(w), (V{"recibo_no"}));
             ASSERT_FALSE(reports.empty());
             EXPECT_EQ(reports[0].procedure, "EditHeader");
         }},
        {"the same field twice",
         [&](frmPesquisar&, const auto&) {
             Own("tbPesquisas_List_UserDefaults", "carla", {{0, "recibo_no"}, {1, "nome"}, {2, "nome"}});
             prompts.AnswerMsgBox(ui::vbOK, "Existe um problema com as colunas selecionadas para esta pesquisa. Por "
                                            "favor reponha as definições originais.");
         },
         [&](frmPesquisar& w, const auto& reports) {
             EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
             EXPECT_EQ(prompts.Pending(), 0u);
         }},
        {"a table the search does not have",
         [&](frmPesquisar& w, const auto& reports) {
             w.Combo5.AddItem("Inexistente");
             w.Combo5.SetText("Inexistente");
             prompts.AnswerMsgBox(ui::vbOK, "Não foi definido um command SQL");
         },
         [&](frmPesquisar& w, const auto& reports) {
             EXPECT_EQ(prompts.Pending(), 0u);
             EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
             ASSERT_FALSE(reports.empty());
             EXPECT_EQ(reports.back().procedure, "Listar");
         }},
        {"no rows: the totals are emptied and hidden",
         [&](frmPesquisar& w, const auto& reports) {
             w.DSUM1.SetText("x");
             w.strWhere = " (r.recibo_no = 'nenhum')";
         },
         [&](frmPesquisar& w, const auto& reports) {
             EXPECT_EQ(w.ListView1.ListItems().Count(), 0);
             for (auto* label : {&w.DSUM1_Label, &w.DSUM2_Label, &w.DSUM3_Label})
                 EXPECT_FALSE(label->Visible());
             EXPECT_EQ(w.DSUM1.Text(), "");
             EXPECT_EQ(w.Tlista->ErrorNumber(), 3021);
             EXPECT_TRUE(reports.empty());
         }},
        {"no total fields: the three labels hidden",
         [&](frmPesquisar& w, const auto& reports) { w.strDSumField1 = w.strDSumField2 = w.strDSumField3 = ""; },
         [&](frmPesquisar& w, const auto& reports) {
             EXPECT_EQ(w.ListView1.ListItems().Count(), 4);
             for (auto* label : {&w.DSUM1_Label, &w.DSUM2_Label, &w.DSUM3_Label})
                 EXPECT_FALSE(label->Visible());
         }},
        {"an icon rule of type Long 5 and one of another type",
         [&](frmPesquisar&, const auto&) {
             catalog.Execute("INSERT INTO tbPesquisas_Conditions (pesquisa_id, field, type, valor, image_id) VALUES (" +
                             Id() + ", 'estado_id', 'Long', '5', 3)");
             catalog.Execute("INSERT INTO tbPesquisas_Conditions (pesquisa_id, field, type, valor, image_id) VALUES (" +
                             Id() + ", 'recibo_no', 'Texto', 'R-0002', 1)");
         },
         [&](frmPesquisar& w, const auto& reports) {
             EXPECT_EQ(w.Tlista->ConditionsCount(), 5);
             EXPECT_EQ(w.ListView1.ListItems()(4).SmallIcon(), 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalog.Execute("DELETE FROM tbPesquisas_List_UserDefaults");
        catalog.Execute("DELETE FROM tbPesquisas_Conditions WHERE image_id > 3 OR valor IN ('5', 'R-0002')");
        const std::size_t seen = capture.Reports().size();
        auto w = Loaded("carla");
        c.before(*w, {});
        w->Listar(false, 0, "");
        const auto all = capture.Reports();
        c.check(*w, std::vector<com::standins::testkit::ErrorReport>(all.begin() + seen, all.end()));
    }
}

TEST_F(SearchListing, RefreshKeepsTheColumnsAndAPositionFromTheSecond)
{
    auto w = Loaded("carla");
    w->Command8_Click();
    EXPECT_EQ(w->ListView1.ListItems().Count(), 4) << "an empty list is listed";
    EXPECT_EQ(w->ListView1.SelectedItem() ? w->ListView1.SelectedItem()->Index() : 0, 0);
    catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, estado_id, premio_total) VALUES ('R-0005', 1, 10)");
    w->ListView1.SetSelectedItem(&w->ListView1.ListItems()(3));
    w->Command8_Click();
    EXPECT_EQ(w->ListView1.ListItems().Count(), 5);
    ASSERT_NE(w->ListView1.SelectedItem(), nullptr);
    EXPECT_EQ(w->ListView1.SelectedItem()->Index(), 3);
    EXPECT_EQ(Columns(*w), AllColumns);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, ListsAgainOnceForTheListsError3219)
{
    auto w = Loaded("carla");
    w->strWhere = " (r.recibo_no = 'nenhum')";
    int errors = 0;
    // The list fails the same way at every listing.
    w->Tlista->Erro = [&] {
        ++errors;
        w->Tlista->SetErrorNumber(3219);
        w->Tlista_Erro();
    };
    w->Listar(false, 0, "");
    EXPECT_EQ(errors, 2) << "the listing and one more";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, TotalsAreTheExactSumsOfTheListedRows)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<long long> cents(-1'000'000'000LL, 1'000'000'000LL);
    catalog.Execute("DELETE FROM tbTeste_Recibos");
    for (int round = 0; round < 3; ++round) {
        catalog.Execute("DELETE FROM tbTeste_Recibos");
        core::Currency sums[3];
        for (int row = 0; row < 60; ++row) {
            std::string values;
            for (int n = 0; n < 3; ++n) {
                if (random() % 5 == 0) {
                    values += ", NULL";
                    continue;
                }
                const long long c = cents(random);
                const core::Currency amount = core::Currency::FromRaw(c * 100);
                sums[n] = sums[n] + amount;
                std::string text = core::CStr(Variant(amount));
                for (char& ch : text)
                    if (ch == ',') ch = '.';
                values += ", " + text;
            }
            catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, estado_id, premio_total, comissao, comissao_m) "
                            "VALUES ('P-" +
                            std::to_string(row) + "', 1" + values + ")");
        }
        auto w = Loaded("carla");
        w->Listar(false, 0, "");
        ASSERT_EQ(w->ListView1.ListItems().Count(), 60);
        EXPECT_EQ(w->DSUM1_Label.Caption(), "Prémios:  " + core::Format(Variant(sums[0]), Money));
        EXPECT_EQ(w->DSUM2_Label.Caption(), "Comissões:  " + core::Format(Variant(sums[1]), Money));
        EXPECT_EQ(w->DSUM3_Label.Caption(), "Mediação:  " + core::Format(Variant(sums[2]), Money));
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, SavesEachUsersOptions)
{
    auto row = [&](const std::string& column) {
        return catalog.Scalar("SELECT " + column + " FROM tbPesquisas_UserDefaults WHERE user_descrit = 'carla'");
    };
    auto count = [&] { return core::CLng(catalog.Scalar("SELECT COUNT(*) FROM tbPesquisas_UserDefaults")); };
    auto w = Loaded("carla");
    w->Show();
    // The first close, normal state and expanded view: the window place, no defaults.
    w->PViewType = -1;
    w->Move(120, 240, 15000, 9000);
    w->strWhere = " (recibo_no LIKE '%1%')";
    w->SaveDefaults_Pesquisas("", "qualquer");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(core::CLng(row("window_left")), 120);
    EXPECT_EQ(core::CLng(row("window_height")), 9000);
    EXPECT_TRUE(row("defaulttable").IsNull());
    EXPECT_TRUE(row("defaultwhere").IsNull());
    EXPECT_EQ(core::CLng(row("opcoes")), 0);
    EXPECT_EQ(core::CLng(row("ignorar")), 1);
    EXPECT_EQ(core::CLng(row("autoexpand")), 0);
    EXPECT_EQ(core::CStr(row("paramet")), "Recibo");
    EXPECT_EQ(core::CStr(row("tabela")), "Recibos");
    EXPECT_EQ(core::CStr(row("grupos")), "e");

    // A later close, maximised: the place stays as stored; the second argument is never read.
    w->SetWindowState(ui::vbMaximized);
    w->Menus->mnAutoExpandir.SetChecked(true);
    w->SaveDefaults_Pesquisas(" ", "ignorado");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(core::CLng(row("window_left")), 120);
    EXPECT_EQ(core::CLng(row("autoexpand")), 1);
    EXPECT_EQ(core::CStr(row("defaultwhere")), "(recibo_no LIKE '%1%')");
    EXPECT_EQ(core::CStr(row("defaulttable")), "Recibos");

    // The first clear of another user in the compact view, with an apostrophe in the table's name.
    catalog.Execute("UPDATE tbPesquisas_Tables SET name = 'Recibos d''hoje' WHERE name = 'Recibos'");
    auto other = Loaded("ana");
    other->PViewType = 0;
    other->strWhere = "";
    other->SaveDefaults_Pesquisas(" ", " ");
    auto anas = [&](const std::string& column) {
        return catalog.Scalar("SELECT " + column + " FROM tbPesquisas_UserDefaults WHERE user_descrit = 'ana'");
    };
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(anas("window_left").IsNull());
    EXPECT_EQ(core::CStr(anas("defaultwhere")), "");
    EXPECT_EQ(core::CStr(anas("defaulttable")), "Recibos d'hoje");
    EXPECT_EQ(core::CLng(anas("opcoes")), 0);
    EXPECT_TRUE(capture.Reports().empty());

    // A window without a selected search field saves nothing and reports.
    other->Parametros.SetSelectedItem(nullptr);
    other->strWhere = "x";
    other->SaveDefaults_Pesquisas(" ", "");
    EXPECT_EQ(core::CStr(anas("defaultwhere")), "");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "SavePesquisas");
    EXPECT_EQ(capture.Reports()[0].text.back(), ' ');
}

TEST_F(SearchListing, TheAdministratorsListingKeepsTheTableAndCriteriaAsDefaults)
{
    auto rows = [&] { return core::CLng(catalog.Scalar("SELECT COUNT(*) FROM tbPesquisas_UserDefaults")); };
    const struct
    {
        std::string what, user;
        int useDefaults;
        std::string fixedTable;
        long saved;
    } cases[] = {
        {"sa, a search that uses defaults", "sa", 1, "", 1},
        {"sa, the search does not", "sa", 0, "", 0},
        {"sa, a table fixed by the caller", "sa", 1, "Recibos", 0},
        {"another user", "carla", 1, "", 0},
    };
    for (const auto& c : cases) {
        catalog.Execute("DELETE FROM tbPesquisas_UserDefaults");
        catalog.Execute("UPDATE tbPesquisas SET use_defaults = " + std::to_string(c.useDefaults) +
                        " WHERE chave = 'TESTE_REC'");
        auto w = Loaded(c.user);
        w->PInicialTable = c.fixedTable;
        w->strWhere = " (r.recibo_no LIKE '%1%')";
        w->Listar(false, 0, "");
        EXPECT_EQ(w->ListView1.ListItems().Count(), 1) << c.what;
        ASSERT_EQ(rows(), c.saved) << c.what;
        if (!c.saved) continue;
        EXPECT_EQ(
            core::CStr(catalog.Scalar("SELECT defaulttable FROM tbPesquisas_UserDefaults WHERE user_descrit = 'sa'")),
            "Recibos");
        EXPECT_EQ(
            core::CStr(catalog.Scalar("SELECT defaultwhere FROM tbPesquisas_UserDefaults WHERE user_descrit = 'sa'")),
            "(r.recibo_no LIKE '%1%')");
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, SavesTheWidthsThatDifferFromTheDefinition)
{
    auto widths = [&] {
        V out;
        db::Recordset rs(catalog.database.Connection(),
                         "SELECT name, width, width_print FROM tbPesquisas_Fields_UserDefaults WHERE user_descrit = "
                         "'carla' ORDER BY name");
        for (; !rs.EOF(); rs.MoveNext())
            out.push_back(core::CStr(rs["name"].Value()) + " " + core::CStr(rs["width"].Value()) + " " +
                          (rs["width_print"].Value().IsNull() ? "null" : core::CStr(rs["width_print"].Value())));
        return out;
    };
    auto w = Loaded("carla");
    w->SaveDefaults_ColumnsWidth();
    EXPECT_TRUE(widths().empty()) << "a list with no columns";
    w->Listar(false, 0, "");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width = NULL WHERE name = 'estado_id'");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = 1111 WHERE name = 'recibo_no'");
    auto& columns = w->ListView1.ColumnHeaders();
    columns(1).SetWidth(1500.5); // recibo_no, defined 1200
    columns(2).SetWidth(3000);   // nome, as defined
    columns(3).SetWidth(2000);   // estado_id, no defined width
    columns(4).SetWidth(1300);   // premio_total, defined 1200
    w->SaveDefaults_ColumnsWidth();
    EXPECT_EQ(widths(), (V{"premio_total 1300 1000", "recibo_no 1500 1111"})) << "1500.5 to the even 1500";

    columns(1).SetWidth(1600);
    columns(4).SetWidth(1200); // back to the definition: not written
    w->SaveDefaults_ColumnsWidth();
    EXPECT_EQ(widths(), (V{"premio_total 1300 1000", "recibo_no 1600 1111"}));
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace

namespace {

TEST_F(SearchListing, SendsTheDefinitionQueriesTextForText)
{
    dbschema::StatementLog log;
    auto w = Loaded("carla");
    w->Listar(false, 0, "");
    const std::string N = Id();
    const std::string expected[] = {
        "SELECT * FROM tbPesquisas WHERE chave = 'TESTE_REC'",
        "SELECT tbPesquisas_Parametros_UserDefaults.*, tbPesquisas_Fields.name FROM "
        "tbPesquisas_Parametros_UserDefaults "
        "LEFT JOIN tbPesquisas_Fields ON tbPesquisas_Parametros_UserDefaults.pesquisa_id = "
        "tbPesquisas_Fields.pesquisa_id "
        "AND tbPesquisas_Parametros_UserDefaults.descrit = tbPesquisas_Fields.name WHERE "
        "tbPesquisas_Parametros_UserDefaults.pesquisa_id = " +
            N +
            " AND tbPesquisas_Parametros_UserDefaults.user_descrit = 'carla' ORDER BY "
            "tbPesquisas_Parametros_UserDefaults.id",
        "SELECT tbPesquisas_Parametros.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.type, "
        "tbPesquisas_Fields.bound_field, tbPesquisas_Fields.list_field, tbPesquisas_Fields.sql_descrit, "
        "tbPesquisas_Fields.format FROM tbPesquisas_Parametros LEFT JOIN tbPesquisas_Fields ON "
        "tbPesquisas_Parametros.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND tbPesquisas_Parametros.descrit = "
        "tbPesquisas_Fields.name WHERE tbPesquisas_Parametros.pesquisa_id = " +
            N + " ORDER BY tbPesquisas_Parametros.id",
        "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = " + N + " ORDER BY id",
        "SELECT * FROM tbPesquisas_Images WHERE pesquisa_id = " + N + " ORDER BY id",
        "SELECT * FROM tbPesquisas_UserDefaults WHERE pesquisa_id = " + N + " AND user_descrit = 'carla'",
        "SELECT * FROM tbPesquisas WHERE pesquisa_id = " + N,
        "SELECT sql_descrit, name FROM tbPesquisas_Tables WHERE pesquisa_id = " + N + " AND name = 'Recibos'",
        "SELECT descrit FROM tbPesquisas_List_Order_UserDefaults WHERE pesquisa_id = " + N +
            " AND user_descrit = 'carla' ORDER BY id",
        "SELECT descrit FROM tbPesquisas_List_Order WHERE pesquisa_id = " + N + " ORDER BY id",
        "SELECT * FROM tbPesquisas_Conditions WHERE pesquisa_id = " + N + " ORDER BY image_id",
        "SELECT tbPesquisas_List_UserDefaults.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.align, "
        "tbPesquisas_Fields.format, tbPesquisas_Fields.width, tbPesquisas_Fields_UserDefaults.width as width_user FROM "
        "tbPesquisas_List_UserDefaults LEFT JOIN tbPesquisas_Fields ON tbPesquisas_List_UserDefaults.pesquisa_id = "
        "tbPesquisas_Fields.pesquisa_id AND tbPesquisas_List_UserDefaults.descrit = tbPesquisas_Fields.name LEFT JOIN "
        "tbPesquisas_Fields_UserDefaults ON tbPesquisas_List_UserDefaults.pesquisa_id = "
        "tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_List_UserDefaults.descrit = "
        "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = 'carla' WHERE "
        "tbPesquisas_List_UserDefaults.pesquisa_id = " +
            N + " AND tbPesquisas_List_UserDefaults.user_descrit = 'carla' ORDER BY tbPesquisas_List_UserDefaults.id",
        "SELECT tbPesquisas_List.*, tbPesquisas_Fields.caption, tbPesquisas_Fields.align, tbPesquisas_Fields.format, "
        "tbPesquisas_Fields.width, tbPesquisas_Fields_UserDefaults.width as width_user FROM tbPesquisas_List LEFT JOIN "
        "tbPesquisas_Fields ON tbPesquisas_List.pesquisa_id = tbPesquisas_Fields.pesquisa_id AND "
        "tbPesquisas_List.descrit = tbPesquisas_Fields.name LEFT JOIN tbPesquisas_Fields_UserDefaults ON "
        "tbPesquisas_List.pesquisa_id = tbPesquisas_Fields_UserDefaults.pesquisa_id AND tbPesquisas_List.descrit = "
        "tbPesquisas_Fields_UserDefaults.name AND tbPesquisas_Fields_UserDefaults.user_descrit = 'carla' WHERE "
        "tbPesquisas_List.pesquisa_id = " +
            N + " ORDER BY tbPesquisas_List.id",
        // Browse mode: the columns the list, its icons and its totals read.
        "SELECT r.recibo_id, r.recibo_no, c.nome, r.estado_id, r.premio_total, r.comissao, r.comissao_perc, "
        "r.comissao_m, r.comissao_m_perc, r.comissao_c, r.comissao_c_perc, r.comissao_cr, r.comissao_cr_perc "
        "FROM tbTeste_Recibos r LEFT JOIN tbTeste_Contactos c ON c.contacto_id = r.contacto_id  ORDER BY recibo_no",
    };
    const auto sent = log.Statements();
    for (const auto& statement : expected)
        EXPECT_NE(std::find(sent.begin(), sent.end(), statement), sent.end()) << statement;
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, TheClientOrHolderSubFilterTakesACriterionOnTheClientInBothParts)
{
    LoadDemoDataSet();
    db::Recordset rs(catalog.database.Connection(), "SELECT t.sql_descrit FROM tbPesquisas_Tables t INNER JOIN tbPesquisas p"
                                           " ON p.pesquisa_id = t.pesquisa_id WHERE p.chave = 'LUMENO_APL'"
                                           " AND t.name = 'Apólices do cliente ou do tomador'");
    ASSERT_FALSE(rs.EOF());
    const std::string sql = rs["sql_descrit"].Value().StringRef();
    const std::string field = search::modGeneral_Module::GetCalcField("cliente", sql);
    // Every holder's policies are listed by the holder's name, and every client's by the client's.
    db::Recordset names(catalog.database.Connection(),
                        "SELECT TOP 1 t.nome_union AS tomador, c.nome_union AS cliente FROM tbClientes_Rarireze a"
                        " INNER JOIN tbContactos t ON t.contacto_id = a.tomador_id"
                        " INNER JOIN tbContactos c ON c.contacto_id = a.contacto_id WHERE t.contacto_id <> c.contacto_id");
    ASSERT_FALSE(names.EOF()) << "the demo has a policy whose holder is not its client";
    for (const char* who : {"tomador", "cliente"}) {
        const std::string name = names[who].Value().StringRef();
        const std::string listed =
            search::modGeneral_Module::GetValid(sql, " WHERE (" + field + " = " + modData::FormatSQLValue(name, 4) + ")");
        db::Recordset found(catalog.database.Connection(), "SELECT COUNT(*) AS n FROM (" + listed + ") q");
        EXPECT_GT(found["n"].Value().NumberValue(), 0) << who << ": " << listed;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchListing, TheDemoSearchesListTheDemoRows)
{
    LoadDemoDataSet();
    for (const char* key : {"CCC01", "LUMENO_CLT", "LUMENO_APL", "LUMENO_REC"}) {
        for (const char* user : {"sa", "carla.mendes", "ana.ferreira"}) {
            auto w = Loaded(user, key);
            ASSERT_GT(w->Combo5.ListCount(), 0) << key;
            for (int t = 0; t < w->Combo5.ListCount(); ++t) {
                w->Combo5.SetListIndex(t);
                w->Listar(false, 0, "");
                EXPECT_GT(w->ListView1.ListItems().Count(), 0) << key << " " << w->Combo5.Text() << " " << user;
            }
            // Every list field fills its choices from its own query.
            const auto reports = capture.Reports().size();
            for (int i = 1; i <= w->Parametros.ListItems().Count(); ++i) {
                ui::ListItem& item = w->Parametros.ListItems()(i);
                const std::string type = item.SubItems(2);
                if (type != "ListNumber" && type != "ListText") continue;
                w->Parametros.SetSelectedItem(&item);
                w->TParametros();
                const ui::ComboBox& combo = type == "ListNumber" ? w->DataCombo2 : w->DataCombo1;
                EXPECT_GT(combo.ListCount(), 0) << key << " " << item.Text() << " " << user;
            }
            EXPECT_EQ(capture.Reports().size(), reports) << key << " " << user;
        }
    }
    auto carla = Loaded("carla.mendes", "LUMENO_APL");
    EXPECT_EQ(carla->Parametros.ListItems().Count(), 2) << "her own search fields";
    carla->Listar(false, 0, "");
    EXPECT_EQ(Columns(*carla), (V{"cliente", "apolice_no", "premio_total"}));
    EXPECT_EQ(carla->ListView1.ColumnHeaders()(1).Width(), 4800);

    // The receipts: a picture per state, the commissions for carla only.
    auto receipts = Loaded("carla.mendes", "LUMENO_REC");
    receipts->Listar(false, 0, "");
    EXPECT_EQ(receipts->ListView1.ColumnHeaders().Count(), 16);
    std::set<int> pictures;
    for (int i = 1; i <= receipts->ListView1.ListItems().Count(); ++i)
        pictures.insert(receipts->ListView1.ListItems()(i).SmallIcon());
    EXPECT_GE(pictures.size(), 4u);
    // A receipt without amounts lists with empty cells; the totals skip it.
    std::string amount = "(not listed)";
    for (int i = 1; i <= receipts->ListView1.ListItems().Count(); ++i) {
        const ui::ListItem& item = receipts->ListView1.ListItems()(i);
        if (item.Text() == "2026000101") amount = item.SubItems(7);
    }
    EXPECT_EQ(core::Trim(amount), "");
    EXPECT_TRUE(receipts->DSUM1_Label.Visible());
    EXPECT_NE(receipts->DSUM1_Label.Caption().find("Prémio Total:  € "), std::string::npos);
    auto ana = Loaded("ana.ferreira", "LUMENO_REC");
    ana->Listar(false, 0, "");
    EXPECT_EQ(Columns(*ana), (V{"recibo_no", "apolice_no", "nome_union", "data_inicio", "data_fim", "premio_simples",
                                "premio_comercial", "premio_total"}));
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
