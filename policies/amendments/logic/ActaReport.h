#pragma once
// The amendment's e-mail report on values: the HTML form of a merged value, the state's mark, the
// effect date as the report shows it, and the template merged in one pass. No window.
#include "platform/core/Variant.h"

#include <string>

namespace policies::amendments {

// A plain text in the report's HTML form: the markup characters escaped first, so that a typed value
// cannot carry markup, then the accented letters and signs as named entities and the line breaks as
// "<BR>".
std::string Pt(const std::string& text);

// The state's mark: "(" state text ")" for a resolved or cancelled amendment, "(" n + 1 "ª via)" for
// an open one already sent n times, "" otherwise (no state, a first sending, or a state outside 1 to 4).
std::string StatusMark(long state, const std::string& stateText, long n);

// "dd-mm-yyyy Hh:Nn", or "" for 1 January 1900 (no date).
std::string EffectDate(const core::Variant& date);

// The values of the nine placeholders, as plain texts ("" for none).
struct ActaReportValues
{
    std::string acta_no, status_descrit, apolice_no, risco_descrit, cliente_descrit, data_efeito, tipo_descrit,
        obs_descrit, user_descrit;
};

// Every placeholder word (letter case exact) replaced by the Pt form of its value, in one pass: a
// value that holds a placeholder's word is not merged again.
std::string MergeActaReport(const std::string& text, const ActaReportValues& values);

} // namespace policies::amendments
