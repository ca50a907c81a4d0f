#pragma once
// The error tail of the search component: its reports carry "Viveziver" and "SHAREQRY.EXE", send the
// bare description and skip only errors 0 and 3709.
#include "common/modErrors.h"

#include <string_view>
#include <utility>

namespace search {

inline constexpr modErrors::ErrorSource ComponentTexts{"Viveziver", "SHAREQRY.EXE"};

// Trap(object, procedure, fallback, body) in the bare form; a body that returns nothing gives
// true when it ran to its end.
class BareTail
{
public:
    constexpr explicit BareTail(modErrors::ErrorSource source) : tail_(source) {}
    const modErrors::ErrorSource& Source() const { return tail_.Source(); }

    template <class F, class Body>
    auto operator()(std::string_view object, std::string_view procedure, F&& fallback, Body&& body) const
    {
        return tail_.Bare(object, procedure, std::forward<F>(fallback), body);
    }
    template <class Body> bool operator()(std::string_view object, std::string_view procedure, Body&& body) const
    {
        auto wrapped = [&] { return body(), true; };
        return tail_.Bare(object, procedure, false, wrapped);
    }

private:
    modErrors::ErrorTail tail_;
};

inline constexpr BareTail Trap{ComponentTexts};

// The print commands' rule, inside a catch block: 0 and -2147418105 pass unreported, 3709 is
// reported.
inline constexpr long errPrintSkipped = -2147418105;
inline void ReportPrintError(std::string_view object, std::string_view procedure)
{
    const auto e = modErrors::CurrentError();
    if (e.number == 0 || e.number == errPrintSkipped) return;
    modErrors::ReportEveryError(ComponentTexts, object, procedure, e.number, e.description);
}
// The bare tail's report, inside a catch block (0 and 3709 pass unreported).
inline void ReportBareError(std::string_view object, std::string_view procedure)
{
    const auto e = modErrors::CurrentError();
    modErrors::ReportBareError(ComponentTexts, object, procedure, e.number, e.description);
}

} // namespace search
