// The search window's own frame at work: move and size handed to the window system, the window
// buttons, the hover effects, the toolbar commands and the search and clear buttons.
#include "search/window/frmPesquisar.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include "db/Migrations.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using search::frmPesquisar;

namespace {

// Records what the window hands to the window system instead of handing it over.
class RecordingWindowSystem : public ui::WindowSystem
{
public:
    RecordingWindowSystem() { previous_ = ui::SetWindowSystem(this); }
    ~RecordingWindowSystem() override { ui::SetWindowSystem(previous_); }
    void BeginMoveOrSize(ui::Form& form, int hitTest) override { handed.push_back({&form, hitTest}); }
    std::vector<std::pair<ui::Form*, int>> handed;

private:
    ui::WindowSystem* previous_;
};

class SearchWindowChrome : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    RecordingWindowSystem windowSystem;
    std::unique_ptr<frmPesquisar> w;

    // The demo data set in its order, on the catalog without its own searches and users.
    void Demo()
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

    void SetUp() override
    {
        Demo();
        Open(core::Variant(true));
    }
    // A window in that mode with the policies search loaded, shown at its design size.
    void Open(const core::Variant& mode)
    {
        if (w && w->IsLoaded()) ui::Unload(*w);
        catalog.ConnectAs("carla.mendes");
        w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = mode;
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry("LUMENO_APL");
        w->PRegistryEntry_FillOptions(false);
        w->Move(600, 600, 17460, 10275);
        w->Show();
        ui::testkit::ProcessEvents(20);
    }
    void TearDown() override
    {
        if (w && w->IsLoaded()) ui::Unload(*w);
        EXPECT_TRUE(capture.Reports().empty());
    }
    void Hover(ui::Control& control) { control.MouseMove(0, 0, 15, 15); }
    // The names of the hover effects shown.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &w->Image_Minimize_Over, &w->Image_Maximize_Over, &w->Image_Close_Over, &w->FXProcurar_Over,
                 &w->FXSair_Over, &w->FXOpcoes_Over, &w->FXRefrescar_Over, &w->FXLimpar_Over, &w->FXLimpar2_Over})
            if (c->Visible()) out.push_back(c->Name());
        for (ui::Image* c : w->ListView1_Over.Elements())
            if (c->Visible()) out.push_back(c->Name() + "(" + std::to_string(c->Index()) + ")");
        return out;
    }
    // A criterion entered in the first field (the client), its text typed.
    void Criterion(const std::string& text)
    {
        w->Parametros.SetSelectedItem(&w->Parametros.ListItems()(1));
        w->TParametros();
        w->Text1.SetText(text);
    }
};

using V = std::vector<std::string>;

TEST_F(SearchWindowChrome, TheTitleBarAndEachBorderHandTheirEdgeToTheWindowSystemWithAnyButton)
{
    EXPECT_EQ(w->BorderStyle(), ui::vbBSNone);
    const std::pair<ui::Control*, int> edges[] = {
        {&w->ButtonTop, 2},     {&w->BorderLeft, 10},       {&w->BorderRight, 11},
        {&w->BorderTop, 12},    {&w->BorderTopLeft, 13},    {&w->BorderTopRight, 14},
        {&w->BorderBottom, 15}, {&w->BorderBottomLeft, 16}, {&w->BorderBottomRight, 17},
    };
    for (const auto& [control, code] : edges)
        for (int button : {ui::vbLeftButton, ui::vbRightButton, ui::vbMiddleButton}) {
            windowSystem.handed.clear();
            control->MouseDown(button, 0, 30, 30);
            ASSERT_EQ(windowSystem.handed.size(), 1u) << control->Name() << " button " << button;
            EXPECT_EQ(windowSystem.handed[0].first, w.get());
            EXPECT_EQ(windowSystem.handed[0].second, code) << control->Name() << " button " << button;
        }
    // A press on the real thing reaches the same handler.
    windowSystem.handed.clear();
    ui::testkit::Click(w->BorderBottomRight);
    EXPECT_EQ(windowSystem.handed, (std::vector<std::pair<ui::Form*, int>>{{w.get(), 17}}));
}

