#include "platform/ui/TextBox.h"

#include "platform/ui/detail/Bridge.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace ui {

using detail::Q;
using detail::S;

namespace {
// Multi-line boxes keep CR LF line breaks in Text, as the platform's do.
std::string ToPlatform(const QString& s)
{
    QString out = s;
    out.replace("\n", "\r\n");
    return S(out);
}
QString FromPlatform(const std::string& s)
{
    QString in = Q(s);
    in.replace("\r\n", "\n");
    in.replace('\r', '\n');
    return in;
}
} // namespace

TextBox::TextBox(Place place, std::string name, const Rect& rect, std::string text)
    : Control(place, std::move(name), rect, "TextBox")
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    Build();
    ProgrammaticScope scope(*this);
    line_->setText(Q(text));
    line_->setCursorPosition(0);
}

TextBox::TextBox(const TextBox& model, int index)
    : Control(model, index), locked_(model.locked_), maxLength_(model.maxLength_), multiLine_(model.multiLine_),
      passwordChar_(model.passwordChar_), alignment_(model.alignment_), scrollBars_(model.scrollBars_),
      borderStyle_(model.borderStyle_)
{
    Build();
    SetText(model.Text());
}

void TextBox::Build()
{
    if (multiLine_) {
        edit_ = new QPlainTextEdit;
        line_ = nullptr;
        QObject::connect(edit_, &QPlainTextEdit::textChanged, [this] {
            if (Programmatic()) return;
            // What is typed stops at the box's length, a line break counting as the two characters
            // the box's text holds for it.
            const QString text = edit_->toPlainText();
            if (maxLength_ > 0 && text.size() + text.count(QLatin1Char('\n')) > maxLength_) {
                QString kept;
                long used = 0;
                for (const QChar c : text) {
                    const long width = c == QLatin1Char('\n') ? 2 : 1;
                    if (used + width > maxLength_) break;
                    kept += c;
                    used += width;
                }
                ProgrammaticScope scope(*this);
                edit_->setPlainText(kept);
                QTextCursor end = edit_->textCursor();
                end.movePosition(QTextCursor::End);
                edit_->setTextCursor(end);
            }
            Change();
        });
        Attach(edit_);
        Watch(edit_->viewport());
    } else {
        line_ = new QLineEdit;
        edit_ = nullptr;
        QObject::connect(line_, &QLineEdit::textEdited, [this](const QString&) { Change(); });
        Attach(line_);
    }
    ApplyOptions();
}

QWidget* TextBox::FocusWidget() const
{
    if (edit_) return edit_;
    return line_;
}

void TextBox::ApplyOptions()
{
    if (line_) {
        line_->setReadOnly(locked_);
        line_->setMaxLength(maxLength_ > 0 ? static_cast<int>(maxLength_) : 32767);
        line_->setEchoMode(passwordChar_.empty() ? QLineEdit::Normal : QLineEdit::Password);
        line_->setAlignment(detail::ToQtAlignment(alignment_));
        line_->setFrame(borderStyle_ != 0);
    }
    if (edit_) {
        edit_->setReadOnly(locked_);
        edit_->setLineWrapMode((scrollBars_ & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit_->setVerticalScrollBarPolicy((scrollBars_ & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        edit_->setFrameStyle(borderStyle_ ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    }
}

std::string TextBox::Text() const
{
    if (edit_) return ToPlatform(edit_->toPlainText());
    if (line_) return S(line_->text());
    return {};
}

void TextBox::SetText(const std::string& text)
{
    if (text == Text()) return;
    {
        ProgrammaticScope scope(*this);
        if (edit_)
            edit_->setPlainText(FromPlatform(text));
        else if (line_) {
            QString t = Q(text);
            if (maxLength_ > 0 && t.size() > maxLength_) t.truncate(static_cast<int>(maxLength_));
            line_->setText(t);
            line_->setCursorPosition(0);
        }
    }
    Change();
}

long TextBox::SelStart() const
{
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    if (edit_) return edit_->textCursor().selectionStart();
    return 0;
}

void TextBox::SetSelStart(long start)
{
    if (start < 0) start = 0;
    if (line_) {
        line_->deselect();
        line_->setCursorPosition(static_cast<int>(std::min<long>(start, line_->text().size())));
    } else if (edit_) {
        QTextCursor c = edit_->textCursor();
        c.setPosition(static_cast<int>(std::min<long>(start, edit_->toPlainText().size())));
        edit_->setTextCursor(c);
    }
}

long TextBox::SelLength() const
{
    if (line_) return line_->selectedText().size();
    if (edit_) {
        const QTextCursor c = edit_->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

void TextBox::SetSelLength(long length)
{
    const long start = SelStart();
    if (line_) {
        const long max = line_->text().size() - start;
        line_->setSelection(static_cast<int>(start), static_cast<int>(std::clamp(length, 0L, max)));
    } else if (edit_) {
        QTextCursor c = edit_->textCursor();
        c.setPosition(static_cast<int>(start));
        const long max = edit_->toPlainText().size() - start;
        c.setPosition(static_cast<int>(start + std::clamp(length, 0L, max)), QTextCursor::KeepAnchor);
        edit_->setTextCursor(c);
    }
}

std::string TextBox::SelText() const
{
    if (line_) return S(line_->selectedText());
    if (edit_) return ToPlatform(edit_->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
    return {};
}

void TextBox::SetSelText(const std::string& text)
{
    {
        ProgrammaticScope scope(*this);
        if (line_)
            line_->insert(Q(text));
        else if (edit_)
            edit_->textCursor().insertText(FromPlatform(text));
    }
    Change();
}

void TextBox::SetLocked(bool locked)
{
    locked_ = locked;
    ApplyOptions();
}

void TextBox::SetMaxLength(long length)
{
    maxLength_ = length;
    ApplyOptions();
}

void TextBox::SetMultiLine(bool multiLine)
{
    if (multiLine == multiLine_) return;
    const std::string text = Text();
    multiLine_ = multiLine;
    QWidget* old = Widget();
    line_ = nullptr;
    edit_ = nullptr;
    delete old;
    Build();
    ProgrammaticScope scope(*this);
    if (edit_) edit_->setPlainText(FromPlatform(text));
    if (line_) line_->setText(Q(text));
}

void TextBox::SetPasswordChar(const std::string& character)
{
    passwordChar_ = character;
    ApplyOptions();
}

void TextBox::SetAlignment(int alignment)
{
    alignment_ = alignment;
    ApplyOptions();
}

void TextBox::SetScrollBars(int value)
{
    scrollBars_ = value;
    ApplyOptions();
}

void TextBox::SetBorderStyle(int style)
{
    borderStyle_ = style;
    ApplyOptions();
}

bool TextBox::OnWidgetEvent(QObject* watched, QEvent* event) { return Control::OnWidgetEvent(watched, event); }

} // namespace ui
