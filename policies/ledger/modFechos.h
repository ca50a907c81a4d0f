#pragma once
// The closed-period rule: whether a date lies in a closed accounting period, and the last closing.
// Both only read, on the connection they are given, inside whatever transaction it holds.
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

namespace db {
class Connection;
}

namespace policies::modFechos {

// True when DataRegisto falls on or before the end (23:59:59) of the day of the latest closing in
// force. A Null date is never closed. A question that cannot be answered (no connection, a query
// error) answers True, so the write is refused.
bool IsClosedDate(const core::Variant& DataRegisto, db::Connection* Connection);

// The same question, telling a closed period from one that could not be read: a writer that
// refuses on Unanswered says the connection failed, not that the period is closed.
enum class ClosedState { Open, Closed, Unanswered };
ClosedState ClosedDateState(const core::Variant& DataRegisto, db::Connection* Connection);

// What a writer refused on Unanswered tells the user.
extern const char* const UnansweredText;

// The latest closing in force, time included; 01-01-1900 when there is none. A question that cannot
// be answered gives FailedClosingDate, after which every date counts as before the closing and the
// change is refused.
core::DateTime LastClosedDate(db::Connection* Connection);

// 31-12-9999 23:59:59: what LastClosedDate answers when it cannot read the closings.
core::DateTime FailedClosingDate();

} // namespace policies::modFechos
