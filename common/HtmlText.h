#pragma once
// Text merged into an HTML document (a mail body, a report) as text, never as markup.
#include <string>

namespace HtmlText {

// &, <, >, " and ' as HTML character references.
inline std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The same for a value merged into a template: the X of every "FX" becomes a reference too, so that
// the value reads the same but never as a placeholder ("FX…FX") to a later merge.
inline std::string EscapeMerged(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : Escape(text)) {
        if ((c == 'X' || c == 'x') && !out.empty() && (out.back() == 'F' || out.back() == 'f'))
            out += c == 'X' ? "&#88;" : "&#120;";
        else
            out += c;
    }
    return out;
}

} // namespace HtmlText
