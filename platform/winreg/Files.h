#pragma once
// The few file tests and writes the settings code needs besides atomic replacement and locking.
// None of them raises.
#include <cstdio>
#include <string>

namespace winreg {

// Something is there (a symbolic link counts as what it points to).
bool PathExists(const std::string& path);
// A regular file (a symbolic link counts as what it points to).
bool IsRegularFile(const std::string& path);
// The whole contents of a regular file; false when it is missing, unreadable or not a regular file.
bool ReadWholeFile(const std::string& path, std::string& contents);
// True when the regular file opens for reading and its first character is no line end (so its
// first line holds something); false when it is missing, unreadable, a folder or empty.
bool FirstLineHasText(const std::string& path);
// Creates the folder (not its parents) when missing; false when it is not there afterwards.
bool CreateFolder(const std::string& path);
// Creates an empty file when there is none, never truncating one and never through a link; true
// when the file is there and could be opened for writing.
bool CreateFileIfMissing(const std::string& path, unsigned mode = 0600);
// Writes the text to a new file at path (not through a link) and removes it again: whether the
// folder takes files. Another process removing it first counts as removed.
bool WriteAndRemove(const std::string& path, const std::string& text);

// What a failed file operation tells the user, by the system's error code: the file or folder is
// missing, exists already, may not be used, the disk is full, or anything else; for a guard's
// refusal (ReplaceGuard), the guard's reason. The system's own text, in English, is for the error
// log.
std::string FileErrorText(int error);
// The system's own description of the error code.
std::string SystemErrorText(int error);

// One name inside a folder: not empty, neither "." nor "..", no separator of either kind.
bool IsPlainFileName(const std::string& name);
// A path as another program sharing the catalog stores it, "\" separating as "/" does: read with
// either separator.
std::string LocalPath(const std::string& stored);

// Opens a regular file for reading, never waiting on something else in its place (a FIFO, a
// device): nullptr with error set (ENOENT, EACCES, ... ; EINVAL for another kind of file) when it
// cannot. The caller closes the file.
std::FILE* OpenRegularFile(const std::string& path, int& error);

} // namespace winreg
