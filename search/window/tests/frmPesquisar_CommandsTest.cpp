// The search window's menus: the holder's forwarding, the criteria choices and check marks, the
// layout switch, the layout editors, the reset of a user's settings, help and print preview.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PopupScreenshot.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/editors/frmDefinirCampos.h"
#include "search/editors/frmEditarLista.h"
#include "search/editors/frmEditarParametros.h"
#include "search/print/frmImprimir_UserDef.h"
#include "search/print/modPrint.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using core::Variant;
using search::Data;
using search::frmPesquisar;
using search::frmPesquisar_Menus;
namespace fs = std::filesystem;

namespace {

using Handler = void (frmPesquisar::*)();

// Fails the statements that hold a fragment, as a server refusing them would.
std::string failing;

const char* const UserTables[] = {
    "tbPesquisas_Fields_UserDefaults",
    "tbPesquisas_List_Order_UserDefaults",
    "tbPesquisas_List_UserDefaults",
    "tbPesquisas_Parametros_UserDefaults",
    "tbPesquisas_Print_Order_UserDefaults",
    "tbPesquisas_Print_UserDefaults",
    "tbPesquisas_UserDefaults",
};

class Commands : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    std::vector<std::shared_ptr<ui::Form>> editors;

    void SetUp() override { failing.clear(); }
    void TearDown() override
    {
        failing.clear();
        for (auto& editor : editors)
            if (editor->IsLoaded()) ui::Unload(*editor);
    }

    std::unique_ptr<frmPesquisar> Loaded(const std::string& user = "carla", const std::string& key = "TESTE_REC")
    {
        catalog.ConnectAs(user);
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        if (!key.empty()) {
            w->SetPRegistryEntry(key);
            w->PRegistryEntry_FillOptions(false);
        }
        return w;
    }
    long Rec() { return catalog.SearchId("TESTE_REC"); }
    // One row of the user in each of the seven tables of the user's settings.
    void OwnRows(const std::string& user)
    {
        const std::string id = std::to_string(Rec()), u = "'" + user + "'";
        catalog.Execute(
            "INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width) VALUES (" + id +
            ", " + u + ", 'nome', 4000)");
        for (const char* table : {"tbPesquisas_List_Order_UserDefaults", "tbPesquisas_List_UserDefaults",
                                  "tbPesquisas_Parametros_UserDefaults", "tbPesquisas_Print_Order_UserDefaults",
                                  "tbPesquisas_Print_UserDefaults"})
            catalog.Execute(std::string("INSERT INTO ") + table +
                            " (id, pesquisa_id, descrit, user_descrit) VALUES (0, " + id + ", 'nome', " + u + ")");
        catalog.Execute(
            "INSERT INTO tbPesquisas_UserDefaults (pesquisa_id, user_descrit, ignorar, autolimpar) VALUES (" + id +
            ", " + u + ", 0, 1)");
    }
    std::vector<long> Rows(const std::string& user)
    {
        std::vector<long> counts;
        for (const char* table : UserTables)
            counts.push_back(core::CLng(catalog.Scalar(std::string("SELECT COUNT(*) FROM ") + table +
                                                       " WHERE pesquisa_id = " + std::to_string(Rec()) +
                                                       " AND user_descrit = '" + user + "'")));
        return counts;
    }
    static std::vector<std::string> Columns(frmPesquisar& w)
    {
        std::vector<std::string> texts;
        for (int i = 1; i <= w.ListView1.ColumnHeaders().Count(); ++i)
            texts.push_back(w.ListView1.ColumnHeaders()(i).Text());
        return texts;
    }
    // The procedures reported, from the report numbered from on.
    std::vector<std::string> Procedures(std::size_t from = 0) const
    {
        std::vector<std::string> names;
        const auto reports = capture.Reports();
        for (std::size_t i = from; i < reports.size(); ++i)
            names.push_back(reports[i].procedure);
        return names;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& p : prompts.Shown())
            if (p.kind == "MsgBox") texts.push_back(p.title + ": " + p.text);
        return texts;
    }
    template <class E> std::shared_ptr<E> LastEditor(frmPesquisar& w)
    {
        if (w.OpenEditors.empty()) return nullptr;
        auto editor = std::dynamic_pointer_cast<E>(w.OpenEditors.back().lock());
        if (editor) editors.push_back(editor);
        return editor;
    }
};

