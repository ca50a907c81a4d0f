#include "search/print/modPrint.h"

#include "common/modDirectorios.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/report/HtmlPreview.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/WholeFile.h"
#include "search/component/Data.h"
#include "search/component/Trap.h"
#include "search/engine/PrintPage.h"
#include "search/engine/modGeneral_Module.h"
#include "search/engine/modProcessos.h"
#include "search/window/modGeneral_Module_Window.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace modPrint {

namespace {

constexpr modErrors::ErrorSource Texts{"modPrint", "modPrint"};
constexpr const char* ProgressWindowClassId = "{6B0E4C2A-53D1-4F7B-9A2E-8C1D5E3F7A90}";

PreviewValues values;
Preview current;
Styles styles = DefaultStyles();
std::string guid;

std::string InFolder(std::string folder, const std::string& name)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + name;
}

[[noreturn]] void PathError(const std::string& path)
{
    core::Raise(75, "Erro de acesso ao caminho/ficheiro: " + path);
}

// A page that could not be written is told, and raised for the error report.
[[noreturn]] void NotWritten(const std::string& path, int error)
{
    ui::MsgBox(winreg::WriteFailedText("A impressão", path, error), ui::vbExclamation, "Imprimir");
    PathError(path);
}

// The temporary folder is shared by every user of the machine: the page goes to a folder of this
// user's own below it, never through a link someone else has put there.
std::string PrivateFolder()
{
    const std::string folder = InFolder(modDirectorios::GetTempFolder(), "lumeno-" + std::to_string(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) NotWritten(folder, errno);
    struct stat st{};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) NotWritten(folder, EACCES);
    return folder;
}

// The page's text: Windows-1252 bytes, CR LF line ends.
class PageText
{
public:
    void WriteLine(const std::string& line)
    {
        AppendCp1252(line);
        buffer_ += "\r\n";
    }
    const std::string& Bytes() const { return buffer_; }

private:
    // A character the code page cannot hold goes out as a numeric reference, not as "?".
    void AppendCp1252(const std::string& text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                buffer_ += char(c);
                ++i;
                continue;
            }
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            const std::string character = text.substr(i, length);
            const std::string byte = core::Utf8ToCp1252(character);
            if (byte != "?")
                buffer_ += byte;
            else
                buffer_ += "&#" + std::to_string(core::AscW(character)) + ";";
            i += length;
        }
    }

    std::string buffer_;
};

// The page written whole or not at all. In the private folder a link planted at its name is
// refused; a page the caller names goes where its links lead.
void WritePageFile(const std::string& path, const std::string& bytes, bool privateFolder)
{
    std::string target = path;
    int error = 0;
    std::error_code ec;
    if (privateFolder) {
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) error = ELOOP;
    } else if (const auto resolved = std::filesystem::weakly_canonical(path, ec); !ec) {
        target = resolved.string();
    }
    if (error == 0) error = winreg::WriteWholeFile(target, bytes);
    if (error != 0) NotWritten(path, error);
}

std::vector<std::string> ReadTemplate(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) PathError(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(core::Cp1252ToUtf8(line));
    }
    return lines;
}

// The outside progress window, closed on every path once started.
class Progress
{
public:
    ~Progress()
    {
        try {
            Close();
        } catch (...) {
            // Closing a progress window that failed is not worth a report of its own.
        }
    }
    void Start(long steps)
    {
        Close();
        window_ = core::Variant(com::CreateObjectByClsid(ProgressWindowClassId));
        core::Variant count = steps, text = std::string("Imprimir listagem..."),
                      title = std::string("ZB Software - Imprimir"), zero = 0L;
        com::CallByName(window_, "Iniciar", com::vbMethod, count, text, title, zero);
    }
    void Step()
    {
        core::Variant one = 1L;
        com::CallByName(window_, "Passo", com::vbMethod, one);
    }
    void Close()
    {
        if (window_.IsEmpty()) return;
        const core::Variant window = std::move(window_);
        window_ = core::Variant();
        com::CallByName(window, "Fechar", com::vbMethod);
    }

private:
    core::Variant window_;
};

PageList ReadList(ui::ListView& List, const std::string& Total1, const std::string& Total2, const std::string& Total3)
{
    PageList list;
    auto& headers = List.ColumnHeaders();
    for (int c = 1; c <= headers.Count(); ++c)
        list.Columns.push_back({headers(c).Text(), headers(c).Width(), headers(c).Alignment()});
    list.ItemCount = List.ListItems().Count();
    // A list item answers for every column it has, set or not.
    const int subItems = std::max(0, headers.Count() - 1);
    list.Item = [&List, subItems](long index, PageItem& item) {
        const ui::ListItem& listed = List.ListItems()(int(index));
        item.Text = listed.Text();
        for (int j = 1; j <= subItems; ++j) item.SubItems.push_back(listed.SubItems(j));
    };
    list.Total1 = Total1;
    list.Total2 = Total2;
    list.Total3 = Total3;
    return list;
}

} // namespace

