#include "policies/ledger/modFechos.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "policies/host/Trap.h"

#include <optional>
#include <tuple>

namespace policies::modFechos {

namespace {

// The latest closing in force; nothing when there is none. A missing connection fails as a closed
// one does (3709, which is not reported).
std::optional<core::DateTime> MaxClosing(db::Connection* Connection)
{
    if (!Connection) db::RaiseDb(db::adErrInvalidConnection);
    db::Recordset rs(*Connection, "SELECT MAX(data) as max_data FROM tbFechos WHERE (anulado is null OR anulado = 0)");
    if (rs.EOF()) return std::nullopt;
    const core::Variant value = rs["max_data"].Value();
    rs.Close();
    if (value.IsNull()) return std::nullopt;
    return core::CDate(value);
}

} // namespace

const char* const UnansweredText =
    "Não foi possível confirmar o periodo de fecho porque a ligação ao servidor de dados foi perdida. Nada foi gravado.";

core::DateTime FailedClosingDate() { return core::FromCivil({9999, 12, 31, 23, 59, 59}); }

bool IsClosedDate(const core::Variant& DataRegisto, db::Connection* Connection)
{
    return ClosedDateState(DataRegisto, Connection) != ClosedState::Open;
}

ClosedState ClosedDateState(const core::Variant& DataRegisto, db::Connection* Connection)
{
    if (DataRegisto.IsNull()) return ClosedState::Open;
    return Trap("modFechos", "IsClosedDate", ClosedState::Unanswered, [&] {
        const std::optional<core::DateTime> closing = MaxClosing(Connection);
        if (!closing) return ClosedState::Open;
        // The whole closing day is closed, whatever the closing's own time; compared on the calendar
        // parts so no rounding of the serial decides the last second.
        const core::CivilDateTime end = core::ToCivil(*closing);
        const core::CivilDateTime date = core::ToCivil(core::CDate(DataRegisto));
        return std::tie(date.year, date.month, date.day, date.hour, date.minute, date.second) <=
                       std::make_tuple(end.year, end.month, end.day, 23, 59, 59)
                   ? ClosedState::Closed
                   : ClosedState::Open;
    });
}

core::DateTime LastClosedDate(db::Connection* Connection)
{
    return Trap("modFechos", "LastClosedDate", FailedClosingDate(), [&] {
        const std::optional<core::DateTime> closing = MaxClosing(Connection);
        return closing ? *closing : core::NoDate;
    });
}

} // namespace policies::modFechos
