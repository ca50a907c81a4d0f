// From the demo desktop, a user imports the demo's file of insurer receipts, reads what became of
// each line, and finds the new receipts in their policies' lists, their legs in the postings viewer
// and the term the import renewed.
#include "host/Desktop.h"
#include "host/frmImportarRecibos.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Strings.h"
#include "platform/ui/App.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

// Each line of the demo file: its receipt, the row's result, and for an imported one its kind, place
// of payment, legs (count, movement type, the client's debit and credit) and payment rows.
struct Expected
{
    const char* line;
    const char* recibo;
    const char* result;
    const char* tipo = "";
    const char* pDirecto = "";
    const char* legs = "";
    const char* payments = "";
};

// The import writes receipts of every kind, collections, returns and renewals: it needs each named
// right the policy window asks of those writes, and none of the restrictions that take them away.
TEST(ImportRights, EveryRightOfTheSameWritesIsNeeded)
{
    const std::vector<std::string> permissions = {"#0006", "#0012", "#0015", "#0014", "#0031", "#0032"};
    const std::vector<std::string> restrictions = {"#0081", "#0085", "#0086", "#0072"};
    const auto mayImport = [](const std::vector<std::string>& held) {
        return frmImportarRecibos::MayImport(
            [&](const std::string& code) { return std::find(held.begin(), held.end(), code) != held.end(); });
    };
    EXPECT_TRUE(mayImport(permissions));
    for (const std::string& missing : permissions) {
        std::vector<std::string> held;
        for (const std::string& p : permissions)
            if (p != missing) held.push_back(p);
        EXPECT_FALSE(mayImport(held)) << missing;
    }
    for (const std::string& restriction : restrictions) {
        std::vector<std::string> held = permissions;
        held.push_back(restriction);
        EXPECT_FALSE(mayImport(held)) << restriction;
    }
}

TEST(DemoImport, TheRestrictedUserIsRefusedTheImportAndTheAdministratorIsNot)
{
    com::standins::testkit::ErrorCapture reports;
    std::unique_ptr<DemoBook> book;
    {
        DemoDesktop demo({"--demo", "--user", "consulta"});
        ASSERT_TRUE(demo.desktop);
        tk::PromptScript script;
        const std::string books = "SELECT (SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos) + (SELECT COUNT(*) FROM "
                                  "tbClientes_Rarireze_Recibos_Pagamentos) + (SELECT COUNT(*) FROM "
                                  "tbContactos_ContasCorrentes)";
        const std::string before = demo.Scalar(books);
        script.AnswerMsgBox(ui::vbOK, frmImportarRecibos::NoRights);
        demo.Window().CommandMenu("mnImportarRecibos")->Click();
        tk::ProcessEvents(50);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].title, "Sistema de Segurança");
        EXPECT_EQ(script.Shown()[0].buttons & (ui::vbCritical | ui::vbSystemModal), ui::vbCritical | ui::vbSystemModal);
        EXPECT_FALSE(Active("frmImportarRecibos"));
        EXPECT_EQ(demo.Scalar(books), before);
        book = std::move(demo.book);
    }
    {
        DemoDesktop demo({"--demo"}, std::move(book));
        ASSERT_TRUE(demo.desktop);
        tk::PromptScript script;
        demo.Window().CommandMenu("mnImportarRecibos")->Click();
        auto* window = dynamic_cast<frmImportarRecibos*>(Active("frmImportarRecibos"));
        ASSERT_TRUE(window) << "sa imports";
        EXPECT_TRUE(script.Shown().empty());
        tk::CloseWindow(*window);
        tk::ProcessEvents(50);
    }
    EXPECT_TRUE(reports.Reports().empty());
}

