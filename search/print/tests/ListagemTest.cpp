// The printed listing: the print job on the search window tests' catalog, the report it fills, and
// that report printed through the print-to-file folder and previewed.
#include "search/print/Listagem.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/report/testing/PdfText.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/PromptScript.h"
#include "search/component/Data.h"
#include "search/engine/ListingTotals.h"
#include "search/window/frmPesquisar.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

using core::Variant;
using search::Data;
using search::frmPesquisar;
using search::ListagemInputs;

namespace {

class Listagem : public ::testing::Test
{
public:
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    long id = 0;

    void SetUp() override { id = catalog.SearchId("TESTE_REC"); }

    void PrintColumn(int n, const std::string& field)
    {
        catalog.Execute("INSERT INTO tbPesquisas_Print (id, pesquisa_id, descrit) VALUES (" + std::to_string(n) +
                        ", " + std::to_string(id) + ", '" + field + "')");
    }

    std::unique_ptr<frmPesquisar> Listed(const std::string& user)
    {
        catalog.ConnectAs(user);
        auto w = std::make_unique<frmPesquisar>();
        w->OnClick_Action = Variant(true);
        ui::Load(*w);
        w->FillCriterionCombos(false);
        w->SetPRegistryEntry("TESTE_REC");
        w->PRegistryEntry_FillOptions(false);
        w->Listar(false, 0, "");
        return w;
    }

    ListagemInputs Inputs(frmPesquisar& w, const std::string& caption = "Recibos")
    {
        ListagemInputs in;
        in.window = &w;
        in.probeWindow = &w;
        in.pesquisaId = w.Pesquisa_ID;
        in.tableName = w.Combo5.Text();
        in.criteria = w.strWhere;
        in.forcedWhere = w.PForcedWhere;
        in.sortTables = search::ListagemSQL::ListOrderTables();
        in.caption = caption;
        return in;
    }

    // Each control's texts, in the order printed.
    static std::map<std::string, std::vector<std::string>> ByControl(const report::Report& r)
    {
        std::map<std::string, std::vector<std::string>> texts;
        for (const auto& t : report::Texts(r)) texts[t.control].push_back(t.text);
        return texts;
    }
};

using report::testkit::PdfText;

const core::DateTime Clock{core::DateSerial(2024, 3, 5).Serial() + core::TimeSerial(14, 7, 0).Serial()};

} // namespace

TEST_F(Listagem, TheJobFillsTitleColumnsRowsTotalsAndStamp)
{
    PrintColumn(0, "recibo_no");
    PrintColumn(1, "comissao");
    PrintColumn(2, "nome");
    PrintColumn(3, "premio_total");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = 1500 WHERE name = 'recibo_no'");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = 2000 WHERE name = 'nome'");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = NULL WHERE name = 'premio_total'");
    core::SetClockForTests(&Clock);
    const struct {
        const char* user;
        std::vector<std::string> headers;
        std::vector<double> lefts;
    } cases[] = {
        {"carla", {"Recibo", "Comissão", "Cliente", "Prémio"}, {0, 1500, 2500, 4500}},
        // ana holds the total commission's restriction; ze's rights cannot be read.
        {"ana", {"Recibo", "Cliente", "Prémio"}, {0, 1500, 3500}},
        {"ze", {"Recibo", "Cliente", "Prémio"}, {0, 1500, 3500}},
    };
    for (const auto& c : cases) {
        auto w = Listed(c.user);
        w->strWhere = "r.estado_id <> 2";
        const auto r = search::ListagemJob(Inputs(*w));
        ASSERT_TRUE(r) << c.user;
        auto texts = ByControl(*r);
        std::vector<std::string> headers;
        for (std::size_t n = 1; n <= c.headers.size() + 1; ++n)
            for (const auto& t : texts["Label" + std::to_string(n)]) {
                headers.push_back(t);
                break;
            }
        EXPECT_EQ(headers, c.headers) << c.user;
        for (std::size_t n = 1; n <= c.lefts.size(); ++n)
            EXPECT_EQ(r->pageHeader["Label" + std::to_string(n)].left, c.lefts[n - 1]) << c.user << n;
        EXPECT_EQ(texts["Titulo"], std::vector<std::string>{"Recibos"});
        // The window's criteria, in the list's order; the premium through its format.
        EXPECT_EQ(texts["Text1"], (std::vector<std::string>{"R-0001", "R-0003", "R-0004"})) << c.user;
        EXPECT_EQ(texts["Text" + std::to_string(c.headers.size())],
                  (std::vector<std::string>{"€ 189,48", "€ 1.200,05", "€ -45,10"}));
        EXPECT_EQ(texts["Function1"], std::vector<std::string>{"3"});
        EXPECT_EQ(texts["Label_Impressao"], std::vector<std::string>{"Impresso a 05-03-2024 14:07 por " + std::string(c.user)});
        EXPECT_EQ(texts["Label_Sum1_Caption"], std::vector<std::string>{w->DSUM1_Label.Caption()});
        EXPECT_EQ(w->DSUM1_Label.Caption(), "Prémios:  € 1.344,43");
        EXPECT_TRUE(texts["Label_Sum1"].empty());
        EXPECT_EQ(r->tag, "Recibos");
    }
    core::SetClockForTests(nullptr);
    // The print connection is opened with the shared connection's string.
    EXPECT_EQ(Data.SqlServer_Prints().State(), db::adStateOpen);
    EXPECT_EQ(Data.SqlServer_Prints().ConnectionString(), Data.SqlServer().ConnectionString());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Listagem, WithoutColumnsOnlyItsSecondTotalAndNoTitle)
{
    catalog.Execute("UPDATE tbPesquisas SET dsum1_field = NULL, dsum3_field = NULL WHERE chave = 'TESTE_REC'");
    auto w = Listed("carla");
    const auto r = search::ListagemJob(Inputs(*w, ""));
    ASSERT_TRUE(r);
    auto texts = ByControl(*r);
    EXPECT_EQ(texts.count("Label1"), 0u);
    EXPECT_EQ(r->rows.size(), 4u) << "one empty detail band per row";
    EXPECT_EQ(texts["Function1"], std::vector<std::string>{"4"});
    EXPECT_EQ(texts.count("Titulo"), 0u);
    EXPECT_EQ(texts.count("Label_Sum1_Caption"), 0u);
    EXPECT_EQ(texts.count("Label_Sum3_Caption"), 0u);
    EXPECT_EQ(texts["Label_Sum2_Caption"], std::vector<std::string>{"Comissões:  € 134,45"});
}

