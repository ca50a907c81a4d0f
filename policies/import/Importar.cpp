#include "policies/import/Importar.h"

#include "policies/import/ImportFrame.h"
#include "policies/import/ImportMatch.h"

namespace policies::modImport {

std::string Importar(ReciboData& Rcb, const ImportOptions& options, std::string& WarningResult, long& Flags,
                     std::string& ChangeLog)
{
    (void)Flags;
    ImportFrame frame("Importar", WarningResult);
    ChangeLog.clear();
    return frame.Run([&](ImportFrame& f) {
        f.Probe();
        if (std::string refusal = VerificacoesIniciais(Rcb, options, [&](const std::string& w) { f.Warn(w); });
            !refusal.empty())
            f.Refuse(refusal);
        const bool found = Encontrar(f, Rcb, options);
        if (std::string refusal = VerificacoesFinais(Rcb); !refusal.empty()) f.Refuse(refusal);
        f.StartWatch();
        (void)found;
        // Nothing is stored yet, new or found: an accepted receipt is not reported as imported, and
        // a renewal made for it is undone.
        f.Refuse(ImportacaoIndisponivel);
    });
}

} // namespace policies::modImport
