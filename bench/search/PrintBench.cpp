// The printed listing of 5,000 rows of 8 columns written to PDF: laying the pages out and drawing
// them. Target: under 5 s.
// The search's list as an HTML page: 10,000 rows of 8 columns written (target: under 500 ms), and
// the print preview of 1,000 rows opened and shown (target: under 2 s).
#include "platform/report/HtmlPreview.h"
#include "platform/report/Report.h"
#include "platform/ui/testing/Later.h"
#include "search/engine/PrintPage.h"
#include "search/print/Listagem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

report::Report FiveThousandRows()
{
    report::Report r = search::Listagem();
    r.reportHeader["Titulo"].caption = "Listagem de Recibos";
    for (int n = 1; n <= 8; ++n) {
        report::Control header;
        header.name = "Label" + std::to_string(n);
        header.caption = "Coluna " + std::to_string(n);
        header.left = (n - 1) * 1300;
        header.top = 60;
        header.width = 1300;
        header.height = 240;
        header.font.bold = true;
        r.pageHeader.controls.push_back(header);
        report::Control box = header;
        box.name = "Text" + std::to_string(n);
        box.kind = report::Kind::TextBox;
        box.font.bold = false;
        box.top = 45;
        box.height = 270;
        box.dataField = "c" + std::to_string(n);
        box.alignment = n > 4 ? 1 : 0;
        box.format = n > 4 ? "€ #,##0.00;€ -#,##0.00" : "";
        r.detail.controls.push_back(box);
        r.fields.push_back(box.dataField);
    }
    r.fields.push_back("Campo1");
    for (long i = 0; i < 5000; ++i) {
        std::vector<core::Variant> row;
        for (int n = 1; n <= 4; ++n) row.emplace_back("R-" + std::to_string(i) + "-" + std::to_string(n));
        for (int n = 5; n <= 8; ++n) row.emplace_back(double(i) * n + 0.25);
        row.emplace_back("TEMP");
        r.rows.push_back(std::move(row));
    }
    return r;
}

void BM_ListagemToPdf(benchmark::State& state)
{
    const report::Report r = FiveThousandRows();
    const auto path = std::filesystem::temp_directory_path() / "print_bench.pdf";
    for (auto _ : state) report::SavePdf(r, path.string());
    state.counters["pages"] = double(report::Layout(r).size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ListagemToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

modPrint::PageList Rows(long count, std::vector<modPrint::PageItem>& items)
{
    modPrint::PageList list;
    for (int n = 1; n <= 8; ++n) list.Columns.push_back({"Coluna " + std::to_string(n), 1300.0, n > 4 ? 1 : 0});
    items.clear();
    for (long i = 0; i < count; ++i) {
        modPrint::PageItem item{"R-" + std::to_string(i), {}};
        for (int n = 2; n <= 4; ++n) item.SubItems.push_back("Cliente Conceição " + std::to_string(i * n));
        for (int n = 5; n <= 8; ++n) item.SubItems.push_back("€ " + std::to_string(i * n) + ",25");
        items.push_back(std::move(item));
    }
    list.ItemCount = count;
    list.Item = [&items](long index, modPrint::PageItem& item) { item = items[std::size_t(index - 1)]; };
    list.Total1 = "Prémios:  € 1.234.567,89";
    return list;
}

const std::vector<std::string> Template = {"<html><body><p>FXTitle FXDateTime FXUsername</p>", "<table width='100%'>",
                                           "FXDados", "</table>", "<table width='100%'>", "FXTotais", "</table>",
                                           "</body></html>"};

modPrint::PageValues Values()
{
    modPrint::PageValues values;
    values.Title = "Recibos";
    values.Username = "ana";
    values.ServerDate = [] { return core::DateTime(46000.5); };
    return values;
}

void BM_ListPageOf10000Rows(benchmark::State& state)
{
    std::vector<modPrint::PageItem> items;
    const modPrint::PageList list = Rows(10000, items);
    const modPrint::PageValues values = Values();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string page;
        modPrint::WritePage(Template, list, values, [&](const std::string& line) {
            page += line;
            page += "\r\n";
        });
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ListPageOf10000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PreviewOf1000RowsOpens(benchmark::State& state)
{
    std::vector<modPrint::PageItem> items;
    const modPrint::PageList list = Rows(1000, items);
    const auto path = std::filesystem::temp_directory_path() / "print_bench.html";
    {
        std::ofstream out(path, std::ios::binary);
        modPrint::WritePage(Template, list, Values(), [&](const std::string& line) { out << line << "\r\n"; });
    }
    ui::testkit::Later owner;
    ui::Load(owner);
    for (auto _ : state) {
        // Closed as soon as it shows: the time is opening, laying out and drawing the first page.
        owner.After(1, [&] {
            if (report::HtmlPreviewOpen()) report::CloseHtmlPreview();
            else owner.Timer.SetInterval(1);
        });
        report::ShowHtmlPreview(path.string(), owner);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PreviewOf1000RowsOpens)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
