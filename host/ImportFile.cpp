#include "host/ImportFile.h"

#include "platform/com/CallByName.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"

#include "platform/core/Utf8.h"
#include "platform/winreg/Files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>

namespace host {

RecordFields FieldsOf(const core::Variant& record)
{
    return [record](const std::string& name) -> std::optional<core::VbVarType> {
        try {
            return com::CallByName(record, name, com::vbGet).VarType();
        } catch (const core::RuntimeError&) {
            return std::nullopt;
        }
    };
}

namespace {

struct Row
{
    int line = 0;
    std::vector<std::string> fields;
    std::size_t count = 0; // fields the line gives (only the first ones are kept)
    // Why the line can't be read as fields; empty when it can.
    std::string error;
};

// "4.000", as the user's figures are written.
std::string Thousands(std::size_t n) { return core::Format(core::Variant(static_cast<long long>(n)), "#,##0"); }

// The bytes of a file or of a text in memory, a piece at a time.
class Source
{
public:
    virtual ~Source() = default;
    // Up to size bytes into buffer; 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    virtual void Rewind() = 0;
    virtual std::uint64_t Size() const = 0;
};

class FileSource : public Source
{
public:
    // Opens a regular file only, without waiting on anything else in its place (a FIFO waits for a
    // writer); error is the system's code when it can't (EINVAL: not a regular file).
    FileSource(const std::string& path, int& error) : file_(winreg::OpenRegularFile(path, error))
    {
        struct stat st{};
        if (file_ && ::fstat(::fileno(file_), &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileSource() override
    {
        if (file_) std::fclose(file_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    std::size_t Read(char* buffer, std::size_t size) override { return std::fread(buffer, 1, size, file_); }
    void Rewind() override
    {
        std::clearerr(file_);
        std::fseek(file_, 0, SEEK_SET);
    }
    std::uint64_t Size() const override { return size_; }

private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

class TextSource : public Source
{
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, text_.size() - at_);
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }
    void Rewind() override { at_ = 0; }
    std::uint64_t Size() const override { return text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

enum class Encoding { Utf8, Cp1252, Utf16LE, Utf16BE };

constexpr std::size_t ChunkSize = 1 << 16;

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char b)
{
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return b >= 0xC2 ? 2 : 0;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return b <= 0xF4 ? 4 : 0;
    return 0;
}

bool Undefined1252(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Turns the bytes of the source into UTF-8 text, a piece at a time.
class Decoder
{
public:
    // Reads the byte-order mark, or the whole source once to tell UTF-8 from Windows-1252; a file
    // that is neither is refused (the reason in error).
    bool Start(Source& source, std::string& error)
    {
        source_ = &source;
        char head[3] = {};
        const std::size_t n = source.Read(head, 3);
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
        source.Rewind();
        if (n >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
            encoding_ = Encoding::Utf16LE, skip_ = 2;
            return true;
        }
        if (n >= 2 && b(0) == 0xFE && b(1) == 0xFF) {
            encoding_ = Encoding::Utf16BE, skip_ = 2;
            return true;
        }
        const bool marked = n == 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF;
        if (marked) skip_ = 3;
        // One pass over the bytes: NUL bytes refuse the file; UTF-8 as long as every sequence is whole.
        std::vector<char> buffer(ChunkSize + 4);
        std::size_t carried = 0;
        int line = 1, invalidLine = 0, undefinedLine = 0;
        for (;;) {
            const std::size_t got = source.Read(buffer.data() + carried, ChunkSize);
            const std::size_t size = carried + got;
            const auto* p = reinterpret_cast<const unsigned char*>(buffer.data());
            std::size_t i = 0;
            while (i < size) {
                const unsigned char c = p[i];
                if (c == 0) {
                    error = "O ficheiro tem caracteres nulos (linha " + std::to_string(line) +
                            "): não é texto em UTF-8 nem em Windows-1252, e um ficheiro em UTF-16 tem de começar "
                            "pela marca da ordem dos bytes.";
                    return false;
                }
                if (c == '\n') ++line;
                if (c < 0x80) {
                    ++i;
                    continue;
                }
                if (Undefined1252(c) && undefinedLine == 0) undefinedLine = line;
                if (invalidLine != 0) {
                    ++i;
                    continue;
                }
                const std::size_t len = SequenceLength(c);
                if (len == 0) {
                    invalidLine = line;
                    ++i;
                    continue;
                }
                if (i + len > size && got != 0) break; // the rest of the sequence is in the next piece
                bool whole = i + len <= size;
                for (std::size_t k = 1; whole && k < len; ++k)
                    whole = (p[i + k] & 0xC0) == 0x80;
                if (whole && len == 3) {
                    const unsigned c1 = p[i + 1];
                    whole = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
                } else if (whole && len == 4) {
                    const unsigned c1 = p[i + 1];
                    whole = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
                }
                if (!whole) {
                    invalidLine = line;
                    ++i;
                    continue;
                }
                i += len;
            }
            carried = size - i;
            std::memmove(buffer.data(), buffer.data() + i, carried);
            if (got == 0) break;
        }
        source.Rewind();
        if (invalidLine != 0) {
            if (marked) {
                error = "O ficheiro começa pela marca do UTF-8 mas não está em UTF-8 (linha " +
                        std::to_string(invalidLine) + ").";
                return false;
            }
            if (undefinedLine != 0) {
                error = "O ficheiro não está em UTF-8 (linha " + std::to_string(invalidLine) +
                        ") e tem bytes que o Windows-1252 não define (linha " + std::to_string(undefinedLine) +
                        "): guarde-o em UTF-8 ou em Windows-1252.";
                return false;
            }
            encoding_ = Encoding::Cp1252;
            skip_ = 0;
        }
        return true;
    }

    // The next piece of text; false at the end. A UTF-16 text that can't be read fails with error.
    bool Next(std::string& text, std::string& error)
    {
        text.clear();
        if (!changed_.empty()) {
            error = changed_;
            return false;
        }
        if (buffer_.empty()) buffer_.resize(ChunkSize + 4);
        const std::size_t got = source_->Read(buffer_.data() + carried_, ChunkSize);
        position_ += got;
        std::size_t size = carried_ + got;
        std::size_t from = 0;
        if (skip_ != 0) {
            from = std::min(skip_, size);
            skip_ -= from;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data());
        std::size_t i = from;
        // The checks made when the file was opened hold for the bytes read now too: a file that
        // changed since (grown, rewritten) stops being read at the first byte that fails them.
        switch (encoding_) {
        case Encoding::Utf8:
            // Hold back a sequence cut by the piece's end.
            i = size;
            if (got != 0) {
                std::size_t back = 0;
                while (back < 3 && back < size - from && (p[size - 1 - back] & 0xC0) == 0x80) ++back;
                if (back < size - from) {
                    const std::size_t len = SequenceLength(p[size - 1 - back]);
                    if (len > back + 1) i = size - 1 - back;
                }
            }
            text.assign(buffer_.data() + from, i - from);
            if (text.find('\0') != std::string::npos || !core::utf8::IsValid(text))
                return Changed(text, "UTF-8", error);
            break;
        case Encoding::Cp1252:
            for (; i < size; ++i) {
                if (p[i] == 0 || Undefined1252(p[i])) return Changed(text, "Windows-1252", error);
                core::utf8::Append(text, core::utf8::FromCp1252(p[i]));
            }
            break;
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: {
            const bool le = encoding_ == Encoding::Utf16LE;
            const auto unit = [&](std::size_t at) {
                return le ? char32_t(p[at] | (p[at + 1] << 8)) : char32_t((p[at] << 8) | p[at + 1]);
            };
            while (i + 2 <= size) {
                char32_t cp = unit(i);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (i + 4 > size) break; // its pair is in the next piece
                    const char32_t low = unit(i + 2);
                    if (low < 0xDC00 || low > 0xDFFF) return Unreadable(error);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return Unreadable(error);
                }
                if (cp == 0) return Unreadable(error);
                if (cp == '\n') ++line_;
                core::utf8::Append(text, cp);
                i += 2;
            }
            if (got == 0 && i < size) return Unreadable(error);
            break;
        }
        }
        carried_ = size - i;
        std::memmove(buffer_.data(), buffer_.data() + i, carried_);
        if (encoding_ == Encoding::Utf8 || encoding_ == Encoding::Cp1252)
            line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        return got != 0 || !text.empty();
    }

    std::uint64_t Position() const { return position_; }

private:
    // The piece read holds a byte the file did not hold when it was checked; text: what was read
    // of the piece up to it. The whole lines before that byte's line are still given; the next
    // call fails.
    bool Changed(std::string& text, const char* encoding, std::string& error)
    {
        // The line of the first bad byte: for UTF-8 the piece's text up to where it stops being valid.
        std::size_t good = 0;
        if (encoding_ == Encoding::Utf8) {
            char32_t cp = 0;
            while (good < text.size() && text[good] != '\0') {
                const std::size_t n = core::utf8::DecodeOne(text, good, cp);
                if (n == 0 || !core::utf8::IsValid(std::string_view(text).substr(good, n))) break;
                good += n;
            }
        } else {
            good = text.size();
        }
        const std::size_t lineStart = text.find_last_of('\n', good == 0 ? 0 : good - 1);
        text.resize(lineStart == std::string::npos || good == 0 ? 0 : lineStart + 1);
        line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        changed_ = "O ficheiro mudou enquanto era lido: a linha " + std::to_string(line_) +
                   " tem caracteres nulos ou que não estão em " + encoding + ", o que não havia quando foi aberto.";
        if (!text.empty()) return true;
        error = changed_;
        return false;
    }

    bool Unreadable(std::string& error)
    {
        error = "O texto em UTF-16 do ficheiro não se pode ler (linha " + std::to_string(line_) + ").";
        return false;
    }

    Source* source_ = nullptr;
    Encoding encoding_ = Encoding::Utf8;
    std::size_t skip_ = 0;
    std::vector<char> buffer_;
    std::size_t carried_ = 0;
    std::uint64_t position_ = 0;
    int line_ = 1;
    std::string changed_; // why the file can't be read further, once it changed
};

// The rows of the text as it comes: ";" between fields, a line break between rows, double quotes
// around a field that holds ";" or a quote (a quote inside doubled). Rows with nothing but one empty
// field are left out. An insurer's file holds one receipt a line, so a quoted field ends on the line
// it opens on: a quote still open at the line's end refuses its line, and the next line is read as
// the line it is, never as part of that field. A field is held to MaxFieldCharacters.
class RowReader
{
public:
    // Fields a row may hold; more are only counted.
    std::size_t maxFields = 1000;

    // Reads text until a row is whole; false at the end of the rows. more(text) gives the next
    // piece: 1, or 0 at the end, or -1 when the rest can't be read (a row left unfinished is dropped).
    template <typename More> bool Next(Row& row, More&& more)
    {
        while (ready_.empty()) {
            if (ended_) return false;
            std::string text;
            const int got = more(text);
            if (got < 0) {
                ended_ = true;
                return false;
            }
            if (got == 0)
                End();
            else
                Consume(text);
        }
        row = std::move(ready_.front());
        ready_.pop_front();
        return true;
    }

private:
    void Consume(std::string_view text)
    {
        for (const char c : text) {
            if (afterCR_) {
                afterCR_ = false;
                if (c == '\n') continue;
            }
            const bool lineEnd = c == '\r' || c == '\n';
            if (skipping_) {
                // A refused row: the rest of its line is passed over.
                if (lineEnd) {
                    skipping_ = false;
                    afterCR_ = c == '\r';
                    ++line_;
                    StartRow();
                }
                continue;
            }
            if (quoted_) {
                if (quotePending_) {
                    quotePending_ = false;
                    if (c == '"') {
                        Add(c);
                        if (TooLong()) QuotedTooLong();
                        continue;
                    }
                    // The quote closed the field: c is read outside it.
                    quoted_ = false;
                } else if (c == '"') {
                    quotePending_ = true;
                    continue;
                } else if (lineEnd) {
                    // Left open: the line ends its row, refused, and the next line is a row of its own.
                    quoted_ = false;
                    row_.error = OpenQuote();
                    Emit();
                    afterCR_ = c == '\r';
                    ++line_;
                    StartRow();
                    continue;
                } else {
                    Add(c);
                    if (TooLong()) QuotedTooLong();
                    continue;
                }
            }
            if (c == '"' && field_.empty() && !quotedField_) {
                quoted_ = quotedField_ = true;
                quoteField_ = fields_ + 1;
            } else if (c == ';') {
                EndField();
            } else if (lineEnd) {
                afterCR_ = c == '\r';
                EndRow();
                ++line_;
                StartRow();
            } else {
                Add(c);
                if (TooLong()) Refuse(FieldTooLong());
            }
        }
    }

    void Add(char c)
    {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters_;
        field_ += c;
    }
    bool TooLong() const { return characters_ > MaxFieldCharacters; }
    std::string FieldTooLong() const
    {
        return "O campo " + std::to_string(fields_ + 1) + " da linha " + std::to_string(row_.line) + " tem mais de " +
               Thousands(MaxFieldCharacters) + " caracteres.";
    }
    std::string OpenQuote() const
    {
        return "As aspas abertas na linha " + std::to_string(row_.line) + " (campo " + std::to_string(quoteField_) +
               ") não foram fechadas.";
    }

    void QuotedTooLong()
    {
        quoted_ = quotePending_ = false;
        Refuse(FieldTooLong());
    }

    void Refuse(const std::string& why)
    {
        row_.error = why;
        Emit();
        skipping_ = true;
    }

    void StartRow()
    {
        row_ = Row{line_, {}, 0, {}};
        field_.clear();
        characters_ = 0;
        fields_ = 0;
        quotedField_ = false;
    }

    void EndField()
    {
        if (row_.fields.size() < maxFields) row_.fields.push_back(std::move(field_));
        ++fields_;
        field_.clear();
        characters_ = 0;
        quotedField_ = false;
    }

    void EndRow()
    {
        const bool blank = fields_ == 0 && field_.empty();
        EndField();
        row_.count = fields_;
        if (!blank) Emit();
    }

    void Emit()
    {
        if (!row_.error.empty()) row_.fields.clear();
        ready_.push_back(std::move(row_));
        row_ = Row{line_, {}, 0, {}};
    }

    void End()
    {
        ended_ = true;
        if (skipping_) return;
        if (quoted_ && !quotePending_) {
            row_.error = OpenQuote();
            Emit();
            return;
        }
        quoted_ = quotePending_ = false;
        EndRow();
    }

    std::deque<Row> ready_;
    Row row_{1, {}, 0, {}};
    std::string field_;
    std::size_t characters_ = 0;
    std::size_t fields_ = 0;
    bool quotedField_ = false;
    int line_ = 1;
    bool quoted_ = false, quotePending_ = false, afterCR_ = false, skipping_ = false, ended_ = false;
    std::size_t quoteField_ = 0;
};

bool AllDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "1.234,56", "-12,5", "1234": the sign, the whole part's digits and the decimals' digits.
bool SplitNumber(std::string_view s, bool& negative, std::string& whole, std::string& decimals)
{
    negative = s.starts_with('-');
    if (negative) s.remove_prefix(1);
    const auto comma = s.find(',');
    std::string_view wholeText = s.substr(0, comma);
    decimals = comma == std::string_view::npos ? std::string() : std::string(s.substr(comma + 1));
    if (comma != std::string_view::npos && !AllDigits(decimals)) return false;
    whole.clear();
    if (wholeText.find('.') == std::string_view::npos) {
        whole = wholeText;
        return AllDigits(whole);
    }
    // Grouped: one to three digits, then groups of three.
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const auto dot = wholeText.find('.', start);
        const std::string_view group = wholeText.substr(start, dot - start);
        if (!AllDigits(group) || (first ? group.size() > 3 : group.size() != 3)) return false;
        whole += group;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

std::optional<core::Variant> ReadLong(const std::string& s)
{
    const bool negative = s.starts_with('-');
    if (!AllDigits(std::string_view(s).substr(negative ? 1 : 0))) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return core::Variant(static_cast<std::int32_t>(value));
}

std::optional<core::Variant> ReadAmount(const std::string& s)
{
    bool negative = false;
    std::string whole, decimals;
    if (!SplitNumber(s, negative, whole, decimals) || decimals.size() > 4 || whole.size() > 14) return std::nullopt;
    std::int64_t raw = 0;
    for (char c : whole)
        raw = raw * 10 + (c - '0');
    decimals.resize(4, '0');
    for (char c : decimals)
        raw = raw * 10 + (c - '0');
    return core::Variant(core::Currency::FromRaw(negative ? -raw : raw));
}

std::optional<core::Variant> ReadDouble(const std::string& s)
{
    bool negative = false;
    std::string whole, decimals;
    if (!SplitNumber(s, negative, whole, decimals)) return std::nullopt;
    const std::string plain = whole + (decimals.empty() ? "" : "." + decimals);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return core::Variant(negative ? -value : value);
}

int TwoOrFour(std::string_view s, std::size_t size)
{
    if (s.size() != size || !AllDigits(s)) return -1;
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

// "dd-mm-yyyy" or "dd-mm-yyyy hh:nn", a day the calendar has.
std::optional<core::Variant> ReadDate(const std::string& s)
{
    if (s.size() != 10 && s.size() != 16) return std::nullopt;
    if (s[2] != '-' || s[5] != '-') return std::nullopt;
    const int day = TwoOrFour(std::string_view(s).substr(0, 2), 2);
    const int month = TwoOrFour(std::string_view(s).substr(3, 2), 2);
    const int year = TwoOrFour(std::string_view(s).substr(6, 4), 4);
    if (day < 1 || month < 1 || month > 12 || year < 100) return std::nullopt;
    const core::DateTime date = core::DateSerial(year, month, day);
    if (core::Day(date) != day || core::Month(date) != month) return std::nullopt;
    if (s.size() == 10) return core::Variant(date);
    if (s[10] != ' ' || s[13] != ':') return std::nullopt;
    const int hour = TwoOrFour(std::string_view(s).substr(11, 2), 2);
    const int minute = TwoOrFour(std::string_view(s).substr(14, 2), 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    return core::Variant(core::DateTime(date.Serial() + core::TimeSerial(hour, minute, 0).Serial()));
}

std::optional<core::Variant> ReadBoolean(const std::string& s)
{
    const std::string u = core::UCase(s);
    if (u == "SIM" || u == "1") return core::Variant(true);
    if (u == "NÃO" || u == "0") return core::Variant(false);
    return std::nullopt;
}

// The value of a field of that kind written as s, with what a reader must be told when it is none.
std::optional<core::Variant> ReadValue(core::VbVarType kind, const std::string& text, std::string& expected)
{
    if (kind == core::vbString) return core::Variant(text);
    const std::string s = core::Trim(text);
    switch (kind) {
    case core::vbLong:
    case core::vbInteger:
        expected = "um número inteiro";
        return ReadLong(s);
    case core::vbCurrency:
        expected = "um valor (por exemplo 1.234,56)";
        return ReadAmount(s);
    case core::vbDouble:
    case core::vbSingle:
        expected = "um número (por exemplo 12,5)";
        return ReadDouble(s);
    case core::vbDate:
        expected = "uma data dd-mm-aaaa (com hh:mm opcional)";
        return ReadDate(s);
    case core::vbBoolean:
        expected = "Sim, Não, 1 ou 0";
        return ReadBoolean(s);
    default:
        return core::Variant(text);
    }
}

} // namespace

struct ImportFileReader::Impl
{
    struct Column
    {
        std::string name;
        core::VbVarType kind;
    };

    RecordFields fields;
    std::unique_ptr<Source> source;
    Decoder decoder;
    RowReader rows;
    std::vector<Column> columns;
    std::string error;

    bool Start()
    {
        if (!decoder.Start(*source, error)) return false;
        Row header;
        if (!NextRow(header)) {
            if (error.empty()) error = "O ficheiro está vazio: falta a linha com os nomes dos campos.";
            return false;
        }
        const std::string at = ", linha " + std::to_string(header.line);
        if (!header.error.empty()) {
            error = "O cabeçalho não se pode ler: " + header.error;
            return false;
        }
        if (header.count > header.fields.size()) {
            error = "O cabeçalho tem mais de " + Thousands(header.fields.size()) + " campos.";
            return false;
        }
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const std::string name = core::Trim(header.fields[i]);
            const std::string where = "coluna " + std::to_string(i + 1) + at;
            if (name.empty()) {
                error = "Falta o nome do campo (" + where + ").";
                return false;
            }
            const std::optional<core::VbVarType> kind = fields(name);
            if (!kind) {
                error = "O campo «" + name + "» (" + where + ") não é um campo do recibo.";
                return false;
            }
            for (const Column& c : columns)
                if (core::UCase(c.name) == core::UCase(name)) {
                    error = "O campo «" + name + "» (" + where + ") já foi indicado noutra coluna.";
                    return false;
                }
            columns.push_back({name, *kind});
        }
        // A line with more fields than the header is refused: one more is enough to tell.
        rows.maxFields = columns.size() + 1;
        return true;
    }

    bool NextRow(Row& row)
    {
        return rows.Next(row, [&](std::string& text) {
            if (decoder.Next(text, error)) return 1;
            return error.empty() ? 0 : -1;
        });
    }

    bool Next(ImportFileLine& line)
    {
        line = ImportFileLine();
        Row row;
        if (!error.empty() || !NextRow(row)) return false;
        line.line = row.line;
        if (!row.error.empty()) {
            line.error = row.error;
            return true;
        }
        if (row.count > columns.size()) {
            line.error = "A linha tem " + std::to_string(row.count) + " campos e o cabeçalho " +
                         std::to_string(columns.size()) + ".";
            return true;
        }
        // Fields the line lacks at its end stay as the record has them, as empty ones do.
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            const std::string& value = row.fields[i];
            if (value.empty()) continue;
            std::string expected;
            std::optional<core::Variant> read = ReadValue(columns[i].kind, value, expected);
            if (!read) {
                line.error = "Coluna " + std::to_string(i + 1) + " (" + columns[i].name + "): «" + value + "» não é " +
                             expected + ".";
                line.values.clear();
                break;
            }
            line.values.emplace_back(columns[i].name, std::move(*read));
        }
        return true;
    }
};

ImportFileReader::ImportFileReader(RecordFields fields) : impl_(std::make_unique<Impl>())
{
    impl_->fields = std::move(fields);
}

ImportFileReader::~ImportFileReader() = default;

bool ImportFileReader::Open(const std::string& path)
{
    int error = 0;
    auto file = std::make_unique<FileSource>(path, error);
    if (!file->IsOpen()) {
        impl_->error = error == EINVAL ? "«" + path +
                                             "» não é um ficheiro: só se importa um ficheiro comum, nunca uma pasta, "
                                             "um canal (FIFO) ou um dispositivo."
                                       : "Não foi possível abrir o ficheiro «" + path + "».";
        return false;
    }
    impl_->source = std::move(file);
    return impl_->Start();
}

bool ImportFileReader::OpenText(std::string_view text)
{
    impl_->source = std::make_unique<TextSource>(text);
    return impl_->Start();
}

bool ImportFileReader::Next(ImportFileLine& line) { return impl_->Next(line); }

const std::string& ImportFileReader::Error() const { return impl_->error; }

std::uint64_t ImportFileReader::Position() const { return impl_->decoder.Position(); }

std::uint64_t ImportFileReader::Size() const { return impl_->source ? impl_->source->Size() : 0; }

namespace {

ImportFile ReadAll(ImportFileReader& reader, bool opened)
{
    ImportFile file;
    if (opened)
        for (ImportFileLine line; reader.Next(line);)
            file.lines.push_back(std::move(line));
    file.error = reader.Error();
    if (!file.error.empty()) file.lines.clear();
    return file;
}

} // namespace

ImportFile ParseImportFile(std::string_view text, const RecordFields& fields)
{
    ImportFileReader reader(fields);
    const bool opened = reader.OpenText(text);
    return ReadAll(reader, opened);
}

ImportFile ReadImportFile(const std::string& path, const RecordFields& fields)
{
    ImportFileReader reader(fields);
    const bool opened = reader.Open(path);
    return ReadAll(reader, opened);
}

} // namespace host
