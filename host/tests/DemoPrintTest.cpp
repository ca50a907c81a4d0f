// From the demo desktop without a printer, a user of the receipts search prints the listed receipts
// with Ctrl+P: a PDF in the demo's home, whose path the desktop says, with the search's print layout
// and the rows in list order; with nothing listed, nothing is printed.
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/report/HtmlPreview.h"
#include "platform/report/Report.h"
#include "platform/report/testing/PdfText.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

// The receipts search opened from the desktop, listed as it opens or by a search without criteria.
ui::Form* ListedReceipts(DemoDesktop& demo)
{
    demo.Window().CommandMenu("mnPesquisaRecibos")->Click();
    tk::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    if (!search || search->Name() != "frmPesquisar") return nullptr;
    auto& list = Control<ui::ListView>(*search, "ListView1");
    if (list.ListItems().Count() == 0) tk::PressKey(Control<ui::TextBox>(*search, "Text1"), 'S', ui::vbCtrlMask);
    tk::ProcessEventsUntil([&] { return list.ListItems().Count() > 0; });
    return search;
}

TEST(DemoPrint, CtrlPPrintsTheListedReceiptsWithTheirPrintLayoutAndNothingWhenNoneIsListed)
{
    unsetenv("LUMENO_PRINT_TO");
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    // The printer is looked for once the window is drawn; the commands wait for it.
    ASSERT_TRUE(tk::ProcessEventsUntil([&] { return demo.Window().CommandMenu("mnPesquisaRecibos")->Enabled(); }));
    const std::string folder = report::PrintToFolder();
    ASSERT_FALSE(folder.empty()) << "without a printer the demo prints into its home";
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;

    ui::Form* search = ListedReceipts(demo);
    ASSERT_TRUE(search);
    auto& list = Control<ui::ListView>(*search, "ListView1");
    auto& criteria = Control<ui::TextBox>(*search, "Text1");
    const int listed = list.ListItems().Count();
    ASSERT_GT(listed, 2);
    int number = 0;
    std::string keys;
    for (int c = 1; c <= list.ColumnHeaders().Count(); ++c) {
        keys += list.ColumnHeaders()(c).Key() + " ";
        if (list.ColumnHeaders()(c).Key() == "recibo_no") number = c;
    }
    ASSERT_GT(number, 0) << "the receipt number is listed: " << keys;
    const auto receiptOf = [&](int row) {
        const ui::ListItem& item = list.ListItems()(row);
        return number == 1 ? item.Text() : item.SubItems(number - 1);
    };

    const auto pdf = std::filesystem::path(folder) / "print-0001.pdf";
    // The listing says where it went.
    script.AnswerMsgBox(ui::vbOK, "A impressão foi guardada no ficheiro PDF:\r\n" + pdf.string());
    tk::PressKey(criteria, 'P', ui::vbCtrlMask);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u) << "nothing said where the listing went";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = report::testkit::PdfText(pdf.string());
    for (const char* expected : {"Listagem de Recibos", "Recibo", "Cliente", "Prémio Total", " por sa",
                                 "Total de registos listados:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The count follows its caption, laid out a few blanks apart.
    const std::size_t total = text.find("Total de registos listados:");
    if (total != std::string::npos) {
        const std::size_t digits = text.find_first_not_of(' ', total + std::string("Total de registos listados:").size());
        EXPECT_EQ(text.substr(digits, std::to_string(listed).size() + 1), std::to_string(listed) + "\n")
            << text.substr(total, 80);
    }
    // The rows in the list's order (start date, then number).
    std::size_t at = 0;
    for (int i = 1; i <= listed && i <= 10; ++i) {
        const std::string receipt = receiptOf(i);
        const std::size_t found = text.find(receipt, at);
        EXPECT_NE(found, std::string::npos) << receipt;
        if (found != std::string::npos) at = found;
    }

    // Criteria that match nothing: the user is told and nothing is printed.
    tk::Type(criteria, "zzzz-nenhum");
    tk::PressKey(criteria, 'S', ui::vbCtrlMask);
    tk::ProcessEvents(50);
    ASSERT_EQ(list.ListItems().Count(), 0);
    script.AnswerMsgBox(ui::vbOK, "Não foram selecionados registos para imprimir.");
    tk::PressKey(criteria, 'P', ui::vbCtrlMask);
    tk::ProcessEvents(50);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "print-0002.pdf"));
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*search);
    tk::ProcessEvents(50);
    unsetenv("LUMENO_PRINT_TO");
}

TEST(DemoPrint, ImprimirFromTheListsMenuPreviewsTheReceiptsInTheOfficesColoursAndGivesTheWindowBack)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    ui::Form* search = ListedReceipts(demo);
    ASSERT_TRUE(search);
    auto& list = Control<ui::ListView>(*search, "ListView1");
    const int listed = list.ListItems().Count();
    ASSERT_GT(listed, 2);

    std::string page;
    ui::Form* owner = nullptr;
    bool activeWhileShown = true;
    report::HtmlPreviewService preview([&](const std::string& written, ui::Form& by) {
        page = written;
        owner = &by;
        activeWhileShown = false;
    });
    script.ChoosePopup("mnFicheiro", "mnVisualizar");
    tk::ClickItem(list, list.ListItems()(1), ui::vbRightButton);
    tk::ProcessEvents(50);
    ASSERT_FALSE(page.empty()) << "no preview";
    EXPECT_EQ(owner, search);
    EXPECT_FALSE(activeWhileShown);

    const auto tables = report::ReadHtmlTables(page);
    ASSERT_GE(tables.size(), 3u);
    EXPECT_EQ(tables[0].rows.at(0).at(0), "Recibos");
    const auto data = std::find_if(tables.begin(), tables.end(),
                                   [&](const report::HtmlTable& t) { return int(t.rows.size()) == listed + 2; });
    ASSERT_NE(data, tables.end());
    EXPECT_EQ(data->rows[1][1], list.ListItems()(1).Text());
    const auto totals = std::find_if(tables.begin(), tables.end(), [](const report::HtmlTable& t) {
        return !t.rows.empty() && !t.rows[0].empty() && t.rows[0][0] == "Nº Registos:";
    });
    ASSERT_NE(totals, tables.end());
    ASSERT_EQ(totals->rows.size(), 4u);
    EXPECT_EQ(totals->rows[0][1], std::to_string(listed));
    for (int i = 1; i <= 3; ++i) {
        const std::string shown = Control<ui::Label>(*search, "DSUM" + std::to_string(i) + "_Label").Caption();
        EXPECT_EQ(totals->rows[std::size_t(i)][0] + "  " + totals->rows[std::size_t(i)][1], shown);
    }
    // The office's colours, and the default colour of the data cells.
    std::ifstream in(page, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("bgColor='#2F5D50'>"), std::string::npos);
    EXPECT_NE(bytes.find("bgColor='#E6EFEA'>"), std::string::npos);
    EXPECT_NE(bytes.find("color='#333'"), std::string::npos);

    // The search window is back and answers.
    EXPECT_EQ(ui::Screen.ActiveForm(), search);
    EXPECT_TRUE(search->Enabled());
    EXPECT_TRUE(reports.Reports().empty());
    tk::CloseWindow(*search);
    tk::ProcessEvents(50);
}

} // namespace
