#pragma once
// The history windows' statements and rows, on values: the receipt filter of the three check boxes,
// and one row builder per window (a record in, a list row out), as the policy window's lists have.
#include "policies/policy_window/logic/ListsRows.h"

#include <string>
#include <vector>

namespace policies::histories {

using policy_window::ListRow;
using policy_window::RecordReader;

// The three check boxes of the receipt history.
struct ReceiptFilter
{
    bool aCobranca = true;   // "Recibos à Cobrança"
    bool cobrados = false;   // "Recibos Cobrados"
    bool liquidados = false; // "Recibos Liquidados"
};

// The receipts of a contract under the check boxes, newest emission first; "" when none is ticked
// (nothing is read then). A receipt with no settlement reference counts as not settled.
std::string ReceiptHistorySql(long apoliceMainId, const ReceiptFilter& filter);
// One receipt: emission date (empty when unknown), number, kind, due, start and end dates and the
// four amounts (one blank for each unknown value), the picture of its state code (none for a code
// that is not one of the 25).
ListRow ReceiptHistoryRow(const RecordReader& record);
// Every column ReceiptHistoryRow reads.
const std::vector<std::string>& ReceiptHistoryColumns();

// The annual terms of a contract, by start date (unknown first), then by term.
std::string TermHistorySql(long apoliceMainId);
// One term: start date (empty when unknown), end date, number, state, validity and the three
// premiums (one blank for each unknown value); picture 1.
ListRow TermHistoryRow(const RecordReader& record);

// The amendments of a contract (every term whose row is there), by number.
std::string ActaHistorySql(long apoliceMainId);
// One amendment: date, sending and resolution dates, number (bold), state, policy number, subject
// and author, "  " for each unknown value; its state's picture, open ones emphasised.
ListRow ActaHistoryRow(const RecordReader& record);

// The suspensions of a contract (every term whose row is there), by id.
std::string SuspensaoHistorySql(long apoliceMainId);
// One suspension: start, end, reason, who suspended and who reactivated, "  " for each unknown
// value; picture 1.
ListRow SuspensaoHistoryRow(const RecordReader& record);

} // namespace policies::histories