// ---- the holder ----

TEST(SearchMenuHolder, EachOfTheThirtyTwoEntriesRunsItsWindowHandlerAndNothingWithoutAWindow)
{
    const struct
    {
        const char* entry;
        Handler handler;
    } expected[] = {
        {"mnRegisto", &frmPesquisar::mnRegisto_Click},
        {"mnNovoRegisto", &frmPesquisar::mnNovoRegisto_Click},
        {"mnRestringuir", &frmPesquisar::mnRestringuir_Click},
        {"mnLimpar", &frmPesquisar::mnLimpar_Click},
        {"mnRefrescar", &frmPesquisar::mnRefrescar_Click},
        {"mnImprimir", &frmPesquisar::mnImprimir_Click},
        {"mnVisualizar", &frmPesquisar::mnVisualizar_Click},
        {"mnSair", &frmPesquisar::mnSair_Click},
        {"mnIgual", &frmPesquisar::mnIgual_Click},
        {"mnDiferente", &frmPesquisar::mnDiferente_Click},
        {"mnE", &frmPesquisar::mne_Click},
        {"mnou", &frmPesquisar::mnou_Click},
        {"mnParte_Inicial", &frmPesquisar::mnParte_Inicial_Click},
        {"mnParte_Final", &frmPesquisar::mnParte_Final_Click},
        {"mnQualquer_Parte", &frmPesquisar::mnQualquer_Parte_Click},
        {"mnInteiro", &frmPesquisar::mnInteiro_Click},
        {"mnOpcoesPesquisa", &frmPesquisar::mnOpcoesPesquisa_Click},
        {"mnIgnorar", &frmPesquisar::mnIgnorar_Click},
        {"mnSelect", &frmPesquisar::mnSelect_Click},
        {"mnLimparAuto", &frmPesquisar::mnLimparAuto_Click},
        {"mnExpandirListagem", &frmPesquisar::mnExpandirListagem_Click},
        {"mnAutoExpandir", &frmPesquisar::mnAutoExpandir_Click},
        {"mnParametros", &frmPesquisar::mnParametros_Click},
        {"mnCampos_Listagem", &frmPesquisar::mnCampos_Listagem_Click},
        {"mnEditarImpressao", &frmPesquisar::mnEditarImpressao_Click},
        {"mnDefinir_Campos", &frmPesquisar::mnDefinir_Campos_Click},
        {"mnRepor", &frmPesquisar::mnRepor_Click},
        {"mnAjuda", &frmPesquisar::mnAjuda_Click},
        {"mnColunasEditar", &frmPesquisar::mnCampos_Listagem_Click},
        {"mnRepor1", &frmPesquisar::mnRepor_Click},
        {"mnCamposEditar", &frmPesquisar::mnParametros_Click},
        {"mnRepor2", &frmPesquisar::mnRepor_Click},
    };
    const auto& table = frmPesquisar_Menus::ForwardingTable();
    EXPECT_EQ(table.size(), std::size(expected));
    frmPesquisar_Menus holder;
    for (const auto& e : expected) {
        const auto found = std::find_if(table.begin(), table.end(), [&](const frmPesquisar_Menus::Forward& f) {
            return f.entry == std::string(e.entry);
        });
        ASSERT_NE(found, table.end()) << e.entry;
        EXPECT_TRUE(found->handler == e.handler) << e.entry;
        ASSERT_TRUE(holder.Item(e.entry)) << e.entry;
        EXPECT_TRUE(static_cast<bool>(holder.Item(e.entry)->Click)) << e.entry;
    }
    // The search window gone: every entry does nothing.
    com::standins::testkit::ErrorCapture capture;
    for (const auto& e : expected)
        holder.Item(e.entry)->Click();
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- criteria choices and check marks ----

TEST_F(Commands, EachChoiceShowsItsTextInItsComboAndMovesItsGroupsTick)
{
    auto w = Loaded();
    frmPesquisar_Menus& m = *w->Menus;
    const struct
    {
        ui::Menu& entry;
        ui::ComboBox& combo;
        std::string text;
        std::vector<ui::Menu*> group;
    } cases[] = {
        {m.mnDiferente, w->Combo2, "Diferente", {&m.mnIgual, &m.mnDiferente}},
        {m.mnIgual, w->Combo2, "Igual", {&m.mnIgual, &m.mnDiferente}},
        {m.mnou, w->Combo3, "ou", {&m.mnE, &m.mnou}},
        {m.mnE, w->Combo3, "e", {&m.mnE, &m.mnou}},
        {m.mnParte_Inicial,
         w->Combo4,
         "Parte Inicial",
         {&m.mnQualquer_Parte, &m.mnParte_Inicial, &m.mnParte_Final, &m.mnInteiro}},
        {m.mnParte_Final,
         w->Combo4,
         "Parte Final",
         {&m.mnQualquer_Parte, &m.mnParte_Inicial, &m.mnParte_Final, &m.mnInteiro}},
        {m.mnInteiro, w->Combo4, "Inteiro", {&m.mnQualquer_Parte, &m.mnParte_Inicial, &m.mnParte_Final, &m.mnInteiro}},
        {m.mnQualquer_Parte,
         w->Combo4,
         "Qualquer Parte",
         {&m.mnQualquer_Parte, &m.mnParte_Inicial, &m.mnParte_Final, &m.mnInteiro}},
    };
    for (const auto& c : cases) {
        c.entry.Click();
        EXPECT_EQ(c.combo.Text(), c.text) << c.entry.Name();
        for (ui::Menu* item : c.group)
            EXPECT_EQ(item->Checked(), item == &c.entry) << c.entry.Name() << " / " << item->Name();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, EachTickTurnsOverAndBackWithoutListing)
{
    auto w = Loaded();
    frmPesquisar_Menus& m = *w->Menus;
    for (ui::Menu* entry : {&m.mnIgnorar, &m.mnSelect, &m.mnLimparAuto, &m.mnAutoExpandir}) {
        const bool before = entry->Checked();
        entry->Click();
        EXPECT_EQ(entry->Checked(), !before) << entry->Name();
        entry->Click();
        EXPECT_EQ(entry->Checked(), before) << entry->Name();
    }
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    EXPECT_EQ(w->ListView1.ColumnHeaders().Count(), 0);
}

TEST_F(Commands, SearchOptionsFollowTheRecordedStateOnly)
{
    auto w = Loaded();
    frmPesquisar_Menus& m = *w->Menus;
    ASSERT_TRUE(w->bOptionsVisible);
    // The recorded state again changes nothing, not even a mark set apart from it.
    m.mnOpcoesPesquisa.SetChecked(false);
    w->OpcoesPesquisa(true);
    EXPECT_FALSE(m.mnOpcoesPesquisa.Checked());
    // The entry asks for the opposite of its mark: here the recorded state, so nothing.
    m.mnOpcoesPesquisa.Click();
    EXPECT_FALSE(m.mnOpcoesPesquisa.Checked());
    EXPECT_TRUE(w->bOptionsVisible);
    m.mnOpcoesPesquisa.SetChecked(true);
    m.mnOpcoesPesquisa.Click();
    EXPECT_FALSE(m.mnOpcoesPesquisa.Checked());
    EXPECT_FALSE(w->bOptionsVisible);
    m.mnOpcoesPesquisa.Click();
    EXPECT_TRUE(m.mnOpcoesPesquisa.Checked());
    EXPECT_TRUE(w->bOptionsVisible);
}

// ---- the layout switch ----

TEST_F(Commands, CtrlETwiceAtTheDesignSizeExpandsAndRestoresWithTheArrowInTheStrip)
{
    auto w = Loaded();
    // The design size.
    w->SetHeight(10275);
    ui::Control* const panel[] = {&w->List2,           &w->List2_Top,          &w->List2_Bottom, &w->List2_Left,
                                  &w->List2_Right,     &w->Parametros,         &w->ImageTopBar,  &w->ImageCurrent_Item,
                                  &w->FXCurrent_Label, &w->ImageCentralDivider};
    const struct
    {
        double strip, top, height;
        bool panelShown;
    } steps[] = {{780, 1095, 8775, false}, {4605, 4920, 4635, true}};
    for (const auto& s : steps) {
        w->ListView1_Sorted.SetTop(0);
        int ctrl = 17, e = 'E';
        w->KeyEvents(ctrl, 2);
        w->KeyEvents(e, 2);
        EXPECT_EQ(w->ListView1_FrameHeader.Top(), s.strip);
        EXPECT_EQ(w->ListView1.Top(), s.top);
        EXPECT_EQ(w->ListView1.Height(), s.height);
        for (const ui::Control* c : panel)
            EXPECT_EQ(c->Visible(), s.panelShown) << c->Name();
        // The arrow lies inside the strip, 150 twips below its top edge.
        EXPECT_EQ(w->ListView1_Sorted.Top(), 150);
    }
    // The entry of the options menu switches as the key does.
    w->Menus->mnExpandirListagem.Click();
    EXPECT_EQ(w->ListView1.Top(), 1095);
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- the layout editors ----

TEST_F(Commands, OnlySaSeesTheFieldsAndTablesEditorAndNobodyThePrintLayoutEditor)
{
    for (const auto& [user, shown] : {std::pair<std::string, bool>{"sa", true}, {"carla", false}, {"", false}}) {
        auto w = Loaded(user);
        EXPECT_EQ(w->Menus->mnDefinir_Campos.Visible(), shown) << user;
        EXPECT_EQ(w->Menus->mnbar5.Visible(), shown) << user;
        EXPECT_FALSE(w->Menus->mnEditarImpressao.Visible()) << user;
    }
}

TEST_F(Commands, EditorsOpenWithoutBlockingOwnedByTheWindowOneNewInstanceEachTime)
{
    auto w = Loaded("sa");
    w->strWhere = "recibo_no LIKE 'R%'";
    frmPesquisar_Menus& m = *w->Menus;
    const struct
    {
        ui::Menu& entry;
        std::string editor;
    } cases[] = {
        {m.mnParametros, "frmEditarParametros"},  {m.mnCamposEditar, "frmEditarParametros"},
        {m.mnCampos_Listagem, "frmEditarLista"},  {m.mnColunasEditar, "frmEditarLista"},
        {m.mnDefinir_Campos, "frmDefinirCampos"},
    };
    std::vector<ui::Form*> seen;
    for (const auto& c : cases) {
        c.entry.Click();
        auto editor = LastEditor<search::SearchEditor>(*w);
        ASSERT_TRUE(editor) << c.entry.Name();
        EXPECT_EQ(editor->Name(), c.editor) << c.entry.Name();
        EXPECT_TRUE(editor->Visible()) << c.entry.Name();
        EXPECT_EQ(editor->Owner(), w.get()) << c.entry.Name();
        EXPECT_EQ(editor->MainClass.ObjectValue().get(), static_cast<core::Object*>(w.get())) << c.entry.Name();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), editor.get()), 0) << c.entry.Name();
        seen.push_back(editor.get());
        EXPECT_EQ(w->MousePointer(), ui::vbDefault) << c.entry.Name();
    }
    EXPECT_EQ(LastEditor<search::frmDefinirCampos>(*w)->Timer1.Interval(), 0);

    w->mnEditarImpressao_Click();
    auto print = LastEditor<search::frmImprimir_UserDef>(*w);
    ASSERT_TRUE(print);
    EXPECT_EQ(print->Capt, "Recibos");
    EXPECT_EQ(print->strWhere, "recibo_no LIKE 'R%'");
    EXPECT_EQ(print->MainClass.ObjectValue().get(), static_cast<core::Object*>(w.get()));
    EXPECT_EQ(print->Owner(), w.get());
    EXPECT_TRUE(print->Visible());
    EXPECT_EQ(w->OpenEditors.size(), 6u);

    // An editor lives on its own until it is closed.
    std::weak_ptr<ui::Form> first = w->OpenEditors.front();
    editors.clear();
    ASSERT_FALSE(first.expired());
    ui::Unload(*first.lock());
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(first.expired());
    for (auto& e : w->OpenEditors)
        if (auto editor = e.lock()) ui::Unload(*editor);
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- the reset of the user's settings ----

TEST_F(Commands, ResetWithNoSearchLoadedDoesNothing)
{
    OwnRows("carla");
    auto w = Loaded("carla", "");
    w->mnRepor_Click();
    EXPECT_EQ(Rows("carla"), std::vector<long>(7, 1));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, EachResetEntryRemovesTheUsersRowsOfTheSearchAndLoadsItsInitialSettings)
{
    catalog.ConnectAs("carla");
    const std::vector<std::string> initialColumns = [&] {
        auto fresh = Loaded();
        fresh->Listar(false, 0, "");
        return Columns(*fresh);
    }();
    ASSERT_GT(initialColumns.size(), 2u);
    for (const char* entry : {"mnRepor", "mnRepor1", "mnRepor2"}) {
        OwnRows("carla");
        OwnRows("ana");
        auto w = Loaded();
        ASSERT_EQ(w->Parametros.ListItems().Count(), 1) << entry;
        ASSERT_FALSE(w->Menus->mnIgnorar.Checked());
        w->Listar(false, 0, "");
        ASSERT_NE(Columns(*w), initialColumns);
        prompts.AnswerMsgBox(ui::vbOK, "repostas com sucesso");
        w->Menus->Item(entry)->Click();
        EXPECT_EQ(Rows("carla"), std::vector<long>(7, 0)) << entry;
        EXPECT_EQ(Rows("ana"), std::vector<long>(7, 1)) << entry;
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0) << entry;
        EXPECT_EQ(w->ListView1.ColumnHeaders().Count(), 0) << entry;
        EXPECT_EQ(w->Parametros.ListItems().Count(), 9) << entry;
        EXPECT_TRUE(w->Menus->mnIgnorar.Checked()) << entry;
        EXPECT_FALSE(w->Menus->mnLimparAuto.Checked()) << entry;
        w->Listar(false, 0, "");
        EXPECT_EQ(Columns(*w), initialColumns) << entry;
        catalog.Execute("DELETE FROM tbPesquisas_UserDefaults");
        for (const char* table : UserTables)
            catalog.Execute(std::string("DELETE FROM ") + table);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>(3, "Reposição de Definições Iniciais: As definições iniciais da "
                                                      "pesquisa foram repostas com sucesso."));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Commands, AFailureAtAnyDeleteLeavesEveryRowOfTheUserAndIsReported)
{
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(settings), failing));
    });
    OwnRows("carla");
    for (const char* table : UserTables) {
        auto w = Loaded();
        failing = std::string("DELETE FROM ") + table + " WHERE";
        const std::size_t before = capture.Reports().size();
        w->mnRepor_Click();
        failing.clear();
        EXPECT_EQ(Rows("carla"), std::vector<long>(7, 1)) << table;
        EXPECT_EQ(Procedures(before), std::vector<std::string>{"mnRepor_Click"}) << table;
        EXPECT_EQ(Data.SqlServer().TransactionCount(), 0) << table;
        EXPECT_TRUE(Messages().empty()) << table;
    }
}

