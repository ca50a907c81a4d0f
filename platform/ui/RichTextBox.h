#pragma once
// The rich text box: Text is the plain text (CR LF line breaks), TextRTF the stored content.
// A TextRTF written is read back unchanged until the text is edited.
#include "platform/ui/Control.h"

class QTextEdit;

namespace ui {

class RichTextBox : public Control
{
public:
    RichTextBox(Place place, std::string name, const Rect& rect);

    std::string Text() const;
    void SetText(const std::string& text);
    std::string TextRTF() const;
    void SetTextRTF(const std::string& rtf);
    long SelStart() const;
    void SetSelStart(long start);
    long SelLength() const;
    void SetSelLength(long length);
    std::string SelText() const;
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);

    bool Focusable() const override { return true; }

    Event<void()> Change;

private:
    QTextEdit* edit_ = nullptr;
    bool locked_ = false;
    std::string rtf_;
    std::string textOfRtf_;
};

// Plain text of an RTF document, and an RTF document holding a plain text.
std::string PlainTextOfRtf(const std::string& rtf);
std::string RtfOfPlainText(const std::string& text);
// The body RtfOfPlainText writes, without the document's header and closing, for a value set into an
// RTF document: backslash and braces escaped, Windows-1252 characters above 127 as \'xx, any other
// character as \uN?, line breaks as \par.
std::string RtfFragmentOfPlainText(const std::string& text);

} // namespace ui
