// From the demo desktop, a user of the policies search chooses how the next criterion matches,
// expands the list and resets the search's settings through the options menu, and sees the
// search's initial columns again.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/CallByName.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/Pointer.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
using core::Variant;

namespace {

// The list's columns that are columns of the search, by field, in the list's order.
std::vector<std::string> Columns(ui::Form& search, const std::vector<std::string>& fields)
{
    std::vector<std::string> shown;
    auto& list = Control<ui::ListView>(search, "ListView1");
    for (int i = 1; i <= list.ColumnHeaders().Count(); ++i) {
        const std::string key = list.ColumnHeaders()(i).Key();
        if (std::find(fields.begin(), fields.end(), key) != fields.end()) shown.push_back(key);
    }
    return shown;
}

TEST(DemoSearchMenus, MatchModeExpandedListAndResetFromTheOptionsMenu)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    db::Connection cn;
    cn.Open(demo.desktop->Session().Settings()->ConnectionString());
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    // The search's initial columns, and the desktop user's own layout of two of them.
    std::vector<std::string> initial;
    {
        db::Recordset rs(cn, "SELECT l.descrit FROM tbPesquisas_List l INNER JOIN tbPesquisas p ON p.pesquisa_id = "
                             "l.pesquisa_id WHERE p.chave = 'LUMENO_APL' ORDER BY l.id");
        for (; !rs.EOF(); rs.MoveNext())
            initial.push_back(core::CStr(rs["descrit"].Value()));
    }
    ASSERT_GT(initial.size(), 2u);
    const std::string user = demo.desktop->Session().Settings()->user;
    const std::string own[] = {"premio_total", "apolice_no"};
    for (int i = 0; i < 2; ++i)
        cn.Execute("INSERT INTO tbPesquisas_List_UserDefaults (id, pesquisa_id, descrit, user_descrit) SELECT " +
                   std::to_string(i) + ", pesquisa_id, '" + own[i] + "', '" + user +
                   "' FROM tbPesquisas WHERE chave = 'LUMENO_APL'");

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    auto& list = Control<ui::ListView>(*search, "ListView1");
    ASSERT_GT(list.ListItems().Count(), 0);
    EXPECT_EQ(Columns(*search, initial), (std::vector<std::string>{"premio_total", "apolice_no"}));

    // "Parte Inicial" from the options menu of the title bar.
    auto& opcoes = Control<ui::Control>(*search, "FXOpcoes");
    script.ChoosePopup("mnO", "mnParte_Inicial");
    ui::testkit::Click(opcoes);
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(Control<ui::ComboBox>(*search, "Combo4").Text(), "Parte Inicial");

    // The list expanded: it takes the place of the search fields.
    script.ChoosePopup("mnO", "mnExpandirListagem");
    ui::testkit::Click(opcoes);
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(list.Top(), Control<ui::Control>(*search, "ImageCurrent_Item").Top() + 315);
    EXPECT_FALSE(Control<ui::Control>(*search, "Parametros").Visible());

    // The search's settings reset: the user's layout is gone and the list shows the initial columns.
    script.ChoosePopup("mnO", "mnRepor");
    script.AnswerMsgBox(ui::vbOK, "As definições iniciais da pesquisa foram repostas com sucesso.");
    ui::testkit::Click(opcoes);
    ui::testkit::ProcessEvents(20);
    {
        db::Recordset rs(cn,
                         "SELECT COUNT(*) AS n FROM tbPesquisas_List_UserDefaults WHERE user_descrit = '" + user + "'");
        EXPECT_EQ(core::CLng(rs["n"].Value()), 0);
    }
    Variant refresh = false, all = 0L, order = "";
    com::CallByName(Variant(search->shared_from_this()), "Listar", com::vbMethod, refresh, all, order);
    EXPECT_GT(list.ListItems().Count(), 0);
    EXPECT_EQ(Columns(*search, initial), initial);
    EXPECT_TRUE(reports.Reports().empty());

