#include "policies/import/ImportCollections.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/WriteLocks.h"
#include "policies/import/ImportFind.h"
#include "policies/import/ImportFrame.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies::modImport {

using core::Currency;
using core::Variant;

namespace {

std::string Amount(Currency v) { return core::Format(Variant(v), "#,##0.00"); }

// Amounts meet to the cent: a total kept with four decimals is the amount the file gives.
Currency Cents(Currency v) { return core::CCur(core::Round(Variant(v), 2)); }

// The receipt's legs when it comes back from the insurer: movement type, and whether its client owes it.
struct MoveBack
{
    long Tipo_ID = 0;
    bool ClientDebit = false;
    bool WithPolicy = false;
};

MoveBack MoveBackOf(long tipo)
{
    switch (tipo) {
    case 1: return {1, true, false};
    case 9: return {37, true, false};
    case 3: return {11, false, true};
    case 5: return {24, false, true};
    default: return {};
    }
}

std::string ShortText(const ReceiptRow& row) { return "Recibo nº " + row.recibo_no; }
std::string PolicyText(const ReceiptRow& row) { return "Recibo nº " + row.recibo_no + ", Apólice nº " + row.apolice_no; }
std::string DocumentText(const ReceiptRow& row, const std::string& Documento_No)
{
    std::string text = Documento_No.empty() ? std::string() : "Documento nº " + Documento_No + ", ";
    return text + "Recibo nº " + (row.recibo_no_null ? std::string("---") : row.recibo_no) + ", Apolice nº " +
           (row.apolice_no_null ? std::string("---") : row.apolice_no);
}

modCode::Movement Pair(long tipo, const ReceiptRow& row, long other, Currency valor, bool clientDebit,
                       const std::string& descrit)
{
    modCode::Movement m;
    m.Tipo_ID = tipo;
    m.Related_ID = row.recibo_id;
    m.Descrit = descrit;
    m.Legs.push_back({row.contacto_id, clientDebit ? valor : Currency(), clientDebit ? Currency() : valor});
    m.Legs.push_back({other, clientDebit ? Currency() : valor, clientDebit ? valor : Currency()});
    return m;
}

// Undoes the earlier move to the insurer: the client owes the receipt's total to the insurer (or
// is owed it) again, from whatever its posted legs hold now — nothing when a receipt stored as paid
// at the insurer never lost its issue legs, the whole total when it had none or they were
// cancelled. The insurer is the one the receipt was moved to, else its term's.
void MoveFromInsurer(ImportFrame& f, const ReceiptRow& row)
{
    const MoveBack back = MoveBackOf(row.tipo_id);
    if (back.Tipo_ID == 0) return;
    f.Probe();
    f.WriteGuard();
    const modCode::ReceiptPosition position = modCode::PostedPosition(row.recibo_id);
    const auto held = position.Saldos.find(row.contacto_id);
    const Currency current = held == position.Saldos.end() ? Currency() : held->second;
    const Currency delta = (back.ClientDebit ? row.premio_total : Currency() - row.premio_total) - current;
    if (delta == Currency()) return;
    long insurer = row.seguradora_id;
    db::Recordset moved(Data.SqlServer(),
                        "SELECT TOP 1 contacto_id FROM tbContactos_ContasCorrentes WHERE related_id = " +
                            modData::FormatSQLValue(Variant(row.recibo_id), 2) +
                            " AND tipo_id IN (17, 19, 26, 78) AND contacto_id <> " +
                            modData::FormatSQLValue(Variant(row.contacto_id), 2) + " ORDER BY conta_corrente_id DESC");
    if (!moved.EOF()) insurer = core::CLng(moved["contacto_id"].ValueOr(Variant(insurer)));
    const bool debit = delta > Currency();
    const modCode::Movement m = Pair(back.Tipo_ID, row, insurer, debit ? delta : Currency() - delta, debit,
                                     back.WithPolicy ? PolicyText(row) : ShortText(row));
    if (!modCode::PostMovement(m)) f.Fail();
}

void Collect(ImportFrame& f, const std::string& Recibo_No, core::DateTime Data_Cobranca,
             const std::string& Documento_No, Currency Valor, long& Recibo_ID, const std::string& Aux_ID,
             long Seguradora_ID, long Modo_Pagamento_ID)
{
    f.Probe();
    if (Valor == Currency()) f.Refuse(CobrancaValorZero);
    if (core::Trim(Recibo_No).empty() && Recibo_ID == 0) f.Refuse(CobrancaNumeroVazio);
    FindReceipt(f, Recibo_No, Recibo_ID, Aux_ID, Seguradora_ID, false);
    // The receipt's reads and writes are one unit under its lock: a second collection of it, or a
    // payment window paying it, waits for this one's end and then finds it paid.
    f.BeginAsWriter(ReceiptMoneyLock(Recibo_ID));
    const ReceiptRow row = ReadReceiptRow(f, Recibo_ID);
    if (!row.Found) f.Refuse(ReciboNaoExiste);
    const long tipo = row.tipo_id;
    if (tipo == 6 || tipo == 7 || tipo == 8 || tipo == 10) f.Refuse(CobrancaDevolvido + Amount(Valor));
    if (row.p_directo != 0) {
        if (row.pcontas != 0) f.Refuse(CobrancaLiquidado);
        if (row.p_directo_efectuado != 0) f.Refuse(CobrancaPagoNaSeguradora + Amount(Valor));
    }
    const std::string id = modData::FormatSQLValue(Variant(row.recibo_id), 2);
    db::Connection& cn = Data.SqlServer();

    f.Probe();
    long empresa = 0;
    {
        db::Recordset rs(cn, "SELECT TOP 1 contacto_id FROM tbEmpresas ORDER BY contacto_id");
        if (!rs.EOF()) empresa = core::CLng(rs["contacto_id"].ValueOr(Variant(0L)));
    }

    const bool clientPays = tipo == 1 || tipo == 2 || tipo == 4 || tipo == 9;
    // Every refusal before the first write: a refused item writes nothing.
    if (clientPays) {
        f.Probe();
        db::Recordset paid(cn, "SELECT SUM(pago) AS total_pago FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                               "pago > 0 AND recibo_id = " +
                                   id);
        const Variant total = paid.EOF() ? Variant() : paid["total_pago"].Value();
        if (!total.IsNull() && !total.IsEmpty()) {
            const Currency sum = core::CCur(total);
            if (Cents(sum) != Cents(Valor))
                f.Refuse(CobrancaPagamentos + Amount(sum) + "," + CobrancaTentativa + Amount(Valor));
            f.Done(CobrancaJaRegistada);
        }
        if (Cents(row.premio_total) < Cents(Valor)) f.Refuse(CobrancaSuperior);
    } else {
        if (row.pp_valor_null || row.pp_valor != Currency()) {
            if (Cents(row.premio_total) == Cents(Valor)) f.Done(CobrancaJaRegistada);
            f.Refuse(CobrancaJaCobrado + Amount(row.premio_total) + CobrancaTentativa + Amount(Valor));
        }
        if (Cents(row.premio_total) != Cents(Valor))
            f.Refuse(CobrancaPremioDiferente + Amount(row.premio_total) + CobrancaTentativa + Amount(Valor));
    }

    if (row.p_directo != 0) {
        f.WriteGuard();
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0, p_directo_efectuado = 0, p_directo_data = "
                   "null, p_directo_num = null WHERE recibo_id = " +
                   id);
        MoveFromInsurer(f, row);
    }

