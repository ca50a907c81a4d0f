#include "policies/payments/logic/CollectionClosing.h"

#include "platform/core/Conversions.h"

namespace policies::payments {

bool IsPlanKind(const core::Variant& tipoId)
{
    if (tipoId.IsNull() || tipoId.IsEmpty()) return false;
    switch (core::CLng(tipoId)) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

bool StandsAsShown(const ShownCollection& s)
{
    const auto missing = [](const core::Variant& v) { return v.IsNull() || v.IsEmpty(); };
    const long kind = missing(s.tipoId) ? 0 : core::CLng(s.tipoId);
    const bool routed = IsPlanKind(s.tipoId) || kind == 3 || kind == 5 || kind == 7 || kind == 8;
    const bool withInsurer = missing(s.storedRoute) || core::CLng(s.storedRoute) != 0;
    if (routed && withInsurer != s.insurer) return false;
    return !s.insurer || !s.directoDone || DirectoDone(s.storedDone) == *s.directoDone;
}

bool DirectoDone(const core::Variant& efectuado)
{
    return !efectuado.IsNull() && !efectuado.IsEmpty() && core::IsNumeric(efectuado) && core::CDbl(efectuado) != 0;
}

InsurerClosing DecideInsurerClosing(const InsurerClosingFacts& f)
{
    if (f.mayChangeClosed || !f.rowFound) return InsurerClosing::Write;
    const bool storedNone = f.storedDate.IsNull() || f.storedDate.IsEmpty();
    const bool newNone = f.newDate == core::NoDate;
    bool differs;
    if (storedNone)
        differs = !newNone;
    else
        differs = newNone || core::CDate(f.storedDate) != f.newDate;
    if (differs) {
        if (!storedNone && core::CDate(f.storedDate) < f.lastClosing) return InsurerClosing::LockedM1;
        if (f.ticked) return f.newDate < f.lastClosing ? InsurerClosing::RefusedM2 : InsurerClosing::Write;
        return InsurerClosing::Write;
    }
    // The same date: written only while the box agrees with what is stored.
    if (f.storedEfectuado.IsNull() || f.storedEfectuado.IsEmpty()) return InsurerClosing::Write;
    const long stored = core::CLng(f.storedEfectuado) != 0 ? 1 : 0;
    return stored == (f.ticked ? 1 : 0) ? InsurerClosing::Write : InsurerClosing::Skip;
}

PreSettlement DecidePreSettlement(bool ticked, const core::Variant& stored)
{
    if (!ticked) return PreSettlement::Clear;
    return stored.IsNull() || stored.IsEmpty() ? PreSettlement::Set : PreSettlement::Keep;
}

} // namespace policies::payments
