#pragma once
// A small banded report: a report header once, a page header and a page footer on every page, a
// detail band per row and a report footer after the last row. Places and sizes are in twips
// (1440 to the inch); the page is A4 portrait with margins that centre the report's width.
// It lays the pages out (twice, so "%P" knows the page count), prints them, writes them to PDF or
// PNG and shows them in a preview window of its own. This header includes no Qt.
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace report {

struct Color
{
    int r = 0, g = 0, b = 0;
};

struct Font
{
    std::string name = "Arial";
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
};

enum class Kind
{
    Label,   // its caption; "%p" and "%P" become the page number and the page count
    TextBox, // the value of its data field in the band's row, through its format
    Shape,   // a filled rectangle with a border
    Count,   // the number of rows whose data field is not Null
};

struct Control
{
    std::string name;
    Kind kind = Kind::Label;
    double left = 0, top = 0, width = 0, height = 0;
    std::string caption;
    std::string dataField;
    std::string format; // core::Format mask; "" shows the value as it comes
    int alignment = 0;  // 0 left, 1 right, 2 centred
    Font font;
    Color foreColor;
    Color fillColor{255, 255, 255};
    Color borderColor;
    bool visible = true;
};

struct Section
{
    std::string name;
    double height = 0;
    std::vector<Control> controls;

    // The control of that name (error 5 when the band has none).
    Control& operator[](const std::string& controlName);
    const Control& operator[](const std::string& controlName) const;
};

struct Report
{
    std::string caption; // the preview window's title
    std::string tag;
    double width = 0;
    Section reportHeader, pageHeader, detail, pageFooter, reportFooter;
    // The rows the detail band prints, their values in the order of the field names.
    std::vector<std::string> fields;
    std::vector<std::vector<core::Variant>> rows;
};

// ---- pages

// The A4 page in twips and the report's left edge on it.
constexpr double PageWidth = 11906, PageHeight = 16838, TopMargin = 720, BottomMargin = 720;
double LeftMargin(const Report& report);

// A control placed on a page: its place from the report's top-left corner and the text it shows.
struct Placed
{
    const Control* control = nullptr;
    double left = 0, top = 0;
    std::string text;
};
using Page = std::vector<Placed>;

std::vector<Page> Layout(const Report& report);

// The texts of the laid-out pages with their places, for whoever reads a report without drawing it.
struct PlacedText
{
    int page = 0; // from 1
    std::string control;
    double left = 0, top = 0;
    std::string text;
};
std::vector<PlacedText> Texts(const Report& report);

// ---- output

// The pages as a PDF file, written whole through WritePrintFile (PrintFailed when it was not).
void SavePdf(const Report& report, const std::string& path);
void SavePagePng(const Report& report, int page, const std::string& path);

// Every page on the default printer without a dialog; with a print-to-file folder set, a numbered
// PDF file there instead, whose path it returns ("" for the printer). Error 482 when there is
// neither a printer nor a folder; PrintFailed when the file could not be written.
std::string PrintAll(const Report& report);

// Prints an HTML or text file (UTF-8, or Windows-1252 when it is not UTF-8) on A4 portrait, on the
// default printer without a dialog; with a print-to-file folder set, a numbered PDF file there
// instead, whose path it returns ("" for the printer). Error 53 for a file that cannot be read, 482
// when there is neither a printer nor a folder; PrintFailed when the file could not be written.
std::string PrintFile(const std::string& path);

// ---- the one writer of prints to files

// Writes a print's bytes as the file at path, whole or not at all, through the writer of the
// user's files (winreg::WriteWholeFile): otherwise nothing is left, neither the file nor a
// temporary one, and PrintFailed names the file. The folder must exist.
void WritePrintFile(const std::string& path, const std::string& bytes);

// ---- telling the user where a print went

// A print meant for a file that wrote nothing there (error 75): where it tried to write, the file,
// or the folder when that could not be made; and the writer's error code when it had one (0 else).
class PrintFailed : public core::RuntimeError
{
public:
    explicit PrintFailed(std::string where, int error = 0);
    const std::string& Where() const { return where_; }
    int Error() const { return error_; }

private:
    std::string where_;
    int error_;
};

// Every print goes through here. Runs the print, which returns the file it wrote ("" for a
// printer's print), and tells the user where it went: that it was saved in its file only when that
// file exists with content (a file print writes it whole through WritePrintFile or not at all); otherwise, that the print failed and where it tried to write, also for a
// PrintFailed it raised. Other errors pass on to the caller. With sayWhereSaved false a saved file
// is not told (the caller goes on to show it). Returns whether the print was made.
bool PrintAndTell(const std::function<std::string()>& print, bool sayWhereSaved = true);
std::string PrintedToText(const std::string& file);
// A file the writer's guard refused says why (winreg::ReplaceGuard); any other failure says what
// to check.
std::string PrintFailedText(const std::string& where, int error = 0);

// The preview: modeless, owned by no window, with page navigation, zoom, print and PDF export.
void ShowPreview(std::shared_ptr<const Report> report);

// The previews open now, newest last; their window titles; a picture of one; its print button
// pressed; closing them all.
int OpenPreviews();
std::string PreviewTitle(int index);
bool PreviewIsModal(int index);
bool PreviewHasOwner(int index);
void GrabPreview(int index, const std::string& path);
void PrintPreview(int index);
void ClosePreviews();

// ---- the print-to-file seam

// The folder named by $LUMENO_PRINT_TO ("" when unset): prints become numbered PDF files there.
std::string PrintToFolder();
// Whether the system has a default printer.
bool HasDefaultPrinter();
// The next free "print-NNNN.pdf" of that folder, which it makes when missing (PrintFailed naming
// the folder when it cannot).
std::string NextPrintFile(const std::string& folder);

} // namespace report
