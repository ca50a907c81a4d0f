// The user's print layout editor: loading with the print widths, the space on the page, the sort
// list, storing, and the two print commands of the printed listing.
#include "search/print/frmImprimir_UserDef.h"

#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/report/testing/PdfText.h"
#include "platform/report/testing/PrintFolders.h"
#include "platform/ui/App.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/component/Trap.h"
#include "search/window/frmPesquisar.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

using core::Variant;
using search::Data;
using search::frmImprimir_UserDef;
using search::frmPesquisar;

namespace {

using Keys = std::vector<std::string>;

Keys KeysOf(ui::ListView& list)
{
    Keys keys;
    for (int i = 1; i <= list.ListItems().Count(); ++i) keys.push_back(list.ListItems()(i).Key());
    return keys;
}

Keys WidthsOf(ui::ListView& list)
{
    Keys widths;
    for (int i = 1; i <= list.ListItems().Count(); ++i) widths.push_back(list.ListItems()(i).SubItems(1));
    return widths;
}

using report::testkit::PdfText;

dbschema::Refusals refusals;

class ImprimirUserDef : public ::testing::Test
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
    std::filesystem::path printFolder =
        std::filesystem::temp_directory_path() / ("imprimir_" + std::to_string(getpid()));

    void SetUp() override
    {
        refusals = {};
        std::filesystem::remove_all(printFolder);
        setenv("LUMENO_PRINT_TO", printFolder.c_str(), 1);
    }
    void TearDown() override
    {
        report::ClosePreviews();
        Close();
        unsetenv("LUMENO_PRINT_TO");
        std::filesystem::remove_all(printFolder);
    }

    std::string Rec() { return std::to_string(catalog.SearchId("TESTE_REC")); }
    void Close()
    {
        if (window) ui::Unload(*window);
        window.reset();
    }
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
            window->Listar(false, 0, "");
        }
        return *window;
    }
    // Opened as the search window's hidden entry opens it.
    frmImprimir_UserDef& Open(const std::string& user)
    {
        frmPesquisar& w = Search(user);
        w.mnEditarImpressao_Click();
        auto editor = std::dynamic_pointer_cast<frmImprimir_UserDef>(w.OpenEditors.back().lock());
        if (!editor) throw std::logic_error("no editor");
        return *editor;
    }
    void Rows(const char* table, const std::string& user, const Keys& names)
    {
        for (size_t i = 0; i < names.size(); ++i)
            catalog.Execute(std::string("INSERT INTO ") + table + " (id, pesquisa_id, descrit" +
                            (user.empty() ? "" : ", user_descrit") + ") VALUES (" + std::to_string(i) + ", " + Rec() +
                            ", '" + names[i] + "'" + (user.empty() ? "" : ", '" + user + "'") + ")");
    }
    void Width(const char* field, const char* width)
    {
        catalog.Execute(std::string("UPDATE tbPesquisas_Fields SET width_print = ") + width + " WHERE name = '" +
                        field + "'");
    }
    Keys Stored(const char* table, const std::string& user)
    {
        Keys rows;
        db::Recordset rs(catalog.database.Connection(), std::string("SELECT id, descrit FROM ") + table +
                                                            " WHERE pesquisa_id = " + Rec() + " AND user_descrit = '" +
                                                            user + "' ORDER BY id");
        for (; !rs.EOF(); rs.MoveNext()) rows.push_back(core::CStr(rs["id"].Value()) + ":" + core::CStr(rs["descrit"].Value()));
        return rows;
    }
    static std::pair<std::string, std::string> Space(frmImprimir_UserDef& f)
    {
        return {f.esp_disp.Text(), f.esp_util.Text()};
    }
};

} // namespace

