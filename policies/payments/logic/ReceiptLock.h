#pragma once
// Locking reads that make two people changing the same receipt's plan or route, or spending the same
// client's credit, take turns: each holds its row until the caller's transaction ends, and the
// second one reads what the first committed.
#include "platform/core/Variant.h"

namespace db {
class Connection;
}

namespace policies::payments {

// Holds the receipt's money lock (policies/host/WriteLocks.h) and then its row; its route (p_directo)
// as stored now, Empty when the receipt is gone.
core::Variant LockReceiptRoute(db::Connection& cn, long reciboId);

// Holds the client's contact row while its credit balance is read and spent.
void LockClientCredit(db::Connection& cn, long contactoId);

} // namespace policies::payments
