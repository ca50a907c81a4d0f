#include "policies/import/ImportReturns.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportFind.h"
#include "policies/import/ImportFrame.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/receipts/logic/ReceiptCommands.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies::modImport {

using core::Currency;
using core::Variant;

namespace {

void Return(ImportFrame& f, const std::string& Recibo_No, core::DateTime Data_Devolucao,
            const std::string& Motivo_Devolucao, const std::string& Devolucao_BY, long& Recibo_ID,
            const std::string& Aux_ID, long Seguradora_ID, const ContractUpdate& contractUpdate)
{
    f.Probe();
    FindReceipt(f, Recibo_No, Recibo_ID, Aux_ID, Seguradora_ID, false);
    // The term whose premiums follow the return is locked first, as the locks' order asks; then the
    // receipt's lock: a second return of it, or a payment of it, waits for this one's end.
    long term = 0;
    if (contractUpdate) {
        term = ReadReceiptRow(f, Recibo_ID).apolice_id;
        if (term != 0) f.BeginAsWriter(TermPremiumsLock(term));
    }
    f.BeginAsWriter(ReceiptMoneyLock(Recibo_ID));
    const std::string id = modData::FormatSQLValue(Variant(Recibo_ID), 2);
    const ReceiptRow row = ReadReceiptRow(f, Recibo_ID);
    if (!row.Found) f.Refuse(ReciboNaoExiste);
    // Moved to another term meanwhile: that term's premiums are not under this unit's lock.
    if (contractUpdate && row.apolice_id != term) f.Refuse(ChangedMeanwhileText);
    // A receipt goes back once; a kind never set is not one the books know how to reverse.
    if (row.tipo_null) f.Stop();
    if (row.tipo_id == 6 || row.tipo_id == 7 || row.tipo_id == 8 || row.tipo_id == 10) f.Done(DevolucaoJaRegistada);
    if (row.pcontas != 0) f.Refuse(DevolucaoLiquidado);

    const long tipo = row.tipo_id;
    if (tipo == 1 || tipo == 2 || tipo == 4 || tipo == 9) {
        if (tipo == 2) f.Refuse(DevolucaoAntecipado);
        if (tipo == 4) f.Refuse(DevolucaoProvisorio);
        f.Probe();
        db::Recordset paid(Data.SqlServer(), "SELECT SUM(pago) AS total_pago FROM tbClientes_Rarireze_Recibos_Pagamentos "
                                             "WHERE pago > 0 AND recibo_id = " +
                                                 id);
        const Variant total = paid.EOF() ? Variant() : paid["total_pago"].Value();
        if (!total.IsNull() && !total.IsEmpty()) {
            if (core::CCur(total) > Currency())
                f.Refuse(DevolucaoPagamentos + core::Format(Variant(core::CCur(total)), "#,##0.00") +
                         " por isso não é possível devolver/anular.");
            f.Stop();
        }
    } else {
        if (row.pp_valor_null || row.pp_valor != Currency()) f.Refuse(DevolucaoCobrado);
        // A refund or indemnity paid at the insurer is the insurer's to settle.
        if ((tipo != 3 && tipo != 5) || row.p_directo != 0) f.Stop();
    }

    f.WriteGuard();
    // A receipt paid at the insurer has no receivable left between its client and the insurer: it
    // got no issue legs, or the move to the insurer cancelled them.
    if (row.p_directo == 0) {
        const modRecibos::LegPlan legs = modRecibos::ReturnLegs(tipo);
        modCode::ReversalBasis basis;
        basis.Contacto_ID = row.contacto_id;
        basis.Seguradora_ID = row.seguradora_id;
        basis.Valor = row.premio_total;
        basis.ClientCredit = legs.ClientCredit;
        if (!modCode::ReverseReceipt(legs.Tipo_ID, Recibo_ID, modRecibos::PostingText(row.recibo_no, row.apolice_no),
                                     basis))
            f.Fail();
    }
    Data.SqlServer().Execute(
        "UPDATE tbClientes_Rarireze_Recibos SET tipo_id = " +
        modData::FormatSQLValue(Variant(modRecibos::ReturnedKind(tipo)), 2) +
        ", data_devolucao = " + modData::FormatSQLValue(Variant(Data_Devolucao), 1) +
        ", motivo_devolucao = " + modData::FormatSQLValue(Variant(Motivo_Devolucao), 3) +
        ", devolucao_by = " + modData::FormatSQLValue(Variant(Devolucao_BY), 3) + " WHERE recibo_id = " + id);
    if ((tipo == 1 || tipo == 3) && contractUpdate && !contractUpdate(row.apolice_id)) f.Fail();
}

} // namespace

std::string ImportarDevolucao(const std::string& Recibo_No, core::DateTime Data_Devolucao,
                              const std::string& Motivo_Devolucao, const std::string& Devolucao_BY, long& Recibo_ID,
                              const std::string& Aux_ID, long Seguradora_ID, long Flags, std::string& WarningResult,
                              const ContractUpdate& contractUpdate)
{
    ImportFrame frame("ImportarDevolucao", WarningResult);
    return frame.Run(
        [&](ImportFrame& f) {
            Return(f, Recibo_No, Data_Devolucao, Motivo_Devolucao, Devolucao_BY, Recibo_ID, Aux_ID, Seguradora_ID,
                   contractUpdate);
        },
        Flags);
}

} // namespace policies::modImport
