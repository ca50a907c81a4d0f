// The printed list's preview: messages, styles, the written page read back as the preview reads
// it, the progress window, failures, the private output folder, and the real preview over the
// search window.
#include "search/print/modPrint.h"

#include "platform/com/standins/StandInLog.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/report/HtmlPreview.h"
#include "platform/report/testing/PdfText.h"
#include "platform/report/testing/PrintFolders.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/Later.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/FailingFiles.h"
#include "search/component/Data.h"
#include "search/engine/ListingTotals.h"
#include "search/window/frmPesquisar.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using core::Variant;
using search::Data;

namespace {

class ListForm : public ui::Form
{
public:
    ListForm() : ui::Form("frmLista", "Lista", ui::Rect{0, 0, 9000, 6000}) {}
    ui::ListView List{*this, "List", ui::Rect{0, 0, 8000, 5000}};
};

// Rows made on request; the row given fails, as a list whose source breaks while it is read.
class FailingRows : public ui::ListRowSource
{
public:
    FailingRows(int rows, int failing) : rows_(rows), failing_(failing) {}
    int RowCount() const override { return rows_; }
    std::string Key(int row) const override { return std::to_string(row) + "#"; }
    std::string Text(int row, int column) const override
    {
        if (row == failing_) core::Raise(5, "Linha ilegível");
        return "r" + std::to_string(row) + "c" + std::to_string(column);
    }
    int Find(const std::string&) const override { return 0; }
    void RemoveRow(int) override {}

private:
    int rows_, failing_;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Print : public ::testing::Test
{
public:
    com::standins::testkit::ErrorCapture capture;
    com::standins::CallCapture calls;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    std::string home, templ;
    std::vector<std::string> previews;
    std::unique_ptr<report::HtmlPreviewService> previewSeam;

    void SetUp() override
    {
        home = catalog.database.Home();
        // The temporary folder of this test alone.
        ::setenv("TMPDIR", home.c_str(), 1);
        catalog.ConnectAs("carla");
        catalog.Execute("DELETE FROM tbConfig WHERE module_id = 1");
        templ = home + "/modelo.html";
        WriteTemplate("<html><body>FXTitle\n<table>\nFXDados\n</table>\n<table>\nFXTotais\n</table>\n</body></html>\n");
        previewSeam = std::make_unique<report::HtmlPreviewService>(
            [this](const std::string& page, ui::Form&) { previews.push_back(page); });
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    void WriteTemplate(const std::string& text) { std::ofstream(templ, std::ios::binary) << text; }

    static void Fill(ui::ListView& list, int columns, int items)
    {
        for (int c = 1; c <= columns; ++c) list.ColumnHeaders().Add(-1, "", "Coluna " + std::to_string(c), 1000.0 * c);
        for (int i = 1; i <= items; ++i) {
            ui::ListItem& item = list.ListItems().Add(-1, std::to_string(i) + "#", "Linha " + std::to_string(i));
            for (int c = 1; c < columns; ++c) item.SetSubItems(c, std::to_string(i * 10 + c));
        }
    }

    // PrintPreview with the test's template, the output given (or the default one).
    std::string Preview(ui::ListView& list, std::string output = {}, std::string t1 = {}, std::string t2 = {},
                        std::string t3 = {})
    {
        std::string title = "Recibos", empty;
        long count = list.ListItems().Count();
        core::DateTime zero;
        std::string templateFile = templ;
        modPrint::PrintPreview(list, title, empty, empty, count, zero, zero, t1, t2, t3, output, templateFile);
        return output;
    }

    std::vector<std::string> Procedures() const
    {
        std::vector<std::string> out;
        for (const auto& r : capture.Reports()) {
            EXPECT_EQ(r.application, "modPrint");
            EXPECT_EQ(r.project, "modPrint");
            EXPECT_EQ(r.object, "modPrint");
            out.push_back(r.procedure);
        }
        return out;
    }

    std::vector<std::string> ProgressCalls() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls.Calls()) {
            if (c.progId != "ProgressWindow.General") continue;
            std::string line = c.member;
            for (const auto& a : c.args) line += "|" + a;
            out.push_back(line);
        }
        return out;
    }
};

} // namespace

