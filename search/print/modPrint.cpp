#include "search/print/modPrint.h"

#include "common/modDirectorios.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Prompts.h"
#include "search/component/Trap.h"
#include "search/window/modGeneral_Module_Window.h"

#include <filesystem>

namespace modPrint {

namespace {

PreviewValues values;
Preview current;

std::string InFolder(std::string folder, const std::string& name)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + name;
}

} // namespace

const PreviewValues& Values() { return values; }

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
        if (OutputFile.empty()) OutputFile = InFolder(modDirectorios::GetTempFolder(), "Print.html");
        // The page and the browser's preview come with the preview's own module.
    } catch (...) {
        const auto e = modErrors::CurrentError();
        modErrors::ReportBareError(modErrors::ErrorSource{"modPrint", "modPrint"}, "modPrint", "PrintPreview", e.number,
                                   e.description);
    }
}

PreviewService::PreviewService(Preview preview) : previous_(std::move(current)) { current = std::move(preview); }
PreviewService::~PreviewService() { current = std::move(previous_); }

} // namespace modPrint
