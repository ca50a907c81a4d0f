// Entering criteria in the search window: the input frame of each field type, the search, clear
// and close commands, the shortcuts, and the criteria of each field type run through the listing.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Locale.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "search/component/Data.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/tests/SearchCatalog.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using core::Variant;
using search::Data;
using search::frmPesquisar;

namespace {

// A search of its own over names with accents, mixed case and apostrophes, days and times.
const char* const Fixture[] = {
    "CREATE TABLE tbTeste_Crit (crit_id int IDENTITY(1,1) NOT NULL PRIMARY KEY, nome varchar(100) NULL, "
    "inicio datetime NULL, hora datetime NULL, valor money NULL, ativo bit NULL, tipo_id int NULL, "
    "tipo varchar(30) NULL)",
    "INSERT INTO tbTeste_Crit (nome, inicio, hora, valor, ativo, tipo_id, tipo) VALUES ('JOÃO Silva', "
    "CONVERT(DATETIME,'2024-03-05 00:00:00',102), CONVERT(DATETIME,'1900-01-01 08:05:00',102), 1.5, 1, 1, 'Auto')",
    "INSERT INTO tbTeste_Crit (nome, inicio, hora, valor, ativo, tipo_id, tipo) VALUES ('Rui D''Ávila', "
    "CONVERT(DATETIME,'2024-03-07 00:00:00',102), CONVERT(DATETIME,'1900-01-01 17:30:00',102), 1234.5, 0, 2, "
    "'Sant''Ana')",
    "INSERT INTO tbTeste_Crit (nome, inicio, hora, valor, ativo, tipo_id, tipo) VALUES ('ana maria', "
    "CONVERT(DATETIME,'2024-03-07 10:00:00',102), CONVERT(DATETIME,'1900-01-01 18:00:00',102), 1234567.89, 1, 0, "
    "'Vida')",
    "INSERT INTO tbTeste_Crit (nome, inicio, hora, valor, ativo, tipo_id, tipo) VALUES ('Ana-Rita', "
    "CONVERT(DATETIME,'2024-03-04 23:00:00',102), NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO tbPesquisas (chave, primary_key, title, AutoSize, use_defaults) VALUES ('TESTE_CRIT', 'crit_id', "
    "'Critérios', '0', 0)",
};

struct FieldDef
{
    const char* name;
    const char* caption;
    const char* type;
    const char* format;
    const char* sql;
    const char* listField;
    const char* boundField;
};
const FieldDef Fields[] = {
    {"nome", "Nome", "Text", nullptr, nullptr, nullptr, nullptr},
    {"inicio", "Início", "Date", nullptr, nullptr, nullptr, nullptr},
    {"hora", "Hora", "Time", nullptr, nullptr, nullptr, nullptr},
    {"valor", "Valor", "Number", "#,##0.00", nullptr, nullptr, nullptr},
    {"ativo", "Ativo", "Boolean", nullptr, nullptr, nullptr, nullptr},
    {"tipo_id", "Tipo", "ListNumber", nullptr,
     "SELECT 1 AS tipo_id, 'Auto' AS descrit UNION ALL SELECT NULL, NULL UNION ALL SELECT 2, '' UNION ALL "
     "SELECT 2, 'Sant''Ana' UNION ALL SELECT 0, 'Vida' UNION ALL SELECT NULL, 'Outra'",
     "descrit", "tipo_id"},
    {"tipo", "Ramo", "ListText", nullptr, "SELECT tipo FROM tbTeste_Crit WHERE tipo IS NOT NULL ORDER BY crit_id",
     "tipo", "tipo"},
    {"dobro", "Dobro", "Number", nullptr, nullptr, nullptr, nullptr},
    {"estranho", "Estranho", "Picture", nullptr, nullptr, nullptr, nullptr},
};

std::string Q(const char* text)
{
    if (!text) return "NULL";
    std::string out = "'";
    for (const char* c = text; *c; ++c)
        out += *c == '\'' ? std::string("''") : std::string(1, *c);
    return out + "'";
}

class SearchCriteriaWindow : public ::testing::Test
{
protected:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    search::testing::SearchCatalog catalog;
    core::ScopedLocale pt{core::LocaleInfo{}};