TEST_F(Commands, InsideACallersTransactionTheResetLeavesItOpen)
{
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(settings), failing));
    });
    OwnRows("carla");
    auto w = Loaded();
    db::Connection& cn = Data.SqlServer();
    // A failure: reported, the caller's transaction still open for the caller to roll back.
    cn.BeginTrans();
    failing = "DELETE FROM tbPesquisas_Print_UserDefaults";
    w->mnRepor_Click();
    failing.clear();
    EXPECT_EQ(cn.TransactionCount(), 1);
    EXPECT_EQ(Procedures(), std::vector<std::string>{"mnRepor_Click"});
    cn.RollbackTrans();
    EXPECT_EQ(Rows("carla"), std::vector<long>(7, 1));
    // A success: the deletes wait for the caller's commit.
    prompts.AnswerMsgBox(ui::vbOK, "repostas com sucesso");
    cn.BeginTrans();
    w->mnRepor_Click();
    EXPECT_EQ(cn.TransactionCount(), 1);
    cn.CommitTrans();
    EXPECT_EQ(Rows("carla"), std::vector<long>(7, 0));
}

// ---- print preview ----

TEST_F(Commands, ThePreviewReceivesItsTwelveArgumentsFromTheFinishedList)
{
    auto w = Loaded();
    w->Listar(false, 0, "");
    ASSERT_EQ(w->ListView1.ListItems().Count(), 4);
    struct Received
    {
        ui::ListView* list = nullptr;
        std::string title, subtitle, bottom;
        long count = -1;
        double start = -1, end = -1;
        std::vector<std::string> totals;
        std::string output = "?", templ = "?";
    };
    std::vector<Received> calls;
    modPrint::PreviewService fake([&](ui::ListView& list, std::string& title, std::string& subtitle,
                                      std::string& bottom, long& count, core::DateTime& start, core::DateTime& end,
                                      std::string& t1, std::string& t2, std::string& t3, std::string& output,
                                      std::string& templ) {
        calls.push_back(
            {&list, title, subtitle, bottom, count, start.Serial(), end.Serial(), {t1, t2, t3}, output, templ});
    });
    w->Menus->mnVisualizar.Click();
    ASSERT_EQ(calls.size(), 1u);
    const Received& r = calls[0];
    EXPECT_EQ(r.list, &w->ListView1);
    EXPECT_EQ(r.title, "Recibos de teste");
    EXPECT_EQ(r.title, w->FXSoftware_Nome.Caption());
    EXPECT_EQ(r.subtitle, "");
    EXPECT_EQ(r.bottom, "");
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.start, 0);
    EXPECT_EQ(r.end, 0);
    EXPECT_EQ(r.totals,
              (std::vector<std::string>{w->DSUM1_Label.Caption(), w->DSUM2_Label.Caption(), w->DSUM3_Label.Caption()}));
    for (const std::string& total : r.totals) {
        EXPECT_FALSE(total.empty());
        EXPECT_EQ(std::count(r.totals.begin(), r.totals.end(), total), 1) << total;
    }
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.templ, "");
}

