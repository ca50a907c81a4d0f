#include "policies/host/WriteLocks.h"

#include "common/modData.h"
#include "platform/core/Strings.h"
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>

namespace policies {

void HoldUntilEnd(db::Connection& cn, const std::string& resource)
{
    // The engines tell lock names apart byte for byte: one spelling (lower case) for every name, so
    // that "Recibo_ID 2" and "recibo_id 2", or two spellings of one receipt number, are one lock.
    const std::string name = core::LCase(resource);
    // The server names a lock in 255 characters at most: a longer name shares its lock with the
    // names that begin alike, which only makes them wait for each other.
    std::size_t size = std::min<std::size_t>(name.size(), 255);
    while (size < name.size() && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
        --size;
    cn.Execute("EXEC sp_getapplock @Resource = " + modData::FormatSQLValue(core::Variant(name.substr(0, size)), 3) +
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
