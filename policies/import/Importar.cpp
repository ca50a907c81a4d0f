#include "policies/import/Importar.h"

#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportInsert.h"
#include "policies/import/ImportMatch.h"
#include "policies/import/ImportUpdate.h"

namespace policies::modImport {

namespace {

bool IsZero(core::DateTime d) { return d.Serial() == 0; }

// A record that says the insurer collected the receipt has it collected there in the same work.
// A record that asks for a return is not also collected.
void CobrancaNaCompanhia(ImportFrame& f, ReciboData& Rcb)
{
    if (!IsZero(Rcb.Data_Devolucao)) return;
    if ((Rcb.P_Directo == 0 && Rcb.P_Directo_Efectuado == 0) || IsZero(Rcb.Data_Cobranca)) return;
    // The collection joins the import's transaction even when the path before it wrote nothing.
    f.WriteGuard();
    std::string warnings;
    const std::string result =
        ImportarCobrancaCompanhia(Rcb.Recibo_No, IsZero(Rcb.P_Directo_Data) ? Rcb.Data_Cobranca : Rcb.P_Directo_Data,
                                  Rcb.P_Directo_Num, Rcb.Recibo_ID, {}, Rcb.Seguradora_ID, 0, warnings);
    f.Warn(warnings);
    if (!result.empty()) {
        f.Result() = result;
        f.Fail();
    }
}

} // namespace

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
        if (!found || Rcb.Recibo_ID == 0)
            InserirRecibo(f, Rcb, Flags, contractUpdate);
        else
            ActualizarRecibo(f, Rcb, options, Flags, ChangeLog, contractUpdate);
        CobrancaNaCompanhia(f, Rcb);
    });
}

} // namespace policies::modImport