TEST_F(ImprimirUserDef, LoadsColumnsAndSortApartWithTheirWidths)
{
    Width("nome", "NULL");
    Width("estado_id", "NULL");
    Width("recibo_no", "1500");
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
                    "VALUES (" + Rec() + ", 'carla', 'recibo_no', 900, 1800)");
    Rows("tbPesquisas_Print", "", {"recibo_no", "nome"});
    Rows("tbPesquisas_Print_Order", "", {"nome"});
    const struct {
        const char* name;
        Keys ownColumns, ownSort;
        Keys columns, widths, sort;
        std::pair<std::string, std::string> space;
    } cases[] = {
        {"the search's columns and sort", {}, {}, {"#recibo_no", "#nome"}, {"1800", "1000"}, {"#nome"}, {"7700", "2800"}},
        {"his columns, one twice, one gone, with the search's sort",
         {"estado_id", "campo_extinto", "estado_id", "premio_total"},
         {},
         {"#estado_id", "#premio_total"},
         {"1000", "1000"},
         {"#nome"},
         {"8500", "2000"}},
        {"the search's columns with his sort, one gone",
         {},
         {"campo_extinto", "origem_id"},
         {"#recibo_no", "#nome"},
         {"1800", "1000"},
         {"#origem_id"},
         {"7700", "2800"}},
    };
    for (const auto& c : cases) {
        catalog.Execute("DELETE FROM tbPesquisas_Print_UserDefaults");
        catalog.Execute("DELETE FROM tbPesquisas_Print_Order_UserDefaults");
        Rows("tbPesquisas_Print_UserDefaults", "carla", c.ownColumns);
        Rows("tbPesquisas_Print_Order_UserDefaults", "carla", c.ownSort);
        frmImprimir_UserDef& f = Open("carla");
        EXPECT_EQ(KeysOf(f.List2), c.columns) << c.name;
        EXPECT_EQ(WidthsOf(f.List2), c.widths) << c.name;
        EXPECT_EQ(KeysOf(f.List3), c.sort) << c.name;
        EXPECT_EQ(Space(f), c.space) << c.name;
        EXPECT_EQ(f.ProgressBar2.Value(), std::stod(c.space.second)) << c.name;
        EXPECT_EQ(f.ProgressBar1.Orientation(), ui::ccOrientationVertical);
        // Every other field is available, by name, a field without any print width counting 1000.
        EXPECT_EQ(f.List1.ListItems().Count() + f.List2.ListItems().Count(), 15) << c.name;
        for (const char* key : {"#nome", "#estado_id"}) {
            if (f.List1.ListItems().Exists(key)) {
                EXPECT_EQ(f.List1.ListItems()(key).SubItems(1), "1000") << c.name << key;
            }
        }
        ui::Unload(f);
    }
    // Stored back as loaded: nothing gone, nothing twice.
    catalog.Execute("DELETE FROM tbPesquisas_Print_UserDefaults");
    Rows("tbPesquisas_Print_UserDefaults", "carla", {"estado_id", "campo_extinto", "estado_id"});
    frmImprimir_UserDef& f = Open("carla");
    ui::testkit::Click(f.Command3);
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:estado_id"}));
    EXPECT_EQ(f.Caption(), "Editar layout impressão");
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(ImprimirUserDef, FieldsTakeSpaceOnlyWhenTheyFit)
{
    // Ten columns of 1000 leave 500.
    Keys ten{"nome", "estado_id", "premio_total", "comissao", "comissao_perc", "comissao_m", "comissao_m_perc",
             "comissao_c", "comissao_c_perc", "comissao_cr"};
    Rows("tbPesquisas_Print_UserDefaults", "carla", ten);
    const struct {
        const char* name;
        const char* width; // recibo_no's
        bool taken;
        std::pair<std::string, std::string> space;
    } cases[] = {
        {"exactly the space left", "500", true, {"0", "10500"}},
        {"one twip too many", "501", false, {"500", "10000"}},
    };
    for (const auto& c : cases) {
        Width("recibo_no", c.width);
        frmImprimir_UserDef& f = Open("carla");
        ASSERT_EQ(Space(f), (std::pair<std::string, std::string>{"500", "10000"}));
        if (!c.taken)
            prompts.AnswerMsgBox(ui::vbOK, "Não é possível selecionar este campo porque esgotou o espaço disponível "
                                           "para a página. ");
        ui::testkit::ClickItem(f.List1, f.List1.ListItems()("#recibo_no"));
        ui::testkit::Click(f.Command1);
        EXPECT_EQ(Space(f), c.space) << c.name;
        EXPECT_EQ(f.List2.ListItems().Exists("#recibo_no"), c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation | ui::vbOKOnly);
            // No title of its own: the application's.
            EXPECT_EQ(prompts.Shown().back().title, ui::App.Title());
        }
        ui::Unload(f);
    }
    // Taken and given back: as before, the field last of the available ones.
    Width("recibo_no", "500");
    frmImprimir_UserDef& f = Open("carla");
    ui::testkit::DoubleClickItem(f.List1, f.List1.ListItems()("#recibo_no"));
    ui::testkit::DoubleClickItem(f.List2, f.List2.ListItems()("#recibo_no"));
    EXPECT_EQ(Space(f), (std::pair<std::string, std::string>{"500", "10000"}));
    EXPECT_EQ(KeysOf(f.List1).back(), "#recibo_no");
    EXPECT_EQ(f.List1.ListItems()("#recibo_no").SubItems(1), "500");
    ui::Unload(f);

    // A stored layout wider than the page: its numbers as they are, the gauges at their ends.
    Width("comissao_cr", "2400");
    Width("nome", "600");
    frmImprimir_UserDef& wide = Open("carla");
    EXPECT_EQ(Space(wide), (std::pair<std::string, std::string>{"-500", "11000"}));
    EXPECT_EQ(wide.ProgressBar1.Value(), 0);
    EXPECT_EQ(wide.ProgressBar2.Value(), 10500);
    prompts.AnswerMsgBox(ui::vbOK, "esgotou o espaço");
    ui::testkit::DoubleClickItem(wide.List1, wide.List1.ListItems()("#recibo_no"));
    EXPECT_FALSE(wide.List2.ListItems().Exists("#recibo_no"));
    ui::testkit::DoubleClickItem(wide.List2, wide.List2.ListItems()("#nome"));
    EXPECT_EQ(Space(wide), (std::pair<std::string, std::string>{"100", "10400"}));
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST_F(ImprimirUserDef, SortListStatusBarAndCaptions)
{
    Rows("tbPesquisas_Print", "", {"recibo_no", "nome", "premio_total"});
    Rows("tbPesquisas_Print_Order", "", {"premio_total", "recibo_no"});
    frmImprimir_UserDef& f = Open("carla");
    auto item = [](ui::ListView& list, const char* key) -> ui::ListItem& { return list.ListItems()(key); };
    // A column given back leaves the sort wherever it stands.
    ui::testkit::ClickItem(f.List2, item(f.List2, "#recibo_no"));
    ui::testkit::Click(f.Command2);
    EXPECT_EQ(KeysOf(f.List3), (Keys{"#premio_total"}));
    // The same column dropped twice sorts once; an available field adds nothing.
    ui::testkit::DragItem(f.List2, item(f.List2, "#nome"), f.List3);
    ui::testkit::DragItem(f.List2, item(f.List2, "#nome"), f.List3);
    ui::testkit::DragItem(f.List1, item(f.List1, "#origem_id"), f.List3);
    EXPECT_EQ(KeysOf(f.List3), (Keys{"#premio_total", "#nome"}));
    EXPECT_EQ(f.DragSourceForTest(), "List1");
    // Delete only with the sort list focused.
    ui::testkit::ClickItem(f.List2, item(f.List2, "#nome"));
    ui::testkit::PressKey(f.List2, ui::vbKeyDelete);
    EXPECT_EQ(f.List3.ListItems().Count(), 2);
    ui::testkit::ClickItem(f.List3, item(f.List3, "#nome"));
    ui::testkit::PressKey(f.List3, ui::vbKeyDelete, 1);
    EXPECT_EQ(KeysOf(f.List3), (Keys{"#premio_total"}));
    // The status bar.
    ui::testkit::ClickItem(f.List2, item(f.List2, "#premio_total"));
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "Campo:  premio_total");
    EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "Dimensão: (1000)");
    // Captions are not edited in place.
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

