#pragma once
// The suite's notes control: a rich text box whose stored form (TextRTF) is what a notes column keeps
// and whose plain text (Text) says whether anything was written. Change fires on every change of
// the text, typed or set from code.
#include "common/modFormDataOperations.h"
#include "platform/ui/RichTextBox.h"

#include <string>

class ucVxObs : public ui::RichTextBox, public modFormDataOperations::NotesControl
{
public:
    ucVxObs(ui::Place place, std::string name, const ui::Rect& rect);

    std::string Text() const { return RichTextBox::Text(); }
    void SetText(const std::string& text) override { RichTextBox::SetText(text); }
    std::string TextRTF() const { return RichTextBox::TextRTF(); }
    void SetTextRTF(const std::string& rtf) override { RichTextBox::SetTextRTF(rtf); }
};