    SearchCriteriaWindow()
    {
        for (const char* sql : Fixture)
            catalog.Execute(sql);
        const std::string id = std::to_string(catalog.SearchId("TESTE_CRIT"));
        int n = 0;
        for (const auto& f : Fields) {
            catalog.Execute("INSERT INTO tbPesquisas_Fields (id, pesquisa_id, name, caption, type, align, width, "
                            "width_print, format, sql_descrit, list_field, bound_field) VALUES (" +
                            std::to_string(n) + ", " + id + ", " + Q(f.name) + ", " + Q(f.caption) + ", " + Q(f.type) +
                            ", 0, 1200, 1000, " + Q(f.format) + ", " + Q(f.sql) + ", " + Q(f.listField) + ", " +
                            Q(f.boundField) + ")");
            catalog.Execute("INSERT INTO tbPesquisas_Parametros (id, pesquisa_id, descrit) VALUES (" +
                            std::to_string(n) + ", " + id + ", " + Q(f.name) + ")");
            ++n;
        }
        catalog.Execute("INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (0, " + id +
                        ", 'Todos', 'SELECT crit_id, nome, inicio, hora, valor, ativo, tipo_id, tipo, valor * 2 as "
                        "dobro FROM tbTeste_Crit')");
        catalog.Execute("INSERT INTO tbPesquisas_Tables (id, pesquisa_id, name, sql_descrit) VALUES (1, " + id +
                        ", 'Triplo', 'SELECT crit_id, nome, inicio, hora, valor, ativo, tipo_id, tipo, valor * 3 as "
                        "dobro FROM tbTeste_Crit')");
        n = 0;
        for (const char* column : {"nome", "inicio", "valor", "tipo"})
            catalog.Execute("INSERT INTO tbPesquisas_List (id, pesquisa_id, descrit) VALUES (" + std::to_string(n++) +
                            ", " + id + ", " + Q(column) + ")");
        catalog.Execute("INSERT INTO tbPesquisas_List_Order (id, pesquisa_id, descrit) VALUES (0, " + id +
                        ", 'crit_id')");
    }

    std::unique_ptr<frmPesquisar> Loaded(const std::string& key = "TESTE_CRIT")
    {
        catalog.ConnectAs("carla");
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry(key);
        w->PRegistryEntry_FillOptions(false);
        return w;
    }
    static void Choose(frmPesquisar& w, const std::string& caption)
    {
        for (int i = 1; i <= w.Parametros.ListItems().Count(); ++i)
            if (w.Parametros.ListItems()(i).Text() == caption)
                w.Parametros.SetSelectedItem(&w.Parametros.ListItems()(i));
        w.TParametros();
    }
    static std::vector<std::string> Listed(frmPesquisar& w)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= w.ListView1.ListItems().Count(); ++i)
            names.push_back(w.ListView1.ListItems()(i).Text());
        return names;
    }
    static std::vector<std::string> Lines(frmPesquisar& w)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < w.List2.ListCount(); ++i)
            lines.push_back(w.List2.List(i));
        return lines;
    }
    static void Shown(frmPesquisar& w)
    {
        w.Move(0, 0, 17460 + 240, 10275 + 600);
        w.Show();
        ui::testkit::ProcessEvents(20);
    }
};

using V = std::vector<std::string>;