TEST_F(ImprimirUserDef, SairStoresAndClosesCancelarStoresNothing)
{
    Rows("tbPesquisas_Print", "", {"recibo_no", "nome"});
    frmImprimir_UserDef& f = Open("carla");
    ui::testkit::DoubleClickItem(f.List1, f.List1.ListItems()("#premio_total"));
    ui::testkit::DragItem(f.List2, f.List2.ListItems()("#premio_total"), f.List3);
    ui::testkit::DragItem(f.List2, f.List2.ListItems()("#recibo_no"), f.List3);
    ui::testkit::Click(f.Command5);
    EXPECT_TRUE(Stored("tbPesquisas_Print_UserDefaults", "carla").empty());

    frmImprimir_UserDef& g = Open("carla");
    ui::testkit::DoubleClickItem(g.List1, g.List1.ListItems()("#premio_total"));
    ui::testkit::DragItem(g.List2, g.List2.ListItems()("#premio_total"), g.List3);
    ui::testkit::DragItem(g.List2, g.List2.ListItems()("#recibo_no"), g.List3);
    std::weak_ptr<ui::Form> stored = window->OpenEditors.back();
    ui::testkit::Click(g.Command3);
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:recibo_no", "1:nome", "2:premio_total"}));
    EXPECT_EQ(Stored("tbPesquisas_Print_Order_UserDefaults", "carla"), (Keys{"0:premio_total", "1:recibo_no"}));
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(stored.expired() || !stored.lock()->IsLoaded());

    // An emptied column list leaves the user on the search's columns again.
    frmImprimir_UserDef& h = Open("carla");
    while (h.List2.ListItems().Count() > 0) ui::testkit::DoubleClickItem(h.List2, h.List2.ListItems()(1));
    ui::testkit::Click(h.Command3);
    EXPECT_TRUE(Stored("tbPesquisas_Print_UserDefaults", "carla").empty());
    EXPECT_TRUE(Stored("tbPesquisas_Print_Order_UserDefaults", "carla").empty());
    frmImprimir_UserDef& again = Open("carla");
    EXPECT_EQ(KeysOf(again.List2), (Keys{"#recibo_no", "#nome"}));

    // A store that fails keeps the rows before it and the window with its lists.
    ui::testkit::DoubleClickItem(again.List1, again.List1.ListItems()("#origem_id"));
    ui::testkit::Click(again.Command3);
    frmImprimir_UserDef& failing = Open("carla");
    ui::testkit::DoubleClickItem(failing.List2, failing.List2.ListItems()("#origem_id"));
    refusals.fragment = "INSERT INTO tbPesquisas_Print_UserDefaults";
    ui::testkit::Click(failing.Command3);
    refusals.fragment.clear();
    EXPECT_TRUE(failing.IsLoaded());
    EXPECT_EQ(KeysOf(failing.List2), (Keys{"#recibo_no", "#nome"}));
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:recibo_no", "1:nome", "2:origem_id"}));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].object, "frmImprimir_UserDef");
    EXPECT_EQ(capture.Reports()[0].procedure, "SavePrints");
    EXPECT_EQ(failing.MousePointer(), ui::vbDefault);
}