    const std::string modo = modData::FormatSQLValue(Variant(Modo_Pagamento_ID), 2);
    if (clientPays) {
        f.Probe();
        f.WriteGuard();
        cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id);
        cn.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, modo_pag_id, "
                   "valor, pago) VALUES ( " +
                   id + ", " + modData::FormatSQLValue(Variant(row.contacto_id), 2) + ", " +
                   modData::FormatSQLValue(Variant(Data_Cobranca), 5) + ", " + modo + ", " +
                   modData::FormatSQLValue(Variant(row.premio_total), 2) + ", 0)");
        f.Probe();
        long novo = 0;
        {
            db::Recordset last(cn, "SELECT @@Identity as last");
            if (!last.EOF()) novo = core::CLng(last["last"].ValueOr(Variant(0L)));
        }
        // An instalment that cannot be named or read back is not left unpaid and unposted.
        if (novo == 0) f.Fail(CobrancaSemPlano);
        const std::string novoId = modData::FormatSQLValue(Variant(novo), 2);
        f.Probe();
        long tipoLido = 0;
        {
            db::Recordset back(
                cn, "SELECT tbClientes_Rarireze_Recibos_Pagamentos.*, tbClientes_Rarireze_Recibos.recibo_no, "
                    "tbClientes_Rarireze.apolice_no, tbClientes_Rarireze_Recibos.tipo_id, "
                    "tbClientes_Rarireze_Recibos.recibo_id FROM tbClientes_Rarireze_Recibos_Pagamentos LEFT JOIN "
                    "tbClientes_Rarireze_Recibos ON tbClientes_Rarireze_Recibos_Pagamentos.recibo_id = "
                    "tbClientes_Rarireze_Recibos.recibo_id LEFT JOIN tbClientes_Rarireze ON "
                    "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
                    "tbClientes_Rarireze_Recibos_Pagamentos.p_pagamento_id=" +
                        novoId);
            if (back.EOF()) f.Fail(CobrancaSemPlano);
            tipoLido = core::CLng(back["tipo_id"].ValueOr(Variant(0L)));
        }
        f.Probe();
        f.WriteGuard();
        const std::string data = modData::FormatSQLValue(Variant(Data_Cobranca), 1);
        cn.Execute("UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET  data = " + data + ",  data_pag = " + data +
                   ",  modo_pag_id=" + modo + ",  pago = " + modData::FormatSQLValue(Variant(Valor), 2) +
                   ",  doc_no = " + modData::FormatSQLValue(Variant(Documento_No), 3) + "  WHERE p_pagamento_id=" +
                   novoId);
        f.Probe();
        f.WriteGuard();
        const modCode::Movement m = Pair(tipoLido == 9 ? 76 : 7, row, empresa, modRecibos::PremiumThousandths(Valor),
                                         false, DocumentText(row, Documento_No));
        if (!modCode::PostMovement(m)) f.Fail();
        return;
    }
    if (tipo != 3 && tipo != 5) return;
    f.Probe();
    f.WriteGuard();
    cn.Execute("UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 1, pp_num = " +
               modData::FormatSQLValue(Variant(Documento_No), 3) +
               ", pp_prestacao_min = null, pp_data_inicio = " + modData::FormatSQLValue(Variant(Data_Cobranca), 1) +
               ", pp_modo_pag = " + modo + " WHERE recibo_id = " + id);
    f.Probe();
    f.WriteGuard();
    if (!modCode::PostMovement(Pair(tipo == 3 ? 28 : 29, row, empresa, row.premio_total, true, PolicyText(row))))
        f.Fail();
    f.WriteGuard();
    cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id);
}

} // namespace

std::string ImportarCobranca(const std::string& Recibo_No, core::DateTime Data_Cobranca,
                             const std::string& Documento_No, Currency Valor, long& Recibo_ID,
                             const std::string& Aux_ID, long Seguradora_ID, long Modo_Pagamento_ID, long Flags,
                             std::string& WarningResult)
{
    ImportFrame frame("ImportarCobranca", WarningResult);
    return frame.Run(
        [&](ImportFrame& f) {
            Collect(f, Recibo_No, Data_Cobranca, Documento_No, Valor, Recibo_ID, Aux_ID, Seguradora_ID,
                    Modo_Pagamento_ID);
        },
        Flags);
}

std::string InsertCobranca(const std::string& Recibo_No, core::DateTime Data_Cobranca, const std::string& Documento_No,
                           Currency Valor, long Seguradora_ID, long Modo_Pagamento_ID, long Flags)
{
    long id = 0;
    std::string warning;
    const std::string result = ImportarCobranca(Recibo_No, Data_Cobranca, Documento_No, Valor, id, {}, Seguradora_ID,
                                                Modo_Pagamento_ID, Flags, warning);
    return result.empty() ? warning : result;
}

} // namespace policies::modImport
