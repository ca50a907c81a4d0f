// From the demo desktop without a printer, a user of the receipts search prints the listed receipts
// with Ctrl+P: a PDF in the demo's home with the search's print layout and the rows in list order;
// with nothing listed, nothing is printed.
#include "host/Desktop.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/report/Report.h"
#include "platform/report/testing/PdfText.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

TEST(DemoPrint, CtrlPPrintsTheListedReceiptsWithTheirPrintLayoutAndNothingWhenNoneIsListed)
{
    unsetenv("LUMENO_PRINT_TO");
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    const std::string folder = report::PrintToFolder();
    ASSERT_FALSE(folder.empty()) << "without a printer the demo prints into its home";
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;

    demo.Window().CommandMenu("mnPesquisaRecibos")->Click();
    tk::ProcessEvents(50);
    ui::Form* search = ui::Screen.ActiveForm();
    ASSERT_TRUE(search && search->Name() == "frmPesquisar");
    auto& list = Control<ui::ListView>(*search, "ListView1");
    auto& criteria = Control<ui::TextBox>(*search, "Text1");
    // Listed as it opens, or by a search without criteria.
    if (list.ListItems().Count() == 0) tk::PressKey(criteria, 'S', ui::vbCtrlMask);
    tk::ProcessEventsUntil([&] { return list.ListItems().Count() > 0; });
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

    tk::PressKey(criteria, 'P', ui::vbCtrlMask);
    tk::ProcessEvents(50);
    const auto pdf = std::filesystem::path(folder) / "print-0001.pdf";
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

} // namespace