const PreviewValues& Values() { return values; }
const Styles& StyleValues() { return styles; }
const std::string& PreviewGuid() { return guid; }

bool LoadLocals()
{
    try {
        // Every preview starts from the defaults: a style without a row never keeps an earlier value.
        styles = DefaultStyles();
        db::Connection& connection = search::Data.SqlServer();
        bool table = false;
        {
            db::Recordset rs(connection, "SELECT name FROM sysobjects WHERE name = 'tbConfig'");
            table = !rs.EOF();
        }
        if (table) {
            db::Recordset rs(connection, "SELECT variavel, valor FROM tbConfig WHERE module_id = 1");
            for (; !rs.EOF(); rs.MoveNext()) {
                const core::Variant name = rs.Fields("variavel").Value();
                if (name.IsNull()) continue;
                const std::string variavel = core::CStr(name);
                for (std::size_t i = 0; i < StyleCount; ++i) {
                    if (variavel != StyleNames()[i]) continue;
                    const core::Variant valor = rs.Fields("valor").Value();
                    styles[i] = valor.IsNull() ? std::string(StyleDefaults()[i]) : core::CStr(valor);
                }
            }
        }
        guid = modProcessos::NewGuidString();
        return true;
    } catch (...) {
        const auto e = modErrors::CurrentError();
        modErrors::ReportBareError(Texts, "modPrint", "LoadLocals", e.number, e.description);
        return false;
    }
}

void PrintPreview(ui::ListView& List, std::string& Title, std::string& Subtitle, std::string& BottomTitle, long& Count,
                  core::DateTime& Data_Inicio, core::DateTime& Data_Fim, std::string& Total1, std::string& Total2,
                  std::string& Total3, std::string& OutputFile, std::string& TemplateFile)
{
    if (current) {
        current(List, Title, Subtitle, BottomTitle, Count, Data_Inicio, Data_Fim, Total1, Total2, Total3, OutputFile,
                TemplateFile);
        return;
    }
    try {
        values = PreviewValues{Title, Subtitle, BottomTitle, Count, Data_Inicio, Data_Fim};
        if (TemplateFile.empty())
            TemplateFile = InFolder(search::modGeneral_Module::ComponentFolder(), "DesktopMainPrint.html");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(TemplateFile, ec)) {
            ui::MsgBox("Não é possivel preparar a impressão deste documento porque o template local de HTML não "
                       "está disponível.\n\r\n\r" +
                           TemplateFile,
                       ui::vbInformation);
            return;
        }
        // The list's own items count here, whatever Count says.
        if (List.ListItems().Count() == 0) {
            ui::MsgBox("Não existem registos listados para imprimir.", ui::vbInformation);
            return;
        }
        LoadLocals();
        const bool defaultOutput = OutputFile.empty();
        if (defaultOutput) OutputFile = InFolder(PrivateFolder(), "Print.html");

        PageValues page;
        page.Title = Title;
        page.Subtitle = Subtitle;
        page.BottomTitle = BottomTitle;
        page.Count = Count;
        page.Data_Inicio = Data_Inicio;
        page.Data_Fim = Data_Fim;
        page.Username = search::Data.strCurrentUser;
        page.Guid = guid;
        page.Style = styles;
        page.ServerDate = [] { return search::modGeneral_Module::GetServerDate(); };
        {
            Progress progress;
            {
                const std::vector<std::string> lines = ReadTemplate(TemplateFile);
                PageText text;
                WritePage(lines, ReadList(List, Total1, Total2, Total3), page,
                          [&](const std::string& line) { text.WriteLine(line); },
                          {[&](long steps) { progress.Start(steps); }, [&] { progress.Step(); }});
                WritePageFile(OutputFile, text.Bytes(), defaultOutput);
            }
            progress.Close();
        }
        // The search window waits here until the user has closed the preview.
        report::ShowHtmlPreview(OutputFile, List.Parent());
    } catch (...) {
        const auto e = modErrors::CurrentError();
        modErrors::ReportBareError(Texts, "modPrint", "PrintPreview", e.number, e.description);
    }
}

PreviewService::PreviewService(Preview preview) : previous_(std::move(current)) { current = std::move(preview); }
PreviewService::~PreviewService() { current = std::move(previous_); }

} // namespace modPrint