    // Closed after the reset, the window reports nothing.
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    demo.desktop->Session().ShutDown();
}

// The columns and search fields editors, opened from the options menu, close with their search
// window, and nothing of the user's own rows of the search changes.
TEST(DemoSearchMenus, TheLayoutEditorsCloseWithTheirSearchWindowWritingNothing)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    const std::string user = demo.desktop->Session().Settings()->user;
    auto ownRows = [&] {
        std::string counts;
        for (const char* table : {"tbPesquisas_Fields_UserDefaults", "tbPesquisas_List_Order_UserDefaults",
                                  "tbPesquisas_List_UserDefaults", "tbPesquisas_Parametros_UserDefaults",
                                  "tbPesquisas_Print_Order_UserDefaults", "tbPesquisas_Print_UserDefaults",
                                  "tbPesquisas_UserDefaults"})
            counts += demo.Scalar(std::string("SELECT COUNT(*) FROM ") + table +
                                  " t INNER JOIN tbPesquisas p ON p.pesquisa_id = t.pesquisa_id WHERE p.chave = "
                                  "'LUMENO_APL' AND t.user_descrit = '" +
                                  user + "'") +
                      " ";
        return counts;
    };

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    const std::string before = ownRows();
    auto& opcoes = Control<ui::Control>(*search, "FXOpcoes");
    std::vector<std::weak_ptr<ui::Form>> editors;
    for (const char* entry : {"mnCampos_Listagem", "mnParametros"}) {
        script.ChoosePopup("mnO", entry);
        ui::testkit::Click(opcoes);
        ui::testkit::ProcessEvents(20);
        ui::Form* editor = ui::Screen.ActiveForm();
        ASSERT_TRUE(editor && editor != search) << entry;
        EXPECT_TRUE(editor->Visible()) << entry;
        editors.push_back(std::dynamic_pointer_cast<ui::Form>(editor->shared_from_this()));
    }
    EXPECT_EQ(editors[0].lock()->Caption(), "Editar layout das colunas");

    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);
    for (const auto& editor : editors)
        EXPECT_TRUE(editor.expired() || !editor.lock()->IsLoaded()) << "an editor outlived its search window";
    EXPECT_EQ(ownRows(), before);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    demo.desktop->Session().ShutDown();
}

// The search fields editor from the field list's popup: "Termo" dragged into the offered fields
// shows last in the search window at once; the reset brings back the search's own fields.
TEST(DemoSearchMenus, TheSearchFieldsEditorAddsTermoLastAndTheResetUndoesIt)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    auto& fields = Control<ui::ListView>(*search, "Parametros");
    auto captions = [&] {
        std::vector<std::string> texts;
        for (int i = 1; i <= fields.ListItems().Count(); ++i)
            texts.push_back(fields.ListItems()(i).Text());
        return texts;
    };
    const std::vector<std::string> initial = captions();
    ASSERT_FALSE(initial.empty());
    ASSERT_EQ(std::count(initial.begin(), initial.end(), "Termo"), 0);

    script.ChoosePopup("mnCampos", "mnCamposEditar");
    ui::testkit::ClickItem(fields, fields.ListItems()(1), ui::vbRightButton);
    ui::testkit::ProcessEvents(20);
    ui::Form* editor = ui::Screen.ActiveForm();
    ASSERT_TRUE(editor && editor->Name() == "frmEditarParametros");
    auto& available = Control<ui::ListView>(*editor, "List1");
    ui::ListItem* termo = nullptr;
    for (int i = 1; i <= available.ListItems().Count(); ++i)
        if (available.ListItems()(i).Text() == "Termo") termo = &available.ListItems()(i);
    ASSERT_TRUE(termo);
    ui::testkit::DragItem(available, *termo, Control<ui::ListView>(*editor, "List2"));
    ui::testkit::Click(Control<ui::Control>(*editor, "Command3"));
    ui::testkit::ProcessEvents(20);
    std::vector<std::string> expected = initial;
    expected.push_back("Termo");
    EXPECT_EQ(captions(), expected);

    script.ChoosePopup("mnCampos", "mnRepor2");
    script.AnswerMsgBox(ui::vbOK, "As definições iniciais da pesquisa foram repostas com sucesso.");
    ui::testkit::ClickItem(fields, fields.ListItems()(1), ui::vbRightButton);
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(captions(), initial);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);
    demo.desktop->Session().ShutDown();
}

