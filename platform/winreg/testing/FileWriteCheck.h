#pragma once
// The check that every file the program writes goes through the writer of the user's files
// (WholeFile.h): it reads the product's sources (every folder but tests/, testing/, bench/ and the
// build folders) and finds each call that writes a file: an output file stream, fopen for writing,
// open (or a file action) with a flag that creates or writes, copy_file, QFile, QSaveFile,
// QTemporaryFile, a picture or a PDF saved to a name, rename, link and the temporary-file makers.
// Comments and texts are not read. A call outside the writer is allowed only when the list of
// exemptions names its file and kind with a reason; an exemption that names nothing found is an
// error too, so that the list stays true.
#include <string>
#include <vector>

namespace winreg::testkit {

struct FileWrite
{
    std::string file; // relative to the root, "/" separated
    int line = 0;
    std::string kind; // "ofstream", "fopen", "open", "copy_file", "QFile", "save", "rename", ...
    std::string text; // the source line
};

// The product's sources under root, relative to it.
std::vector<std::string> ProductSources(const std::string& root);

// Every file-writing call in the product's sources under root.
std::vector<FileWrite> FileWritesIn(const std::string& root);

// One line of the list: `file | kind | reason`.
struct FileWriteExemption
{
    std::string file;
    std::string kind;
    std::string reason;
    int line = 0;
};

// The list's entries; a line that is not blank, not a comment ("#") and not three parts with a
// reason raises std::runtime_error.
std::vector<FileWriteExemption> ReadFileWriteExemptions(const std::string& path);

struct FileWriteFindings
{
    std::vector<FileWrite> unnamed;             // writes no exemption names
    std::vector<FileWriteExemption> unused;     // exemptions that name no write
};

FileWriteFindings CheckFileWrites(const std::string& root, const std::vector<FileWriteExemption>& exemptions);

} // namespace winreg::testkit
