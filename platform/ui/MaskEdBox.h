#pragma once
// The masked edit box. Mask characters: # digit, 9 optional digit, ? letter, A letter or digit,
// a optional letter or digit, & any character, C optional character, \ the next one literal,
// > and < upper and lower case from there on; anything else is a literal shown as it is.
#include "platform/ui/Control.h"

#include <string>
#include <vector>

class QLineEdit;

namespace ui {

class MaskEdBox : public Control
{
public:
    MaskEdBox(Place place, std::string name, const Rect& rect, std::string mask = {});

    const std::string& Mask() const { return mask_; }
    // Changing the mask empties the box to the new mask's prompts.
    void SetMask(const std::string& mask);
    const std::string& PromptChar() const { return promptChar_; }
    void SetPromptChar(const std::string& character);
    // The display format the windows read (the box keeps it, the windows format with it).
    const std::string& Format() const { return format_; }
    void SetFormat(std::string format) { format_ = std::move(format); }

    // The text with the mask's literals and the prompt characters of empty places.
    std::string Text() const;
    // With a mask, a text that does not fit it raises 380. A different text raises Change.
    void SetText(const std::string& text);
    // The characters typed, without literals and prompts.
    std::string ClipText() const;
    // The mask with every place shown as the prompt character: the box when nothing is typed.
    std::string EmptyText() const;
    long SelStart() const;
    void SetSelStart(long start);
    long SelLength() const;
    void SetSelLength(long length);
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    long MaxLength() const { return maxLength_; }
    void SetMaxLength(long length);

    bool Focusable() const override { return true; }

    Event<void()> Change;
    // A typed character that its place does not take.
    Event<void(std::string invalidText, int startPosition)> ValidationError;

protected:
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    struct Place_ {
        bool literal = false;
        char32_t character = 0; // literal, or the mask character of the place
        int caseMode = 0;       // 1 upper, -1 lower
    };
    void Parse();
    bool Fits(char32_t c, const Place_& place) const;
    bool EditKey(QEvent* event);
    void Put(const std::u32string& text, long cursor, bool raiseChange);
    std::u32string Current() const;

    QLineEdit* line_ = nullptr;
    std::string mask_;
    std::string promptChar_ = "_";
    std::string format_;
    std::vector<Place_> places_;
    bool locked_ = false;
    long maxLength_ = 64;
};

} // namespace ui
