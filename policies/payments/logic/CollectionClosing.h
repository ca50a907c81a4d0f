#pragma once
// What closing the collection window writes, decided on values before anything is written.
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <optional>

namespace policies::payments {

// Premiums, advance, provisional and returned premiums, reimbursements and returned ones: the client
// pays, in instalments when the brokerage collects. Every other kind, a Null included, is paid to
// the client in one go.
bool IsPlanKind(const core::Variant& tipoId);

// Whether the receipt, read again under its lock when the window closes, still stands where the
// window shows it: with the insurer or with the brokerage. The window's own handlers move the route
// of the plan kinds, refunds and indemnities as the options change, so a route that differs for
// those was moved by another user (or an import) since; the route of any other kind the window
// never moves, and it is not held to it.
// With the insurer, the receipt's collection mark ("Pagamento efectuado:") is held to what the
// window last read or stored too: the closing writes the box over it.
struct ShownCollection
{
    bool insurer = false;            // the insurer option is selected
    core::Variant tipoId;            // the receipt's kind, as stored
    core::Variant storedRoute;       // p_directo, as stored now
    std::optional<bool> directoDone; // p_directo_efectuado as the window knows it; nothing: not held
    core::Variant storedDone;        // p_directo_efectuado, as stored now
};
bool StandsAsShown(const ShownCollection& shown);

// p_directo_efectuado says the insurer collected the receipt: a number other than 0.
bool DirectoDone(const core::Variant& efectuado);

// The insurer collection's write on closing, or why not.
enum class InsurerClosing {
    Write,       // the insurer fields are written
    Skip,        // nothing of the insurer collection changed
    LockedM1,    // the stored payment date lies in a closed period: not written, the closing goes on
    RefusedM2,   // the new payment date lies before the last closing: nothing written, the window stays
};

struct InsurerClosingFacts
{
    bool mayChangeClosed = false;  // the user holds "#0024"
    bool rowFound = true;          // the receipt's stored collection was read
    core::Variant storedDate;      // p_directo_data (Null when none)
    core::Variant storedEfectuado; // p_directo_efectuado (Null when none)
    core::DateTime newDate;        // the date box; NoDate (01-01-1900) when empty
    bool ticked = false;           // "Pagamento efectuado:"
    core::DateTime lastClosing;    // LastClosedDate; NoDate when there is none
};

// A stored date and a new one differ when both are dates and not equal, or when only the new box
// holds a date: a receipt without a stored payment date is not let through the closed period.
InsurerClosing DecideInsurerClosing(const InsurerClosingFacts& facts);

// The pre-settlement check box against the stored data_pre_liquidacao.
enum class PreSettlement {
    Set,   // ticked, none stored: the server's time is stored
    Keep,  // ticked, a date stored: it stays
    Clear, // unticked: cleared
};
PreSettlement DecidePreSettlement(bool ticked, const core::Variant& stored);

} // namespace policies::payments