TEST_F(SearchCriteriaWindow, EachTypeShowsItsFrameAndTheListsFillFromTheirQuery)
{
    auto w = Loaded();
    ASSERT_EQ(w->Parametros.ListItems().Count(), 9);
    const struct
    {
        const char* caption;
        ui::Frame* frame;
    } cases[] = {{"Hora", &w->FrameHora},  {"Valor", &w->FrameNumber}, {"Ativo", &w->FrameYesNo},
                 {"Nome", &w->FrameTexto}, {"Tipo", &w->FrameCombo},   {"Ramo", &w->FrameCombo},
                 {"Início", &w->FrameData}};
    for (const auto& c : cases) {
        Choose(*w, c.caption);
        for (ui::Frame* f :
             {&w->FrameNumber, &w->FrameYesNo, &w->FrameTexto, &w->FrameCombo, &w->FrameData, &w->FrameHora})
            EXPECT_EQ(f->Visible(), f == c.frame) << c.caption << " " << f->Name();
    }
    // An unknown type changes nothing.
    Choose(*w, "Estranho");
    EXPECT_TRUE(w->FrameData.Visible());

    Choose(*w, "Tipo");
    EXPECT_TRUE(w->DataCombo2.Visible());
    EXPECT_FALSE(w->DataCombo1.Visible());
    ASSERT_EQ(w->DataCombo2.ListCount(), 4) << "null and empty texts are skipped";
    const V items = {w->DataCombo2.List(0), w->DataCombo2.List(1), w->DataCombo2.List(2), w->DataCombo2.List(3)};
    EXPECT_EQ(items, (V{"Auto", "Sant'Ana", "Vida", "Outra"}));
    EXPECT_EQ(w->DataCombo2.ItemData(0), 1);
    EXPECT_EQ(w->DataCombo2.ItemData(2), 0);
    EXPECT_EQ(w->DataCombo2.ItemData(3), 0) << "a bound value that is no number gives 0";
    EXPECT_EQ(w->DataCombo2_Bound, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(w->DataCombo2.ListIndex(), -1);

    Choose(*w, "Ramo");
    EXPECT_TRUE(w->DataCombo1.Visible());
    EXPECT_FALSE(w->DataCombo2.Visible());
    EXPECT_EQ(w->DataCombo1.ListCount(), 3);
    EXPECT_EQ(w->DataCombo1.Text(), "");
    EXPECT_TRUE(capture.Reports().empty());

    // A list query that fails keeps the old list; a missing list column keeps what was added.
    catalog.Execute("UPDATE tbPesquisas_Fields SET sql_descrit = 'SELECT * FROM tbNada' WHERE name = 'tipo'");
    w->PRegistryEntry_FillOptions(false);
    Choose(*w, "Ramo");
    EXPECT_EQ(w->DataCombo1.ListCount(), 3);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Parametros_Click");
    catalog.Execute("UPDATE tbPesquisas_Fields SET list_field = 'descrit', sql_descrit = 'SELECT 5 AS tipo_id, "
                    "''Um'' AS descrit UNION ALL SELECT 6, ''Dois''' WHERE name = 'tipo_id'");
    catalog.Execute("UPDATE tbPesquisas_Fields SET bound_field = 'sem_coluna' WHERE name = 'tipo_id'");
    w->PRegistryEntry_FillOptions(false);
    Choose(*w, "Tipo");
    EXPECT_EQ(w->DataCombo2.ListCount(), 1);
    EXPECT_EQ(capture.Reports().size(), 2u);

    // No field selected.
    w->Parametros.SetSelectedItem(nullptr);
    w->TParametros();
    ASSERT_EQ(capture.Reports().size(), 3u);
    EXPECT_EQ(capture.Reports()[2].procedure, "Parametros_Click");
}

TEST_F(SearchCriteriaWindow, TheCommandsClearCloseAndTheShortcuts)
{
    auto w = Loaded();
    // Hidden: nothing is built, the pointer and the flag are reset.
    Choose(*w, "Nome");
    w->Text1.SetText("ana");
    w->ForceList = true;
    w->SetMousePointer(ui::vbHourglass);
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, "");
    EXPECT_FALSE(w->ForceList);
    EXPECT_EQ(w->MousePointer(), ui::vbDefault);

    Shown(*w);
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " (nome Like ('%ana%'))");
    EXPECT_EQ(Listed(*w), (V{"ana maria", "Ana-Rita"}));
    EXPECT_TRUE(w->Command3.Enabled());
    EXPECT_TRUE(w->Menus->mnLimpar.Enabled());
    EXPECT_TRUE(w->FXLimpar2.Visible());

    // A number criterion resets both boxes to "0".
    Choose(*w, "Valor");
    w->NumberIni.SetText("1");
    w->NumberIni_LostFocus();
    w->Command10_Click();
    EXPECT_EQ(w->NumberIni.Text(), "0");
    EXPECT_EQ(w->NumberFim.Tag(), "0");

    // Clear: criteria and list emptied, commands off, number boxes kept while shown, totals zero.
    w->NumberIni.SetText("5");
    w->DSUM1_Label.SetVisible(true);
    w->DSUM1_Label.SetTag("Total");
    w->strDSumFormat1 = "#,##0.00";
    w->Command3_Click();
    EXPECT_EQ(w->strWhere, "");
    EXPECT_EQ(w->List2.ListCount(), 0);
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(w->Command3.Enabled());
    EXPECT_FALSE(w->Command8.Enabled());
    EXPECT_FALSE(w->Menus->mnLimpar.Enabled());
    EXPECT_FALSE(w->FXLimpar2.Visible());
    EXPECT_EQ(w->NumberIni.Text(), "5");
    EXPECT_EQ(w->DSUM1_Label.Caption(), "Total 0,00");
    EXPECT_EQ(core::CStr(catalog.Scalar("SELECT COUNT(*) FROM tbPesquisas_UserDefaults WHERE user_descrit = 'carla' "
                                        "AND defaultwhere LIKE '' AND defaulttable = 'Todos' AND pesquisa_id = " +
                                        std::to_string(catalog.SearchId("TESTE_CRIT")))),
              "1");
    Choose(*w, "Nome");
    w->Command3_Click();
    EXPECT_EQ(w->NumberIni.Text(), "0") << "reset while the number frame is hidden";

    // With the automatic clear ticked each search rests on its own criterion.
    w->Menus->mnLimparAuto.SetChecked(true);
    for (const char* name : {"ana", "Rui"}) {
        w->Text1.SetText(name);
        w->Command10_Click();
    }
    EXPECT_EQ(w->strWhere, " (nome Like ('%Rui%'))");
    EXPECT_EQ(w->List2.ListCount(), 1);

    // Shortcuts: only after Ctrl goes down, only while the entry is enabled; Ctrl+P although hidden.
    w->Menus->mnLimpar.SetEnabled(false);
    w->KeyEvents(17, 0);
    w->KeyEvents('L', 0);
    EXPECT_EQ(w->List2.ListCount(), 1) << "Ctrl+L while the entry is disabled";
    w->Menus->mnLimpar.SetEnabled(true);
    int code = 'L';
    w->Text1_KeyUp(code, 0);
    w->KeyEvents('L', 0);
    EXPECT_EQ(w->List2.ListCount(), 1) << "a key-up ends the Ctrl state";
    w->KeyEvents(17, 0);
    w->KeyEvents('L', 0);
    EXPECT_EQ(w->List2.ListCount(), 0);
    w->Menus->mnLimparAuto.SetChecked(false);
    w->Text1.SetText("ana");
    w->KeyEvents('S', 0);
    EXPECT_EQ(w->strWhere, " (nome Like ('%ana%'))") << "Ctrl+S is the search command";
    EXPECT_FALSE(w->Menus->mnImprimir.Visible());
    w->Listar(false, 0, "");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 2);
    w->strWhere.clear();
    const auto printed = std::filesystem::temp_directory_path() / ("criterios_" + std::to_string(getpid()));
    setenv("LUMENO_PRINT_TO", printed.c_str(), 1);
    prompts.AnswerMsgBox(ui::vbOK, (printed / "print-0001.pdf").string());
    w->KeyEvents('P', 0);
    unsetenv("LUMENO_PRINT_TO");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 4) << "Ctrl+P prints and lists again";
    EXPECT_TRUE(std::filesystem::exists(printed / "print-0001.pdf"));
    std::filesystem::remove_all(printed);
    int cancel = 0;
    w->Parametros_BeforeLabelEdit(cancel);
    EXPECT_NE(cancel, 0);
    EXPECT_TRUE(capture.Reports().empty());

    // Closing while a caller waits ends the working state and stores the options.
    w->Working = true;
    w->ListHasFocus = true;
    w->KeyEvents(91, 0);
    EXPECT_FALSE(w->Working);
    EXPECT_FALSE(w->ListHasFocus);
    EXPECT_FALSE(w->Command3.Enabled());
}

