#include "policies/amendments/logic/ActaReport.h"

#include "common/HtmlText.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/HtmlEntities.h"

#include <utility>

using core::Variant;

namespace policies::amendments {

namespace {

// Every occurrence of find, exactly, in one pass over text.
void ReplaceAll(std::string& text, const std::string& find, const std::string& with)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + find.size();
    }
    if (from == 0) return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

} // namespace

std::string Pt(const std::string& text)
{
    std::string out = HtmlText::Escape(text);
    core::EncodeLetterReferences(out);
    static const std::pair<const char*, const char*> passes[] = {
        {"ª", "&ordf;"}, {"º", "&ordm;"}, {"\n\r", "<BR>"}, {"\r\n", "<BR>"}, {"\n", "<BR>"}, {"\r", "<BR>"},
    };
    for (const auto& [find, with] : passes) ReplaceAll(out, find, with);
    return out;
}

std::string StatusMark(long state, const std::string& stateText, long n)
{
    if (state == 3 || state == 4) return "(" + stateText + ")";
    if ((state == 1 || state == 2) && n > 0) return "(" + std::to_string(n + 1) + "ª via)";
    return "";
}

std::string EffectDate(const Variant& date)
{
    if (date.IsNull() || date.IsEmpty()) return "";
    if (core::CDbl(date) == core::CDbl(Variant(core::DateSerial(1900, 1, 1)))) return "";
    return core::Format(date, "dd-mm-yyyy Hh:Nn");
}

std::string MergeActaReport(const std::string& text, const ActaReportValues& v)
{
    const std::pair<std::string, const std::string*> placeholders[] = {
        {"acta_no", &v.acta_no},         {"status_descrit", &v.status_descrit},   {"apolice_no", &v.apolice_no},
        {"risco_descrit", &v.risco_descrit}, {"cliente_descrit", &v.cliente_descrit}, {"data_efeito", &v.data_efeito},
        {"tipo_descrit", &v.tipo_descrit}, {"obs_descrit", &v.obs_descrit},       {"user_descrit", &v.user_descrit},
    };
    std::string forms[std::size(placeholders)];
    for (std::size_t i = 0; i < std::size(placeholders); ++i) forms[i] = Pt(*placeholders[i].second);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        bool merged = false;
        for (std::size_t i = 0; i < std::size(placeholders) && !merged; ++i) {
            const std::string& word = placeholders[i].first;
            if (text.compare(at, word.size(), word) == 0) {
                out += forms[i];
                at += word.size();
                merged = true;
            }
        }
        if (!merged) out += text[at++];
    }
    return out;
}

} // namespace policies::amendments