TEST_F(ImprimirUserDef, AFieldWithoutCaptionShowsItsNameAndALayoutNotLoadedIsNeverStored)
{
    Rows("tbPesquisas_Print_UserDefaults", "carla", {"recibo_no", "nome"});
    Rows("tbPesquisas_Print_Order_UserDefaults", "carla", {"nome"});
    catalog.Execute("UPDATE tbPesquisas_Fields SET caption = NULL WHERE name = 'premio_total'");
    catalog.Execute("UPDATE tbPesquisas_Fields SET caption = '' WHERE name = 'nome'");
    frmImprimir_UserDef& f = Open("carla");
    EXPECT_EQ(f.List1.ListItems()("#premio_total").Text(), "premio_total");
    EXPECT_EQ(KeysOf(f.List2), (Keys{"#recibo_no", "#nome"}));
    EXPECT_EQ(f.List2.ListItems()("#nome").Text(), "nome");
    EXPECT_EQ(KeysOf(f.List3), Keys{"#nome"});
    EXPECT_EQ(f.List3.ListItems()("#nome").Text(), "nome");
    EXPECT_TRUE(capture.Reports().empty());
    ui::testkit::Click(f.Command3);
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:recibo_no", "1:nome"}));

    // The sort list cannot be read: "Sair" closes and leaves the user's layout as it was.
    refusals.fragment = "FROM tbPesquisas_Print_Order_UserDefaults LEFT JOIN";
    frmImprimir_UserDef& g = Open("carla");
    refusals.fragment.clear();
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Form_Load");
    std::weak_ptr<ui::Form> closing = window->OpenEditors.back();
    ui::testkit::Click(g.Command3);
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:recibo_no", "1:nome"}));
    EXPECT_EQ(Stored("tbPesquisas_Print_Order_UserDefaults", "carla"), Keys{"0:nome"});
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(closing.expired() || !closing.lock()->IsLoaded());
}

