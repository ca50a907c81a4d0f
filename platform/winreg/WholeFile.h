#pragma once
// The one writer of the files the user keeps, opens or sends (prints, letters, reports, mail
// bodies, archived copies): a file is there whole or not at all. The bytes go to a temporary file
// in the target's folder, unnamed where the filesystem can make one, else under a name only this
// writer makes; it takes the file's name only once every byte was written, reached the disk and
// was closed. A failure leaves neither the file nor a temporary one; a process killed while it
// writes can leave only a named temporary file, removed by the next write into that folder once it
// is a few minutes old.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace winreg {

enum class WriteMode
{
    Replace,      // a file of that name is replaced (a link there is replaced, never written through)
    NeverReplace, // a file of that name stays and the write fails with EEXIST
};

// Where the writer's bytes go on their way to the file.
class FileOutput
{
public:
    virtual ~FileOutput() = default;
    // Takes the next bytes; false when not all of them went.
    virtual bool Write(const char* data, std::size_t size) = 0;
    // Closes the output and gives the file its name; false when that failed. An output dropped
    // without this, or after it failed, leaves nothing.
    virtual bool Commit() = 0;
    // The system's error code of the last failure.
    virtual int Error() const { return EIO; }
};

// The disk's output for the file at path: nullptr, with the error, when none can be made there.
std::unique_ptr<FileOutput> OpenDiskOutput(const std::string& path, WriteMode mode, int& error);

// Opens the output for a file; the writer's seam.
using FileOutputs = std::function<std::unique_ptr<FileOutput>(const std::string& path, WriteMode mode, int& error)>;

// Installs outputs in place of the disk's for its lifetime.
class FileOutputService
{
public:
    explicit FileOutputService(FileOutputs outputs);
    ~FileOutputService();
    FileOutputService(const FileOutputService&) = delete;
    FileOutputService& operator=(const FileOutputService&) = delete;

private:
    FileOutputs previous_;
};

// Keeps writes that may replace a file (WriteMode::Replace) off the files a layer above keeps
// whole, such as the document archive's, which this layer cannot know: refuses says whether the
// write to a path would replace one. A refused write leaves nothing and gives the guard's own
// error code, whose FileErrorText is reason. Asked with the path the write was given, before it
// starts and again before the file takes its name. In force while the object lives.
class ReplaceGuard
{
public:
    ReplaceGuard(std::function<bool(const std::string& path)> refuses, std::string reason);
    ~ReplaceGuard();
    ReplaceGuard(const ReplaceGuard&) = delete;
    ReplaceGuard& operator=(const ReplaceGuard&) = delete;
    // The error code of the writes it refuses.
    int Error() const { return error_; }

private:
    int error_;
};

// Whether an error code is a guard's refusal; reason receives what the user is told.
bool IsGuardRefusal(int error, std::string* reason = nullptr);

// Writes the bytes as the file at path, whole or not at all. 0 when the file is there, else the
// system's error code (ENOSPC, EACCES, ...; EEXIST when NeverReplace found the name taken; a
// guard's code when a ReplaceGuard refused it). The folder must exist.
int WriteWholeFile(const std::string& path, const std::string& bytes, WriteMode mode = WriteMode::Replace);

// The same with the bytes read from an open file, from where it stands to its end (a read error
// is EIO).
int CopyWholeFile(std::FILE* source, const std::string& path, WriteMode mode = WriteMode::Replace);

// What the user is told of a file that was not written: what failed (such as "A gravação do
// ficheiro"), the file, and the reason in Portuguese.
std::string WriteFailedText(const std::string& what, const std::string& path, int error);

// Whether a name in a folder is one of the writer's temporary files.
bool IsWriterTemporary(const std::string& name);
// How old a temporary file must be before a write into its folder removes it: a writer still at
// work touches its file far more often.
constexpr int StaleTemporaryMinutes = 10;

namespace detail {
// Tests: whether the writer may use unnamed temporary files, as some filesystems cannot.
void AllowUnnamedTemporaries(bool allow);
} // namespace detail

} // namespace winreg
