#include "platform/core/HtmlEntities.h"

#include <string_view>
#include <utility>

namespace core {

namespace {

constexpr std::pair<std::string_view, std::string_view> kLetters[] = {
    {"À", "&Agrave;"}, {"Á", "&Aacute;"}, {"Â", "&Acirc;"},  {"Ã", "&Atilde;"}, {"È", "&Egrave;"},
    {"É", "&Eacute;"}, {"Ê", "&Ecirc;"},  {"Ì", "&Igrave;"}, {"Í", "&Iacute;"}, {"Î", "&Icirc;"},
    {"Ò", "&Ograve;"}, {"Ó", "&Oacute;"}, {"Ô", "&Ocirc;"},  {"Õ", "&Otilde;"}, {"Ù", "&Ugrave;"},
    {"Ú", "&Uacute;"}, {"Û", "&Ucirc;"},  {"à", "&agrave;"}, {"á", "&aacute;"}, {"â", "&acirc;"},
    {"ã", "&atilde;"}, {"è", "&egrave;"}, {"é", "&eacute;"}, {"ê", "&ecirc;"},  {"ì", "&igrave;"},
    {"í", "&iacute;"}, {"î", "&icirc;"},  {"ò", "&ograve;"}, {"ó", "&oacute;"}, {"ô", "&ocirc;"},
    {"õ", "&otilde;"}, {"ù", "&ugrave;"}, {"ú", "&uacute;"}, {"û", "&ucirc;"},  {"€", "&euro;"},
    {"Ç", "&Ccedil;"}, {"ç", "&ccedil;"},
};

} // namespace

void EncodeLetterReferences(std::string& text)
{
    constexpr std::string_view doubled = "Ã©";
    std::string out;
    std::size_t from = 0; // text up to here is in out (once out is used)
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::string_view rest(text.data() + i, text.size() - i);
        std::string_view letter, reference;
        if (rest.starts_with(doubled)) {
            letter = doubled;
            reference = "&eacute;";
        } else {
            for (const auto& [l, r] : kLetters)
                if (rest.starts_with(l)) {
                    letter = l;
                    reference = r;
                    break;
                }
        }
        if (letter.empty()) {
            ++i;
            continue;
        }
        out.append(text, from, i - from);
        out += reference;
        i += letter.size();
        from = i;
    }
    if (from == 0) return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

} // namespace core