TEST_F(SearchWindowChrome, TheWindowButtons)
{
    ui::testkit::DoubleClick(w->ButtonTop);
    EXPECT_EQ(w->WindowState(), ui::vbMaximized);
    w->ButtonTop.DblClick();
    EXPECT_EQ(w->WindowState(), ui::vbNormal);
    ui::testkit::Click(w->ButtonMax);
    EXPECT_EQ(w->WindowState(), ui::vbMaximized);
    // Laid out for the maximised size, back at the design places once restored.
    EXPECT_EQ(w->ButtonClose.Left(), 17160 + w->Width() - 17460);
    ui::testkit::Click(w->ButtonMax);
    EXPECT_EQ(w->WindowState(), ui::vbNormal);
    EXPECT_EQ(w->ButtonClose.Left(), 17160);
    ui::testkit::Click(w->ButtonMin);
    EXPECT_EQ(w->WindowState(), ui::vbMinimized);
    w->SetWindowState(ui::vbNormal);
    w->Working = true;
    ui::testkit::Click(w->ButtonClose);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_FALSE(w->Working) << "the unload step ran";
}

TEST_F(SearchWindowChrome, GroundZeroKeepsAtMostOneHoverEffect)
{
    Hover(w->ButtonClose);
    EXPECT_EQ(Shown(), V{"Image_Close_Over"});
    Hover(w->ButtonMax);
    EXPECT_EQ(Shown(), V{"Image_Maximize_Over"});
    Hover(w->ListView1_Bar_Fundo);
    EXPECT_EQ(Shown(), V{});
    Hover(w->FXSair_Icon);
    EXPECT_EQ(Shown(), V{"FXSair_Over"});
    Hover(w->FXProcurar);
    EXPECT_EQ(Shown(), V{"FXProcurar_Over"});
    Hover(w->List2);
    EXPECT_EQ(Shown(), V{});
    w->MouseMove(0, 0, 100, 100);
    EXPECT_EQ(Shown(), V{});

    // A disabled command's icon leaves everything as it was; its underline is left alone.
    Hover(w->ButtonMin);
    Hover(w->FXRefrescar_Icon);
    EXPECT_EQ(Shown(), V{"Image_Minimize_Over"});
    w->FXLimpar.SetEnabled(true);
    Hover(w->FXLimpar_Icon);
    EXPECT_EQ(Shown(), V{"FXLimpar_Over"});
    w->FXLimpar.SetEnabled(false);
    Hover(w->ButtonClose);
    EXPECT_EQ(Shown(), (V{"Image_Close_Over", "FXLimpar_Over"}));
    w->FXLimpar.SetEnabled(true);
    Hover(w->FrameData);
    EXPECT_EQ(Shown(), V{});

    // The clear button's hover only while the button shows.
    w->FXLimpar2_Over.SetVisible(true);
    Hover(w->ImageTopLeft);
    EXPECT_EQ(Shown(), V{"FXLimpar2_Over"});
    w->FXLimpar2.SetVisible(true);
    Hover(w->FXLimpar2);
    EXPECT_EQ(Shown(), V{"FXLimpar2_Over"});
    Hover(w->FXLimpar2_Fundo);
    EXPECT_EQ(Shown(), V{});

    // The header's hover pictures: the design element alone is not touched.
    w->ListView1_Over(0).SetVisible(true);
    std::string none;
    w->GroundZero(none);
    EXPECT_EQ(Shown(), V{"ListView1_Over(0)"});
    w->ListView1_Over.Load(1);
    w->ListView1_Over.Load(2);
    std::string second = "ListView1_Over_2";
    w->GroundZero(second);
    EXPECT_EQ(Shown(), V{"ListView1_Over(2)"});

    // A hidden window changes nothing.
    w->Hide();
    std::string close = "Image_Close_Over";
    w->GroundZero(close);
    EXPECT_EQ(Shown(), V{"ListView1_Over(2)"});
}

