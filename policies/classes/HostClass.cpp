#include "policies/classes/HostClass.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "policies/host/Data.h"
#include "policies/host/HostRequests.h"
#include "policies/host/HostState.h"
#include "policies/host/Trap.h"
#include "policies/host/modHostConnection.h"
#include "policies/payments/PaymentLink.h"

using core::Variant;

namespace policies {

namespace {

// Object type of a contract, and the right asked of it.
constexpr long ContractObject = 5;
constexpr long OpenRight = 0;

long IdOrZero(db::Recordset& rs, const char* field) { return core::CLng(rs[field].ValueOr(0L)); }

} // namespace

ListPosition ListPosition::Of(const com::Optional& index, const com::Optional& object, const com::Optional& related)
{
    return {OptionalLong(index), OptionalLong(object), OptionalLong(related)};
}

db::Recordset& HostRecordset(const Variant& tRs)
{
    auto rs = tRs.IsObject() ? tRs.ObjectAs<db::RecordsetObject>() : nullptr;
    if (!rs) core::Raise(core::errObjectVariableNotSet);
    return rs->Get();
}

bool FindInHostList(const Variant& tRs, const char* criterion, long key)
{
    db::Recordset& list = HostRecordset(tRs);
    // A list without rows opens nothing.
    if (list.BOF() && list.EOF()) return false;
    list.MoveFirst();
    if (criterion) list.Find(criterion + std::to_string(key));
    return !list.EOF();
}

std::optional<RecordIds> RecordRequest(const Variant& tRs, const Variant& PKey, const RecordQuery& query)
{
    if (!RequestMayGoOn()) return std::nullopt;
    RecordIds ids;
    ids.key = HostKey(PKey);
    if (!FindInHostList(tRs, query.criterion, ids.key)) return std::nullopt;

    {
        db::Recordset rs(Data.SqlServer(), query.sql + modData::FormatSQLValue(ids.key, 2));
        if (!rs.EOF()) {
            ids.apolice_main_id = IdOrZero(rs, "apolice_main_id");
            ids.apolice_id = IdOrZero(rs, "apolice_id");
            ids.contacto_id = IdOrZero(rs, "Contacto_ID");
        }
    }
    if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, ids.apolice_main_id, ContractObject,
                                                  OpenRight)) {
        RefuseOpen();
        return std::nullopt;
    }
    return ids;
}

bool ClassSQLConnect(const char* className, Variant& User, Variant& Password, Variant& cnUser, Variant& cnPassword,
                     Variant& cnInitialCatalog, Variant& cnDataSource, const com::Optional& cnDataSourceSecondary,
                     const com::Optional& Flags)
{
    const bool wasConnected = Data.bSQLConnected;
    const bool connected = Trap(className, "SQLConnect", false, [&] {
        return SQLConnect(core::CStr(User), core::CStr(Password), core::CStr(cnUser), core::CStr(cnPassword),
                          core::CStr(cnInitialCatalog), core::CStr(cnDataSource),
                          core::CStr(cnDataSourceSecondary.ValueOr("")), OptionalLong(Flags));
    });
    if (connected && !wasConnected) payments::TellRecoveredTransfers(0);
    return connected;
}

bool ClassLogin(const char* className, const com::Optional& User, const com::Optional& Password)
{
    const bool wasConnected = Data.bSQLConnected;
    const bool connected = Login(className, core::CStr(User.ValueOr("")), core::CStr(Password.ValueOr("")));
    // The desktop's first connection of the component: payments a process left half-written when it
    // died are undone before anything else is done.
    if (connected && !wasConnected) payments::TellRecoveredTransfers(0);
    return connected;
}

void BroadcastRemoteKey(Variant& ID, com::Optional& flag)
{
    if (!modSQLConnection::SQLCheckConnection(Data).empty()) return;
    Variant& flagValue = flag.Value();
    if (flag.IsMissing()) flagValue = 0L;
    RefreshAllThreads(ID, flagValue);
}

} // namespace policies
