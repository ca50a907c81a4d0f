// The search window: loading and unloading it, and loading a search definition into it.
#include "search/window/frmPesquisar.h"

#include "platform/com/DispatchTable.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

// The caller's callback object.
class FakeCaller : public com::Class<FakeCaller>
{
public:
    static const com::DispatchTable<FakeCaller>& Members()
    {
        static const com::DispatchTable<FakeCaller> table{com::Method("RemoteActivate", &FakeCaller::RemoteActivate)};
        return table;
    }
    void RemoteActivate(Variant& ID, com::Optional index, com::Optional object, com::Optional related,
                        com::Optional code)
    {
        calls.push_back(core::CStr(ID) + " " + core::CStr(index.Value()) + " " + core::CStr(object.Value()) + " " +
                        core::CStr(related.Value()) + " " + core::CStr(code.Value()));
    }
    std::vector<std::string> calls;
};

class SearchWindow : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    search::testing::SearchCatalog catalog;

    // A window loaded for the user, its option combos filled as the component's entry points do.
    std::unique_ptr<frmPesquisar> NewWindow(const std::string& user, const Variant& mode = Variant(true))
    {
        catalog.ConnectAs(user);
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = mode;
        ui::Load(*w);
        w->FillCriterionCombos(false);
        return w;
    }
    static std::vector<std::string> Fields(frmPesquisar& w)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= w.Parametros.ListItems().Count(); ++i)
            names.push_back(w.Parametros.ListItems()(i).SubItems(1));
        return names;
    }
    long Rec() { return catalog.SearchId("TESTE_REC"); }
    void Own(const std::string& table, const std::string& user, std::vector<std::string> fields)
    {
        int id = 0;
        for (const auto& f : fields)
            catalog.Execute("INSERT INTO " + table + " (id, pesquisa_id, descrit, user_descrit) VALUES (" +
                            std::to_string(id++) + ", " + std::to_string(Rec()) + ", '" + f + "', '" + user + "')");
    }
};

using V = std::vector<std::string>;
const V AllFields = {"recibo_no",    "nome",         "comissao",  "comissao_perc", "comissao_m",
                     "executivo_id", "comercial_id", "origem_id", "premio_total"};

