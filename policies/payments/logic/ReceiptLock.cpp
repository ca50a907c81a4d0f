#include "policies/payments/logic/ReceiptLock.h"

#include "common/modData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/WriteLocks.h"

namespace policies::payments {

core::Variant LockReceiptRoute(db::Connection& cn, long reciboId)
{
    // The receipt's money lock first, as the import's collection takes it: a plan or route changed
    // while the import collects the receipt waits for it, and neither order of the two deadlocks.
    HoldUntilEnd(cn, ReceiptMoneyLock(reciboId));
    db::Recordset rs(cn, "SELECT recibo_id, p_directo FROM tbClientes_Rarireze_Recibos WITH (UPDLOCK) WHERE "
                         "recibo_id = " +
                             modData::FormatSQLValue(core::Variant(reciboId), 2));
    if (rs.EOF()) return core::Variant();
    const core::Variant directo = rs["p_directo"].Value();
    return directo.IsEmpty() ? core::Variant::Null() : directo;
}

void LockClientCredit(db::Connection& cn, long contactoId)
{
    db::Recordset rs(cn, "SELECT contacto_id FROM tbContactos WITH (UPDLOCK) WHERE contacto_id = " +
                             modData::FormatSQLValue(core::Variant(contactoId), 2));
}

} // namespace policies::payments
