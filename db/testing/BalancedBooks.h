#pragma once
// The books of a catalog as a test checks them after a write: every ledger entry balances, and every
// contact's accumulated totals are the sum of its current-account rows.
#include "platform/db/Connection.h"

namespace dbschema {

void ExpectBalancedBooks(db::Connection& cn);

} // namespace dbschema