TEST_F(Print, MessagesWriteNothing)
{
    ListForm empty, listed;
    Fill(listed.List, 2, 3);
    const std::string missing = home + "/nao-existe.html", out = home + "/saida.html";
    prompts.AnswerMsgBox(ui::vbOK, "template local")
        .AnswerMsgBox(ui::vbOK, "template local")
        .AnswerMsgBox(ui::vbOK, "registos listados");
    for (ui::ListView* list : {&empty.List, &listed.List}) {
        std::string title = "T", none, output = out, templateFile = missing;
        long count = 0;
        core::DateTime zero;
        modPrint::PrintPreview(*list, title, none, none, count, zero, zero, none, none, none, output, templateFile);
    }
    Preview(empty.List, out);
    ASSERT_EQ(prompts.Shown().size(), 3u);
    const std::string templateMessage =
        "Não é possivel preparar a impressão deste documento porque o template local de HTML não está disponível."
        "\n\r\n\r" +
        missing;
    EXPECT_EQ(prompts.Shown()[0].text, templateMessage);
    EXPECT_EQ(prompts.Shown()[1].text, templateMessage);
    EXPECT_EQ(prompts.Shown()[2].text, "Não existem registos listados para imprimir.");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Print, TheWrittenPageReadsBackAsItsTables)
{
    ListForm form;
    Fill(form.List, 3, 5);
    form.List.ListItems()(2).SetText("<b>x</b> & y");
    form.List.ListItems()(3).SubItems(1); // a cell left unset prints empty
    form.List.ListItems()(4).SetSubItems(2, "Gonçalves Ződ");
    const std::string out = Preview(form.List, home + "/pagina.html", "Prémios:  € 1.234,50", "", "Comissões:  € 12,00");
    ASSERT_EQ(previews, std::vector<std::string>{out});
    const std::string bytes = ReadFile(out);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Gon&ccedil;alves Z&#337;d"), std::string::npos); // not "?"
    EXPECT_NE(bytes.find("N\xBA Registos:"), std::string::npos);           // Windows-1252

    const auto tables = report::ReadHtmlTables(out);
    ASSERT_EQ(tables.size(), 2u);
    const auto& data = tables[0].rows;
    ASSERT_EQ(data.size(), 7u); // header, five items, closing
    EXPECT_EQ(data[0], (std::vector<std::string>{"", "Coluna 1", "Coluna 2", "Coluna 3", ""}));
    EXPECT_EQ(data[1], (std::vector<std::string>{"", "Linha 1", "11", "12", ""}));
    EXPECT_EQ(data[2][1], "<b>x</b> & y");
    EXPECT_EQ(data[4][3], "Gonçalves Ződ");
    EXPECT_EQ(data[6], (std::vector<std::string>{"", "", "", "", ""}));
    const auto& totals = tables[1].rows;
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0], (std::vector<std::string>{"Nº Registos:", "5", ""}));
    EXPECT_EQ(totals[1], (std::vector<std::string>{"Prémios:", "€ 1.234,50", ""}));
    EXPECT_EQ(totals[2], (std::vector<std::string>{"Comissões:", "€ 12,00", ""}));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Print, StylesFromModuleOneRowsOverTheirDefaults)
{
    ListForm form;
    Fill(form.List, 2, 2);
    const auto defaults = modPrint::DefaultStyles();
    const struct
    {
        const char* name;
        std::string sql;
        std::string fontType, tableBackground;
    } cases[] = {
        {"no row", "", defaults[0], defaults[6]},
        {"rows, a Null and another name",
         "INSERT INTO tbConfig (variavel, valor, module_id) VALUES ('FXFontType', NULL, 1), "
         "('FXTableBackgound', '#112233', 1), ('FXOutra', 'x', 1), ('FXTableBackgound', '#999999', 2)",
         defaults[0], "#112233"},
        // The row gone, the default comes back: an earlier preview's value does not stay.
        {"the row deleted", "DELETE FROM tbConfig WHERE variavel = 'FXTableBackgound'", defaults[0], defaults[6]},
        {"no table", "DROP TABLE tbConfig", defaults[0], defaults[6]},
    };
    std::string guid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.sql.empty()) catalog.Execute(c.sql);
        const std::string out = Preview(form.List, home + "/pagina.html");
        EXPECT_EQ(modPrint::StyleValues()[0], c.fontType);
        EXPECT_EQ(modPrint::StyleValues()[6], c.tableBackground);
        EXPECT_NE(ReadFile(out).find("bgColor='" + c.tableBackground + "'>"), std::string::npos);
        EXPECT_NE(modPrint::PreviewGuid(), guid);
        guid = modPrint::PreviewGuid();
    }
    // A statement that fails is reported; the preview is still shown, on the defaults.
    catalog.Execute("CREATE TABLE tbConfig (variavel varchar(100), module_id int)");
    Preview(form.List, home + "/pagina.html");
    EXPECT_EQ(Procedures(), std::vector<std::string>{"LoadLocals"});
    EXPECT_EQ(previews.size(), 5u);
    EXPECT_EQ(modPrint::StyleValues(), defaults);
}

