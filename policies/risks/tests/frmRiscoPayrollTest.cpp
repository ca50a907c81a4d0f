// The payroll sheets of a variable-premium object, driven as a user does on a fixture database: the
// twelve months and their totals, payroll amounts, registering a month's sheet through the document
// archive, removing it, opening it, the popup and the forecast box; and the archive's service.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "common/modRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TextBox.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/documents/modGetDocID.h"
#include "policies/policy_window/frmApolice_Menus.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;
namespace fs = std::filesystem;

namespace {

// The machine's home comes first, so that the fixture's database lives in it too.
struct FreshHome
{
    winreg::TempHome home;
};

class RiskPayroll : public FreshHome, public policies::testing::RiskWindowFixture
{
protected:
    std::string archive = home.Path() + "/Arquivo";
    std::string opened = home.Path() + "/opened.txt";
    long term = 0, link = 0, bem = 0;

    void SetUp() override
    {
        RiskWindowFixture::SetUp();
        fs::create_directories(archive); // the root exists; contact folders are made below it
        modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("LUMENO_SHELL_OPEN");
        RiskWindowFixture::TearDown();
    }
    // A term starting on that date with a variable-premium object of that forecast.
    void Payroll(const std::string& start = "'2025-01-01'", const std::string& forecast = "120")
    {
        term = Term();
        component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = " + start + " WHERE apolice_id = " + S(term));
        link = Link(term, 7, "AT Prémio Variável (Folha de Férias)", "0", "1");
        bem = core::CLng(component.Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                                          S(link)));
        component.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar SET capital_previsional = " + forecast +
                          ", capital_efetivo = 999 WHERE bem_id = " + S(bem));
    }
    // An archived file of contact 1.
    long Document(const std::string& filename)
    {
        fs::create_directories(archive + "/1");
        std::ofstream(archive + "/1/" + filename) << "folha";
        return component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, contacto_id, filename, path) VALUES (1, 1, '" +
                                filename + "', '" + archive + "/1')");
    }
    // A sheet row of the object; doc 0 for a placeholder, -1 for a document missing from the archive.
    void Sheet(long year, long month, const std::string& massa, long doc)
    {
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, "
                          "mes, data, massa_salarial) VALUES (" +
                          S(bem) + ", " + S(doc < 0 ? 99999 : doc) + ", " + S(year) + ", " + S(month) +
                          ", '2025-02-03', " + massa + ")");
    }
    void Sheet(long year, long month, const std::string& massa)
    {
        Sheet(year, month, massa, Document("F" + S(year) + "-" + S(month) + "-" + S(++files) + ".pdf"));
    }
    std::string Stored() { return Scalar("SELECT capital_efetivo FROM tbClientes_Rarireze_Bem_ATVar WHERE bem_id = " + S(bem)); }
    std::string Box(const char* name) { return dynamic_cast<ui::TextBox&>(*w->PanelControl(name)).Text(); }
    ui::ListItem& Month(int position) { return w->ListView1.ListItems()(position + 1); }
    // The month's check box changed as the user changes it: selected, then the space bar.
    void Space(int position)
    {
        w->ListView1.ListItems()(position + 1).SetSelected(true);
        tk::FocusTo(w->ListView1);
        tk::PressKey(w->ListView1, ui::vbKeySpace);
        tk::ProcessEvents(10);
    }
    std::string Opened()
    {
        for (int i = 0; i < 300; ++i) {
            std::ifstream in(opened);
            std::stringstream s;
            s << in.rdbuf();
            if (!s.str().empty()) return s.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    int files = 0;
};

TEST_F(RiskPayroll, TheMonthsOfTheTermAndWhatTheirSheetsAddUpTo)
{
    Payroll("'2023-11-15'");
    Sheet(2023, 11, "10");
    Sheet(2023, 12, "10");
    Sheet(2024, 1, "NULL");
    Sheet(2024, 2, "5");
    Sheet(2024, 2, "7");
    Sheet(2024, 3, "0", 0);     // a placeholder
    Sheet(2024, 4, "50", -1);   // its document is gone from the archive
    Sheet(2024, 11, "1000");    // the next term's
    Sheet(2023, 10, "1000");    // the term before
    Open(term, link);
    auto& items = w->ListView1.ListItems();
    ASSERT_EQ(items.Count(), 12);
    const struct
    {
        int at;
        const char* key;
        const char* year;
        const char* tag;
        const char* name;
        bool checked;
        const char* amount;
    } months[] = {
        {0, "#0", "2023", "11", "Novembro", true, "€ 10,00"}, {1, "#1", "2023", "12", "Dezembro", true, "€ 10,00"},
        {2, "#2", "2024", "1", "Janeiro", true, " "},         {3, "#3", "2024", "2", "Fevereiro", true, "€ 7,00"},
        {4, "#4", "2024", "3", "Março", false, " "},          {5, "#5", "2024", "4", "Abril", false, " "},
        {11, "#11", "2024", "10", "Outubro", false, " "},
    };
    for (const auto& m : months) {
        SCOPED_TRACE(m.key);
        ui::ListItem& item = Month(m.at);
        EXPECT_EQ(item.Key(), m.key);
        EXPECT_EQ(item.Text(), m.year);
        EXPECT_EQ(item.Tag(), m.tag);
        EXPECT_EQ(item.SubItems(1), m.name);
        EXPECT_EQ(item.Checked(), m.checked);
        EXPECT_EQ(item.SmallIcon(), m.checked ? 2 : 1);
        EXPECT_EQ(item.SubItems(4), m.amount);
        EXPECT_EQ(item.SubItemBold(2), m.checked);
    }
    EXPECT_EQ(Month(3).SubItems(2), "F2024-2-5.pdf") << "the later row's texts stay";
    EXPECT_EQ(Month(0).SubItems(3), "03-02-2025");
    // Five sheets (one without an amount), 32 in all: 32 − 120 × 5 ÷ 12.
    EXPECT_EQ(Box("FX7capital_efetivo"), "€ 32,00");
    EXPECT_EQ(w->FXAcerto.Text(), "€ -18,00");
    EXPECT_EQ(Stored(), "32");
    EXPECT_FALSE(w->Changed());
    ui::Unload(*w);

    const struct
    {
        const char* forecast;
        int sheets;
        const char* amount;
        const char* efetivo;
        const char* acerto;
        const char* stored;
    } totals[] = {
        {"120", 3, "10", "€ 30,00", "€ 0,00", "30"},
        {"120", 0, "", "€ 0,00", "€ 0,00", "0"},
        {"NULL", 0, "", "€ 0,00", "", "0"},
        {"NULL", 12, "123456.78", "€ 1.481.481,36", "", "1481481,36"},
    };
    for (const auto& t : totals) {
        SCOPED_TRACE(std::string(t.forecast) + " " + std::to_string(t.sheets));
        Payroll("'2025-01-01'", t.forecast);
        for (int month = 1; month <= t.sheets; ++month)
            Sheet(2025, month, t.amount);
        Open(term, link);
        EXPECT_EQ(Box("FX7capital_efetivo"), t.efetivo);
        EXPECT_EQ(w->FXAcerto.Text(), t.acerto);
        EXPECT_EQ(Stored(), t.stored);
        ui::Unload(*w);
    }

    // A term without a start date leaves the grid and the database alone.
    Payroll("NULL");
    Sheet(2025, 1, "10");
    Open(term, link);
    EXPECT_EQ(w->ListView1.ListItems().Count(), 0);
    EXPECT_EQ(Stored(), "999");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskPayroll, APayrollAmountMovesTheSheetAndTheCapitalTogether)
{
    Payroll();
    Sheet(2025, 1, "NULL");
    Sheet(2025, 2, "100");
    Open(term, link);
    ASSERT_EQ(Stored(), "100");
    const auto amount = [&] {
        return Scalar("SELECT massa_salarial FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE bem_id = " + S(bem) +
                      " AND mes = 1");
    };
    Month(0).SetSelected(true);
    const struct
    {
        const char* typed;
        const char* sheet;
        const char* stored;
        const char* cell;
        const char* tag;
    } cases[] = {
        {"1,567", "1,567", "101,57", "1,57", "1,567"},
        // A second amount first takes the old one off.
        {"1.567", "1,567", "101,57", "1,57", "1,567"},
        {"20", "20", "120", "20,00", "20"},
        // Blank, Cancel and no number change nothing.
        {" ", "20", "120", "20,00", "20"},
        {"", "20", "120", "20,00", "20"},
        {"abc", "20", "120", "20,00", "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.AnswerInputBox(c.typed, "Digite a Massa Salarial para Janeiro de 2025:");
        w->ListView1_Massa_Salarial();
        EXPECT_EQ(amount(), c.sheet);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Month(0).SubItems(4), c.cell);
        EXPECT_EQ(Month(0).SubItemTag(4), c.tag);
    }
    EXPECT_EQ(prompts.Shown().back().title, "Massa Salarial");
    EXPECT_EQ(Box("FX7capital_efetivo"), "€ 120,00");
    EXPECT_EQ(w->FXAcerto.Text(), "€ 100,00") << "120 − 120 × 2 ÷ 12";

    // A refused statement, at each of the three: the sheet and the capital stay as they were.
    UseRefusingBackend();
    for (const char* fragment : {"SET massa_salarial", "capital_efetivo - ", "capital_efetivo + "}) {
        SCOPED_TRACE(fragment);
        refusedFragment = fragment;
        prompts.AnswerInputBox("35");
        w->ListView1_Massa_Salarial();
        refusedFragment.clear();
        EXPECT_EQ(amount(), "20");
        EXPECT_EQ(Stored(), "120");
        EXPECT_EQ(capture.Reports().back().procedure, "ListView1_Massa_Salarial");
    }
    // Without the right: the refusal and nothing asked.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    w->ListView1_Massa_Salarial();
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(RiskPayroll, CheckingAMonthRegistersItsSheetAndUncheckingRemovesIt)
{
    Payroll();
    Sheet(2025, 1, "100");
    Open(term, link);
    const std::string scan = home.Path() + "/digitalizacao.pdf";
    const auto scanned = [&] { std::ofstream(scan) << "folha de fevereiro"; };
    const auto rows = [&](int month) {
        return Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE bem_id = " + S(bem) +
                      " AND mes = " + std::to_string(month));
    };

    // A declined import: the placeholder goes and the month is unchecked.
    prompts.AnswerMsgBox(ui::vbNo, "Pretende importar uma imagem para este registo?");
    Space(1);
    EXPECT_FALSE(Month(1).Checked());
    EXPECT_EQ(rows(2), "0");

    // An import: the file moves into the holder's folder, the placeholder becomes the sheet, and the
    // amount is asked for. A second month registers after the first.
    for (int position : {1, 2}) {
        SCOPED_TRACE(position);
        scanned();
        prompts.AnswerMsgBox(ui::vbYes, "Pretende importar uma imagem para este registo?");
        prompts.AnswerOpenFile(scan);
        prompts.AnswerInputBox("50");
        Space(position);
        EXPECT_TRUE(Month(position).Checked());
        EXPECT_EQ(Month(position).SmallIcon(), 2);
        EXPECT_TRUE(Month(position).SubItemBold(2));
        EXPECT_EQ(Month(position).SubItems(2), position == 1 ? "digitalizacao.pdf" : "digitalizacao_1.pdf");
        EXPECT_EQ(rows(position + 1), "1");
        EXPECT_NE(Scalar("SELECT doc_folha_ferias_id FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE mes = " +
                         std::to_string(position + 1)),
                  "0");
        EXPECT_FALSE(fs::exists(scan)) << "moved";
    }
    EXPECT_EQ(prompts.FileDialogs().back().title, "Importar Digitalização de Folha de Férias (2025 Março)");
    EXPECT_TRUE(fs::exists(archive + "/1/digitalizacao_1.pdf"));
    EXPECT_EQ(Stored(), "200");
    EXPECT_EQ(Scalar("SELECT doc_folha_ferias_id FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE mes = 1"),
              Month(0).SubItemTag(2)) << "January keeps its own sheet";

    // Unchecking: No checks it again; Yes removes the sheet row, keeps the file, and the capital drops.
    const std::string doc = Month(1).SubItemTag(2);
    prompts.AnswerMsgBox(ui::vbNo, "Pretende mesmo remover a folha de férias de Fevereiro de 2025?\n\r\n\rFicheiro: "
                                   "digitalizacao.pdf");
    Space(1);
    EXPECT_TRUE(Month(1).Checked());
    EXPECT_EQ(rows(2), "1");
    prompts.AnswerMsgBox(ui::vbYes, "Pretende mesmo remover a folha de férias de Fevereiro de 2025?");
    Space(1);
    EXPECT_FALSE(Month(1).Checked());
    EXPECT_EQ(rows(2), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental WHERE doc_id = " + doc), "1");
    EXPECT_EQ(Stored(), "150");
    EXPECT_EQ(Box("FX7capital_efetivo"), "€ 150,00");
    EXPECT_EQ(w->FXAcerto.Text(), "€ 130,00") << "150 − 120 × 2 ÷ 12";
    EXPECT_EQ(prompts.Shown().back().title, "Remover Folha de Férias");

    // Without the right: the refusal, and the row goes back.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    Space(3);
    EXPECT_FALSE(Month(3).Checked());
    EXPECT_EQ(rows(4), "0");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskPayroll, OpeningASheetThePopupAndTheForecast)
{
    Payroll();
    Sheet(2025, 1, "100");
    Sheet(2025, 2, "10", -1);
    Open(term, link);
    // A double click opens the archived sheet; a month without one, or a document gone, nothing.
    for (int position : {1, 0}) {
        Month(position).SetSelected(true);
        w->ListView1_DblClick();
    }
    EXPECT_EQ(Opened(), archive + "/1/" + Month(0).SubItems(2) + "\n");
    Month(1).SetSubItemTag(2, "99999");
    Month(1).SetSelected(true);
    w->ListView1_DblClick();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Opened(), archive + "/1/" + Month(0).SubItems(2) + "\n") << "nothing more opened";

    // The popup: the right button on a checked month with a sheet only.
    const struct
    {
        int position, button;
        bool pops;
    } clicks[] = {{0, ui::vbRightButton, true}, {0, ui::vbLeftButton, false}, {2, ui::vbRightButton, false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.button));
        if (c.pops) prompts.ChoosePopup("mnFolhaFerias", "");
        const size_t before = prompts.Shown().size();
        tk::ClickItem(w->ListView1, Month(c.position), c.button);
        tk::ProcessEvents(10);
        EXPECT_EQ(prompts.Shown().size(), before + (c.pops ? 1 : 0));
    }

    // The forecast: entering and leaving unchanged refills nothing; a new value refills and the
    // adjustment follows.
    auto& forecast = dynamic_cast<ui::TextBox&>(*w->PanelControl("FX7capital_previsional"));
    component.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar SET capital_efetivo = 5 WHERE bem_id = " + S(bem));
    tk::FocusTo(forecast);
    tk::FocusTo(*w->PanelControl("FX7fat"));
    EXPECT_EQ(Stored(), "5") << "no refill";
    tk::FocusTo(forecast);
    forecast.SetSelStart(0);
    forecast.SetSelLength(static_cast<long>(forecast.Text().size()));
    tk::Type(forecast, "2400");
    tk::FocusTo(*w->PanelControl("FX7fat"));
    EXPECT_EQ(Stored(), "100");
    EXPECT_EQ(w->FXAcerto.Text(), "€ -100,00") << "100 − 2400 × 1 ÷ 12";
    EXPECT_TRUE(w->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskPayroll, TheArchiveServiceRefusesImportsNothingOrAttachesToTheMonthOnly)
{
    Payroll();
    Sheet(2025, 1, "0", 0);
    Sheet(2025, 2, "0", 0);
    Open(term, link);
    ui::Toolbar& bar = w->Toolbar2;
    const std::string scan = home.Path() + "/scan.png";
    const auto call = [&](long contact) {
        std::string regKey = "Lumeno";
        return modGetDocID::GetDocID(15, bem, contact, "doc_folha_ferias_id", "Folha", bar, "", w.get(), 0, regKey,
                                     term, " AND ano = 2025 AND mes = 2");
    };
    prompts.AnswerMsgBox(ui::vbOK, "Não é possivel continuar porque não foi definido o parametro CONTACTO_ID");
    EXPECT_EQ(call(0), 0);
    prompts.AnswerMsgBox(ui::vbNo, "Pretende importar uma imagem para este registo?");
    EXPECT_EQ(call(1), 0);
    prompts.AnswerMsgBox(ui::vbYes, "Nota: O ficheiro será movido para o Arquivo Documental.");
    prompts.AnswerOpenFile("");
    EXPECT_EQ(call(1), 0);
    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", "");
    prompts.AnswerMsgBox(ui::vbYes, "Pretende importar");
    prompts.AnswerOpenFile(scan);
    prompts.AnswerMsgBox(ui::vbOK, "Não pode importar ficheiros porque não foi possível determinar o directório de "
                                   "armazenamento.");
    EXPECT_EQ(call(1), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbArquivo_Documental"), "0");

    modRegistry::DefinirValorString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno", "ArquivoDocumental", archive);
    std::ofstream(scan) << "png";
    prompts.AnswerMsgBox(ui::vbYes, "Pretende importar");
    prompts.AnswerOpenFile(scan);
    const long id = call(1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(bar.Tag(), S(id));
    EXPECT_EQ(bar.Buttons()(1).Image(), 2);
    EXPECT_FALSE(fs::exists(scan));
    EXPECT_TRUE(fs::exists(archive + "/1/scan.png"));
    EXPECT_EQ(Scalar("SELECT filename FROM tbArquivo_Documental WHERE doc_id = " + S(id)), "scan.png");
    EXPECT_EQ(Scalar("SELECT path FROM tbArquivo_Documental WHERE doc_id = " + S(id)), archive + "/1/");
    EXPECT_EQ(Scalar("SELECT related_id FROM tbArquivo_Documental WHERE doc_id = " + S(id)), S(term));
    EXPECT_EQ(Scalar("SELECT doc_folha_ferias_id FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE mes = 2"), S(id));
    EXPECT_EQ(Scalar("SELECT doc_folha_ferias_id FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias WHERE mes = 1"), "0");
    EXPECT_EQ(prompts.Pending(), 0u);
}

} // namespace