TEST_F(Commands, PrintCommandsReportTheirOwnErrorsButTwo)
{
    auto w = Loaded();
    const struct
    {
        long number;
        bool reported;
    } cases[] = {{3709, true}, {-2147418105, false}, {5, true}};
    for (const auto& c : cases) {
        modPrint::PreviewService failingPreview(
            [&](ui::ListView&, std::string&, std::string&, std::string&, long&, core::DateTime&, core::DateTime&,
                std::string&, std::string&, std::string&, std::string&,
                std::string&) { core::Raise(c.number, "Falha da pré-visualização"); });
        const std::size_t before = capture.Reports().size();
        w->mnVisualizar_Click();
        EXPECT_EQ(Procedures(before),
                  c.reported ? std::vector<std::string>{"mnVisualizar_Click"} : std::vector<std::string>{})
            << c.number;
    }
}

TEST_F(Commands, TheOwnPreviewNeedsItsTemplateAndRows)
{
    auto w = Loaded();
    const std::string folder = catalog.database.Home();
    std::string templ = folder + "/modelo.html";
    {
        std::ofstream(templ) << "<table>FXDados</table>\n";
    }
    std::string title = "T", empty, out, missing = folder + "/nao-existe.html";
    long count = 0;
    core::DateTime zero;
    prompts.AnswerMsgBox(ui::vbOK, "template local").AnswerMsgBox(ui::vbOK, "registos listados");
    modPrint::PrintPreview(w->ListView1, title, empty, empty, count, zero, zero, empty, empty, empty, out, missing);
    modPrint::PrintPreview(w->ListView1, title, empty, empty, count, zero, zero, empty, empty, empty, out, templ);
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown()[0].text, "Não é possivel preparar a impressão deste documento porque o template local "
                                       "de HTML não está disponível.\n\r\n\r" +
                                           missing);
    EXPECT_EQ(prompts.Shown()[1].text, "Não existem registos listados para imprimir.");
    EXPECT_EQ(modPrint::Values().Title, "T");
    // An empty template path names the component's own template.
    std::string defaultTemplate;
    prompts.AnswerMsgBox(ui::vbOK, "template local");
    modPrint::PrintPreview(w->ListView1, title, empty, empty, count, zero, zero, empty, empty, empty, out,
                           defaultTemplate);
    EXPECT_TRUE(defaultTemplate.ends_with("/DesktopMainPrint.html")) << defaultTemplate;
}