TEST_F(ImprimirUserDef, VerImpressaoStoresThenShowsTheCurrentCriteriasRows)
{
    Rows("tbPesquisas_Print", "", {"recibo_no", "nome"});
    frmImprimir_UserDef& f = Open("carla");
    // Criteria changed after the editor opened: the print follows the window.
    window->strWhere = "r.estado_id = 3";
    window->Listar(false, 0, "");
    ui::testkit::DoubleClickItem(f.List1, f.List1.ListItems()("#premio_total"));
    ui::testkit::Click(f.Command4);
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:recibo_no", "1:nome", "2:premio_total"}));
    ASSERT_EQ(report::OpenPreviews(), 1);
    EXPECT_FALSE(report::PreviewIsModal(0));
    EXPECT_FALSE(report::PreviewHasOwner(0));
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.MousePointer(), ui::vbDefault);

    // An empty list: stored first, then the message.
    window->strWhere = "r.estado_id = 99";
    window->Listar(false, 0, "");
    ui::testkit::DoubleClickItem(f.List2, f.List2.ListItems()("#nome"));
    prompts.AnswerMsgBox(ui::vbOK, "Não foram selecionados registos para imprimir.");
    ui::testkit::Click(f.Command4);
    EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation);
    EXPECT_EQ(Stored("tbPesquisas_Print_UserDefaults", "carla"), (Keys{"0:recibo_no", "1:premio_total"}));
    EXPECT_EQ(report::OpenPreviews(), 1);
    EXPECT_EQ(f.MousePointer(), ui::vbDefault);
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());

    // The screenshot: a page nearly full and the refusal scripted.
    ui::Unload(f);
    Width("nome", "3500");
    Width("premio_total", "3500");
    Width("comissao", "3500");
    frmImprimir_UserDef& full = Open("carla");
    ui::testkit::DoubleClickItem(full.List1, full.List1.ListItems()("#nome"));
    EXPECT_EQ(Space(full), (std::pair<std::string, std::string>{"2500", "8000"}));
    prompts.AnswerMsgBox(ui::vbOK, "esgotou");
    ui::testkit::DoubleClickItem(full.List1, full.List1.ListItems()("#comissao"));
    ui::testkit::ClickItem(full.List2, full.List2.ListItems()("#premio_total"));
    EXPECT_TRUE(ui::testkit::SaveScreenshot(full, std::string(LUMENO_ARTIFACTS_DIR) + "/imprimir-layout.png"));
}

TEST_F(ImprimirUserDef, CtrlPPrintsTheLayoutInTheListsOrder)
{
    Rows("tbPesquisas_Print", "", {"recibo_no", "premio_total"});
    frmPesquisar& w = Search("carla");
    // With no printer the listing becomes a file, and the user is told which.
    prompts.AnswerMsgBox(ui::vbOK,
                         "A impressão foi guardada no ficheiro PDF:\r\n" + (printFolder / "print-0001.pdf").string());
    w.KeyEvents(17, 0);
    w.KeyEvents('P', 0);
    EXPECT_EQ(prompts.Pending(), 0u) << "the listing's file was not told";
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation);
    ASSERT_TRUE(std::filesystem::exists(printFolder / "print-0001.pdf"));
    EXPECT_EQ(report::OpenPreviews(), 0);
    const std::string text = PdfText((printFolder / "print-0001.pdf").string());
    const auto at = [&](const char* s) { return text.find(s); };
    EXPECT_NE(at("Recibos"), std::string::npos) << text;
    EXPECT_LT(at("Recibo "), at("R-0001"));
    EXPECT_LT(at("R-0001"), at("R-0002"));
    EXPECT_LT(at("R-0003"), at("R-0004"));
    EXPECT_NE(at("€ 1.200,05"), std::string::npos);

    // Nothing listed: the message, nothing printed.
    w.strWhere = "r.estado_id = 99";
    w.Listar(false, 0, "");
    prompts.AnswerMsgBox(ui::vbOK, "Não foram selecionados registos para imprimir.");
    w.KeyEvents(17, 0);
    w.KeyEvents('P', 0);
    EXPECT_FALSE(std::filesystem::exists(printFolder / "print-0002.pdf"));
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