// The columns editor from a column caption's popup: the search's two sort fields taken out, "Termo"
// sorts the list and "Gestor" is listed last.
TEST(DemoSearchMenus, TheColumnsEditorSortsByTermoAndAddsGestorLast)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    auto& list = Control<ui::ListView>(*search, "ListView1");
    ASSERT_GT(list.ListItems().Count(), 1);

    script.ChoosePopup("mnColunas", "mnColunasEditar");
    auto* caption = search->FindControl("ListView1_Texto", 1);
    ASSERT_TRUE(caption);
    ui::testkit::ClickAt(*caption, 30, 30, ui::vbRightButton);
    ui::testkit::ProcessEvents(20);
    ui::Form* editor = ui::Screen.ActiveForm();
    ASSERT_TRUE(editor && editor->Name() == "frmEditarLista");
    auto& available = Control<ui::ListView>(*editor, "List1");
    auto& columns = Control<ui::ListView>(*editor, "List2");
    auto& sort = Control<ui::ListView>(*editor, "List3");
    auto byCaption = [](ui::ListView& rows, const std::string& text) -> ui::ListItem* {
        for (int i = 1; i <= rows.ListItems().Count(); ++i)
            if (rows.ListItems()(i).Text() == text) return &rows.ListItems()(i);
        return nullptr;
    };
    ASSERT_EQ(sort.ListItems().Count(), 2);
    ui::testkit::DoubleClickItem(sort, sort.ListItems()(1));
    ui::testkit::DoubleClickItem(sort, sort.ListItems()(1));
    ASSERT_EQ(sort.ListItems().Count(), 0);
    ui::ListItem* termo = byCaption(columns, "Termo");
    ASSERT_TRUE(termo);
    ui::testkit::DragItem(columns, *termo, sort);
    ui::ListItem* gestor = byCaption(available, "Gestor");
    ASSERT_TRUE(gestor);
    ui::testkit::ClickItem(available, *gestor);
    ui::testkit::Click(Control<ui::Control>(*editor, "Command1"));
    ui::testkit::Click(Control<ui::Control>(*editor, "Command3"));
    ui::testkit::ProcessEvents(20);

    const int last = list.ColumnHeaders().Count();
    EXPECT_EQ(list.ColumnHeaders()(last).Text(), "Gestor");
    int termoColumn = 0;
    for (int i = 1; i <= last; ++i)
        if (list.ColumnHeaders()(i).Text() == "Termo") termoColumn = i;
    ASSERT_GT(termoColumn, 1);
    // Shown as dd-mm-yyyy: compared as yyyymmdd.
    std::vector<std::string> ends;
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        const std::string shown = list.ListItems()(i).SubItems(termoColumn - 1);
        ends.push_back(shown.size() == 10 ? shown.substr(6, 4) + shown.substr(3, 2) + shown.substr(0, 2) : shown);
    }
    ASSERT_GT(ends.size(), 1u);
    EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
    const std::string own = " FROM tbPesquisas_List_Order_UserDefaults t INNER JOIN tbPesquisas p ON p.pesquisa_id = "
                            "t.pesquisa_id WHERE p.chave = 'LUMENO_APL' AND t.user_descrit = '" +
                            demo.desktop->Session().Settings()->user + "'";
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*)" + own), "1");
    EXPECT_EQ(demo.Scalar("SELECT descrit" + own), "data_termo");
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);
    demo.desktop->Session().ShutDown();
}

