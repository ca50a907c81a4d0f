#pragma once
// What the report layer's Qt prints share: the one check that the printer opened what it was to
// write, and the writing of pictures. Prints into the print folder go through WritePrintFile instead.
#include <string>

class QImage;
class QPrinter;

namespace report::detail {

// After a print: PrintFailed naming its file when a PDF printer could not open it, error 482 when a
// printer could not start the job.
void CheckOpened(const QPrinter& printer);

// A picture as a PNG file, written whole (error 75 when it was not), its folder made when missing.
void SavePng(const QImage& image, const std::string& path);

} // namespace report::detail