// Ctrl+P and the listing preview's "Imprimir" say the listing was saved only when its file is there;
// into a folder that takes no file they say it failed and where, with nothing left to the error report.
TEST_F(ImprimirUserDef, CtrlPAndThePreviewsImprimirSaySavedOnlyOfAFileThatIsThere)
{
    Rows("tbPesquisas_Print", "", {"recibo_no", "premio_total"});
    frmImprimir_UserDef& f = Open("carla");
    frmPesquisar& w = Search("carla");
    const struct
    {
        const char* what;
        std::function<void()> print;
    } prints[] = {
        {"Ctrl+P",
         [&] {
             w.KeyEvents(17, 0);
             w.KeyEvents('P', 0);
         }},
        {"the listing preview's Imprimir",
         [&] {
             ui::testkit::Click(f.Command4);
             ASSERT_EQ(report::OpenPreviews(), 1);
             report::PrintPreview(0);
             report::ClosePreviews();
         }},
    };
    auto folders = report::testkit::UnwritablePrintFolders(printFolder.string() + "_scratch");
    folders.insert(folders.begin(),
                   report::testkit::UnwritableFolder{"a folder that takes files", printFolder.string()});
    for (const auto& folder : folders)
        for (const auto& print : prints) {
            SCOPED_TRACE(std::string(print.what) + " into " + folder.what);
            const bool writable = &folder == &folders.front();
            std::filesystem::remove_all(printFolder);
            setenv("LUMENO_PRINT_TO", folder.folder.c_str(), 1);
            const std::size_t shown = prompts.Shown().size();
            const std::string file = folder.folder + "/print-0001.pdf";
            prompts.AnswerMsgBox(ui::vbOK, writable ? "A impressão foi guardada no ficheiro PDF:\r\n" + file
                                                    : "A impressão falhou: nada foi escrito em\r\n" + folder.folder);
            print.print();
            EXPECT_EQ(prompts.Pending(), 0u);
            ASSERT_EQ(prompts.Shown().size(), shown + 1);
            EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
            if (writable)
                EXPECT_GT(std::filesystem::file_size(file), 0u);
            else
                EXPECT_EQ(prompts.Shown().back().text.find("guardada"), std::string::npos);
        }
    std::filesystem::remove_all(printFolder.string() + "_scratch");
    EXPECT_TRUE(capture.Reports().empty()) << ::testing::PrintToString(capture.Reports());
}

TEST(PrintCommandErrors, WhichNumbersAreReported)
{
    com::standins::testkit::ErrorCapture capture;
    const struct {
        long number;
        bool editor, window;
    } cases[] = {{0, false, false}, {-2147418105, false, true}, {3709, true, false}, {13, true, true}};
    for (const auto& c : cases) {
        const std::size_t before = capture.Reports().size();
        try {
            core::Raise(c.number, "falha");
        } catch (...) {
            search::ReportPrintError("frmImprimir_UserDef", "Command4_Click");
        }
        EXPECT_EQ(capture.Reports().size() - before, c.editor ? 1u : 0u) << c.number;
        const std::size_t middle = capture.Reports().size();
        search::Trap("frmPesquisar", "mnImprimir_Click", [&] { core::Raise(c.number, "falha"); });
        EXPECT_EQ(capture.Reports().size() - middle, c.window ? 1u : 0u) << c.number;
    }
}