// The definition editor, unlocked by the administrator's password: a table removed and saved is no
// longer offered when the search is opened again.
TEST(DemoSearchMenus, TheDefinitionEditorRemovesATableFromTheSearch)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    const std::string removed = "Apólices do cliente ou do tomador";
    auto offered = [&](ui::Form& search) {
        auto& tables = Control<ui::ComboBox>(search, "Combo5");
        std::vector<std::string> names;
        for (int i = 0; i < tables.ListCount(); ++i)
            names.push_back(tables.List(i));
        return names;
    };

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    const auto before = offered(*search);
    ASSERT_EQ(std::count(before.begin(), before.end(), removed), 1);

    script.ChoosePopup("mnO", "mnDefinir_Campos");
    ui::testkit::Click(Control<ui::Control>(*search, "FXOpcoes"));
    ui::testkit::ProcessEvents(20);
    ui::Form* editor = ui::Screen.ActiveForm();
    ASSERT_TRUE(editor && editor->Name() == "frmDefinirCampos");
    script.AnswerInputBox("qz7wk3mv9p", "Acesso protegido por password:");
    ui::testkit::DoubleClickWindow(*editor, 8100, 3500);
    ASSERT_TRUE(ui::testkit::ProcessEventsUntil([&] { return script.Pending() == 0; }, 3000));
    ui::testkit::ProcessEvents(20);
    ui::testkit::ClickTab(Control<ui::TabStrip>(*editor, "TabStrip1"), 2);
    auto& tables = Control<ui::ListView>(*editor, "ListView2");
    ui::ListItem* table = nullptr;
    for (int i = 1; i <= tables.ListItems().Count(); ++i)
        if (tables.ListItems()(i).Text() == removed) table = &tables.ListItems()(i);
    ASSERT_TRUE(table);
    ui::testkit::ClickItem(tables, *table);
    script.AnswerMsgBox(ui::vbYes, "Tem a certeza que deseja remover a tabela '" + removed + "' ?");
    ui::testkit::Click(Control<ui::Control>(*editor, "Command7"));
    ui::testkit::Click(Control<ui::Control>(*editor, "Command2"));
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbPesquisas_Tables t INNER JOIN tbPesquisas p ON p.pesquisa_id = "
                          "t.pesquisa_id WHERE p.chave = 'LUMENO_APL' AND t.name = '" +
                          removed + "'"),
              "0");
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    std::vector<std::string> expected = before;
    std::erase(expected, removed);
    EXPECT_EQ(offered(*search), expected);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);
    demo.desktop->Session().ShutDown();
}

