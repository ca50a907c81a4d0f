#pragma once
// The print preview of a search's list: the rows of the list as an HTML page made from the
// component's template, written in Windows-1252 and shown in a modal print preview over the search
// window. The whole preview is a service: a PreviewService, while it lives, takes every call in
// its place.
#include "platform/core/DateTime.h"
#include "search/engine/PrintPage.h"

#include <functional>
#include <string>

namespace ui {
class ListView;
}

namespace modPrint {

// The values of the last preview, set by every call, also by one that ends with a message.
struct PreviewValues
{
    std::string Title;
    std::string Subtitle;
    std::string BottomTitle;
    long Count = 0;
    core::DateTime Data_Inicio;
    core::DateTime Data_Fim;
};
const PreviewValues& Values();

// The nine style values from tbConfig's rows of module 1 over their defaults, and a new preview
// GUID. False after a failure, which is reported; the preview goes on.
bool LoadLocals();
const Styles& StyleValues();
const std::string& PreviewGuid();

// Every argument by reference: an empty TemplateFile becomes "DesktopMainPrint.html" in the
// component's folder, an empty OutputFile "Print.html" in a folder of the user's own below the
// temporary folder. Zero dates mean no period; an empty total text means no such total. Returns
// when the preview has been closed, or at once after a message or a failure.
void PrintPreview(ui::ListView& List, std::string& Title, std::string& Subtitle, std::string& BottomTitle, long& Count,
                  core::DateTime& Data_Inicio, core::DateTime& Data_Fim, std::string& Total1, std::string& Total2,
                  std::string& Total3, std::string& OutputFile, std::string& TemplateFile);

// A preview in place of this module's, handed the same twelve arguments.
using Preview =
    std::function<void(ui::ListView& List, std::string& Title, std::string& Subtitle, std::string& BottomTitle,
                       long& Count, core::DateTime& Data_Inicio, core::DateTime& Data_Fim, std::string& Total1,
                       std::string& Total2, std::string& Total3, std::string& OutputFile, std::string& TemplateFile)>;

class PreviewService
{
public:
    explicit PreviewService(Preview preview);
    ~PreviewService();
    PreviewService(const PreviewService&) = delete;
    PreviewService& operator=(const PreviewService&) = delete;

private:
    Preview previous_;
};

} // namespace modPrint
