#pragma once
// The window system's own texts (context menus of the text boxes, standard buttons, the file
// dialogs) in European Portuguese, from a table of our own installed when the application starts.
#include <QTranslator>

namespace ui::detail {

class PortugueseTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// The input box's buttons, set as the message boxes set theirs.
inline constexpr const char* InputBoxOk = "OK";
inline constexpr const char* InputBoxCancel = "Cancelar";

} // namespace ui::detail