// ---- help ----

TEST_F(Commands, HelpOpensADocumentThroughTheShellButNeverAProgramOrNothing)
{
    auto w = Loaded();
    const std::string folder = catalog.database.Home();
    const std::string opener = folder + "/opener.sh", record = folder + "/opened.txt";
    {
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    const std::string document = folder + "/ajuda pesquisa.html", program = folder + "/ajuda.sh",
                      windowsProgram = folder + "/ajuda.exe";
    for (const std::string& file : {document, program, windowsProgram})
        std::ofstream(file) << "x\n";
    fs::permissions(program, fs::perms::owner_all);
    for (const std::string& name :
         {std::string(), std::string("   "), program, windowsProgram, folder + "/nao-existe.html", folder, document}) {
        Data.gHelpFile = name;
        w->Menus->mnAjuda.Click();
    }
    std::string opened;
    for (int i = 0; i < 500 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::stringstream s;
        s << in.rdbuf();
        if (s.str().ends_with("\n")) opened = s.str();
    }
    ::unsetenv("LUMENO_SHELL_OPEN");
    EXPECT_EQ(opened, document + "\n");
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- the options menu as the user sees it ----

TEST_F(Commands, TheOptionsMenuPopsUpOverTheWindowWithItsTicks)
{
    auto w = Loaded();
    w->Move(0, 0, 17460, 10275);
    w->Show();
    ui::testkit::ProcessEvents(20);
    w->Menus->mnParte_Inicial.Click();
    w->Menus->mnLimparAuto.Click();
    // From the "Opções" label, at the pointer.
    prompts.ChoosePopup("mnO", "mnDiferente");
    w->FXOpcoes_Click();
    EXPECT_EQ(w->Combo2.Text(), "Diferente");
    EXPECT_TRUE(w->Menus->mnDiferente.Checked());
    fs::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SavePopupScreenshot(*w, w->Menus->mnO, 11800, 600,
                                                 std::string(LUMENO_ARTIFACTS_DIR) + "/search-menu.png"));
    ui::Unload(*w);
}

} // namespace
