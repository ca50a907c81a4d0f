#include "platform/ui/Clipboard.h"

#include "platform/ui/detail/Bridge.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

void ClipboardObject::Clear() const
{
    detail::EnsureApplication();
    QGuiApplication::clipboard()->clear();
}

std::string ClipboardObject::GetText() const
{
    detail::EnsureApplication();
    return detail::S(QGuiApplication::clipboard()->text());
}

void ClipboardObject::SetText(const std::string& text) const
{
    detail::EnsureApplication();
    QGuiApplication::clipboard()->setText(detail::Q(text));
}

} // namespace ui
