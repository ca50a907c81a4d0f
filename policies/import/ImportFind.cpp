#include "policies/import/ImportFind.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/ConvertNumber.h"
#include "policies/host/Data.h"
#include "policies/import/ImportFrame.h"
#include "policies/receipts/logic/ReceiptSave.h"

namespace policies::modImport {

using core::Variant;

namespace {

db::Recordset Lookup(ImportFrame& f, const std::string& sql)
{
    f.Probe();
    return db::Recordset(Data.SqlServer(), sql);
}

long First(db::Recordset& rs, const char* field)
{
    if (rs.EOF()) return 0;
    const Variant v = rs[field].Value();
    return v.IsNull() ? 0 : core::CLng(v);
}

} // namespace

void FindReceipt(ImportFrame& f, const std::string& Recibo_No, long& Recibo_ID, const std::string& Aux_ID,
                 long Seguradora_ID, bool auxDecides)
{
    if (!Aux_ID.empty()) {
        db::Recordset rs = Lookup(f, "SELECT recibo_id, apolice_id FROM tbClientes_Rarireze_Recibos WHERE aux_id = " +
                                         modData::FormatSQLValue(Variant(Aux_ID), 3));
        const long found = First(rs, "recibo_id");
        if (found != 0 || auxDecides) {
            if (found == 0) f.Refuse(ReciboNaoExiste);
            Recibo_ID = found;
            return;
        }
    }
    if (Recibo_ID != 0) {
        db::Recordset rs = Lookup(f, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                                         modData::FormatSQLValue(Variant(Recibo_ID), 2));
        if (rs.EOF()) f.Refuse(ReciboNaoExiste);
        return;
    }
    const std::string from = " FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
                             "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE ";
    // One column compared with a converted text, within the insurer or across all of them.
    const auto by = [&](const std::string& column, const std::string& text) -> long {
        const std::string value = modData::FormatSQLValue(Variant(ConvertNumber(text)), 3);
        if (Seguradora_ID != 0) {
            db::Recordset rs = Lookup(f, "SELECT TOP 1 recibo_id" + from + "tbClientes_Rarireze.seguradora_id = " +
                                             modData::FormatSQLValue(Variant(Seguradora_ID), 2) + " AND " + column +
                                             " = " + value + " ORDER BY tbClientes_Rarireze_Recibos.tipo_id");
            return First(rs, "recibo_id");
        }
        // Without the insurer, one number at two insurers names two clients' receipts.
        db::Recordset insurers = Lookup(f, "SELECT COUNT(DISTINCT tbClientes_Rarireze.seguradora_id) AS n" + from +
                                               column + " = " + value);
        if (First(insurers, "n") > 1) f.Refuse(ReciboEmVariasSeguradoras);
        db::Recordset rs = Lookup(f, "SELECT TOP 1 recibo_id FROM tbClientes_Rarireze_Recibos WHERE " + column + " = " +
                                         value + " ORDER BY tbClientes_Rarireze_Recibos.tipo_id");
        return First(rs, "recibo_id");
    };
    Recibo_ID = by("recibo_no_converted", Recibo_No);
    if (Recibo_ID == 0 && !Aux_ID.empty()) Recibo_ID = by("tbClientes_Rarireze_Recibos.aux_id", Aux_ID);
    if (Recibo_ID == 0) f.Refuse(ReciboNaoExiste);
}

ReceiptRow ReadReceiptRow(ImportFrame& f, long Recibo_ID)
{
    db::Recordset rs = Lookup(
        f, "SELECT tbClientes_Rarireze_Recibos.recibo_id, tbClientes_Rarireze_Recibos.tipo_id, "
           "tbClientes_Rarireze_Recibos.pcontas, tbClientes_Rarireze_Recibos.p_directo, "
           "tbClientes_Rarireze_Recibos.premio_total, tbClientes_Rarireze_Recibos.contacto_id, "
           "tbClientes_Rarireze.seguradora_id, tbClientes_Rarireze_Recibos.recibo_no, tbClientes_Rarireze.apolice_no, "
           "tbClientes_Rarireze_Recibos.p_directo_efectuado, tbClientes_Rarireze_Recibos.apolice_id, "
           "tbClientes_Rarireze_Recibos.pp_valor FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
           "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE "
           "tbClientes_Rarireze_Recibos.recibo_id = " +
               modData::FormatSQLValue(Variant(Recibo_ID), 2));
    ReceiptRow row;
    if (rs.EOF()) return row;
    const auto number = [&](const char* field) { return First(rs, field); };
    const auto text = [&](const char* field, bool& isNull) {
        const Variant v = rs[field].Value();
        isNull = v.IsNull();
        return isNull ? std::string() : core::CStr(v);
    };
    row.Found = true;
    row.recibo_id = number("recibo_id");
    row.tipo_null = rs["tipo_id"].Value().IsNull();
    row.tipo_id = number("tipo_id");
    row.pcontas = number("pcontas");
    row.p_directo = number("p_directo");
    row.p_directo_efectuado = number("p_directo_efectuado");
    const Variant pp = rs["pp_valor"].Value();
    row.pp_valor_null = pp.IsNull();
    if (!pp.IsNull()) row.pp_valor = core::CCur(pp);
    row.premio_total = core::CCur(rs["premio_total"].ValueOr(Variant(core::Currency())));
    row.contacto_id = number("contacto_id");
    row.seguradora_id = number("seguradora_id");
    row.apolice_id = number("apolice_id");
    row.recibo_no = text("recibo_no", row.recibo_no_null);
    row.apolice_no = text("apolice_no", row.apolice_no_null);
    return row;
}

} // namespace policies::modImport