TEST_F(SearchWindowChrome, ToolbarCommandsAndTheSearchAndClearButtons)
{
    // Nothing to refresh: the label stays as it was, enabled or not.
    for (bool enabled : {true, false}) {
        w->FXRefrescar.SetEnabled(enabled);
        w->FXRefrescar_Click();
        w->FXRefrescar_Icon.Click();
        EXPECT_EQ(w->FXRefrescar.Enabled(), enabled);
        EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    }
    w->FXLimpar_Click();
    EXPECT_FALSE(w->FXLimpar.Enabled());

    // The search button lists on the press although the option to list on Enter is not ticked.
    w->Menus->mnSelect.SetChecked(false);
    Criterion("a");
    w->FXProcurar.MouseDown(ui::vbLeftButton, 0, 10, 10);
    EXPECT_TRUE(w->FXProcurar_Click.Visible());
    EXPECT_FALSE(w->ForceList);
    const int listed = w->ListView1.ListItems().Count();
    EXPECT_GT(listed, 0) << w->strWhere;
    EXPECT_EQ(w->List2.ListCount(), 1);
    EXPECT_TRUE(w->FXLimpar.Enabled()) << "a criterion enables the clear command again";
    EXPECT_TRUE(w->FXRefrescar.Enabled());
    w->FXProcurar.MouseUp(ui::vbLeftButton, 0, 10, 10);
    EXPECT_FALSE(w->FXProcurar_Click.Visible());

    // Refresh: the rows again, the label enabled again.
    w->FXRefrescar_Click();
    EXPECT_TRUE(w->FXRefrescar.Enabled());
    EXPECT_EQ(w->ListView1.ListItems().Count(), listed);

    // The clear button clears on the release, not on the press.
    ASSERT_TRUE(w->FXLimpar2.Visible());
    w->FXLimpar2.MouseDown(ui::vbLeftButton, 0, 10, 10);
    EXPECT_TRUE(w->FXLimpar2_Click.Visible());
    EXPECT_EQ(w->List2.ListCount(), 1);
    w->FXLimpar2.MouseUp(ui::vbLeftButton, 0, 10, 10);
    EXPECT_FALSE(w->FXLimpar2_Click.Visible());
    EXPECT_EQ(w->List2.ListCount(), 0);
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(w->FXLimpar.Enabled());
    EXPECT_FALSE(w->FXLimpar2.Visible());

    // "Opções" pops the options menu up; "Fechar" closes.
    prompts.ChoosePopup("mnO", "");
    w->FXOpcoes_Icon.Click();
    EXPECT_EQ(prompts.Pending(), 0u);
    w->FXSair.Click();
    EXPECT_FALSE(w->IsLoaded());
}

} // namespace

