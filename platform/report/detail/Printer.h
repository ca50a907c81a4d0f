#pragma once
// What the report layer's Qt prints share: the one check that the printer opened what it was to
// write. Prints into the print folder go through WritePrintFile instead.
#include <string>

class QPrinter;

namespace report::detail {

// After a print: PrintFailed naming its file when a PDF printer could not open it, error 482 when a
// printer could not start the job.
void CheckOpened(const QPrinter& printer);

} // namespace report::detail
