#pragma once
// What the report layer's Qt prints share: the print folder's next file set on a printer, and the
// one check that the printer opened what it was to write.
#include <string>

class QPrinter;

namespace report::detail {

// Sets the printer to write the next numbered PDF file of the folder; returns that file.
// PrintFailed naming the folder when it cannot be made.
std::string SetNextPrintFile(QPrinter& printer, const std::string& folder);

// After a print: PrintFailed naming its file when a PDF printer could not open it, error 482 when a
// printer could not start the job.
void CheckOpened(const QPrinter& printer);

} // namespace report::detail