TEST(DemoImport, TheDemoFileIsImportedFromTheDesktopAndShowsInItsPolicies)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string contract = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                             "'AU-2025-0004410'");
    const std::string renewing = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                             "'MR-2025-0007700'");

    ASSERT_TRUE(desk.CommandMenu("mnImportarRecibos"));
    EXPECT_EQ(desk.CommandMenu("mnImportarRecibos")->Caption(), "&Importar recibos…");
    desk.CommandMenu("mnImportarRecibos")->Click();
    auto* window = dynamic_cast<frmImportarRecibos*>(Active("frmImportarRecibos"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Caption(), "Importação de recibos");
    const struct
    {
        ui::CheckBox* box;
        int value;
    } defaults[] = {{&window->chkAllowUpdate, ui::vbUnchecked},
                    {&window->chkTipoBasedOnSignal, ui::vbUnchecked},
                    {&window->chkAutoRenew, ui::vbChecked},
                    {&window->chkAllowAdivinhaDatasPeriodo, ui::vbUnchecked},
                    {&window->chkAllowToFindApoliceInMultiSeguradora, ui::vbUnchecked},
                    {&window->chkAutoVencimento30Dias, ui::vbUnchecked}};
    for (const auto& d : defaults)
        EXPECT_EQ(d.box->Value(), d.value) << d.box->Caption();

    // The dialog starts beside the program, where the demo's file lies.
    const std::string file = ui::App.Path() + "/recibos_demo.csv";
    ASSERT_TRUE(std::filesystem::exists(file));
    script.AnswerOpenFile(file);
    tk::Click(window->cmdProcurar);
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    EXPECT_EQ(script.FileDialogs()[0].filter, "Ficheiros CSV (*.csv)|*.csv");
    EXPECT_EQ(script.FileDialogs()[0].initDir, ui::App.Path());
    EXPECT_EQ(window->FXFicheiro.Text(), file);
    tk::Click(window->cmdImportar);
    tk::ProcessEvents(50);

    const Expected lines[] = {
        {"2", "2026007001", "Importado", "1", "0", "2 1 103,4 0", "1"},
        {"3", "E-2026-0101", "Importado", "3", "0", "2 11 0 25,8", "0"},
        {"4", "I-2026-0101", "Importado", "5", "0", "2 24 0 1250", "0"},
        {"5", "RB-2026-0011", "Importado", "9", "0", "2 37 120 0", "1"},
        {"6", "2026008120", "Importado", "1", "1", "0 0 (none) (none)", "0"},
        {"7", "2026007002", "Importado", "1", "0", "2 1 103,4 0", "1"},
        {"8", "O'NEIL/1", "Importado", "1", "0", "2 1 65,3 0", "1"},
        {"9", "2026007700", "Importado", "1", "0", "2 1 298,4 0", "1"},
        {"10", "2026007003", "Não existe valor para o Prémio Total na origem."},
        // The return, the collection at the brokerage and the one at the insurer carried by the line.
        {"11", "2026007011", "Importado", "6", "0", "2 1 103,4 0", "1"},
        {"12", "2026007012", "Importado", "1", "0", "2 1 103,4 0", "1"},
        {"13", "2026007013", "Importado", "1", "1", "0 0 (none) (none)", "0"},
    };
    ui::ListView& list = window->ListView1;
    ASSERT_EQ(list.ListItems().Count(), static_cast<int>(std::size(lines)));
    for (const Expected& e : lines) {
        ASSERT_TRUE(list.ListItems().Exists(std::string("#") + e.line)) << e.line;
        const ui::ListItem& row = list.ListItems()(std::string("#") + e.line);
        EXPECT_EQ(row.Text(), e.line);
        EXPECT_EQ(row.SubItems(1), e.recibo) << e.line;
        EXPECT_EQ(row.SubItems(2), e.result) << e.line;
        EXPECT_EQ(row.SubItems(3), std::string(e.tipo).empty() ? "0" : "2") << e.line;
        const std::string id = demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                                           core::Replace(e.recibo, "'", "''") + "'");
        if (std::string(e.tipo).empty()) {
            EXPECT_EQ(id, "(none)") << e.line;
            continue;
        }
        const auto of = [&](const std::string& sql) { return demo.Scalar(sql + id); };
        EXPECT_EQ(of("SELECT tipo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = "), e.tipo) << e.line;
        EXPECT_EQ(of("SELECT p_directo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = "), e.pDirecto) << e.line;
        // The receipt's legs: its kind's movement types only (other movements may share the id).
        const std::string legs = "FROM tbContactos_ContasCorrentes c INNER JOIN tbClientes_Rarireze_Recibos r ON "
                                 "r.recibo_id = c.related_id WHERE c.tipo_id IN (1, 11, 24, 37) AND ";
        EXPECT_EQ(of("SELECT COUNT(*) " + legs + "c.related_id = ") + " " +
                      of("SELECT ISNULL(MIN(c.tipo_id), 0) " + legs + "c.related_id = ") + " " +
                      of("SELECT c.debito " + legs + "c.contacto_id = r.contacto_id AND c.related_id = ") + " " +
                      of("SELECT c.credito " + legs + "c.contacto_id = r.contacto_id AND c.related_id = "),
                  e.legs)
            << e.line;
        EXPECT_EQ(of("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = "), e.payments)
            << e.line;
    }
    EXPECT_EQ(window->StatusBar1.Panels("resumo").Text(), "Linhas importadas: 11; recusadas: 1; falhadas: 0.");
    const auto column = [&](const std::string& sql) { return demo.Scalar(sql); };
    EXPECT_EQ(column("SELECT pago FROM tbClientes_Rarireze_Recibos_Pagamentos p INNER JOIN tbClientes_Rarireze_Recibos "
                     "r ON r.recibo_id = p.recibo_id WHERE r.recibo_no = '2026007012'"),
              "103,4");
    EXPECT_EQ(column("SELECT CAST(p_directo_efectuado AS varchar(5)) + ' ' + p_directo_num FROM "
                     "tbClientes_Rarireze_Recibos WHERE recibo_no = '2026007013'"),
              "1 ATL-COB-26-0013");
    // Both notices of the line that asked for them, numbered one after the other.
    EXPECT_EQ(column("SELECT CAST(COUNT(*) AS varchar(5)) + ' ' + CAST(MAX(d.mailling_no) - MIN(d.mailling_no) AS "
                     "varchar(5)) FROM tbMailling_Details d INNER JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = "
                     "d.related_id WHERE r.recibo_no = '2026007012'"),
              "2 1");
    // The premium's number is on a free line of its insurer's guide; the legs carry the numbers as sent.
    const std::string premium =
        demo.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2026007001'");
    EXPECT_EQ(demo.Scalar("SELECT recibo_id FROM tbGuias_Details WHERE recibo_no = '2026007001'"), premium);
    EXPECT_EQ(demo.Scalar("SELECT MIN(c.descrit) FROM tbContactos_ContasCorrentes c INNER JOIN "
                          "tbClientes_Rarireze_Recibos r ON r.recibo_id = c.related_id WHERE r.recibo_no = "
                          "'O''NEIL/1'"),
              "Recibo nº O'NEIL/1, Apólice nº AU-2024-0001873");
    // "AU 2025/0004410" is the showcase car contract.
    EXPECT_EQ(demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2026007002'"),
              contract);
    // The home contract got its term of 2026, which holds the receipt.
    const std::string renewed =
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_main_id = " + renewing +
                    " AND data_inicio = CONVERT(DATETIME,'2026-01-01 00:00:00',102)");
    EXPECT_NE(renewed, "(none)");
    EXPECT_EQ(demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2026007700'"),
              renewed);
    demo.ExpectBalancedBooks();
    tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/import-summary.png");
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);

    // The car contract lists the new premiums, the refund and the claim receipts; the premium's legs are
    // in its postings viewer.
    const auto id = [&](const char* numero) {
        return "#" + demo.Scalar(std::string("SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '") +
                                 numero + "'");
    };
    script.AnswerInputBox(contract);
    desk.CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto& premiums = Control<ui::ListView>(*policy, "ListView1");
    EXPECT_TRUE(premiums.ListItems().Exists(id("2026007001")));
    EXPECT_TRUE(premiums.ListItems().Exists(id("2026007002")));
    script.ChoosePopup("mnRecibos", "mnPOCPremios");
    tk::ClickItem(premiums, premiums.ListItems()(id("2026007001")), ui::vbRightButton);
    ui::Form* postings = Active("frmPOCMovimentos");
    ASSERT_TRUE(postings);
    auto& lines2 = Control<ui::ListView>(*postings, "ListView1");
    ASSERT_EQ(lines2.ListItems().Count(), 2);
    // The client's debit and the insurer's credit of the total.
    const auto line = [&](int i) {
        const ui::ListItem& item = lines2.ListItems()(i);
        return item.SubItems(1) + " " + item.SubItems(3) + " " + item.SubItems(4);
    };
    EXPECT_EQ(line(1), "21110000004 Rui Miguel Ferreira Gomes € 103,40 € 0,00");
    EXPECT_EQ(line(2), "22110000101 Atlântida Seguros € 0,00 € 103,40");
    EXPECT_EQ(Control<ui::TextBox>(*postings, "FXSaldo").Text(), "€ 0,00");
    tk::CloseWindow(*postings);
    auto& tabs = Control<ui::TabStrip>(*policy, "TabStrip2");
    tk::ClickTab(tabs, 2);
    EXPECT_TRUE(Control<ui::ListView>(*policy, "ListView3").ListItems().Exists(id("E-2026-0101")));
    tk::ClickTab(tabs, 3);
    EXPECT_TRUE(Control<ui::ListView>(*policy, "ListView5").ListItems().Exists(id("I-2026-0101")));
    EXPECT_TRUE(Control<ui::ListView>(*policy, "ListView5").ListItems().Exists(id("RB-2026-0011")));
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);

    // The renewed contract opens on its new term, with the imported receipt.
    script.AnswerInputBox(renewed);
    desk.CommandMenu("mnAbrirApolice")->Click();
    policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    EXPECT_TRUE(Control<ui::ListView>(*policy, "ListView1").ListItems().Exists(id("2026007700")));
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}


