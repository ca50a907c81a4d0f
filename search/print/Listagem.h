#pragma once
// The printed listing report and the print job that fills it from a search window: the search's
// rows under the user's printed columns, page numbers, who printed it and when, the row count and
// the window's totals. The two print commands run the job and show or print what it gives.
#include "platform/report/Report.h"
#include "search/engine/ListagemSQL.h"

#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace search {

class frmPesquisar;

// The report as stored: its bands and their controls, every column header and box still unused.
report::Report Listagem();

// What a command gives the print job.
struct ListagemInputs
{
    frmPesquisar* window = nullptr; // listed again; its totals are printed
    ui::Window* probeWindow = nullptr; // the window whose command runs (the connection probe's)
    long pesquisaId = 0;
    std::string tableName;
    std::string criteria;
    std::string forcedWhere;
    ListagemSQL::SortTables sortTables;
    std::string caption;
};

// Fills a new report from the inputs. Null when a connection probe stopped the job (the probe has
// told the user); errors reach the caller.
std::shared_ptr<report::Report> ListagemJob(const ListagemInputs& in);

} // namespace search