// The definition editor's dialogs: the administrator adds a field and a table; later, without the
// password, he sets one field's print width for himself alone.
TEST(DemoSearchMenus, TheDefinitionDialogsAddAFieldAndATableAndAUsersPrintWidth)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;
    const std::string user = demo.desktop->Session().Settings()->user;
    const std::string apl = " t INNER JOIN tbPesquisas p ON p.pesquisa_id = t.pesquisa_id WHERE p.chave = 'LUMENO_APL'";
    auto openEditor = [&](ui::Form& search) {
        script.ChoosePopup("mnO", "mnDefinir_Campos");
        ui::testkit::Click(Control<ui::Control>(search, "FXOpcoes"));
        ui::testkit::ProcessEvents(20);
        ui::Form* editor = ui::Screen.ActiveForm();
        if (!editor || editor->Name() != "frmDefinirCampos") throw std::runtime_error("no editor");
        return editor;
    };
    auto dialog = [](const char* name) {
        ui::testkit::ProcessEvents(20);
        ui::Form* d = ui::Screen.ActiveForm();
        if (!d || d->Name() != name) throw std::runtime_error(std::string("no dialog ") + name);
        return d;
    };
    auto type = [](ui::Form& f, const char* box, const std::string& text) {
        auto& b = Control<ui::TextBox>(f, box);
        b.SetText("");
        ui::testkit::FocusTo(b);
        ui::testkit::Type(b, text);
    };

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    ui::Form* editor = openEditor(*search);
    script.AnswerInputBox("qz7wk3mv9p", "Acesso protegido por password:");
    ui::testkit::DoubleClickWindow(*editor, 8100, 3500);
    ASSERT_TRUE(ui::testkit::ProcessEventsUntil([&] { return script.Pending() == 0; }, 3000));
    ui::testkit::ProcessEvents(20);

    ui::testkit::Click(Control<ui::Control>(*editor, "Command1"));
    ui::Form* field = dialog("frmDefinirCamposSub");
    type(*field, "Caption1", "Contrato");
    type(*field, "Campo", "apolice_main_id");
    ui::testkit::ChooseItem(Control<ui::ComboBox>(*field, "Tipo"), 6);
    ui::testkit::ChooseItem(Control<ui::ComboBox>(*field, "Align"), 1);
    ui::testkit::Click(Control<ui::Control>(*field, "Command2"));
    ui::testkit::ClickTab(Control<ui::TabStrip>(*editor, "TabStrip1"), 2);
    ui::testkit::Click(Control<ui::Control>(*editor, "Command8"));
    ui::Form* table = dialog("frmDefinirCamposSub1");
    type(*table, "Caption1", "Termos em vigor");
    type(*table, "SQL",
         "SELECT a.apolice_id, a.apolice_no, c.nome_union as cliente, a.data_inicio, a.data_termo, a.premio_total, "
         "a.nvigor, a.executivo_id, a.comercial_id, a.apolice_main_id FROM tbClientes_Rarireze a LEFT JOIN "
         "tbContactos c ON c.contacto_id = a.contacto_id WHERE a.nvigor = 0");
    ui::testkit::Click(Control<ui::Control>(*table, "Command2"));
    ui::testkit::Click(Control<ui::Control>(*editor, "Command2"));
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(demo.Scalar("SELECT t.caption + '|' + t.type FROM tbPesquisas_Fields" + apl +
                          " AND t.name = 'apolice_main_id'"),
              "Contrato|Number");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbPesquisas_Tables" + apl + " AND t.name = 'Termos em vigor'"), "1");
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);

    form.CommandMenu("mnPesquisaApolices")->Click();
    ui::testkit::ProcessEvents(50);
    search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    auto& tables = Control<ui::ComboBox>(*search, "Combo5");
    bool offered = false;
    for (int i = 0; i < tables.ListCount(); ++i)
        offered = offered || tables.List(i) == "Termos em vigor";
    EXPECT_TRUE(offered);

    // Without the password: his own print width of "Cliente".
    const std::string width = demo.Scalar("SELECT t.width_print FROM tbPesquisas_Fields" + apl + " AND t.name = 'cliente'");
    editor = openEditor(*search);
    auto& fields = Control<ui::ListView>(*editor, "ListView1");
    ui::testkit::ClickItem(fields, fields.ListItems()("#cliente"));
    ui::testkit::Click(Control<ui::Control>(*editor, "Command5"));
    field = dialog("frmDefinirCamposSub");
    type(*field, "Text1", "4100");
    ui::testkit::Click(Control<ui::Control>(*field, "Command2"));
    ui::testkit::Click(Control<ui::Control>(*editor, "Command2"));
    ui::testkit::ProcessEvents(20);
    EXPECT_EQ(demo.Scalar("SELECT t.width_print FROM tbPesquisas_Fields_UserDefaults" + apl +
                          " AND t.name = 'cliente' AND t.user_descrit = '" + user + "'"),
              "4100");
    EXPECT_EQ(demo.Scalar("SELECT t.width_print FROM tbPesquisas_Fields" + apl + " AND t.name = 'cliente'"), width);
    EXPECT_TRUE(reports.Reports().empty()) << ::testing::PrintToString(reports.Reports());
    ui::testkit::CloseWindow(*search);
    ui::testkit::ProcessEvents(50);
    demo.desktop->Session().ShutDown();
}

} // namespace