TEST(DemoImport, TheCorrectionsFileBringsTheStoredReceiptsUpToDate)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string contract = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                             "'AU-2025-0004410'");
    const auto receipt = [&](const std::string& column, const char* numero) {
        return demo.Scalar("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" +
                           core::Replace(numero, "'", "''") + "'");
    };

    desk.CommandMenu("mnImportarRecibos")->Click();
    auto* window = dynamic_cast<frmImportarRecibos*>(Active("frmImportarRecibos"));
    ASSERT_TRUE(window);
    const auto import = [&](const char* name) {
        script.AnswerOpenFile(ui::App.Path() + "/" + name);
        tk::Click(window->cmdProcurar);
        tk::Click(window->cmdImportar);
        tk::ProcessEvents(50);
    };
    import("recibos_demo.csv");
    ASSERT_EQ(window->StatusBar1.Panels("resumo").Text(), "Linhas importadas: 11; recusadas: 1; falhadas: 0.");
    const std::string homeTerm = receipt("apolice_id", "2026007700");

    tk::Click(window->chkAllowUpdate);
    EXPECT_EQ(window->chkAllowUpdate.Value(), ui::vbChecked);
    import("recibos_demo_correccoes.csv");
    ui::ListView& list = window->ListView1;
    const std::string movedTo = receipt("apolice_id", "2026007700");
    // The checks' own warning first, then the change log of each line.
    const std::string noCommission = "Na origem não existe valor para a comissão. | ";
    const struct
    {
        const char* line;
        const char* recibo;
        std::string warnings;
    } lines[] = {
        {"2", "2026007002",
         noCommission + "Data Vencimento: 01-11-2026 -> 05-11-2026 | Data Resolução: 01-11-2026 -> 05-11-2026"},
        // Cents decide: 1,17 against the stored 1,168 is no change.
        {"3", "O'NEIL/1",
         "Comissão Mediação: 4,672 -> 3,5 | Comissão Total: 0 -> 4,67 | Comissão Mediação %: 0,08 -> 0,059932 | "
         "Comissão Total %: 0 -> 0,079966"},
        {"4", "E-2026-0101", noCommission + "Prémio Total: 25,8 -> 30"},
        // Nothing paid on its instalment: the total, the instalment and the legs follow.
        {"5", "2026007001", noCommission + "Prémio Total: 103,4 -> 110"},
        // Settled with the insurer: the dates change, the total stays and the line says why.
        {"6", "2026008101",
         noCommission +
             "O prémio total do recibo nº 2026008101 não foi alterado de 335,15 para 340,00: o recibo já foi incluído "
             "numa liquidação. | Data Vencimento: 01-01-2026 -> 05-01-2026 | Data Resolução: 31-01-2026 -> 05-01-2026"},
        // In the agent's settlement: the commission stays.
        {"7", "2026008104",
         "Data Resolução: 31-10-2026 -> 01-10-2026 | Motivo: (vazio) -> Comissão corrigida pela companhia"},
        {"8", "2026007700",
         noCommission + "Data Emissão: 15-12-2025 -> 15-12-2026 | Data Vencimento: 01-01-2026 -> 01-01-2027 | "
                        "Data Resolução: 01-01-2026 -> 01-01-2027 | Data Início: 01-01-2026 -> 01-01-2027 | Data Fim: "
                        "31-12-2026 -> 31-12-2027 | Anuidade alterada: " +
             homeTerm + " -> " + movedTo},
        // Collected at the brokerage: the total stays and the line says why.
        {"9", "2026007012",
         noCommission + "O prémio total do recibo nº 2026007012 não foi alterado de 103,40 para 110,00: o recibo tem "
                        "pagamentos registados."},
    };
    ASSERT_EQ(list.ListItems().Count(), static_cast<int>(std::size(lines)));
    for (const auto& e : lines) {
        const ui::ListItem& row = list.ListItems()(std::string("#") + e.line);
        EXPECT_EQ(row.SubItems(1), e.recibo) << e.line;
        EXPECT_EQ(row.SubItems(2), "Importado") << e.line;
        EXPECT_EQ(row.SubItems(3), "1") << e.line;
        EXPECT_EQ(row.SubItems(4), e.warnings) << e.line;
    }
    EXPECT_EQ(window->StatusBar1.Panels("resumo").Text(), "Linhas importadas: 8; recusadas: 0; falhadas: 0.");
    // The unpaid premium's new total reaches its instalment; what settled or paid work holds stays:
    // the settlement with the insurer, the payment at the brokerage, the agent's settlement.
    EXPECT_EQ(receipt("premio_total", "2026007001"), "110");
    EXPECT_EQ(demo.Scalar("SELECT valor FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                          receipt("recibo_id", "2026007001")),
              "110");
    EXPECT_EQ(receipt("premio_total", "2026008101"), "335,15");
    EXPECT_EQ(receipt("premio_total", "2026007012"), "103,4");
    EXPECT_EQ(receipt("comissao_m", "2026008104"), "31,25");
    EXPECT_EQ(receipt("premio_total", "E-2026-0101"), "30");
    EXPECT_NE(movedTo, homeTerm);
    demo.ExpectBalancedBooks();
    tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/import-corrections.png");
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);

    // The refund's new total in its policy, and its four legs of movement 20 in the postings viewer.
    const std::string refund = "#" + receipt("recibo_id", "E-2026-0101");
    script.AnswerInputBox(contract);
    desk.CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    tk::ClickTab(Control<ui::TabStrip>(*policy, "TabStrip2"), 2);
    auto& refunds = Control<ui::ListView>(*policy, "ListView3");
    ASSERT_TRUE(refunds.ListItems().Exists(refund));
    const ui::ListItem& item = refunds.ListItems()(refund);
    std::string shown;
    for (int i = 1; i <= 12; ++i)
        shown += item.SubItems(i) + "|";
    EXPECT_NE(shown.find("30,00"), std::string::npos) << shown;
    script.ChoosePopup("mnEstornos", "mnPOCEstornos");
    tk::ClickItem(refunds, refunds.ListItems()(refund), ui::vbRightButton);
    ui::Form* postings = Active("frmPOCMovimentos");
    ASSERT_TRUE(postings);
    auto& legs = Control<ui::ListView>(*postings, "ListView1");
    // The refund's issue legs, then the four legs of its changed total.
    std::vector<std::string> seen;
    for (int i = 1; i <= legs.ListItems().Count(); ++i) {
        const ui::ListItem& l = legs.ListItems()(i);
        seen.push_back(l.SubItems(1) + " " + l.SubItems(2) + " " + l.SubItems(3) + " " + l.SubItems(4));
    }
    const std::string client = "21110000004 Rui Miguel Ferreira Gomes ", atlantida = "22110000101 Atlântida Seguros ";
    EXPECT_EQ(seen, (std::vector<std::string>{
                        client + "Emissão de estorno € 0,00 € 25,80", atlantida + "Emissão de estorno € 25,80 € 0,00",
                        client + "Alteração de estorno € 25,80 € 0,00", atlantida + "Alteração de estorno € 0,00 € 25,80",
                        client + "Alteração de estorno € 0,00 € 30,00", atlantida + "Alteração de estorno € 30,00 € 0,00"}));
    tk::CloseWindow(*postings);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// The insurer's statement of collections, from the same window: each line's outcome, the collected