TEST_F(Listagem, UsersOwnLayoutAndSortFirst)
{
    PrintColumn(0, "recibo_no");
    catalog.Execute("INSERT INTO tbPesquisas_Print_UserDefaults (id, pesquisa_id, user_descrit, descrit) VALUES "
                    "(0, " + std::to_string(id) + ", 'carla', 'nome'), (1, " + std::to_string(id) +
                    ", 'carla', 'premio_total')");
    catalog.Execute("INSERT INTO tbPesquisas_Fields_UserDefaults (pesquisa_id, user_descrit, name, width, width_print) "
                    "VALUES (" + std::to_string(id) + ", 'carla', 'nome', 2200, 2500), (" + std::to_string(id) +
                    ", 'bea', 'premio_total', 900, 700), (" + std::to_string(id) + ", 'carla', 'premio_total', 900, NULL)");
    catalog.Execute("UPDATE tbPesquisas_Fields SET width_print = 1300 WHERE name = 'premio_total'");
    catalog.Execute("INSERT INTO tbPesquisas_Print_Order (id, pesquisa_id, descrit) VALUES (0, " + std::to_string(id) +
                    ", 'premio_total')");
    auto w = Listed("carla");
    ListagemInputs in = Inputs(*w);
    in.sortTables = search::ListagemSQL::PrintOrderTables();
    const auto r = search::ListagemJob(in);
    ASSERT_TRUE(r);
    auto texts = ByControl(*r);
    EXPECT_EQ(texts["Label1"][0], "Cliente");
    EXPECT_EQ(r->pageHeader["Label2"].left, 2500);
    EXPECT_EQ(r->pageHeader["Label2"].width, 1300) << "his row without a print width: the definition's";
    // The search's print order: by premium, the Null first.
    ASSERT_EQ(texts["Text2"].size(), 3u);
    EXPECT_EQ(texts["Text2"][0], "€ -45,10");
    EXPECT_EQ(texts["Text2"][2], "€ 1.200,05");
    // Own sort rows win.
    catalog.Execute("INSERT INTO tbPesquisas_Print_Order_UserDefaults (id, pesquisa_id, user_descrit, descrit) VALUES "
                    "(0, " + std::to_string(id) + ", 'carla', 'nome'), (1, " + std::to_string(id) +
                    ", 'carla', 'recibo_no')");
    const auto own = search::ListagemJob(in);
    ASSERT_TRUE(own);
    EXPECT_EQ(ByControl(*own)["Text1"],
              (std::vector<std::string>{"Ana Maria Sousa", "Ana Maria Sousa", "Oficina Bragança, Lda.", "Rui d'Ávila"}));
}