TEST_F(Print, AProgressWindowForMoreThan99RowsClosedBeforeThePreview)
{
    for (const int rows : {99, 100}) {
        SCOPED_TRACE(rows);
        ListForm form;
        Fill(form.List, 2, rows);
        const std::size_t before = ProgressCalls().size();
        std::size_t atPreview = 0;
        report::HtmlPreviewService seam([&](const std::string&, ui::Form&) { atPreview = ProgressCalls().size(); });
        Preview(form.List, home + "/pagina.html");
        const auto all = ProgressCalls();
        const auto made = std::vector<std::string>(all.begin() + long(before), all.end());
        if (rows == 99) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 102u);
        EXPECT_EQ(made.front(), "Iniciar|100|Imprimir listagem...|ZB Software - Imprimir|0");
        EXPECT_EQ(std::count(made.begin(), made.end(), "Passo|1"), 100);
        EXPECT_EQ(made.back(), "Fechar");
        EXPECT_EQ(atPreview, before + 102);
    }
}

TEST_F(Print, AFailureWhileWritingClosesWhatIsOpenAndShowsNoPreview)
{
    ListForm broken;
    broken.List.ColumnHeaders().Add(-1, "", "A", 1000);
    broken.List.ColumnHeaders().Add(-1, "", "B", 1000);
    FailingRows rows(150, 51);
    broken.List.SetRowSource(&rows);
    const std::string out = home + "/pagina.html";
    Preview(broken.List, out);
    EXPECT_EQ(Procedures(), std::vector<std::string>{"PrintPreview"});
    EXPECT_TRUE(previews.empty());
    const auto progress = ProgressCalls();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "Fechar");
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "Passo|1"), 50);
    // A page is whole or not there: nothing of the fifty rows made is left.
    EXPECT_FALSE(fs::exists(out));
    broken.List.SetRowSource(nullptr);

    // A folder where the page should go: told, and reported.
    ListForm form;
    Fill(form.List, 2, 2);
    fs::create_directories(home + "/pasta.html");
    prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + home + "/pasta.html\r\n\r\n");
    Preview(form.List, home + "/pasta.html");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Procedures(), (std::vector<std::string>{"PrintPreview", "PrintPreview"}));
    EXPECT_TRUE(previews.empty());
}