// receipts' legs in their policy's postings viewer.
TEST(DemoImport, TheInsurersStatementRecordsItsCollectionsFromTheImportWindow)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string contract = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                             "'AU-2026-0009350'");
    const auto receipt = [&](const std::string& column, const std::string& numero, const std::string& policy) {
        return demo.Scalar("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero +
                           "' AND apolice_id = " + policy);
    };
    const std::string home = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                         "'MR-2025-0007700'");

    desk.CommandMenu("mnImportarRecibos")->Click();
    auto* window = dynamic_cast<frmImportarRecibos*>(Active("frmImportarRecibos"));
    ASSERT_TRUE(window);
    script.AnswerOpenFile(ui::App.Path() + "/cobrancas_companhia_demo.csv");
    tk::Click(window->cmdProcurar);
    tk::Click(window->cmdImportar);
    tk::ProcessEvents(50);

    const struct
    {
        const char* line;
        const char* recibo;
        std::string result;
        const char* collected; // p_directo p_directo_efectuado p_directo_data p_directo_num of CC-2026/…, "" = none
    } lines[] = {
        {"2", "CC-2026/0001", "Cobrança registada", "1 1 12-01-2026 ATL-COB-26-0001"},
        {"3", "CC 2026 0002", "Cobrança registada", "1 1 10-04-2026 ATL-COB-26-0002"},
        {"4", "CC-2026/0003", "Cobranças: O Recibo está devolvido/anulado, não é possivel registar pagamentos.", ""},
        {"5", "CC-2026/0004",
         "Cobranças: O recibo já foi incluído numa liquidação, não é possível alterar o local de cobrança.", ""},
        {"6", "CC-2026/0005", "Cobranças: O recibo tem pagamentos registados no corretor no valor de 180,00", ""},
        {"7", "CC-2026/0006",
         "Cobranças: Não foi possível registar pagamento através da Seguradora porque o recibo já foi pago ao "
         "cliente na mediadora.",
         ""},
        {"8", "CC-2026/0007", "Cobrança registada", "1 1 02-03-2026 ATL-COB-26-0007"},
        {"9", "CC-2026/0008", "Cobranças: O número de recibo existe em mais do que uma seguradora; indique a seguradora.",
         ""},
        {"10", "CC-2026/0008", "Cobrança registada", "1 1 05-10-2026 ATL-COB-26-0008"},
        {"11", "CC-2026/0099", "Cobranças: O recibo não existe na base de dados.", ""},
    };
    ui::ListView& list = window->ListView1;
    ASSERT_EQ(list.ListItems().Count(), static_cast<int>(std::size(lines)));
    for (const auto& e : lines) {
        const ui::ListItem& row = list.ListItems()(std::string("#") + e.line);
        EXPECT_EQ(row.SubItems(1), e.recibo) << e.line;
        EXPECT_EQ(row.SubItems(2), e.result) << e.line;
        if (!*e.collected) continue;
        const std::string numero = "CC-2026/" + std::string(e.recibo).substr(8);
        EXPECT_EQ(receipt("p_directo", numero, contract) + " " + receipt("p_directo_efectuado", numero, contract) + " " +
                      receipt("p_directo_data", numero, contract).substr(0, 10) + " " +
                      receipt("p_directo_num", numero, contract),
                  e.collected)
            << e.line;
    }
    EXPECT_EQ(window->StatusBar1.Panels("resumo").Text(), "Linhas importadas: 4; recusadas: 6; falhadas: 0.");
    // What was refused is as it was; the other insurer's receipt of the shared number too.
    for (const char* numero : {"CC-2026/0003", "CC-2026/0004", "CC-2026/0005", "CC-2026/0006"})
        EXPECT_EQ(receipt("ISNULL(p_directo_efectuado, 0)", numero, contract), "0") << numero;
    EXPECT_EQ(receipt("ISNULL(p_directo_efectuado, 0)", "CC-2026/0008", home), "0");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                          receipt("recibo_id", "CC-2026/0001", contract)),
              "0");
    demo.ExpectBalancedBooks();
    tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/cobrancas_companhia.png");
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);

    // The premium's issue legs, then the receivable moved to the insurer.
    const auto id = [&](const char* numero) { return "#" + receipt("recibo_id", numero, contract); };
    script.AnswerInputBox(contract);
    desk.CommandMenu("mnAbrirApolice")->Click();
    ui::Form* policy = Active("frmApolice");
    ASSERT_TRUE(policy);
    auto& premiums = Control<ui::ListView>(*policy, "ListView1");
    ASSERT_TRUE(premiums.ListItems().Exists(id("CC-2026/0001")));
    script.ChoosePopup("mnRecibos", "mnPOCPremios");
    tk::ClickItem(premiums, premiums.ListItems()(id("CC-2026/0001")), ui::vbRightButton);
    ui::Form* postings = Active("frmPOCMovimentos");
    ASSERT_TRUE(postings);
    auto& legs = Control<ui::ListView>(*postings, "ListView1");
    std::vector<std::string> seen;
    for (int i = 1; i <= legs.ListItems().Count(); ++i) {
        const ui::ListItem& l = legs.ListItems()(i);
        seen.push_back(l.SubItems(1) + " " + l.SubItems(2) + " " + l.SubItems(3) + " " + l.SubItems(4));
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[2].find("€ 0,00 € 180,00"), std::string::npos) << seen[2];
    EXPECT_NE(seen[3].find("Atlântida Seguros"), std::string::npos) << seen[3];
    EXPECT_NE(seen[3].find("€ 180,00 € 0,00"), std::string::npos) << seen[3];
    EXPECT_EQ(Control<ui::TextBox>(*postings, "FXSaldo").Text(), "€ 0,00");
    tk::CloseWindow(*postings);
    tk::CloseWindow(*policy);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

