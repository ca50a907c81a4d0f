#include "platform/report/Report.h"

#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/WholeFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace report {

using core::Variant;

Control& Section::operator[](const std::string& controlName)
{
    for (Control& c : controls)
        if (c.name == controlName) return c;
    core::Raise(core::errInvalidProcedureCall, "Controlo inexistente: " + controlName);
}

const Control& Section::operator[](const std::string& controlName) const
{
    return const_cast<Section&>(*this)[controlName];
}

double LeftMargin(const Report& report) { return report.width < PageWidth ? (PageWidth - report.width) / 2 : 0; }

namespace {

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

class Pager
{
public:
    explicit Pager(const Report& r) : r_(r)
    {
        for (std::size_t i = 0; i < r.fields.size(); ++i) index_.emplace_back(core::LCase(r.fields[i]), i);
    }

    std::vector<Page> Run()
    {
        NewPage(true);
        for (const auto& row : r_.rows) {
            if (y_ + r_.detail.height > FooterTop()) NewPage();
            Band(r_.detail, &row);
        }
        if (y_ + r_.reportFooter.height > FooterTop()) NewPage();
        Band(r_.reportFooter, nullptr);
        // The page numbers are known only now.
        const std::string count = std::to_string(pages_.size());
        for (std::size_t p = 0; p < pages_.size(); ++p)
            for (Placed& item : pages_[p])
                if (item.control->kind == Kind::Label)
                    item.text = Replace(Replace(item.text, "%P", count), "%p", std::to_string(p + 1));
        return std::move(pages_);
    }

private:
    double FooterTop() const { return PageHeight - TopMargin - BottomMargin - r_.pageFooter.height; }

    // The report header opens the first page, above its page header.
    void NewPage(bool first = false)
    {
        pages_.emplace_back();
        y_ = FooterTop();
        Band(r_.pageFooter, nullptr);
        y_ = 0;
        if (first) Band(r_.reportHeader, nullptr);
        Band(r_.pageHeader, nullptr);
    }

    const Variant* Value(const std::vector<Variant>& row, const std::string& field) const
    {
        const std::string name = core::LCase(field);
        for (const auto& [n, i] : index_)
            if (n == name) return i < row.size() ? &row[i] : nullptr;
        return nullptr;
    }

    long CountOf(const std::string& field) const
    {
        long n = 0;
        for (const auto& row : r_.rows) {
            const Variant* v = Value(row, field);
            if (v && !v->IsNull()) ++n;
        }
        return n;
    }

    void Band(const Section& s, const std::vector<Variant>* row)
    {
        for (const Control& c : s.controls) {
            if (!c.visible) continue;
            Placed item{&c, c.left, y_ + c.top, {}};
            switch (c.kind) {
            case Kind::Label:
                item.text = c.caption;
                break;
            case Kind::TextBox:
                if (row) {
                    const Variant* v = Value(*row, c.dataField);
                    if (!v) core::Raise(core::errInvalidProcedureCall, "Campo inexistente: " + c.dataField);
                    if (!v->IsNull()) {
                        // As the search window shows its list: the value's regional text through the mask.
                        const std::string text = core::CStr(*v);
                        item.text = c.format.empty() ? text : core::Format(Variant(text), c.format);
                    }
                }
                break;
            case Kind::Count:
                item.text = std::to_string(CountOf(c.dataField));
                break;
            case Kind::Shape:
                break;
            }
            pages_.back().push_back(std::move(item));
        }
        y_ += s.height;
    }

    const Report& r_;
    std::vector<std::pair<std::string, std::size_t>> index_;
    std::vector<Page> pages_;
    double y_ = 0;
};

} // namespace

std::vector<Page> Layout(const Report& report) { return Pager(report).Run(); }

std::vector<PlacedText> Texts(const Report& report)
{
    std::vector<PlacedText> texts;
    const auto pages = Layout(report);
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const Placed& item : pages[p])
            if (!item.text.empty()) texts.push_back({int(p + 1), item.control->name, item.left, item.top, item.text});
    return texts;
}

std::string PrintToFolder()
{
    const char* folder = std::getenv("LUMENO_PRINT_TO");
    return folder ? std::string(folder) : std::string();
}

PrintFailed::PrintFailed(std::string where, int error)
    : core::RuntimeError(75, "Erro de acesso ao caminho/ficheiro: " + where), where_(std::move(where)), error_(error)
{
}

void WritePrintFile(const std::string& path, const std::string& bytes)
{
    if (const int error = winreg::WriteWholeFile(path, bytes); error != 0) throw PrintFailed(path, error);
}

std::string PrintedToText(const std::string& file) { return "A impressão foi guardada no ficheiro PDF:\r\n" + file; }

std::string PrintFailedText(const std::string& where, int error)
{
    if (std::string reason; winreg::IsGuardRefusal(error, &reason))
        return "A impressão falhou: nada foi escrito em\r\n" + where + "\r\n\r\n" + reason;
    return "A impressão falhou: nada foi escrito em\r\n" + where +
           "\r\n\r\nVerifique se a pasta existe e aceita ficheiros novos e se o disco tem espaço livre.";
}

bool PrintAndTell(const std::function<std::string()>& print, bool sayWhereSaved)
{
    std::string file;
    try {
        file = print();
    } catch (const PrintFailed& failed) {
        ui::MsgBox(PrintFailedText(failed.Where(), failed.Error()), ui::vbExclamation, "Imprimir");
        return false;
    }
    if (file.empty()) return true;
    // A printer that opened its file can still leave nothing in it (a full disk).
    std::error_code ec;
    const bool written = std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0 && !ec;
    if (!written) {
        ui::MsgBox(PrintFailedText(file), ui::vbExclamation, "Imprimir");
        return false;
    }
    if (sayWhereSaved) ui::MsgBox(PrintedToText(file), ui::vbInformation, "Imprimir");
    return true;
}

std::string NextPrintFile(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) throw PrintFailed(folder);
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "print-%04d.pdf", n);
        const auto path = std::filesystem::path(folder) / name;
        if (!std::filesystem::exists(path)) return path.string();
    }
}

} // namespace report
