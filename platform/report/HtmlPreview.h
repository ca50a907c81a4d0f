#pragma once
// An HTML page written in Windows-1252, shown in a modal print preview over a window of the
// program, printed from there, and read back as its tables for whoever checks what was written.
// This header includes no Qt.
#include <functional>
#include <string>
#include <vector>

namespace ui {
class Form;
}

namespace report {

// The preview titled "Pré-visualizar", owned by owner and above it, A4 portrait, with its print
// button; returns when the user closes it. A preview service in force takes the call instead.
void ShowHtmlPreview(const std::string& page, ui::Form& owner);

// Receives the page and the owner in place of the dialog; returning is the user closing it.
using HtmlPreview = std::function<void(const std::string& page, ui::Form& owner)>;

class HtmlPreviewService
{
public:
    explicit HtmlPreviewService(HtmlPreview preview);
    ~HtmlPreviewService();
    HtmlPreviewService(const HtmlPreviewService&) = delete;
    HtmlPreviewService& operator=(const HtmlPreviewService&) = delete;

private:
    HtmlPreview previous_;
};

// The preview open now (a modal one at most): its title, owner and picture; its print button
// pressed; closed as the user closes it.
bool HtmlPreviewOpen();
std::string HtmlPreviewTitle();
ui::Form* HtmlPreviewOwner();
bool HtmlPreviewIsModal();
void GrabHtmlPreview(const std::string& path);
// Its page's paragraphs (a table cell's each, in document order) as laid out on the pages, each a
// line at a time.
std::vector<std::vector<std::string>> HtmlPreviewLines();
void PrintHtmlPreview();
void CloseHtmlPreview();

// The page's tables as the preview's engine reads them, in document order (a table inside a
// cell after the table that holds it): each row's cell texts.
struct HtmlTable
{
    std::vector<std::vector<std::string>> rows;
};
std::vector<HtmlTable> ReadHtmlTables(const std::string& page);

} // namespace report
