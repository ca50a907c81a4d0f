#pragma once
// Text typed or stored, shown as it is: never read as markup, with its line breaks.
#include "platform/ui/detail/Bridge.h"

#include <QString>
#include <QTextDocument>

#include <string>

namespace ui::detail {

// A tooltip has no text format of its own and takes what looks like markup for markup: such a
// text goes to it escaped, its blanks and line breaks kept.
inline QString PlainToolTip(const std::string& text)
{
    const QString q = Q(text);
    return Qt::mightBeRichText(q) ? Qt::convertFromPlainText(q, Qt::WhiteSpacePre) : q;
}

} // namespace ui::detail
