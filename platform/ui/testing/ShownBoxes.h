#pragma once
// The window system's own message and input boxes, shown where no person watches: each box is read
// as it is drawn and then closed (its default button; Cancel for an input box) as soon as it is up.
// For a test of what a box shows; modal windows and popups go as the prompt script runs them.
#include "platform/ui/testing/PromptScript.h"

#include <string>
#include <vector>

namespace ui::testkit {

struct ShownBox
{
    std::string title;
    std::string text;       // its label's text
    bool plainText = false; // the label shows its text as written, never as markup
    int lines = 0;          // the lines the label's text takes on the screen
    long watchedPixels = 0; // the box's pixels of the watched colour
};

class ShownBoxes : public PromptScript
{
public:
    // watched: a colour (0xRRGGBB) counted in each box's picture.
    explicit ShownBoxes(unsigned watched = 0xFF0000) : watched_(watched) {}

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;

    // The boxes shown so far, oldest first.
    const std::vector<ShownBox>& Boxes() const { return boxes_; }

private:
    void ReadAndCloseNext();

    unsigned watched_;
    std::vector<ShownBox> boxes_;
};

} // namespace ui::testkit
