#pragma once
#include "platform/ui/Control.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

class TextBox : public Control
{
public:
    TextBox(Place place, std::string name, const Rect& rect, std::string text = {});
    TextBox(const TextBox& model, int index);

    // Setting a different text raises Change (from code as from typing).
    std::string Text() const;
    void SetText(const std::string& text);
    // Selection, counted in characters from 0.
    long SelStart() const;
    void SetSelStart(long start);
    long SelLength() const;
    void SetSelLength(long length);
    std::string SelText() const;
    // Replaces the selection (or inserts at the caret) and raises Change.
    void SetSelText(const std::string& text);

    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    // 0 for no limit.
    long MaxLength() const { return maxLength_; }
    void SetMaxLength(long length);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool multiLine);
    // One character shown in place of each typed one ("" shows the text).
    const std::string& PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const std::string& character);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // 0 none, 1 horizontal, 2 vertical, 3 both (multi-line boxes only).
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int value);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    bool Focusable() const override { return true; }

    Event<void()> Change;

protected:
    QWidget* FocusWidget() const override;
    bool OnWidgetEvent(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ApplyOptions();

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* edit_ = nullptr;
    bool locked_ = false;
    long maxLength_ = 0;
    bool multiLine_ = false;
    std::string passwordChar_;
    int alignment_ = vbLeftJustify;
    int scrollBars_ = 0;
    int borderStyle_ = 1;
};

} // namespace ui