TEST_F(SearchCriteriaWindow, SairLetsTheCallerGoWhenStoringFails)
{
    auto w = Loaded();
    w->Working = true;
    w->Menus.reset();
    w->Sair();
    EXPECT_FALSE(w->Working);
    ASSERT_FALSE(capture.Reports().empty());
    EXPECT_EQ(capture.Reports().back().procedure, "Sair");
}

TEST_F(SearchCriteriaWindow, CriteriaOfEachTypeListTheRowsTheServerWould)
{
    auto w = Loaded();
    Shown(*w);
    auto reset = [&] { w->Command3_Click(); };
    w->Combo2.SetText("Igual");
    w->Combo3.SetText("e");
    w->Combo4.SetText("Qualquer Parte");

    // Text: case and accents as the server compares them.
    Choose(*w, "Nome");
    w->Text1.SetText("joão");
    w->Command10_Click();
    EXPECT_EQ(Listed(*w), V{"JOÃO Silva"});
    EXPECT_EQ(w->Text1.Text(), "");
    w->Combo4.SetText("Inteiro");
    w->Combo3.SetText("ou");
    w->Text1.SetText("Rui D'Ávila");
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " (nome Like ('%joão%')) OR (nome='Rui D' + CHAR(39) + 'Ávila')");
    EXPECT_EQ(Lines(*w), (V{"Nome  =  *joão*", "(ou) Nome  =  Rui D'Ávila"}));
    EXPECT_EQ(Listed(*w), (V{"JOÃO Silva", "Rui D'Ávila"}));
    reset();
    w->Combo3.SetText("e");

    // Blanks only: no criterion, but the commands come on and the rows list.
    w->Text1.SetText("   ");
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, "");
    EXPECT_TRUE(w->Command3.Enabled());
    EXPECT_EQ(w->ListView1.ListItems().Count(), 4);

    // Date: the end day matches only at its midnight.
    Choose(*w, "Início");
    w->Data_Ini.SetValue(Variant(core::DateSerial(2024, 3, 5)));
    w->Data_Fim.SetValue(Variant(core::DateSerial(2024, 3, 7)));
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " ((inicio >= CONVERT(DATETIME,'2024-03-05 00:00:00', 102)) AND (inicio <= "
                           "CONVERT(DATETIME,'2024-03-07 00:00:00', 102)))");
    EXPECT_EQ(Lines(*w), V{"Início  >=  05-03-2024  e  Início  <=  07-03-2024"});
    EXPECT_EQ(Listed(*w), (V{"JOÃO Silva", "Rui D'Ávila"}));
    reset();

    // Time.
    Choose(*w, "Hora");
    w->Hora_Ini.SetText("8:05");
    w->Hora_Fim.SetText("17:30");
    w->Command10_Click();
    EXPECT_EQ(Listed(*w), (V{"JOÃO Silva", "Rui D'Ávila"}));
    EXPECT_EQ(Lines(*w), V{"Hora  >=  08:05:00  e  Hora  <=  17:30:00"});
    // A time that cannot be read leaves the criteria as they were.
    w->Hora_Fim.SetText("");
    w->Command10_Click();
    EXPECT_EQ(w->List2.ListCount(), 1);
    EXPECT_EQ(capture.Reports().back().procedure, "Sel_Hora");
    bool cancel = false;
    w->Hora_Fim.SetText("25:99");
    prompts.AnswerMsgBox(ui::vbOK, "Hora Fim");
    w->Hora_Fim_Validate(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().text, "O valor para o campo Hora Fim que digitou não é válido!");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation);
    reset();

    // Number: typed under the user's locale, grouped or not; the end box follows the start box.
    Choose(*w, "Valor");
    w->NumberIni.SetText("1,5");
    w->NumberIni_LostFocus();
    EXPECT_EQ(w->NumberIni.Tag(), "1,5");
    EXPECT_EQ(w->NumberIni.Text(), "1,50");
    EXPECT_EQ(w->NumberFim.Text(), "1,50");
    w->NumberFim.SetText("1.234,5");
    cancel = false;
    w->NumberFim_Validate(cancel);
    EXPECT_FALSE(cancel);
    w->NumberFim_LostFocus();
    EXPECT_EQ(w->NumberFim.Tag(), "1234,5");
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " (((valor) >= 1.5 ) AND ((valor) <= 1234.5 ))");
    EXPECT_EQ(Listed(*w), (V{"JOÃO Silva", "Rui D'Ávila"}));
    reset();
    w->NumberIni.SetText("1234567,89");
    w->NumberIni_LostFocus();
    EXPECT_EQ(w->NumberFim.Tag(), "1234567,89");
    EXPECT_EQ(w->NumberFim.Text(), "1.234.567,89");
    w->NumberFim.SetText("2.5");
    w->NumberFim_Validate(cancel);
    EXPECT_EQ(w->NumberFim.Text(), "2,5");
    w->NumberIni.SetText("");
    const auto messages = prompts.Shown().size();
    prompts.AnswerMsgBox(ui::vbOK, "Tem de indicar");
    w->Command10_Click();
    ASSERT_EQ(prompts.Shown().size(), messages + 1);
    EXPECT_EQ(prompts.Shown().back().text, "Tem de indicar um número de inicio e de fim.");
    EXPECT_EQ(prompts.Shown().back().title, w->Caption());
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbExclamation);
    EXPECT_EQ(w->strWhere, "");

    // A calculated column takes its expression from the chosen table.
    w->Combo5.SetText("Triplo");
    Choose(*w, "Dobro");
    w->NumberIni.SetText("3");
    w->NumberIni_LostFocus();
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " ((( valor * 3) >= 3 ) AND (( valor * 3) <= 3 ))");
    reset();
    w->Combo5.SetText("Todos");

    // Yes/no: nothing at all without a value.
    Choose(*w, "Ativo");
    w->Command10_Click();
    EXPECT_FALSE(w->Command3.Enabled());
    w->Combo1.SetText("Não");
    w->Combo2.SetText("Diferente");
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " (ativo <> 0)");
    EXPECT_EQ(Listed(*w), (V{"JOÃO Silva", "ana maria"}));
    reset();
    w->Combo2.SetText("Igual");

    // Lists: the bound value, 0 included; the text quoted when there is none.
    Choose(*w, "Tipo");
    const struct
    {
        int index;
        const char* sql;
        V rows;
    } lists[] = {
        {0, " (tipo_id = 1)", {"JOÃO Silva"}}, {2, " (tipo_id = 0)", {"ana maria"}}, {3, " (tipo_id = 'Outra')", {}}};
    for (const auto& l : lists) {
        reset();
        // A text against a number column is for the server to refuse: that one is not listed.
        w->Menus->mnSelect.SetChecked(!l.rows.empty());
        // Leaving the field list shows its frame again (and refills the list) before the choice.
        w->DataCombo2.SetFocus();
        w->DataCombo2.SetListIndex(l.index);
        w->Command10_Click();
        EXPECT_EQ(w->strWhere, l.sql);
        EXPECT_EQ(Listed(*w), l.rows) << l.sql;
        EXPECT_EQ(w->DataCombo2.ListIndex(), -1);
    }
    w->Menus->mnSelect.SetChecked(true);
    reset();
    Choose(*w, "Ramo");
    w->Combo4.SetText("Parte Inicial");
    w->DataCombo1.SetFocus();
    w->DataCombo1.SetText("Sant'Ana");
    w->Command10_Click();
    EXPECT_EQ(w->strWhere, " (tipo Like ('Sant' + CHAR(39) + 'Ana%'))");
    EXPECT_EQ(Lines(*w), V{"Ramo  =  Sant'Ana*"});
    EXPECT_EQ(Listed(*w), V{"Rui D'Ávila"});
    reset();

    // Fifty criteria joined by "ou" list.
    Choose(*w, "Nome");
    w->Combo4.SetText("Inteiro");
    w->Combo3.SetText("ou");
    w->Menus->mnSelect.SetChecked(false);
    for (int i = 0; i < 50; ++i) {
        w->Text1.SetText(i == 49 ? "ana maria" : "n'" + std::to_string(i));
        w->Command10_Click();
    }
    EXPECT_EQ(w->List2.ListCount(), 50);
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0) << "from the menu's command the criterion waits";
    // The search button lists at once.
    w->Text1.SetText("x");
    w->FXProcurar.MouseDown(1, 0, 0, 0);
    EXPECT_EQ(Listed(*w), V{"ana maria"});
    EXPECT_FALSE(w->ForceList);
}