TEST_F(SearchWindow, LoadsTheDefinitionAsEachUsersRightsAllow)
{
    const struct
    {
        std::string what, user;
        std::function<void()> setup;
        V fields;
    } cases[] = {
        {"no restriction held", "carla", [] {}, AllFields},
        {"#0063",
         "ana",
         [] {},
         {"recibo_no", "nome", "comissao_m", "executivo_id", "comercial_id", "origem_id", "premio_total"}},
        {"#0063 also from the user's own rows",
         "ana",
         [&] {
             Own("tbPesquisas_Parametros_UserDefaults", "ana", {"comissao_perc", "nome", "comissao"});
         },
         {"nome"}},
        {"#0056 without #0065",
         "bea",
         [] {},
         {"recibo_no", "nome", "comissao", "comissao_perc", "comissao_m", "premio_total"}},
        {"#0065", "rui", [] {}, {"recibo_no", "nome", "comissao", "comissao_perc", "comissao_m", "premio_total"}},
        {"rights unreadable (no group)", "ze", [] {}, {"recibo_no", "nome", "premio_total"}},
        {"no user name", "", [] {}, {"recibo_no", "nome", "premio_total"}},
        {"one row of the user's own",
         "carla",
         [&] { Own("tbPesquisas_Parametros_UserDefaults", "carla", {"premio_total"}); },
         {"premio_total"}},
        {"a row naming no field",
         "carla",
         [&] {
             Own("tbPesquisas_Parametros_UserDefaults", "carla", {"inexistente", "nome"});
         },
         {"nome"}},
    };
    for (const auto& c : cases) {
        catalog.Execute("DELETE FROM tbPesquisas_Parametros_UserDefaults");
        c.setup();
        auto w = NewWindow(c.user);
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        EXPECT_EQ(Fields(*w), c.fields) << c.what;
        EXPECT_EQ(w->Pesquisa_ID, Rec()) << c.what;
        EXPECT_EQ(w->Caption(), "Recibos de teste") << c.what;
        EXPECT_EQ(w->FXSoftware_Nome.Caption(), "Recibos de teste") << c.what;
        EXPECT_EQ(w->Combo5.ListCount(), 2) << c.what;
        EXPECT_EQ(w->Combo5.Text(), "Recibos") << c.what;
        EXPECT_EQ(w->ImageList1.Count(), 3) << c.what;
        EXPECT_TRUE(w->bHasImages) << c.what;
        EXPECT_EQ(w->strPrimaryKey, "recibo_id");
        ASSERT_GT(w->Parametros.ListItems().Count(), 0) << c.what;
        ui::ListItem& first = w->Parametros.ListItems()(1);
        EXPECT_EQ(w->Parametros.SelectedItem(), &first) << c.what;
        EXPECT_EQ(first.ToolTipText(), first.SubItems(2) + " (" + first.SubItems(1) + ")");
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchWindow, LoaderEdgeCases)
{
    const struct
    {
        std::string what;
        std::string sql;
        std::function<void(frmPesquisar&)> check;
    } cases[] = {
        {"an empty key changes nothing", "",
         [](frmPesquisar& w) {
             const int items = w.Parametros.ListItems().Count();
             w.SetPRegistryEntry("");
             w.DSUM1_Label.SetCaption("kept");
             w.PRegistryEntry_FillOptions(false);
             EXPECT_EQ(w.Parametros.ListItems().Count(), items);
             EXPECT_EQ(w.DSUM1_Label.Caption(), "kept");
             EXPECT_TRUE(w.DSUM1_Label.Visible());
         }},
        {"another key that matches nothing loads the old search again", "",
         [&](frmPesquisar& w) {
             w.Parametros.ListItems().Clear();
             w.SetPRegistryEntry("NAO_EXISTE");
             w.PRegistryEntry_FillOptions(false);
             EXPECT_EQ(w.Pesquisa_ID, Rec());
             EXPECT_EQ(Fields(w), (V{"recibo_no", "nome", "comissao_m", "executivo_id", "comercial_id", "origem_id",
                                     "premio_total"}));
             EXPECT_EQ(w.Caption(), "Recibos de teste");
             EXPECT_EQ(w.ImageList1.Count(), 3);
         }},
        {"dsum1 and dsum3 without dsum2", "UPDATE tbPesquisas SET dsum2 = NULL WHERE chave = 'TESTE_REC'",
         [](frmPesquisar& w) {
             EXPECT_TRUE(w.DSUM1_Label.Visible());
             EXPECT_TRUE(w.DSUM1_Separator.Visible());
             EXPECT_FALSE(w.DSUM2_Label.Visible());
             EXPECT_FALSE(w.DSUM2_Separator.Visible());
             EXPECT_TRUE(w.DSUM3_Label.Visible());
             EXPECT_EQ(w.DSUM1_Label.Caption(), "Prémios € 0,00");
             EXPECT_EQ(w.DSUM1_Label.Tag(), "Prémios");
             EXPECT_EQ(w.strDSumField3, "comissao_m");
         }},
        {"an empty total format", "UPDATE tbPesquisas SET dsum1_format = '' WHERE chave = 'TESTE_REC'",
         [](frmPesquisar& w) {
             EXPECT_EQ(w.DSUM1_Label.Caption(), " ") << "first load";
             w.PRegistryEntry_FillOptions(false);
             EXPECT_EQ(w.DSUM1_Label.Caption(), "Prémios 0") << "later load";
         }},
        {"a picture named in other capitals",
         "UPDATE tbPesquisas_Images SET descrit = 'RECIBO_Normal.PNG' WHERE id = 0 AND pesquisa_id IN (SELECT "
         "pesquisa_id FROM tbPesquisas WHERE chave = 'TESTE_REC')",
         [](frmPesquisar& w) { EXPECT_EQ(w.ImageList1.Count(), 3); }},
        {"an image row without a file adds no picture",
         "UPDATE tbPesquisas_Images SET descrit = NULL WHERE id = 0 AND pesquisa_id IN (SELECT pesquisa_id FROM "
         "tbPesquisas WHERE chave = 'TESTE_REC')",
         [](frmPesquisar& w) {
             EXPECT_EQ(w.ImageList1.Count(), 2);
             EXPECT_TRUE(w.bHasImages);
         }},
        {"a stored field the user may not see selects nothing",
         "INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit, paramet, opcoes) SELECT pesquisa_id, "
         "'ana', 'Comissão', 0 FROM tbPesquisas WHERE chave = 'TESTE_REC'",
         [](frmPesquisar& w) {
             EXPECT_EQ(w.Parametros.SelectedItem(), nullptr);
             EXPECT_FALSE(w.Menus->mnOpcoesPesquisa.Checked()) << "opcoes 0";
             EXPECT_FALSE(w.bOptionsVisible);
             EXPECT_TRUE(w.Menus->mnIgnorar.Checked()) << "null: on";
             EXPECT_TRUE(w.Menus->mnSelect.Checked());
             EXPECT_FALSE(w.Menus->mnAutoExpandir.Checked());
             EXPECT_EQ(w.Combo2.Text(), "Igual");
             EXPECT_EQ(w.Combo3.Text(), "e");
             EXPECT_EQ(w.Combo4.Text(), "Qualquer Parte");
         }},
        {"the user's stored options",
         "INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit, logica, grupos, campo, tabela, paramet, "
         "opcoes, ignorar, autoexpand, autoselection, autolimpar) SELECT pesquisa_id, 'ana', 'Diferente', 'ou', "
         "'Inteiro', 'Todos os recibos', 'Prémio', 3, 0, 1, 0, 1 FROM tbPesquisas WHERE chave = 'TESTE_REC'",
         [](frmPesquisar& w) {
             EXPECT_EQ(w.Combo2.Text(), "Diferente");
             EXPECT_EQ(w.Combo3.Text(), "e") << "grupos is not read";
             EXPECT_EQ(w.Combo4.Text(), "Inteiro");
             EXPECT_EQ(w.Combo5.Text(), "Todos os recibos");
             ASSERT_NE(w.Parametros.SelectedItem(), nullptr);
             EXPECT_EQ(w.Parametros.SelectedItem()->Text(), "Prémio");
             EXPECT_TRUE(w.Menus->mnOpcoesPesquisa.Checked());
             EXPECT_FALSE(w.Menus->mnIgnorar.Checked());
             EXPECT_TRUE(w.Menus->mnAutoExpandir.Checked());
             EXPECT_FALSE(w.Menus->mnSelect.Checked());
             EXPECT_TRUE(w.Menus->mnLimparAuto.Checked());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalog.Execute("DELETE FROM tbPesquisas_UserDefaults");
        catalog.Execute("UPDATE tbPesquisas SET dsum2 = 'Comissões', dsum1_format = '€ #,##0.00;€ -#,##0.00' WHERE "
                        "chave = 'TESTE_REC'");
        catalog.Execute("UPDATE tbPesquisas_Images SET descrit = 'recibo_normal.png' WHERE id = 0");
        if (!c.sql.empty()) catalog.Execute(c.sql);
        auto w = NewWindow("ana");
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        c.check(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchWindow, AKeyMatchingNothingInANewWindowGivesTheStartingValues)
{
    auto w = NewWindow("carla");
    w->SetPRegistryEntry("NAO_EXISTE");
    EXPECT_EQ(w->PRegistryEntry(), "NAO_EXISTE");
    w->PRegistryEntry_FillOptions();
    EXPECT_EQ(w->Pesquisa_ID, 0);
    EXPECT_EQ(w->Caption(), "Pesquisar");
    EXPECT_EQ(w->Parametros.ListItems().Count(), 0);
    EXPECT_EQ(w->Combo5.ListCount(), 0);
    EXPECT_EQ(w->ImageList1.Count(), 0);
    for (auto* label : {&w->DSUM1_Label, &w->DSUM2_Label, &w->DSUM3_Label})
        EXPECT_FALSE(label->Visible());
    EXPECT_EQ(w->Left(), 0);
    EXPECT_EQ(w->Top(), 0);
    EXPECT_EQ(w->Width(), 17460);
    EXPECT_EQ(w->Height(), 10275);
    EXPECT_EQ(w->Combo2.ListIndex(), 0);
    EXPECT_EQ(w->Combo3.ListIndex(), 0);
    EXPECT_EQ(w->Combo4.ListIndex(), 0);
    EXPECT_TRUE(w->bOptionsVisible);
    EXPECT_TRUE(w->Menus->mnOpcoesPesquisa.Checked());
    EXPECT_TRUE(w->Menus->mnIgnorar.Checked());
    EXPECT_TRUE(w->Menus->mnSelect.Checked());
    EXPECT_FALSE(w->Menus->mnAutoExpandir.Checked());
    EXPECT_FALSE(w->Menus->mnLimparAuto.Checked());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchWindow, PlacesAHiddenWindowAndOnlyRestoresAVisibleOne)
{
    const double W = 19200, H = 15000;
    prompts.SetScreen({0, 0, W, H}, {0, 0, W, H});
    // The policies search has no AutoSize: the screen decides.
    {
        auto byDefault = NewWindow("carla");
        byDefault->SetPRegistryEntry("LUMENO_APL");
        byDefault->PRegistryEntry_FillOptions();
        EXPECT_DOUBLE_EQ(byDefault->Left(), 0.025 * W) << "no argument is a full window";
        EXPECT_DOUBLE_EQ(byDefault->Height(), H - 2 * 0.035 * H - 150);
        auto small = NewWindow("carla");
        small->SetPRegistryEntry("LUMENO_APL");
        small->PRegistryEntry_FillOptions(true);
        EXPECT_DOUBLE_EQ(small->Left(), 0.08 * W);
        EXPECT_DOUBLE_EQ(small->Width(), W - 2 * 0.08 * W);
    }
    // The expanded view takes the user's stored place.
    catalog.Execute("INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit, window_left, window_top, "
                    "window_width, window_height) VALUES (" +
                    std::to_string(catalog.SearchId("LUMENO_APL")) + ", 'carla', 300, 400, 16000, 9000)");
    auto w = NewWindow("carla");
    w->PViewType = -1;
    w->SetPRegistryEntry("LUMENO_APL");
    w->PRegistryEntry_FillOptions(true);
    EXPECT_EQ(w->Left(), 300);
    EXPECT_EQ(w->Top(), 400);
    EXPECT_EQ(w->Width(), 16000);
    EXPECT_EQ(w->Height(), 9000);

    w->Show();
    w->SetWindowState(ui::vbMaximized);
    catalog.Execute("UPDATE tbPesquisas_UserDefaults SET window_left = 10, window_height = 5000");
    w->PRegistryEntry_FillOptions(false);
    EXPECT_EQ(w->WindowState(), ui::vbNormal);
    EXPECT_EQ(w->Left(), 300);
    EXPECT_EQ(w->Height(), 9000);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST(frmPesquisar_Menus, TheItemTreeInItsDesignStates)
{
    com::standins::testkit::ErrorCapture capture;
    search::frmPesquisar_Menus menus;
    const struct
    {
        std::string name, parent, caption, shortcut;
        bool visible, enabled, checked;
    } items[] = {
        {"mnRegisto", "mnFicheiro", "&Abrir", "Ctrl+A", true, true, false},
        {"mnNovoRegisto", "mnFicheiro", "&Novo", "Ctrl+N", true, true, false},
        {"mnt2", "mnFicheiro", "-", "", true, true, false},
        {"mnRestringuir", "mnFicheiro", "&Pesquisar", "Ctrl+S", true, true, false},
        {"mnLimpar", "mnFicheiro", "&Limpar Pesquisa", "Ctrl+L", true, false, false},
        {"mnRefrescar", "mnFicheiro", "&Refrescar", "", true, false, false},
        {"mnImprimir", "mnFicheiro", "&Imprimir Old", "Ctrl+P", false, true, false},
        {"mnVisualizar", "mnFicheiro", "&Imprimir", "", true, true, false},
        {"mnSair", "mnFicheiro", "&Sair", "Ctrl+Q", true, true, false},
        {"mnIgual", "mnLogica", "&Igual", "", true, true, false},
        {"mnou", "mnGrupos", "&ou", "", true, true, false},
        {"mnInteiro", "mnCampo", "In&teiro", "", true, true, false},
        {"mnTabelaP", "mnO", "&Tabela", "", false, true, false},
        {"mnOpcoesPesquisa", "mnO", "Ver &Opções de Pesquisa", "Ctrl+O", false, true, true},
        {"mnIgnorar", "mnO", "&Ignorar espaços entre palavras", "", true, true, true},
        {"mnSelect", "mnO", "Pesquisar após primir &ENTER", "", true, true, true},
        {"mnLimparAuto", "mnO", "&Limpar Pesquisa Automaticamente", "", true, true, false},
        {"mnExpandirListagem", "mnO", "&Expandir Listagem", "Ctrl+E", true, true, false},
        {"mnAutoExpandir", "mnO", "&Auto-expandir Listagem", "", true, true, false},
        {"mnEditarImpressao", "mnListagem", "Editar layout de impressão", "", false, true, false},
        {"mnbar5", "mnListagem", "-", "", false, true, false},
        {"mnDefinir_Campos", "mnListagem", "&Editar campos e tabelas (largura das colunas de impressão)", "", false,
         true, false},
        {"mnRepor", "mnListagem", "Repor predefinições iniciais", "", true, true, false},
        {"mnAjuda", "mnMenu", "&Ajuda", "", true, true, false},
        {"mnRepor1", "mnColunas", "Repor predefinições iniciais", "", true, true, false},
        {"mnCamposEditar", "mnCampos", "Editar layout dos campos de pesquisa", "", true, true, false},
    };
    for (const auto& c : items) {
        ui::Menu* item = menus.Item(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        ASSERT_NE(item->ParentMenu(), nullptr) << c.name;
        EXPECT_EQ(item->ParentMenu()->Name(), c.parent) << c.name;
        EXPECT_EQ(item->Caption(), c.caption) << c.name;
        EXPECT_EQ(item->Shortcut(), c.shortcut) << c.name;
        EXPECT_EQ(item->Visible(), c.visible) << c.name;
        EXPECT_EQ(item->Enabled(), c.enabled) << c.name;
        EXPECT_EQ(item->Checked(), c.checked) << c.name;
    }
    // "&Imprimir" opens the print preview and needs no word of its own.
    EXPECT_EQ(menus.mnVisualizar.ToolTipText(), "");
    EXPECT_EQ(menus.mnTabelaP.Items().size(), 4u);
    EXPECT_EQ(menus.Caption(), "Form1");
    EXPECT_EQ(menus.MainForm, nullptr);
}

TEST_F(SearchWindow, PHideMenusHidesAndShowsTheSixEntries)
{
    auto w = NewWindow("carla");
    auto six = [&] {
        auto& m = *w->Menus;
        return std::vector<bool>{m.mnt2.Visible(),        m.mnRestringuir.Visible(), m.mnLimpar.Visible(),
                                 m.mnRefrescar.Visible(), m.mnO.Visible(),           m.mnListagem.Visible()};
    };
    w->SetPHideMenus(Variant(true));
    EXPECT_EQ(six(), std::vector<bool>(6, false));
    EXPECT_TRUE(w->PHideMenus().BoolValue());
    w->SetPHideMenus(Variant(false));
    EXPECT_EQ(six(), std::vector<bool>(6, true));
    EXPECT_FALSE(w->PHideMenus().BoolValue());
    w->SetPHideMenus(Variant());
    EXPECT_EQ(six(), std::vector<bool>(6, true)) << "empty shows them";
}

TEST_F(SearchWindow, LoadAndUnload)
{
    const struct
    {
        std::string user;
        Variant mode;
        bool adminEntries;
        std::string open;
        bool newEnabled;
    } cases[] = {
        {"sa", Variant(true), true, "&Abrir", true},
        {"SA", Variant(false), false, "&Selecionar", false},
        {"Sa", Variant(true), false, "&Abrir", true},
        {"ana", Variant(false), false, "&Selecionar", false},
    };
    for (const auto& c : cases) {
        auto w = NewWindow(c.user, c.mode);
        EXPECT_EQ(w->Menus->mnbar5.Visible(), c.adminEntries) << c.user;
        EXPECT_EQ(w->Menus->mnDefinir_Campos.Visible(), c.adminEntries) << c.user;
        EXPECT_EQ(w->Menus->mnRegisto.Caption(), c.open) << c.user;
        EXPECT_TRUE(w->Menus->mnRegisto.Enabled());
        EXPECT_EQ(w->Menus->mnNovoRegisto.Enabled(), c.newEnabled) << c.user;
        EXPECT_EQ(w->Menus->MainForm, w.get());
        EXPECT_TRUE(w->Menus->IsLoaded());
        EXPECT_FALSE(w->Menus->Visible());
        ASSERT_TRUE(w->Tlista);
        EXPECT_EQ(core::CDate(w->Data_Fim.Value()) - core::CDate(w->Data_Ini.Value()), 1);
    }

    const struct
    {
        bool withCaller;
        long index;
        std::vector<std::string> calls;
    } closings[] = {
        {true, 3, {"0 3 4 5 9000"}},
        {true, 0, {}},
        {false, 3, {}},
    };
    for (const auto& c : closings) {
        auto caller = std::make_shared<FakeCaller>();
        auto w = NewWindow("ana");
        if (c.withCaller) w->CallbackClass = Variant(caller);
        w->clCurrentIndex = c.index;
        w->clCurrentObject = 4;
        w->clLast_Related_ID = 5;
        auto menus = w->Menus;
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        w->Listar(false, 0, "");
        const auto list = w->rsList;
        ASSERT_EQ(list->State(), 1);
        EXPECT_TRUE(ui::Unload(*w));
        EXPECT_EQ(list->State(), 0) << "the list's recordset closed";
        EXPECT_EQ(caller->calls, c.calls);
        EXPECT_FALSE(menus->IsLoaded());
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(SearchWindow, RendersTheLoadedPoliciesSearch)
{
    auto w = NewWindow("carla");
    w->SetPRegistryEntry("LUMENO_APL");
    w->PRegistryEntry_FillOptions(false);
    // The system's frame takes its share: the window grows by it so the whole design shows.
    w->Move(0, 0, 17460 + 240, 10275 + 600);
    w->Show();
    ui::testkit::ProcessEvents(50);
    EXPECT_EQ(Fields(*w),
              (V{"apolice_no", "cliente", "data_inicio", "premio_total", "nvigor", "executivo_id", "comercial_id"}));
    EXPECT_EQ(w->Combo5.ListCount(), 2);
    EXPECT_EQ(w->DSUM1_Label.Caption(), "Prémio Total € 0,00");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-loaded.png"));
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