TEST_F(Print, TheDefaultPageGoesToAPrivateFolderNeverThroughALink)
{
    ListForm form;
    Fill(form.List, 2, 2);
    const std::string folder = home + "/lumeno-" + std::to_string(getuid());
    const std::string out = Preview(form.List);
    EXPECT_EQ(out, folder + "/Print.html");
    EXPECT_TRUE(fs::is_regular_file(out));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // A link planted at the page's path is refused, and what it points at stays as it was.
    const std::string victim = home + "/alheio.txt";
    std::ofstream(victim) << "intacto";
    fs::remove(out);
    fs::create_symlink(victim, out);
    prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + out + "\r\n\r\n");
    Preview(form.List);
    EXPECT_EQ(ReadFile(victim), "intacto");
    EXPECT_TRUE(fs::is_symlink(out));
    // So is a link standing for the folder itself.
    fs::remove_all(folder);
    fs::create_directories(home + "/outra");
    fs::create_directory_symlink(home + "/outra", folder);
    prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + folder + "\r\n\r\n");
    Preview(form.List);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(fs::exists(home + "/outra/Print.html"));
    EXPECT_EQ(Procedures(), (std::vector<std::string>{"PrintPreview", "PrintPreview"}));
    EXPECT_EQ(previews.size(), 1u);
}

// A page the disk does not take whole, at the output the caller names or into a folder that takes
// no file: no page is left (an earlier one stays as it was) and none is previewed, the user is
// told why, and the failure is reported.
TEST_F(Print, APageTheDiskDoesNotTakeWholeLeavesNothingAndSaysWhy)
{
    ListForm form;
    Fill(form.List, 3, 40);
    const std::string folder = home + "/paginas", out = folder + "/pagina.html";
    fs::create_directories(folder);
    std::size_t whole = 0;
    {
        winreg::testkit::CountingOutputs counted;
        Preview(form.List, out);
        whole = counted.Taken(out);
    }
    ASSERT_GT(whole, 0u);
    ASSERT_EQ(previews.size(), 1u);
    struct Case
    {
        std::string what;
        std::string output;
        std::optional<winreg::testkit::FailingWrite> failure;
        bool earlier = false;
    };
    std::vector<Case> cases;
    for (const auto& failure : winreg::testkit::FailingWrites(whole)) {
        cases.push_back({failure.what, out, failure});
        cases.push_back({std::string(failure.what) + ", over an earlier page", out, failure, true});
    }
    for (const auto& unwritable : report::testkit::UnwritablePrintFolders(home + "/scratch"))
        cases.push_back({unwritable.what, unwritable.folder + "/pagina.html", std::nullopt});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.earlier) std::ofstream(out) << "anterior";
        const std::size_t reported = capture.Reports().size();
        std::optional<winreg::testkit::FailingOutputs> outputs;
        if (c.failure) outputs.emplace(*c.failure);
        prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + c.output + "\r\n\r\n" +
                                           (c.failure ? "O disco está cheio." : ""));
        Preview(form.List, c.output);
        outputs.reset();
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
        EXPECT_EQ(previews.size(), 1u);
        EXPECT_EQ(winreg::testkit::Entries(folder),
                  c.earlier ? std::vector<std::string>{"pagina.html"} : std::vector<std::string>{});
        if (c.earlier) {
            EXPECT_EQ(ReadFile(out), "anterior");
        }
        EXPECT_EQ(capture.Reports().size(), reported + 1);
    }
}

namespace {

std::unique_ptr<search::frmPesquisar> Listed()
{
    auto w = std::make_unique<search::frmPesquisar>();
    w->OnClick_Action = Variant(true);
    ui::Load(*w);
    w->FillCriterionCombos(false);
    w->SetPRegistryEntry("TESTE_REC");
    w->PRegistryEntry_FillOptions(false);
    w->Listar(false, 0, "");
    return w;
}

} // namespace