TEST_F(Listagem, NoTableOfThatNameTellsEachSortKeyAndFails)
{
    catalog.Execute("INSERT INTO tbPesquisas_List_Order (id, pesquisa_id, descrit) VALUES (1, " + std::to_string(id) +
                    ", 'nome')");
    auto w = Listed("carla");
    ListagemInputs in = Inputs(*w);
    in.tableName = "Nenhuma";
    prompts.AnswerMsgBox(ui::vbOK, "Não foi definido um command SQL para a determinação da string de retorno.")
        .AnswerMsgBox(ui::vbOK, "Não foi definido um command SQL para a determinação da string de retorno.");
    EXPECT_THROW(search::ListagemJob(in), core::RuntimeError);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Listagem, ALongListingPrintsTheTotalsTheWindowShows)
{
    catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_m) "
                    "SELECT 'L' + CONVERT(varchar(10), recibo_id), contacto_id, 1, premio_total + 1, comissao, NULL "
                    "FROM tbTeste_Recibos");
    for (int i = 0; i < 9; ++i)
        catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao, "
                        "comissao_m) SELECT 'X' + recibo_no, contacto_id, estado_id, premio_total, comissao, comissao_m "
                        "FROM tbTeste_Recibos");
    auto w = Listed("carla");
    const auto r = search::ListagemJob(Inputs(*w));
    ASSERT_TRUE(r);
    ASSERT_GT(r->rows.size(), 1000u);
    ASSERT_TRUE(w->Totals);
    EXPECT_FALSE(w->Totals->Pending());
    auto texts = ByControl(*r);
    EXPECT_EQ(texts["Label_Sum1_Caption"], std::vector<std::string>{w->DSUM1_Label.Caption()});
    EXPECT_EQ(texts["Label_Sum2_Caption"], std::vector<std::string>{w->DSUM2_Label.Caption()});
    EXPECT_NE(w->DSUM1_Label.Caption().find("Prémios:  € "), std::string::npos);
}

TEST_F(Listagem, AHundredAndTwentyRowsPrintedPreviewedAndPictured)
{
    catalog.Execute("TRUNCATE TABLE tbTeste_Recibos");
    for (int i = 1; i <= 120; ++i) {
        char no[16];
        std::snprintf(no, sizeof no, "R-%04d", i);
        catalog.Execute("INSERT INTO tbTeste_Recibos (recibo_no, contacto_id, estado_id, premio_total, comissao) VALUES ('" +
                        std::string(no) + "', " + std::to_string(1 + i % 3) + ", 1, " + std::to_string(i * 10) + ".5, 1)");
    }
    PrintColumn(0, "recibo_no");
    PrintColumn(1, "nome");
    PrintColumn(2, "premio_total");
    auto w = Listed("carla");
    const auto r = search::ListagemJob(Inputs(*w, "Listagem de Recibos"));
    ASSERT_TRUE(r);
    const auto folder = std::filesystem::temp_directory_path() / ("listagem_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setenv("LUMENO_PRINT_TO", folder.c_str(), 1);
    report::PrintAll(*r);
    unsetenv("LUMENO_PRINT_TO");
    const std::string text = PdfText((folder / "print-0001.pdf").string());
    std::filesystem::remove_all(folder);

    std::vector<std::string> pages;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\f', start);
        if (end == std::string::npos) end = text.size();
        pages.push_back(text.substr(start, end - start));
    }
    while (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
    ASSERT_GE(pages.size(), 2u);
    const std::string N = std::to_string(pages.size());
    std::vector<std::string> numbers;
    const std::regex receipt("R-0[0-9]{3}");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string& page = pages[p];
        EXPECT_NE(page.find("Recibo"), std::string::npos) << p;
        EXPECT_NE(page.find("Prémio"), std::string::npos) << p;
        EXPECT_TRUE(std::regex_search(page, std::regex("Página:\\s+" + std::to_string(p + 1) + "\\s*/\\s*" + N)))
            << page;
        EXPECT_EQ(page.find("Total de registos listados:") != std::string::npos, p + 1 == pages.size()) << p;
        for (std::sregex_iterator it(page.begin(), page.end(), receipt), end; it != end; ++it)
            numbers.push_back(it->str());
    }
    EXPECT_TRUE(std::regex_search(pages.back(), std::regex("Total de registos listados:\\s+120")));
    ASSERT_EQ(numbers.size(), 120u);
    for (int i = 0; i < 120; ++i) {
        char no[16];
        std::snprintf(no, sizeof no, "R-%04d", i + 1);
        EXPECT_EQ(numbers[std::size_t(i)], no);
    }

    report::SavePagePng(*r, 1, std::string(LUMENO_ARTIFACTS_DIR) + "/listagem-p1.png");
    report::ShowPreview(r);
    ASSERT_EQ(report::OpenPreviews(), 1);
    EXPECT_EQ(report::PreviewTitle(0), "ZB_Search - Listagem (DataReport)");
    EXPECT_FALSE(report::PreviewIsModal(0));
    EXPECT_FALSE(report::PreviewHasOwner(0));
    report::GrabPreview(0, std::string(LUMENO_ARTIFACTS_DIR) + "/listagem-preview.png");
    report::ClosePreviews();
}