// Returns and collections at the brokerage, from the same window: each line's outcome, the
// receipts' kinds, payments and payouts, and books that still balance.
TEST(DemoImport, ReturnsAndCollectionsAtTheBrokerageFromTheImportWindow)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& desk = demo.Window();
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    const std::string contract = demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = "
                                             "'AU-2025-0004410'");
    const auto receipt = [&](const std::string& column, const std::string& numero) {
        return demo.Scalar("SELECT " + column + " FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '" + numero +
                           "' AND apolice_id = " + contract);
    };

    desk.CommandMenu("mnImportarRecibos")->Click();
    auto* window = dynamic_cast<frmImportarRecibos*>(Active("frmImportarRecibos"));
    ASSERT_TRUE(window);
    script.AnswerOpenFile(ui::App.Path() + "/cobrancas_demo.csv");
    tk::Click(window->cmdProcurar);
    tk::Click(window->cmdImportar);
    tk::ProcessEvents(50);

    const struct
    {
        const char* line;
        const char* recibo;
        std::string result;
    } lines[] = {
        {"2", "2026000404", "Devolução registada"},
        {"3", "2026000405", "Cobrança registada"},
        {"4", "2026000406", "Cobrança registada"},
        {"5", "E-2026-0033", "Cobrança registada"},
        {"6", "2026000410", "Devolução: Os recibos antecipados não podem ser devolvidos/anulados à Seguradora."},
        {"7", "2026000409", "Cobranças: O Recibo está devolvido/anulado, não foi possivel registar o pagamento de: 103,40"},
        {"8", "2026999999", "Cobranças: O recibo não existe na base de dados."},
    };
    ui::ListView& list = window->ListView1;
    ASSERT_EQ(list.ListItems().Count(), static_cast<int>(std::size(lines)));
    for (const auto& e : lines) {
        const ui::ListItem& row = list.ListItems()(std::string("#") + e.line);
        EXPECT_EQ(row.SubItems(1), e.recibo) << e.line;
        EXPECT_EQ(row.SubItems(2), e.result) << e.line;
    }
    EXPECT_EQ(window->StatusBar1.Panels("resumo").Text(), "Linhas importadas: 4; recusadas: 3; falhadas: 0.");
    EXPECT_EQ(receipt("tipo_id", "2026000404") + " " + receipt("motivo_devolucao", "2026000404"), "6 Falta de pagamento");
    const auto paid = [&](const char* numero) {
        return demo.Scalar("SELECT CAST(SUM(valor) AS varchar(20)) + '/' + CAST(SUM(pago) AS varchar(20)) + ' ' + "
                           "MAX(doc_no) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
                           receipt("recibo_id", numero));
    };
    EXPECT_EQ(paid("2026000405"), "103.40/103.40 MB-2026-0405");
    EXPECT_EQ(paid("2026000406"), "103.40/50.00 MB-2026-0406");
    EXPECT_EQ(receipt("pp_valor", "E-2026-0033") + " " + receipt("pp_num", "E-2026-0033"), "1 CH 4411");
    EXPECT_EQ(receipt("tipo_id", "2026000410"), "2");
    for (const char* numero : {"2026000404", "2026000405", "2026000406", "E-2026-0033"})
        EXPECT_NE(demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes WHERE related_id = " +
                              receipt("recibo_id", numero)),
                  "0")
            << numero;
    demo.ExpectBalancedBooks();
    tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/cobrancas_corretor.png");

    // The same file again: each return and collection says it was recorded before, none counts as
    // imported, and nothing is posted or paid twice.
    const std::string legs = demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes");
    tk::Click(window->cmdImportar);
    tk::ProcessEvents(50);
    const std::string again[] = {"Devolução já registada", "Cobrança já registada", "Cobrança já registada",
                                 "Cobrança já registada",  lines[4].result,          lines[5].result,
                                 lines[6].result};
    ASSERT_EQ(list.ListItems().Count(), static_cast<int>(std::size(lines)));
    for (std::size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(list.ListItems()(std::string("#") + lines[i].line).SubItems(2), again[i]) << lines[i].line;
    EXPECT_EQ(window->StatusBar1.Panels("resumo").Text(), "Linhas importadas: 0; recusadas: 7; falhadas: 0.");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbContactos_ContasCorrentes"), legs);
    EXPECT_EQ(paid("2026000405"), "103.40/103.40 MB-2026-0405");
    EXPECT_EQ(paid("2026000406"), "103.40/50.00 MB-2026-0406");
    demo.ExpectBalancedBooks();
    tk::CloseWindow(*window);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
}

} // namespace
