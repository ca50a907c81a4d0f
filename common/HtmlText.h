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

} // namespace HtmlText
