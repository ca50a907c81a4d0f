#include "policies/host/WriteLocks.h"

#include "common/modData.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace policies {

void HoldUntilEnd(db::Connection& cn, const std::string& resource)
{
    // The server names a lock in 255 characters at most: a longer name shares its lock with the
    // names that begin alike, which only makes them wait for each other.
    std::size_t size = std::min<std::size_t>(resource.size(), 255);
    while (size < resource.size() && (static_cast<unsigned char>(resource[size]) & 0xC0) == 0x80)
        --size;
    cn.Execute("EXEC sp_getapplock @Resource = " + modData::FormatSQLValue(core::Variant(resource.substr(0, size)), 3) +
               ", @LockMode = 'Exclusive', @LockOwner = 'Transaction'");
}

const char* const ChangedMeanwhileText =
    "Este registo foi alterado por outro utilizador depois de ter aberto esta janela. Nada foi gravado.";

std::string ReceiptNumberLock(const std::string& convertedNumber, const std::string& auxId)
{
    return auxId.empty() ? "Recibo " + convertedNumber : "Recibo aux " + auxId;
}

std::string ReceiptMoneyLock(long reciboId) { return "Recibo_ID " + std::to_string(reciboId); }

std::string ContractTermsLock(long apoliceMainId) { return "Apolice_Main_ID " + std::to_string(apoliceMainId); }

std::string TermPremiumsLock(long apoliceId) { return "Apolice_ID " + std::to_string(apoliceId); }

} // namespace policies
