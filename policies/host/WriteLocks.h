#pragma once
// Locks a writer takes inside its transaction before it reads what its write depends on, so that a
// second writer of the same item waits for the first to end and then reads what it left. Each lock
// is exclusive, named, and held until the transaction of the connection ends; every writer of an
// item names it the same way, and only through these functions.
//
// One order, so that two writers never wait for each other: a unit takes the locks it needs in this
// order, skipping those it does not need, and never one earlier in it after a later one:
//   1. the receipt number (ReceiptNumberLock)
//   2. the contract (ContractTermsLock)
//   3. the term (TermPremiumsLock)
//   4. the receipt's money (ReceiptMoneyLock)
//   5. then the locking read of the receipt's row or of the client's contact row (WITH (UPDLOCK)).
// The tests' write check (db/testing/WriteCheck.h) fails a unit that writes money without one.
#include <string>

namespace db {
class Connection;
}

namespace policies {

// Holds the lock named resource until cn's open transaction ends. The name is taken in lower case:
// every spelling of it is the same lock, on either engine.
void HoldUntilEnd(db::Connection& cn, const std::string& resource);

// A receipt as the import finds it, by its external id when it has one, else by its number
// (converted): two imports of one receipt never both find it missing.
std::string ReceiptNumberLock(const std::string& convertedNumber, const std::string& auxId);
// A receipt's money: its instalments, their payments, its collection, payout and return.
std::string ReceiptMoneyLock(long reciboId);
// A contract's terms: a renewal and the look for the term it would create, a term's deletion and its
// change in place, the contract's commission agents.
std::string ContractTermsLock(long apoliceMainId);
// A term's premiums, recomputed from its receipts.
std::string TermPremiumsLock(long apoliceId);

// What a writer says when the row it read again under its lock is no longer what the user's window
// showed: another user changed it meanwhile, and nothing of this write was stored.
extern const char* const ChangedMeanwhileText;

} // namespace policies
