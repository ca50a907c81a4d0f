#pragma once
// The date checks a premium receipt passes before it is verified against a control guide: its
// emission, due and resolution dates must be no more than 60 days old by the server's clock, and its
// period must lie within the term's and not end before it starts. Each failed check is a warning the
// user may pass; the window asks them one at a time, in order.
#include "platform/core/DateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace policies::receipts {

// The receipt's five dates and the term's two, as the boxes read (01-01-1900 for an empty box).
struct ReceiptDates
{
    core::DateTime Emissao, Vencimento, Resolucao, Inicio, Fim;
    core::DateTime TermInicio, TermFim;
};

// The box a warning is about.
enum class DateBox { Emissao, Vencimento, Resolucao, Inicio, Fim };

struct DateWarning
{
    int check = 0; // its place in the order of the checks, from 0
    DateBox box = DateBox::Emissao;
    std::string text;
};

// The number of checks, in their order: the three ages, then the five period tests.
inline constexpr int DateCheckCount = 8;

// The first check from `from` on that warns, or nothing. The server's date and time is read afresh
// for each age check.
std::optional<DateWarning> FirstDateWarning(const ReceiptDates& dates, const std::function<core::DateTime()>& serverNow,
                                            int from = 0);

// A warning as the user reads it: the text, then the question whether to go on.
std::string DateWarningPrompt(const DateWarning& warning);

} // namespace policies::receipts
