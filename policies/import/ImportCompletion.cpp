#include "policies/import/ImportCompletion.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/import/ImportCobrancaCompanhia.h"
#include "policies/import/ImportCollections.h"
#include "policies/import/ImportFrame.h"
#include "policies/import/ImportReturns.h"

namespace policies::modImport {

using core::Currency;
using core::Variant;

namespace {

std::string Number(long v) { return modData::FormatSQLValue(Variant(v), 2); }
bool IsZero(core::DateTime d) { return d.Serial() == 0; }

// The server's date and time, read afresh; a server that cannot tell it ends the import.
double ServerNow(ImportFrame& f)
{
    const Variant now = modCode::GetServerDate();
    if (!now.IsDate()) f.Fail();
    return core::CDate(now).Serial();
}

void Warnings(ImportFrame& f, const ReciboData& Rcb, bool found)
{
    if (!found && Rcb.Tipo == 1) {
        const double resolucao = Rcb.Data_Resolucao.Serial();
        double dias = resolucao - ServerNow(f);
        if (dias >= 0 && dias <= 5) f.Warn(AvisoResolucaoProxima);
        dias = resolucao - ServerNow(f);
        if (dias < 0) f.Warn(AvisoResolucaoPassada);
        f.Probe();
        db::Recordset rs(Data.SqlServer(),
                         "SELECT data_inicio, nvigor FROM tbClientes_Rarireze WHERE apolice_id = " + Number(Rcb.Apolice_ID));
        if (!rs.EOF()) {
            const Variant inicio = rs["data_inicio"].Value();
            if (!inicio.IsNull() && core::Day(core::CDate(inicio)) != core::Day(Rcb.Data_Inicio)) f.Warn(AvisoPeriodo);
            const Variant nvigor = rs["nvigor"].Value();
            if (!nvigor.IsNull() && core::CLng(nvigor) != 0) f.Warn(AvisoForaDeVigor);
        }
    }
    if (Rcb.Tipo == 1 || Rcb.Tipo == 3) {
        if (Rcb.Premio_total <= Currency()) f.Warn(AvisoTotalInvalido);
        if (Rcb.Premio_Simples == Currency()) f.Warn(AvisoSimplesNulo);
        if (Rcb.Premio_comercial == Currency()) f.Warn(AvisoComercialNulo);
        if (Rcb.Premio_comercial >= Rcb.Premio_total) f.Warn(AvisoComercialSuperior);
    }
}

// A sub-import's warnings are one more entry; its failure ends the import with its text first.
void SubImport(ImportFrame& f, const std::string& warnings, const std::string& result)
{
    f.Warn(warnings);
    if (result.empty()) return;
    f.Result() = result;
    f.Fail();
}

// What the stored receipt says on the update path: the place of payment resolved as on insert
// (the host's -1 is the term's own place, not "paid at the insurer"), and the receipt's client.
void StoredValues(ImportFrame& f, ReciboData& Rcb)
{
    f.Probe();
    db::Recordset rs(Data.SqlServer(),
                     "SELECT tbClientes_Rarireze_Recibos.contacto_id, tbClientes_Rarireze.local_pagamento_id FROM "
                     "tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON tbClientes_Rarireze_Recibos.apolice_id "
                     "= tbClientes_Rarireze.apolice_id WHERE tbClientes_Rarireze_Recibos.recibo_id = " +
                         Number(Rcb.Recibo_ID));
    Variant local;
    if (!rs.EOF()) {
        const Variant contacto = rs["contacto_id"].Value();
        if (!contacto.IsNull()) Rcb.Contacto_ID = core::CLng(contacto);
        local = rs["local_pagamento_id"].Value();
    }
    if (Rcb.P_Directo == -1)
        Rcb.P_Directo = local.IsNull() || local.IsEmpty() ? 0 : core::CLng(local) - 1;
    else if (Rcb.P_Directo > 1 || Rcb.P_Directo < -1)
        Rcb.P_Directo = 0;
}

void ReturnOrCollection(ImportFrame& f, ReciboData& Rcb, const ContractUpdate& contractUpdate)
{
    // A sub-import always joins the import's work, also when the path before it wrote nothing.
    if (!IsZero(Rcb.Data_Devolucao)) {
        f.WriteGuard();
        std::string warnings;
        const std::string result =
            ImportarDevolucao(Rcb.Recibo_No, Rcb.Data_Devolucao, Rcb.Motivo_Devolucao, Rcb.Devolucao_BY, Rcb.Recibo_ID,
                              {}, Rcb.Seguradora_ID, 0, warnings, contractUpdate);
        SubImport(f, warnings, result);
        return;
    }
    const bool atInsurer = Rcb.P_Directo != 0 || Rcb.P_Directo_Efectuado != 0;
    if (atInsurer && !IsZero(Rcb.Data_Cobranca)) {
        f.WriteGuard();
        std::string warnings;
        const std::string result = ImportarCobrancaCompanhia(
            Rcb.Recibo_No, IsZero(Rcb.P_Directo_Data) ? Rcb.Data_Cobranca : Rcb.P_Directo_Data, Rcb.P_Directo_Num,
            Rcb.Recibo_ID, {}, Rcb.Seguradora_ID, 0, warnings);
        SubImport(f, warnings, result);
    } else if (!atInsurer && (!IsZero(Rcb.Data_Cobranca) || !IsZero(Rcb.PP_Data_Inicio))) {
        f.WriteGuard();
        std::string warnings;
        const std::string result = ImportarCobranca(
            Rcb.Recibo_No, IsZero(Rcb.PP_Data_Inicio) ? Rcb.Data_Cobranca : Rcb.PP_Data_Inicio, Rcb.PP_Num,
            Rcb.PP_Valor, Rcb.Recibo_ID, {}, Rcb.Seguradora_ID,
            Rcb.PP_Modo_Pag == 0 ? Rcb.Modo_Pagamento_ID : Rcb.PP_Modo_Pag, 0, warnings);
        SubImport(f, warnings, result);
    }
}

long FirstLong(db::Recordset& rs, const char* field)
{
    if (rs.EOF()) return 0;
    const Variant v = rs[field].Value();
    return v.IsNull() ? 0 : core::CLng(v);
}

// Queues one notice of kind K for the receipt, once: a line of that kind already there is left alone.
void QueueNotice(ImportFrame& f, const ReciboData& Rcb, long K, core::DateTime date)
{
    db::Connection& cn = Data.SqlServer();
    f.Probe();
    if (!db::Recordset(cn, "SELECT mailling_id FROM tbMailling_Details WHERE related_id = " + Number(Rcb.Recibo_ID) +
                               " AND tipo_id = " + Number(K))
             .EOF())
        return;
    f.Probe();
    long contador = 0;
    {
        db::Recordset rs(cn, "SELECT TOP 1 contador_id FROM tbContadores ORDER BY contador_id");
        contador = FirstLong(rs, "contador_id");
        if (rs.EOF()) {
            f.WriteGuard();
            cn.Execute("INSERT INTO tbContadores (mailling_no) VALUES (0)");
            db::Recordset last(cn, "SELECT @@Identity as last");
            contador = FirstLong(last, "last");
        }
    }
    // The number is taken by the increment itself, inside the import's work: two importers on one
    // server cannot both read the same last number.
    f.WriteGuard();
    cn.Execute("UPDATE tbContadores SET mailling_no = ISNULL(mailling_no, 0) + 1 WHERE contador_id = " + Number(contador));
    long numero = 0;
    {
        db::Recordset rs(cn, "SELECT mailling_no FROM tbContadores WHERE contador_id = " + Number(contador));
        numero = FirstLong(rs, "mailling_no");
    }
    cn.Execute("INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (" + Number(K) + ", " +
               modData::FormatSQLValue(Variant(date), 1) + ", " +
               modData::FormatSQLValue(Variant(Data.strCurrentUser), 3) + ")");
    long lote = 0;
    {
        db::Recordset last(cn, "SELECT @@Identity as last");
        lote = FirstLong(last, "last");
    }
    // A line without its batch would be a notice no one sends.
    if (lote == 0) f.Fail("O lote do aviso não foi registado.");
    cn.Execute("INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id) VALUES (" +
               Number(lote) + ", " + Number(K) + ", " + Number(Rcb.Recibo_ID) + ", " + Number(numero) + ", " +
               Number(Rcb.Contacto_ID) + ")");
}

long FirstNoticeKind(long tipo)
{
    switch (tipo) {
    case 1:
    case 9:
        return 1;
    case 3:
        return 4;
    case 5:
        return 5;
    default:
        return 0;
    }
}

} // namespace

void Completar(ImportFrame& f, ReciboData& Rcb, bool found, const ContractUpdate& contractUpdate)
{
    Warnings(f, Rcb, found);
    Rcb.PP_Valor = core::CCur(core::Round(Variant(Rcb.PP_Valor), 2));
    if (found && Rcb.Recibo_ID != 0) StoredValues(f, Rcb);
    ReturnOrCollection(f, Rcb, contractUpdate);
    if (Rcb.Aviso_Cobranca || (!IsZero(Rcb.Aviso_Cobranca_Data) && Rcb.Recibo_ID != 0))
        QueueNotice(f, Rcb, FirstNoticeKind(Rcb.Tipo), Rcb.Aviso_Cobranca_Data);
    if (Rcb.Aviso_Cobranca_Segundo || (!IsZero(Rcb.Aviso_Cobranca_Segundo_Data) && Rcb.Recibo_ID != 0))
        QueueNotice(f, Rcb, 3, Rcb.Aviso_Cobranca_Segundo_Data);
}

} // namespace policies::modImport
