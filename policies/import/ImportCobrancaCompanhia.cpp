#include "policies/import/ImportCobrancaCompanhia.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportConnection.h"
#include "policies/import/ImportFind.h"
#include "policies/import/ImportFrame.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies::modImport {

using core::Currency;
using core::Variant;

namespace {

std::string Id(long v) { return modData::FormatSQLValue(Variant(v), 2); }

// A flag column as the receipt lists read it: Null is 0.
long Flag(db::Recordset& rs, const char* column)
{
    const Variant v = rs[column].Value();
    return v.IsNull() ? 0 : core::CLng(v);
}

struct Collection
{
    long Tipo_ID = 0;
    bool ClientCredit = false;
    bool WithPolicy = false;
};

Collection CollectionOf(long tipo)
{
    switch (tipo) {
    case 1: return {17, true, false};
    case 9: return {78, true, false};
    case 3: return {19, false, true};
    case 5: return {26, false, true};
    default: return {};
    }
}

void Collect(ImportFrame& f, const std::string& Recibo_No, core::DateTime Data_Cobranca,
             const std::string& Documento_No, long& Recibo_ID, const std::string& Aux_ID, long Seguradora_ID)
{
    FindReceipt(f, Recibo_No, Recibo_ID, Aux_ID, Seguradora_ID);
    const std::string id = Id(Recibo_ID);
    // Under the receipt's lock: a second collection of it, or a payment of it at the brokerage,
    // waits for this one's end and then reads what it left.
    f.BeginAsWriter(ReceiptMoneyLock(Recibo_ID));

    f.Probe();
    db::Recordset rs(Data.SqlServer(),
                     "SELECT R.recibo_id, R.tipo_id, R.pcontas, R.p_directo, R.premio_total, R.contacto_id, R.recibo_no, "
                     "R.p_directo_efectuado, R.pp_valor, tbClientes_Rarireze.seguradora_id, tbClientes_Rarireze.apolice_no "
                     "FROM "
                     "tbClientes_Rarireze_Recibos R LEFT JOIN tbClientes_Rarireze ON R.apolice_id = "
                     "tbClientes_Rarireze.apolice_id WHERE R.recibo_id = " +
                         id,
                     db::adOpenStatic);
    if (rs.EOF()) return;
    const long tipo = Flag(rs, "tipo_id");
    if (tipo == 6 || tipo == 7 || tipo == 8 || tipo == 10) f.Refuse(ReciboDevolvido);

    db::Connection& cn = Data.SqlServer();
    if (Flag(rs, "p_directo") != 0 && Flag(rs, "p_directo_efectuado") != 0) f.Done(CobrancaJaRegistada);
    if (Flag(rs, "p_directo") == 0) {
        if (Flag(rs, "pcontas") != 0) {
            f.Probe();
            if (!db::Recordset(cn, "SELECT p_contas_detail_id FROM tbSeguradoras_P_Contas_Details WHERE recibo_id = " + id)
                     .EOF())
                f.Refuse(ReciboLiquidado);
        }
        const Collection c = CollectionOf(tipo);
        if (tipo == 1 || tipo == 9) {
            db::Recordset paid(cn, "SELECT SUM(pago) AS total_pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                   "pago > 0 AND recibo_id = " +
                                       id);
            const Variant total = paid.EOF() ? Variant() : paid["total_pago"].Value();
            if (!total.IsNull() && !total.IsEmpty() && core::CCur(total) != Currency())
                f.Refuse(PagamentosNoCorretor + core::Format(Variant(core::CCur(total)), "#,##0.00"));
        } else if (tipo == 3 || tipo == 5) {
            // A Null plan value reads as a payment made: nothing is moved.
            const Variant plan = rs["pp_valor"].Value();
            if (plan.IsNull() || core::CCur(plan) != Currency()) f.Refuse(PagoAoCliente);
        }
        // Every write of the collection in the call's work: a later failure undoes the legs too.
        f.WriteGuard();
        if (c.Tipo_ID != 0) {
            if (tipo == 3 || tipo == 5) cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 1 WHERE recibo_id = " + id);
            const Variant numero = rs["recibo_no"].Value();
            const Variant apolice = rs["apolice_no"].Value();
            std::string descrit = "Recibo nº " + (numero.IsNull() ? std::string() : core::CStr(numero));
            if (c.WithPolicy) descrit += ", Apólice nº " + (apolice.IsNull() ? std::string() : core::CStr(apolice));
            // The receivable leaves the contacts that hold it in the receipt's posted legs.
            modCode::ReversalBasis basis;
            basis.Contacto_ID = Flag(rs, "contacto_id");
            basis.Seguradora_ID = Flag(rs, "seguradora_id");
            basis.Valor = rs["premio_total"].Value().IsNull() ? Currency() : core::CCur(rs["premio_total"].Value());
            basis.ClientCredit = c.ClientCredit;
            if (!modCode::ReverseReceipt(c.Tipo_ID, Recibo_ID, descrit, basis)) f.Fail();
        }
        f.WriteGuard();
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 1 WHERE recibo_id = " + id);
        cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id);
    }
    if (Flag(rs, "p_directo_efectuado") == 0) {
        f.WriteGuard();
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0, pp_num = null, pp_prestacao_min = null, "
                   "pp_data_inicio = null, pp_modo_pag = null, p_directo = 1, p_directo_efectuado = 1, p_directo_data = " +
                   modData::FormatSQLValue(Variant(Data_Cobranca), 1) +
                   ", p_directo_num = " + modData::FormatSQLValue(Variant(Documento_No), 3) + " WHERE recibo_id = " + id);
    }
}

} // namespace

std::string ImportarCobrancaCompanhia(const std::string& Recibo_No, core::DateTime Data_Cobranca,
                                      const std::string& Documento_No, long& Recibo_ID, const std::string& Aux_ID,
                                      long Seguradora_ID, long Flags, std::string& WarningResult)
{
    ImportFrame frame("ImportarCobrancaCompanhia", WarningResult);
    return frame.Run(
        [&](ImportFrame& f) { Collect(f, Recibo_No, Data_Cobranca, Documento_No, Recibo_ID, Aux_ID, Seguradora_ID); },
        Flags);
}

std::string InsertCobrancaCompanhia(const std::string& Recibo_No, core::DateTime Data_Cobranca,
                                    const std::string& Documento_No)
{
    const bool pending = BatchOpen();
    long id = 0;
    std::string warning;
    const std::string result =
        ImportarCobrancaCompanhia(Recibo_No, Data_Cobranca, Documento_No, id, {}, 0, pending ? 0 : FlagsCommit, warning);
    return result.empty() ? warning : result;
}

} // namespace policies::modImport
