#include "policies/import/Importar.h"

#include "policies/import/ImportCompletion.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/ImportMatch.h"
#include "policies/import/ImportUpdate.h"

namespace policies::modImport {

std::string Importar(ReciboData& Rcb, const ImportOptions& options, std::string& WarningResult, long& Flags,
                     std::string& ChangeLog, const ContractUpdate& contractUpdate)
{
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
        const bool stored = found && Rcb.Recibo_ID != 0;
        if (!stored)
            InserirRecibo(f, Rcb, Flags, contractUpdate);
        else
            ActualizarRecibo(f, Rcb, options, Flags, ChangeLog, contractUpdate);
        Completar(f, Rcb, stored, contractUpdate);
    });
}

} // namespace policies::modImport
