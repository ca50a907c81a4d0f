#include "policies/import/ImportFind.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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
                 long Seguradora_ID)
{
    const std::string id = modData::FormatSQLValue(Variant(Recibo_ID), 2);
    if (!Aux_ID.empty()) {
        db::Recordset rs = Lookup(f, "SELECT recibo_id, apolice_id FROM tbClientes_Rarireze_Recibos WHERE aux_id = " +
                                         modData::FormatSQLValue(Variant(Aux_ID), 3));
        const long found = First(rs, "recibo_id");
        if (found == 0) f.Refuse(ReciboNaoExiste);
        Recibo_ID = found;
        return;
    }
    if (Recibo_ID != 0) {
        db::Recordset rs = Lookup(f, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id);
        if (rs.EOF()) f.Refuse(ReciboNaoExiste);
        return;
    }
    const std::string number = modData::FormatSQLValue(Variant(modRecibos::ConvertedNumber(Recibo_No)), 3);
    const std::string from = " FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
                             "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE ";
    if (Seguradora_ID != 0) {
        db::Recordset rs = Lookup(f, "SELECT TOP 1 recibo_id" + from + "tbClientes_Rarireze.seguradora_id = " +
                                         modData::FormatSQLValue(Variant(Seguradora_ID), 2) +
                                         " AND recibo_no_converted = " + number +
                                         " ORDER BY tbClientes_Rarireze_Recibos.tipo_id");
        Recibo_ID = First(rs, "recibo_id");
    } else {
        // Without the insurer, one number at two insurers names two clients' receipts.
        db::Recordset insurers = Lookup(f, "SELECT COUNT(DISTINCT tbClientes_Rarireze.seguradora_id) AS n" + from +
                                               "recibo_no_converted = " + number);
        if (First(insurers, "n") > 1) f.Refuse(ReciboEmVariasSeguradoras);
        db::Recordset rs = Lookup(f, "SELECT TOP 1 recibo_id FROM tbClientes_Rarireze_Recibos WHERE "
                                     "recibo_no_converted = " +
                                         number + " ORDER BY tbClientes_Rarireze_Recibos.tipo_id");
        Recibo_ID = First(rs, "recibo_id");
    }
    if (Recibo_ID == 0) f.Refuse(ReciboNaoExiste);
}

} // namespace policies::modImport
