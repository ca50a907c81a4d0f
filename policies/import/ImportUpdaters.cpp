#include "policies/import/ImportUpdaters.h"

#include "common/modData.h"
#include "common/modErrors.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/import/ImportFrame.h"

#include <cmath>
#include <optional>

namespace policies::modImport {

using core::Currency;
using core::Variant;

namespace {

// What one updater decided: nothing to do, or the literal to write and the two logged texts.
struct Change
{
    std::string literal;
    std::string shownNew;
    std::optional<std::string> shownStored; // none: the stored value was Null
};

// The shared sequence: the decision (which may raise on a value of the wrong kind), the probe and
// the lost-transaction test, the guard, the UPDATE and the entry. Errors are reported bare.
template <class Decide>
bool Update(StoredReceipt& s, const char* procedure, const std::string& column, const std::string& label,
            Decide&& decide)
{
    std::optional<Change> change;
    try {
        if (!modData::CheckField(s.row, column, ComponentTexts)) return true;
        change = decide(s.row[column].Value());
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportBareError(ComponentTexts, "Recibos", procedure, e.number, e.description);
        return false;
    }
    if (!change) return true;
    db::Connection* cn = &s.frame.Connection();
    if (!modSQLConnection::SQLCheckConnection(Data, nullptr, cn, false, true).empty()) return false;
    if (Data.bSQLTransactionLost) return false;
    s.frame.WriteGuard();
    try {
        Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Recibos SET " + modData::SQLIdentifier(column) + " = " +
                                 change->literal +
                                 " WHERE recibo_id = " + modData::FormatSQLValue(Variant(s.Recibo_ID), 2));
    } catch (...) {
        const modErrors::TrappedError e = modErrors::CurrentError();
        modErrors::ReportBareError(ComponentTexts, "Recibos", procedure, e.number, e.description);
        return false;
    }
    s.ChangeLog += "\n" + label + ": " + (change->shownStored ? *change->shownStored : std::string("(vazio)")) +
                   " -> " + change->shownNew;
    return true;
}

std::string Day(const Variant& v) { return core::Format(Variant(core::CDate(v)), "dd-mm-yyyy"); }

bool IsWhole(double v) { return std::floor(v) == v && std::fabs(v) < 9.0e15; }

// The plain text of a value given for a stored Null: a number unrounded.
std::string Plain(const Variant& v) { return core::CStr(v); }

// Numbers, amounts and fractions share the guard on 0 and the number literal.
template <class Differ>
std::optional<Change> Numeric(const Variant& stored, const Variant& value, bool force, Differ&& differ)
{
    if (value.IsNull()) return std::nullopt;
    if (!force && core::CDbl(value) == 0) return std::nullopt;
    Change c{modData::FormatSQLValue(value, 2), {}, {}};
    if (stored.IsNull()) {
        c.shownNew = Plain(value);
        return c;
    }
    if (!differ(stored, value)) return std::nullopt;
    c.shownStored = LogNumber(core::CDbl(stored));
    c.shownNew = LogNumber(core::CDbl(value));
    return c;
}

} // namespace

std::string LogNumber(double value) { return core::CStr(Variant(core::Round(value, 6))); }

bool iUpdateDate(StoredReceipt& s, const std::string& column, const Variant& value, const std::string& label)
{
    if (value.IsNull()) return true;
    return Update(s, "iUpdateDate", column, label, [&](const Variant& stored) -> std::optional<Change> {
        const core::DateTime d = core::CDate(value);
        if (d.Serial() == 0 || Day(Variant(d)) == "01-01-1900") return std::nullopt;
        Change c{modData::FormatSQLValue(Variant(d), 1), Day(Variant(d)), {}};
        if (!stored.IsNull()) {
            if (Day(stored) == c.shownNew) return std::nullopt;
            c.shownStored = Day(stored);
        }
        return c;
    });
}

bool iUpdateText(StoredReceipt& s, const std::string& column, const Variant& value, const std::string& label)
{
    if (value.IsNull()) return true;
    return Update(s, "iUpdateText", column, label, [&](const Variant& stored) -> std::optional<Change> {
        const std::string text = core::Trim(core::CStr(value));
        if (text.empty()) return std::nullopt;
        Change c{modData::FormatSQLValue(Variant(text), 3), text, {}};
        if (!stored.IsNull()) {
            const std::string old = core::CStr(stored);
            if (core::UCase(old) == core::UCase(text)) return std::nullopt;
            c.shownStored = old;
        }
        return c;
    });
}

bool iUpdateNumber(StoredReceipt& s, const std::string& column, const Variant& value, const std::string& label,
                   bool force)
{
    if (value.IsNull()) return true;
    return Update(s, "iUpdateNumber", column, label, [&](const Variant& stored) {
        return Numeric(stored, value, force, [](const Variant& a, const Variant& b) {
            const double oldValue = core::CDbl(a), newValue = core::CDbl(b);
            // Ids and flags exactly: a rounded comparison would take large ids as equal.
            if (IsWhole(oldValue) && IsWhole(newValue)) return newValue > oldValue;
            return core::Round(newValue, 10) - core::Round(oldValue, 10) > 0.001;
        });
    });
}

bool iUpdateValue(StoredReceipt& s, const std::string& column, const Variant& value, const std::string& label,
                  bool force)
{
    if (value.IsNull()) return true;
    return Update(s, "iUpdateValue", column, label, [&](const Variant& stored) {
        return Numeric(stored, value, force, [](const Variant& a, const Variant& b) {
            return core::CCur(core::Round(Variant(core::CCur(a)), 2)) != core::CCur(core::Round(Variant(core::CCur(b)), 2));
        });
    });
}

bool iUpdatePercent(StoredReceipt& s, const std::string& column, const Variant& value, const std::string& label,
                    bool force)
{
    if (value.IsNull()) return true;
    return Update(s, "iUpdatePercent", column, label, [&](const Variant& stored) {
        return Numeric(stored, value, force, [](const Variant& a, const Variant& b) {
            return core::Round(core::CDbl(a), 4) != core::Round(core::CDbl(b), 4);
        });
    });
}

} // namespace policies::modImport
