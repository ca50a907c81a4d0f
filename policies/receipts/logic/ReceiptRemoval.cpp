#include "policies/receipts/logic/ReceiptRemoval.h"

#include "common/modData.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"

namespace policies::modRecibos {

const char* const PaidInstalmentsText = "Não é possível apagar este registo porque o cliente já realizou pagamentos.";

bool RemoveReceipt(long Recibo_ID)
{
    db::Connection& cn = Data.SqlServer();
    const std::string id = modData::FormatSQLValue(core::Variant(Recibo_ID), 2);
    // The caller's unit holds the receipt's money lock: a payment recorded since the caller looked
    // waited for it, and is seen here. The row is held to the end of the unit.
    db::Recordset(cn, "SELECT recibo_id FROM tbClientes_Rarireze_Recibos WITH (UPDLOCK) WHERE recibo_id = " + id);
    if (!db::Recordset(
             cn, "SELECT TOP 1 p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id +
                     " AND ISNULL(pago, 0) <> 0")
             .EOF())
        return false;
    cn.Execute("UPDATE tbGuias_Details SET recibo_id = NULL WHERE recibo_id = " + id);
    // The notice kinds 2 and 6 name an instalment, the others the receipt.
    cn.Execute("DELETE FROM tbMailling_Details WHERE (tipo_id = 2 OR tipo_id = 6) AND related_id IN (SELECT "
               "p_pagamento_id FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " +
               id + ")");
    cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + id +
               " AND ISNULL(pago, 0) = 0");
    cn.Execute("DELETE FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + id);
    cn.Execute("DELETE FROM tbMailling_Details WHERE tipo_id<>2 and tipo_id<>6 AND related_id = " + id);
    return true;
}

} // namespace policies::modRecibos
