// The search window's print straight to the printer (Ctrl+P): the printed listing with the user's
// print layout, sorted as the list is.
#include "search/window/frmPesquisar.h"

#include "platform/ui/Prompts.h"
#include "search/component/Trap.h"
#include "search/print/Listagem.h"

namespace search {

void frmPesquisar::mnImprimir_Click()
{
    Trap("frmPesquisar", "mnImprimir_Click", [&] {
        if (ListView1.ListItems().Count() == 0) {
            ui::MsgBox("Não foram selecionados registos para imprimir.", ui::vbInformation, "Imprimir");
            return;
        }
        ListagemInputs in;
        in.window = this;
        in.probeWindow = this;
        in.pesquisaId = Pesquisa_ID;
        in.tableName = Combo5.Text();
        in.criteria = strWhere;
        in.forcedWhere = PForcedWhere;
        in.sortTables = ListagemSQL::ListOrderTables();
        in.caption = strPrintCaption;
        // Without a printer the listing becomes a file: the user is told which, or that it failed.
        if (const auto report = ListagemJob(in)) report::PrintAndTell([&] { return report::PrintAll(*report); });
    });
}

} // namespace search
