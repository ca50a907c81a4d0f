#include "policies/import/Importar.h"

#include "policies/import/ImportFrame.h"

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
        // The receipt, the policy and the annual term are found here; the watch starts when the
        // lookups of a stored receipt are done.
        f.StartWatch();
        if (std::string refusal = VerificacoesFinais(Rcb); !refusal.empty()) f.Refuse(refusal);
        f.StartWatch();
        // Nothing is stored yet: an accepted receipt is not reported as imported.
        f.Refuse(ImportacaoIndisponivel);
    });
}

} // namespace policies::modImport