TEST_F(SearchCriteriaWindow, TheOptionCombosFollowTheMenu)
{
    auto w = Loaded();
    w->Menus->mnParte_Final.Click();
    EXPECT_EQ(w->Combo4.Text(), "Parte Final");
    for (ui::Menu* m : {&w->Menus->mnQualquer_Parte, &w->Menus->mnParte_Inicial, &w->Menus->mnInteiro})
        EXPECT_FALSE(m->Checked()) << m->Name();
    EXPECT_TRUE(w->Menus->mnParte_Final.Checked());
    w->Menus->mnDiferente.Click();
    EXPECT_TRUE(w->Menus->mnDiferente.Checked());
    EXPECT_FALSE(w->Menus->mnIgual.Checked());
    w->Menus->mnou.Click();
    EXPECT_TRUE(w->Menus->mnou.Checked());
    EXPECT_FALSE(w->Menus->mnE.Checked());
}

TEST_F(SearchCriteriaWindow, Screenshots)
{
    auto w = Loaded();
    Shown(*w);
    Choose(*w, "Tipo");
    w->DataCombo2.SetFocus();
    w->DataCombo2.SetListIndex(0);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-criteria-panel.png"));

    Choose(*w, "Nome");
    w->Text1.SetText("ana");
    w->Command10_Click();
    Choose(*w, "Início");
    w->Data_Ini.SetValue(Variant(core::DateSerial(2024, 3, 1)));
    w->Data_Fim.SetValue(Variant(core::DateSerial(2024, 3, 31)));
    w->Command10_Click();
    Choose(*w, "Ativo");
    w->Combo1.SetText("Sim");
    w->Command10_Click();
    EXPECT_EQ(w->List2.ListCount(), 3);
    EXPECT_EQ(Listed(*w), V{"ana maria"});
    ui::testkit::ProcessEvents(20);
    EXPECT_TRUE(ui::testkit::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/search-criteria.png"));
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
