// The printed listing of 5,000 rows of 8 columns written to PDF: laying the pages out and drawing
// them. Target: under 5 s.
#include "platform/report/Report.h"
#include "search/print/Listagem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

} // namespace
