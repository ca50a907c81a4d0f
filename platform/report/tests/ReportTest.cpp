// The banded report: its pages laid out, printed through the print-to-file folder and previewed.
#include "platform/report/Report.h"
#include "platform/report/HtmlPreview.h"
#include "platform/report/testing/FailingPrints.h"
#include "platform/report/testing/PdfText.h"
#include "platform/report/testing/PrintFolders.h"

#include "platform/core/Errors.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/Later.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using core::Variant;
using namespace report;

namespace {

Control Text(const std::string& name, const std::string& caption, double left, double top = 30)
{
    Control c;
    c.name = name;
    c.caption = caption;
    c.left = left;
    c.top = top;
    c.width = 1500;
    c.height = 240;
    return c;
}

// A header strip, a numbered column and a formatted one, page numbers and a count.
Report Fixture(int rows)
{
    Report r;
    r.caption = "Teste";
    r.width = 10545;
    r.reportHeader = {"Cabeca", 390, {Text("Titulo", "Listagem de teste", 0)}};
    Control strip = Text("Faixa", "", 0, 15);
    strip.kind = Kind::Shape;
    strip.fillColor = {224, 224, 224};
    r.pageHeader = {"Topo", 360, {strip, Text("L1", "Numero", 0), Text("L2", "Valor", 1500), Text("L3", "oculto", 3000)}};
    r.pageHeader["L3"].visible = false;
    Control n = Text("T1", "", 0, 45), v = Text("T2", "", 1500, 45);
    n.kind = v.kind = Kind::TextBox;
    n.dataField = "N";
    v.dataField = "valor";
    v.format = "#,##0.00";
    v.alignment = 1;
    r.detail = {"Detalhe", 322, {n, v}};
    r.pageFooter = {"Rodape", 390, {Text("P", "Página: %p / %P", 8460, 120)}};
    Control count = Text("Conta", "", 9840, 135);
    count.kind = Kind::Count;
    count.dataField = "n";
    r.reportFooter = {"Fim", 1095, {Text("Total", "Total:", 7020, 150), count}};
    r.fields = {"n", "valor"};
    for (int i = 1; i <= rows; ++i)
        r.rows.push_back({Variant(long(i)), i == 2 ? Variant::Null() : Variant(double(i) * 1000.5)});
    return r;
}

using report::testkit::PdfText;

TEST(Report, PagesCarryTheirHeaderAndNumberAndTheEndComesOnce)
{
    const Report r = Fixture(120);
    const auto pages = Layout(r);
    ASSERT_GE(pages.size(), 3u);
    const std::string count = std::to_string(pages.size());
    std::map<std::string, std::vector<int>> seen; // text -> pages
    std::vector<std::string> numbers;
    std::vector<std::pair<int, std::string>> counts;
    for (const PlacedText& t : Texts(r)) {
        seen[t.text].push_back(t.page);
        if (t.control == "T1") numbers.push_back(t.text);
        if (t.control == "Conta") counts.emplace_back(t.page, t.text);
    }
    for (std::size_t p = 1; p <= pages.size(); ++p) {
        EXPECT_EQ(seen["Página: " + std::to_string(p) + " / " + count], std::vector<int>{int(p)});
    }
    EXPECT_EQ(seen["Numero"].size(), pages.size());
    EXPECT_EQ(seen["Listagem de teste"], std::vector<int>{1});
    EXPECT_EQ(counts, (std::vector<std::pair<int, std::string>>{{int(pages.size()), "120"}}))
        << "the count, once, on the last page";
    EXPECT_TRUE(seen["oculto"].empty());
    ASSERT_EQ(numbers.size(), 120u);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(numbers[std::size_t(i)], std::to_string(i + 1));
    EXPECT_EQ(seen["1.000,50"].size(), 1u) << "the mask under the user's locale";
    EXPECT_EQ(seen["2.001,00"].size(), 0u) << "a Null value prints nothing";

    // The report header opens the first page, above the page header.
    double title = -1, header = -1;
    for (const Placed& item : pages[0]) {
        if (item.control->name == "Titulo") title = item.top;
        if (item.control->name == "L1") header = item.top;
    }
    EXPECT_EQ(title, 30);
    EXPECT_EQ(header, 390 + 30);

    // Every detail band lies between the page header and the page footer.
    for (const auto& page : pages)
        for (const Placed& item : page)
            if (item.control->name == "T1") {
                EXPECT_GE(item.top, 360);
                EXPECT_LE(item.top - 45 + 322, PageHeight - TopMargin - BottomMargin - 390);
            }
}

TEST(Report, EmptyAndFailingReports)
{
    Report r = Fixture(0);
    const auto texts = Texts(r);
    ASSERT_EQ(Layout(r).size(), 1u);
    bool zero = false;
    for (const auto& t : texts) zero = zero || (t.control == "Conta" && t.text == "0");
    EXPECT_TRUE(zero);
    r = Fixture(1);
    r.detail["T2"].dataField = "nenhum";
    EXPECT_THROW(Layout(r), core::RuntimeError);
    EXPECT_THROW(r.detail["T9"], core::RuntimeError);
}

TEST(Report, PrintsToNumberedFilesInThePrintFolderAndPreviewsOnItsOwn)
{
    const auto folder = std::filesystem::temp_directory_path() / ("report_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setenv("LUMENO_PRINT_TO", folder.c_str(), 1);
    const Report r = Fixture(120);
    // Each print tells its file, for the caller to say where it went.
    EXPECT_EQ(PrintAll(r), (folder / "print-0001.pdf").string());
    EXPECT_EQ(PrintAll(r), (folder / "print-0002.pdf").string());
    unsetenv("LUMENO_PRINT_TO");
    ASSERT_TRUE(std::filesystem::exists(folder / "print-0001.pdf"));
    ASSERT_TRUE(std::filesystem::exists(folder / "print-0002.pdf"));
    const std::string text = PdfText((folder / "print-0001.pdf").string());
    const std::string pages = std::to_string(Layout(r).size());
    EXPECT_NE(text.find("Página: 1 / " + pages), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("Página: " + pages + " / " + pages), std::string::npos);
    EXPECT_NE(text.find("120.060,00"), std::string::npos);
    std::filesystem::remove_all(folder);

    SavePagePng(r, 1, std::string(LUMENO_ARTIFACTS_DIR) + "/report-test-p1.png");
    EXPECT_THROW(SavePagePng(r, 99, "/tmp/x.png"), core::RuntimeError);

    ShowPreview(std::make_shared<Report>(r));
    ASSERT_EQ(OpenPreviews(), 1);
    EXPECT_EQ(PreviewTitle(0), "Teste");
    EXPECT_FALSE(PreviewIsModal(0));
    EXPECT_FALSE(PreviewHasOwner(0));
    ClosePreviews();
    EXPECT_EQ(OpenPreviews(), 0);
}

// Every print of this layer, into the print folder: saved is said only of a file that is there.
TEST(PrintAndTell, EachPrintSaysSavedOnlyOfAWrittenFileAndOtherwiseWhereItFailed)
{
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("report_tell_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const std::string letter = scratch + "/carta.html";
    std::ofstream(letter) << "<html><body><p>Exmos Senhores,</p></body></html>";
    const auto report = std::make_shared<Report>(Fixture(3));
    ui::Form owner("frmDono", "Dono", ui::Rect{0, 0, 6000, 4000});
    ui::Load(owner);
    const struct
    {
        const char* what;
        std::function<void()> print;
    } prints[] = {
        {"the listing printed at once", [&] { PrintAndTell([&] { return PrintAll(*report); }); }},
        {"a letter's file", [&] { PrintAndTell([&] { return PrintFile(letter); }); }},
        {"the listing preview's Imprimir",
         [&] {
             ShowPreview(report);
             PrintPreview(0);
             ClosePreviews();
         }},
        {"the HTML preview's Imprimir",
         [&] {
             ui::testkit::Later later;
             ui::Load(later);
             later.After(20, [] {
                 PrintHtmlPreview();
                 CloseHtmlPreview();
             });
             ShowHtmlPreview(letter, owner);
         }},
    };
    auto folders = testkit::UnwritablePrintFolders(scratch);
    folders.insert(folders.begin(), testkit::UnwritableFolder{"a folder that takes files", scratch + "/impressoes"});
    for (const auto& folder : folders)
        for (const auto& print : prints) {
            SCOPED_TRACE(std::string(print.what) + " into " + folder.what);
            const bool writable = &folder == &folders.front();
            std::filesystem::remove_all(scratch + "/impressoes");
            setenv("LUMENO_PRINT_TO", folder.folder.c_str(), 1);
            ui::testkit::PromptScript prompts;
            prompts.AnswerMsgBox(ui::vbOK);
            print.print();
            unsetenv("LUMENO_PRINT_TO");
            ASSERT_EQ(prompts.Shown().size(), 1u);
            const auto& told = prompts.Shown().front();
            EXPECT_EQ(told.title, "Imprimir");
            if (writable) {
                const std::string file = folder.folder + "/print-0001.pdf";
                EXPECT_EQ(told.text, "A impressão foi guardada no ficheiro PDF:\r\n" + file);
                EXPECT_GT(std::filesystem::file_size(file), 0u);
            } else {
                EXPECT_EQ(told.text.find("guardada"), std::string::npos) << told.text;
                EXPECT_TRUE(told.text.starts_with("A impressão falhou: nada foi escrito em\r\n" + folder.folder))
                    << told.text;
                EXPECT_NE(told.text.find("se o disco tem espaço livre"), std::string::npos) << told.text;
            }
        }
    std::filesystem::remove_all(scratch);
}

// The prints of this layer into the print folder, as the windows make them: Ctrl+P's listing, the
// listing preview's and the HTML preview's Imprimir, and a letter's file.
struct FolderPrints
{
    explicit FolderPrints(const std::string& scratch) : letter(scratch + "/carta.html")
    {
        std::filesystem::create_directories(scratch);
        std::ofstream(letter) << "<html><body><p>Exmos Senhores,</p><p>Junto enviamos a apólice.</p></body></html>";
        ui::Load(owner);
    }
    struct Print
    {
        const char* what;
        std::function<void()> print;
    };
    std::vector<Print> All()
    {
        return {
            {"Ctrl+P's listing", [this] { PrintAndTell([this] { return PrintAll(*report); }); }},
            {"the listing preview's Imprimir",
             [this] {
                 ShowPreview(report);
                 PrintPreview(0);
                 ClosePreviews();
             }},
            {"the HTML preview's Imprimir",
             [this] {
                 ui::testkit::Later later;
                 ui::Load(later);
                 later.After(20, [] {
                     PrintHtmlPreview();
                     CloseHtmlPreview();
                 });
                 ShowHtmlPreview(letter, owner);
             }},
            {"a letter to the printer", [this] { PrintAndTell([this] { return PrintFile(letter); }); }},
        };
    }
    // Prints into the folder and answers what the user was told.
    std::string Told(const Print& print, const std::string& folder)
    {
        setenv("LUMENO_PRINT_TO", folder.c_str(), 1);
        ui::testkit::PromptScript prompts;
        prompts.AnswerMsgBox(ui::vbOK);
        print.print();
        unsetenv("LUMENO_PRINT_TO");
        EXPECT_EQ(prompts.Shown().size(), 1u);
        return prompts.Shown().empty() ? std::string() : prompts.Shown().front().text;
    }

    std::string letter;
    std::shared_ptr<Report> report = std::make_shared<Report>(Fixture(40));
    ui::Form owner{"frmDono", "Dono", ui::Rect{0, 0, 6000, 4000}};
};

// A print is said saved only of a whole PDF; one the disk cuts short or refuses at its close leaves
// nothing behind, neither the file nor its temporary one.
TEST(PrintAndTell, APrintIsSavedWholeOrNotAtAll)
{
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("report_whole_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(scratch);
    FolderPrints prints(scratch);
    const std::string folder = scratch + "/impressoes", file = folder + "/print-0001.pdf";
    for (const auto& print : prints.All()) {
        SCOPED_TRACE(print.what);
        std::filesystem::remove_all(folder);
        EXPECT_EQ(prints.Told(print, folder), "A impressão foi guardada no ficheiro PDF:\r\n" + file);
        const std::string whole = testkit::Bytes(file);
        EXPECT_TRUE(testkit::EndsWithTrailer(whole)) << whole.substr(whole.size() > 80 ? whole.size() - 80 : 0);
        EXPECT_EQ(testkit::Entries(folder), std::vector<std::string>{"print-0001.pdf"});
        for (const auto& failure : testkit::FailingWrites(whole.size())) {
            SCOPED_TRACE(failure.what);
            std::filesystem::remove_all(folder);
            testkit::FailingOutputs outputs(failure);
            EXPECT_EQ(prints.Told(print, folder), PrintFailedText(file));
            EXPECT_EQ(testkit::Entries(folder), std::vector<std::string>{});
        }
    }
    std::filesystem::remove_all(scratch);
}

// The same on a disk that fills during the print: a few KB were free, the PDF needs more.
TEST(PrintAndTell, APrintOntoAFullDiskLeavesNothingAndSaysItFailed)
{
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("report_full_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(scratch);
    bool mounted = false;
    {
        FolderPrints prints(scratch);
        testkit::SmallFullFolder disk(scratch + "/disco", 4096);
        mounted = disk.Mounted();
        for (const auto& print : prints.All()) {
            if (!mounted) break;
            SCOPED_TRACE(print.what);
            EXPECT_EQ(prints.Told(print, disk.Folder()), PrintFailedText(disk.Folder() + "/print-0001.pdf"));
            EXPECT_EQ(testkit::Entries(disk.Folder()), std::vector<std::string>{});
        }
    }
    std::filesystem::remove_all(scratch);
    if (!mounted) GTEST_SKIP() << "this machine does not let the test mount a small filesystem";
}

// What the print hands back decides: a file that is missing or empty is a failed print, the
// printer's print ("") is not told, and errors that are not about the file pass on.
TEST(PrintAndTell, JudgesTheFileThePrintHandsBack)
{
    const auto scratch = std::filesystem::temp_directory_path() / ("report_judge_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string empty = (scratch / "vazio.pdf").string(), missing = (scratch / "nenhum.pdf").string(),
                      full = (scratch / "cheio.pdf").string();
    std::ofstream(empty).flush();
    std::ofstream(full) << "%PDF-1.4";
    const struct
    {
        std::string handedBack;
        bool printed;
        const char* told; // "" for nothing
    } cases[] = {
        {full, true, "A impressão foi guardada no ficheiro PDF:\r\n"},
        {empty, false, "A impressão falhou: nada foi escrito em\r\n"},
        {missing, false, "A impressão falhou: nada foi escrito em\r\n"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handedBack);
        ui::testkit::PromptScript prompts;
        if (*c.told) prompts.AnswerMsgBox(ui::vbOK, c.told + c.handedBack);
        EXPECT_EQ(PrintAndTell([&] { return c.handedBack; }), c.printed);
        EXPECT_EQ(prompts.Shown().size(), *c.told ? 1u : 0u);
    }
    ui::testkit::PromptScript prompts;
    EXPECT_THROW(PrintAndTell([]() -> std::string { core::Raise(482, "Erro de impressora."); }), core::RuntimeError);
    EXPECT_TRUE(prompts.Shown().empty());
    // Nothing said of where it went: its caller shows the file.
    EXPECT_TRUE(PrintAndTell([&] { return full; }, false));
    EXPECT_TRUE(prompts.Shown().empty());
    std::filesystem::remove_all(scratch);
}

// The preview's "Guardar PDF" onto a name the writer's guard keeps: refused, the file as it was,
// and the user told why.
TEST(PrintAndTell, APdfSavedOntoAGuardedFileSaysWhyAndWritesNothing)
{
    const auto scratch = std::filesystem::temp_directory_path() / ("report_guard_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string kept = (scratch / "arquivado.pdf").string();
    std::ofstream(kept) << "arquivado";
    const winreg::ReplaceGuard guard([&](const std::string& path) { return path == kept; }, "Está guardado.");
    ui::testkit::PromptScript prompts;
    prompts.AnswerMsgBox(ui::vbOK);
    const Report report = Fixture(3);
    EXPECT_FALSE(PrintAndTell(
        [&] {
            SavePdf(report, kept);
            return kept;
        },
        false));
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown().front().text,
              "A impressão falhou: nada foi escrito em\r\n" + kept + "\r\n\r\nEstá guardado.");
    EXPECT_EQ(testkit::Bytes(kept), "arquivado");
    EXPECT_EQ(testkit::Entries(scratch.string()), std::vector<std::string>{"arquivado.pdf"});
    std::filesystem::remove_all(scratch);
}

} // namespace