namespace {

std::vector<std::string> ViewerCalls;

class SkinViewer : public com::Class<SkinViewer>
{
public:
    static const com::DispatchTable<SkinViewer>& Members()
    {
        static const com::DispatchTable<SkinViewer> table{
            com::Method("SQLConnect", &SkinViewer::SQLConnect),
            com::Method("Registo", &SkinViewer::Registo),
        };
        return table;
    }
    void SQLConnect(com::Args&) {}
    void Registo(core::Variant&, core::Variant& PKey, core::Variant&, core::Variant&, core::Variant&)
    {
        ViewerCalls.push_back("Registo " + core::CStr(PKey));
    }
};

TEST_F(SearchWindowChrome, EnterSearchesPicksOrOpens)
{
    com::ScopedClass viewer{"Skin.Viewer", [] { return std::make_shared<SkinViewer>(); }};
    const std::string picked =
        core::CStr(catalog.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2024-004512'"));
    const struct
    {
        const char* what;
        bool listHasFocus;
        core::Variant mode;
        const char* criterion;
        // Expected: a criterion added, the window closed, the key handed back, the viewer's calls.
        bool searched, closed;
        std::string key;
        std::vector<std::string> calls;
    } cases[] = {
        {"the list without the focus: the search", false, core::Variant(false), "a", true, false, "before", {}},
        {"a pick with rows", true, core::Variant(false), "a", false, true, picked, {}},
        {"a pick without rows closes only", true, core::Variant(false), "zzzz", false, true, "before", {}},
        {"an open in browse mode", true, core::Variant(true), "a", false, false, "before", {"Registo " + picked}},
        {"another mode: nothing", true, core::Variant("x"), "a", false, false, "before", {}},
    };
    for (const auto& c : cases) {
        Open(c.mode);
        w->SetPVerClass("Skin.Viewer");
        ViewerCalls.clear();
        search::Data.gSelectedKey = core::Variant("before");
        search::Data.gSelectedRecordset = core::Variant();
        Criterion(c.criterion);
        w->FXProcurar.MouseDown(ui::vbLeftButton, 0, 10, 10);
        for (int i = 1; i <= w->ListView1.ListItems().Count(); ++i)
            if (w->ListView1.ListItems()(i).SubItems(1) == "MR-2024-004512")
                w->ListView1.SetSelectedItem(&w->ListView1.ListItems()(i));
        w->Text1.SetText("b");
        w->ListHasFocus = c.listHasFocus;
        int other = 'A';
        w->KeyDown(other, 0);
        ASSERT_EQ(w->List2.ListCount(), 1) << c.what << ": only Enter counts";
        int enter = 13;
        w->KeyDown(enter, 0);
        EXPECT_EQ(w->List2.ListCount(), c.searched ? 2 : 1) << c.what;
        EXPECT_EQ(!w->IsLoaded(), c.closed) << c.what;
        EXPECT_EQ(core::CStr(search::Data.gSelectedKey), c.key) << c.what;
        EXPECT_EQ(search::Data.gSelectedRecordset.IsObject(), c.key != "before") << c.what;
        EXPECT_EQ(ViewerCalls, c.calls) << c.what;
    }
}

// Enter pressed on the control that has the focus, as the user presses it.
TEST_F(SearchWindowChrome, EnterOnTheFocusedControl)
{
    com::ScopedClass viewer{"Skin.Viewer", [] { return std::make_shared<SkinViewer>(); }};
    const std::string picked =
        core::CStr(catalog.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2024-004512'"));
    // The premium among the user's own search fields: a number box.
    catalog.Execute("INSERT INTO tbPesquisas_Parametros_UserDefaults (id, pesquisa_id, descrit, user_descrit) SELECT 2,"
                    " pesquisa_id, 'premio_total', 'carla.mendes' FROM tbPesquisas WHERE chave = 'LUMENO_APL'");
    enum Focus { List, Text, Number };
    const struct
    {
        const char* what;
        core::Variant mode;
        Focus focus;
        bool searchOnEnter; // "Pesquisar após primir &ENTER"
        // Expected: a criterion added, the window closed, the key handed back, the viewer's calls.
        bool searched, closed;
        std::string key;
        std::vector<std::string> calls;
    } cases[] = {
        {"the list picks in selection mode", core::Variant(false), List, true, false, true, picked, {}},
        {"the list opens in browse mode", core::Variant(true), List, true, false, false, "before", {"Registo " + picked}},
        {"the criterion text searches", core::Variant(true), Text, true, true, false, "before", {}},
        {"the criterion text without the option", core::Variant(true), Text, false, false, false, "before", {}},
        {"a number box: no search", core::Variant(false), Number, true, false, false, "before", {}},
    };
    for (const auto& c : cases) {
        Open(c.mode);
        w->SetPVerClass("Skin.Viewer");
        w->Menus->mnSelect.SetChecked(c.searchOnEnter);
        ViewerCalls.clear();
        search::Data.gSelectedKey = core::Variant("before");
        search::Data.gSelectedRecordset = core::Variant();
        Criterion("a");
        ui::testkit::Click(w->FXProcurar);
        ASSERT_EQ(w->List2.ListCount(), 1) << c.what;
        ui::Control* target = nullptr;
        if (c.focus == List) {
            for (int i = 1; i <= w->ListView1.ListItems().Count(); ++i)
                if (w->ListView1.ListItems()(i).SubItems(1) == "MR-2024-004512")
                    ui::testkit::ClickItem(w->ListView1, w->ListView1.ListItems()(i));
            target = &w->ListView1;
        } else if (c.focus == Text) {
            Criterion("b");
            target = &w->Text1;
        } else {
            for (int i = 1; i <= w->Parametros.ListItems().Count(); ++i)
                if (w->Parametros.ListItems()(i).SubItems(2) == "Number")
                    ui::testkit::ClickItem(w->Parametros, w->Parametros.ListItems()(i));
            ASSERT_TRUE(w->FrameNumber.Visible()) << c.what;
            target = &w->NumberIni;
        }
        ui::testkit::FocusTo(*target);
        if (c.focus == Number) ui::testkit::Type(*target, "5");
        ui::testkit::PressKey(*target, 13);
        ui::testkit::ProcessEvents(10);
        EXPECT_EQ(!w->IsLoaded(), c.closed) << c.what;
        if (w->IsLoaded()) {
            EXPECT_EQ(w->List2.ListCount(), c.searched ? 2 : 1) << c.what;
        }
        EXPECT_EQ(core::CStr(search::Data.gSelectedKey), c.key) << c.what;
        EXPECT_EQ(ViewerCalls, c.calls) << c.what;
    }
}

TEST_F(SearchWindowChrome, Screenshots)
{
    Criterion("a");
    w->FXProcurar.MouseDown(ui::vbLeftButton, 0, 10, 10);
    w->FXProcurar.MouseUp(ui::vbLeftButton, 0, 10, 10);
    ASSERT_GT(w->ListView1.ListItems().Count(), 0);
    Hover(w->FXSair);
    ui::testkit::ProcessEvents(50);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-window.png"));
    ui::testkit::Click(w->ButtonMax);
    ASSERT_EQ(w->WindowState(), ui::vbMaximized);
    Hover(w->ButtonClose);
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-window-maximized.png"));
}

} // namespace