TEST_F(Print, ALongListingPrintsTheTotalsTheWindowThenShows)
{
    catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_m) "
                    "SELECT 'L' + CONVERT(varchar(10), recibo_id), contacto_id, 1, premio_total + 1, comissao, NULL "
                    "FROM tbTeste_Recibos");
    for (int i = 0; i < 9; ++i)
        catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, "
                        "comissao_m) SELECT 'X' + recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_m "
                        "FROM tbTeste_Recibos");
    auto w = Listed();
    w->mnVisualizar_Click();
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_GT(w->ListView1.ListItems().Count(), 1000);
    const auto tables = report::ReadHtmlTables(previews[0]);
    const auto counted = std::find_if(tables.begin(), tables.end(), [](const report::HtmlTable& t) {
        return !t.rows.empty() && !t.rows[0].empty() && t.rows[0][0] == "Nº Registos:";
    });
    ASSERT_NE(counted, tables.end());
    const auto& totals = counted->rows;
    std::vector<std::string> printed, shown;
    for (std::size_t r = 1; r < totals.size(); ++r) printed.push_back(totals[r][0] + "  " + totals[r][1]);
    for (const auto* label : {&w->DSUM1_Label, &w->DSUM2_Label, &w->DSUM3_Label})
        if (!label->Caption().empty()) shown.push_back(label->Caption());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(printed, shown);
    EXPECT_EQ(totals[0][1], core::Format(Variant(long(w->ListView1.ListItems().Count())), "#,##0"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Print, ThePreviewOverTheSearchWindowPrintsAndGivesItBack)
{
    auto w = Listed();
    ASSERT_GT(w->ListView1.ListItems().Count(), 0);
    const std::string firstRow = w->ListView1.ListItems()(1).Text();
    previewSeam.reset();
    const std::string printTo = home + "/impressoes";
    ::setenv("LUMENO_PRINT_TO", printTo.c_str(), 1);
    std::string title;
    ui::Form* owner = nullptr;
    bool modal = false;
    ui::testkit::Later later;
    ui::Load(later);
    std::function<void()> whenOpen = [&] {
        if (!report::HtmlPreviewOpen()) return later.Timer.SetInterval(20);
        title = report::HtmlPreviewTitle();
        owner = report::HtmlPreviewOwner();
        modal = report::HtmlPreviewIsModal();
        report::GrabHtmlPreview(std::string(LUMENO_ARTIFACTS_DIR) + "/print-preview.png");
        prompts.AnswerMsgBox(ui::vbOK, "A impressão foi guardada no ficheiro PDF:\r\n" + printTo + "/print-0001.pdf");
        report::PrintHtmlPreview();
        report::CloseHtmlPreview();
    };
    later.After(20, whenOpen);
    w->mnVisualizar_Click();
    ::unsetenv("LUMENO_PRINT_TO");
    EXPECT_FALSE(report::HtmlPreviewOpen());
    EXPECT_EQ(title, "Pré-visualizar");
    EXPECT_EQ(owner, w.get());
    EXPECT_TRUE(modal);
    const std::string text = report::testkit::PdfText(printTo + "/print-0001.pdf");
    EXPECT_NE(text.find("Recibos de teste"), std::string::npos) << text;
    EXPECT_NE(text.find(firstRow), std::string::npos) << text;
    EXPECT_NE(text.find("Registos:"), std::string::npos);
    // The only prompt says where the print went.
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// Printed from the preview into a folder that takes no file: told that it failed and where, and the
// preview stays until closed.
TEST_F(Print, ThePreviewsPrintThatWritesNoFileSaysItFailed)
{
    auto w = Listed();
    previewSeam.reset();
    for (const auto& folder : report::testkit::UnwritablePrintFolders(home + "/scratch")) {
        SCOPED_TRACE(folder.what);
        ::setenv("LUMENO_PRINT_TO", folder.folder.c_str(), 1);
        bool openAfterPrint = false;
        ui::testkit::Later later;
        ui::Load(later);
        std::function<void()> whenOpen = [&] {
            if (!report::HtmlPreviewOpen()) return later.Timer.SetInterval(20);
            prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + folder.folder);
            report::PrintHtmlPreview();
            openAfterPrint = report::HtmlPreviewOpen();
            report::CloseHtmlPreview();
        };
        later.After(20, whenOpen);
        w->mnVisualizar_Click();
        ::unsetenv("LUMENO_PRINT_TO");
        EXPECT_TRUE(openAfterPrint);
        EXPECT_EQ(prompts.Pending(), 0u);
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
        EXPECT_EQ(prompts.Shown().back().text.find("guardada"), std::string::npos);
    }
    EXPECT_TRUE(capture.Reports().empty());
}
