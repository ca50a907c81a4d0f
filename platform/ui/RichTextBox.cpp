#include "platform/ui/RichTextBox.h"

#include "platform/core/Utf8.h"

#include "platform/ui/detail/Bridge.h"

#include <QTextCursor>
#include <QTextEdit>

#include <cctype>
#include <cstdlib>

namespace ui {

using detail::Q;
using detail::S;

namespace {
QString FromPlatform(const std::string& s)
{
    QString in = Q(s);
    in.replace("\r\n", "\n");
    in.replace('\r', '\n');
    return in;
}
std::string ToPlatform(QString s)
{
    s.replace("\n", "\r\n");
    return S(s);
}

// Windows-1252 codes 0x80..0x9F.
const char16_t cp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                 0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
char16_t FromCp1252(int b) { return b >= 0x80 && b < 0xA0 ? cp1252High[b - 0x80] : char16_t(b); }
} // namespace

std::string PlainTextOfRtf(const std::string& rtf)
{
    if (rtf.rfind("{\\rtf", 0) != 0) return rtf;
    QString out;
    struct Group {
        bool skip;
        int uc;
    };
    std::vector<Group> stack{{false, 1}};
    int skipChars = 0;
    size_t i = 0;
    const size_t n = rtf.size();
    // Destinations whose text is not part of the document.
    static const char* const skipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer",
                                          "object", "listtable", "listoverridetable", "rsidtbl", "generator",
                                          "themedata", "datastore", "latentstyles", "xmlnstbl"};
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1) stack.pop_back();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (skipChars > 0)
                --skipChars;
            else if (!stack.back().skip)
                out += FromCp1252(static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n) break;
        const char next = rtf[i + 1];
        if (next == '\\' || next == '{' || next == '}') {
            if (!stack.back().skip) out += QChar(next);
            i += 2;
            continue;
        }
        if (next == '\'') {
            const int b = static_cast<int>(std::strtol(rtf.substr(i + 2, 2).c_str(), nullptr, 16));
            if (skipChars > 0)
                --skipChars;
            else if (!stack.back().skip)
                out += QChar(FromCp1252(b));
            i += 4;
            continue;
        }
        if (next == '*') {
            stack.back().skip = true;
            i += 2;
            continue;
        }
        if (next == '~') {
            if (!stack.back().skip) out += QChar(0xA0);
            i += 2;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        const std::string word = rtf.substr(i + 1, j - i - 1);
        size_t k = j;
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
        }
        const bool hasParam = k > j;
        const long param = hasParam ? std::strtol(rtf.substr(j, k - j).c_str(), nullptr, 10) : 0;
        if (k < n && rtf[k] == ' ') ++k;
        i = k;
        for (const char* s : skipped)
            if (word == s) stack.back().skip = true;
        if (stack.back().skip) continue;
        if (word == "par" || word == "line")
            out += '\n';
        else if (word == "tab")
            out += '\t';
        else if (word == "uc")
            stack.back().uc = static_cast<int>(param);
        else if (word == "u") {
            out += QChar(char16_t(param < 0 ? param + 65536 : param));
            skipChars = stack.back().uc;
        }
    }
    // The closing paragraph mark of the document is not part of its text.
    if (out.endsWith('\n')) out.chop(1);
    return ToPlatform(out);
}

std::string RtfOfPlainText(const std::string& text)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}}\r\n"
                      "\\viewkind4\\uc1\\pard\\f0\\fs17 ";
    const QString t = FromPlatform(text);
    for (QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u == '\n')
            out += "\\par\r\n";
        else if (u == '\\' || u == '{' || u == '}')
            out += std::string("\\") + char(u);
        else if (u == '\t')
            out += "\\tab ";
        else if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + std::to_string(u > 32767 ? int(u) - 65536 : int(u)) + "?";
    }
    out += "\\par\r\n}\r\n";
    return out;
}

std::string RtfFragmentOfPlainText(const std::string& text)
{
    static const char* const hex = "0123456789abcdef";
    std::string out;
    const std::u32string t = core::utf8::Decode(text);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t u = t[i];
        if (u == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
        if (u == '\n' || u == '\r') {
            out += "\\par\r\n";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += std::string("\\") + char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else if (const int code = core::utf8::ToCp1252(u); code > 127) {
            out += std::string("\\'") + hex[code >> 4] + hex[code & 15];
        } else {
            // UTF-16 units, as signed 16-bit numbers.
            const auto unit = [&](long n) { out += "\\u" + std::to_string(n > 32767 ? n - 65536 : n) + "?"; };
            if (u > 0xFFFF) {
                unit(0xD800 + ((long(u) - 0x10000) >> 10));
                unit(0xDC00 + ((long(u) - 0x10000) & 0x3FF));
            } else {
                unit(long(u));
            }
        }
    }
    return out;
}

RichTextBox::RichTextBox(Place place, std::string name, const Rect& rect)
    : Control(place, std::move(name), rect, "RichTextBox")
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    edit_ = new QTextEdit;
    edit_->setAcceptRichText(false);
    QObject::connect(edit_, &QTextEdit::textChanged, [this] {
        if (!Programmatic()) Change();
    });
    Attach(edit_);
    Watch(edit_->viewport());
}

std::string RichTextBox::Text() const { return ToPlatform(edit_->toPlainText()); }

void RichTextBox::SetText(const std::string& text)
{
    if (text == Text()) return;
    {
        ProgrammaticScope scope(*this);
        edit_->setPlainText(FromPlatform(text));
    }
    Change();
}

std::string RichTextBox::TextRTF() const
{
    const std::string text = Text();
    if (!rtf_.empty() && text == textOfRtf_) return rtf_;
    return RtfOfPlainText(text);
}

void RichTextBox::SetTextRTF(const std::string& rtf)
{
    const std::string text = PlainTextOfRtf(rtf);
    const bool changed = text != Text();
    {
        ProgrammaticScope scope(*this);
        edit_->setPlainText(FromPlatform(text));
    }
    rtf_ = rtf;
    textOfRtf_ = Text();
    if (changed) Change();
}

long RichTextBox::SelStart() const { return edit_->textCursor().selectionStart(); }

void RichTextBox::SetSelStart(long start)
{
    QTextCursor c = edit_->textCursor();
    c.setPosition(static_cast<int>(std::clamp<long>(start, 0, edit_->toPlainText().size())));
    edit_->setTextCursor(c);
}

long RichTextBox::SelLength() const
{
    const QTextCursor c = edit_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::SetSelLength(long length)
{
    QTextCursor c = edit_->textCursor();
    const long start = c.selectionStart();
    c.setPosition(static_cast<int>(start));
    c.setPosition(static_cast<int>(std::clamp<long>(start + length, start, edit_->toPlainText().size())),
                  QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
}

std::string RichTextBox::SelText() const
{
    return ToPlatform(edit_->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

void RichTextBox::SetLocked(bool locked)
{
    locked_ = locked;
    edit_->setReadOnly(locked);
}

} // namespace ui
