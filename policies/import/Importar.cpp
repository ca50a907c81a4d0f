#include "policies/import/Importar.h"

#include "policies/host/ConvertNumber.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportCompletion.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/ImportMatch.h"
#include "policies/import/ImportUpdate.h"
#include "policies/receipts/logic/ReceiptSave.h"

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
        // Without a number or an external id nothing could ever find the receipt again: each new import
        // of the same line would book it once more.
        if (Rcb.Aux_ID.empty() && ConvertNumber(Rcb.Recibo_No).empty())
            f.Refuse(SemNumeroRecibo);
        // The look-ups and the write of a receipt are one unit under its lock: two imports of the same
        // receipt at once never both find it missing.
        f.BeginAsWriter(ReceiptNumberLock(ConvertNumber(Rcb.Recibo_No), Rcb.Aux_ID));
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
