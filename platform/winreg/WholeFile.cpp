#include "platform/winreg/WholeFile.h"

#include "platform/winreg/Files.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace winreg {

namespace {

FileOutputs outputs;
bool unnamedAllowed = true;
// The writer hands its bytes on in blocks of this size.
constexpr std::size_t Block = 16384;
constexpr const char* TemporaryPrefix = ".lumeno-gravacao-";
constexpr std::size_t TemporaryDigits = 16;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NewTemporaryName()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string name = TemporaryPrefix;
    std::uint64_t n = random();
    for (std::size_t i = 0; i < TemporaryDigits; ++i, n >>= 4) name += digits[n & 15];
    return name;
}

// What a killed writer left: only its own names, and only once no writer can still be at them.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsWriterTemporary(entry->d_name)) continue;
        struct stat st
        {
        };
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime >= StaleTemporaryMinutes * 60) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// So that the new name itself survives a crash.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

class DiskOutput final : public FileOutput
{
public:
    DiskOutput(std::string path, WriteMode mode) : path_(std::move(path)), folder_(FolderOf(path_)), mode_(mode) {}
    ~DiskOutput() override { Discard(); }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;

    int Open()
    {
        RemoveStaleTemporaries(folder_);
        if (unnamedAllowed) {
            fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ >= 0) return 0;
            // Only a filesystem that cannot make one goes on to a named file.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
        }
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string temp = folder_ + "/" + NewTemporaryName();
            fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ >= 0) {
                temp_ = temp;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    bool Write(const char* data, std::size_t size) override
    {
        if (fd_ < 0) return false;
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Fail(errno);
            if (n == 0) return Fail(ENOSPC);
            done += std::size_t(n);
        }
        return true;
    }

    bool Commit() override
    {
        if (fd_ < 0) return false;
        // A file replaced keeps its permissions.
        struct stat original
        {
        };
        if (mode_ == WriteMode::Replace && ::lstat(path_.c_str(), &original) == 0 && S_ISREG(original.st_mode) &&
            ::fchmod(fd_, original.st_mode & 07777) != 0)
            return Fail(errno);
        if (::fsync(fd_) != 0) return Fail(errno);
        if (temp_.empty()) {
            if (!LinkUnnamed()) return false;
            const int fd = fd_;
            fd_ = -1;
            if (::close(fd) != 0) {
                const int error = errno;
                ::unlink(path_.c_str());
                return Fail(error);
            }
        } else {
            const int fd = fd_;
            fd_ = -1;
            if (::close(fd) != 0) return Fail(errno);
            if (!NameTemporary()) return false;
        }
        SyncFolder(folder_);
        return true;
    }

    int Error() const override { return error_; }

private:
    bool Fail(int error)
    {
        error_ = error != 0 ? error : EIO;
        Discard();
        return false;
    }

    void Discard()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
    }

    // The unnamed file takes a name: a link is made only where no file is, so a file replaced
    // gets the link under a name of the writer's first and is renamed over.
    bool Link(const std::string& name)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != ENOENT) return false;
        // Without /proc the descriptor itself (a privilege some systems ask for).
        return ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
    }

    bool LinkUnnamed()
    {
        if (mode_ == WriteMode::NeverReplace) return Link(path_) || Fail(errno);
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string temp = folder_ + "/" + NewTemporaryName();
            if (Link(temp)) {
                temp_ = temp;
                if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail(errno);
                temp_.clear();
                return true;
            }
            if (errno != EEXIST) return Fail(errno);
        }
        return Fail(EEXIST);
    }

    bool NameTemporary()
    {
        if (mode_ == WriteMode::Replace) {
            if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail(errno);
        } else if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
            // A filesystem without the exclusive rename: a link fails on a name that is taken.
            if (errno != EINVAL && errno != ENOSYS) return Fail(errno);
            if (::link(temp_.c_str(), path_.c_str()) != 0) return Fail(errno);
            ::unlink(temp_.c_str());
        }
        temp_.clear();
        return true;
    }

    std::string path_, folder_, temp_;
    WriteMode mode_;
    int fd_ = -1;
    int error_ = EIO;
};

// The guards in force. Never destroyed: a component's guard may go as the process ends, after this
// library's own objects.
struct Guard
{
    int error;
    std::function<bool(const std::string&)> refuses;
    std::string reason;
};
// The guards' error codes lie past every system error code.
constexpr int FirstGuardError = 0x10000;
struct Guards
{
    std::mutex mutex;
    std::vector<Guard> list;
    int next = FirstGuardError;
};
Guards& AllGuards()
{
    static Guards* guards = new Guards;
    return *guards;
}

// The code of the guard that refuses the write, 0 when none does.
int Refused(const std::string& path, WriteMode mode)
{
    if (mode != WriteMode::Replace) return 0;
    std::vector<Guard> list;
    {
        Guards& g = AllGuards();
        const std::lock_guard<std::mutex> lock(g.mutex);
        list = g.list;
    }
    for (const Guard& guard : list)
        if (guard.refuses(path)) return guard.error;
    return 0;
}

std::unique_ptr<FileOutput> OpenOutput(const std::string& path, WriteMode mode, int& error)
{
    error = Refused(path, mode);
    if (error != 0) return nullptr;
    std::unique_ptr<FileOutput> out = outputs ? outputs(path, mode, error) : OpenDiskOutput(path, mode, error);
    if (!out && error == 0) error = EIO;
    return out;
}

} // namespace

std::unique_ptr<FileOutput> OpenDiskOutput(const std::string& path, WriteMode mode, int& error)
{
    auto out = std::make_unique<DiskOutput>(path, mode);
    error = out->Open();
    if (error != 0) return nullptr;
    return out;
}

ReplaceGuard::ReplaceGuard(std::function<bool(const std::string& path)> refuses, std::string reason)
{
    Guards& g = AllGuards();
    const std::lock_guard<std::mutex> lock(g.mutex);
    error_ = g.next++;
    g.list.push_back({error_, std::move(refuses), std::move(reason)});
}

ReplaceGuard::~ReplaceGuard()
{
    Guards& g = AllGuards();
    const std::lock_guard<std::mutex> lock(g.mutex);
    std::erase_if(g.list, [this](const Guard& guard) { return guard.error == error_; });
}

bool IsGuardRefusal(int error, std::string* reason)
{
    if (error < FirstGuardError) return false;
    Guards& g = AllGuards();
    const std::lock_guard<std::mutex> lock(g.mutex);
    if (error >= g.next) return false;
    if (reason) {
        const auto it =
            std::find_if(g.list.begin(), g.list.end(), [&](const Guard& guard) { return guard.error == error; });
        // A guard gone since its refusal: the refusal is still told, in general terms.
        *reason = it != g.list.end() ? it->reason : "O ficheiro está protegido e não pode ser substituído.";
    }
    return true;
}

FileOutputService::FileOutputService(FileOutputs replacement) : previous_(std::move(outputs))
{
    outputs = std::move(replacement);
}
FileOutputService::~FileOutputService() { outputs = std::move(previous_); }

int WriteWholeFile(const std::string& path, const std::string& bytes, WriteMode mode)
{
    int error = 0;
    const std::unique_ptr<FileOutput> out = OpenOutput(path, mode, error);
    if (!out) return error;
    for (std::size_t at = 0; at < bytes.size(); at += Block)
        if (!out->Write(bytes.data() + at, std::min(Block, bytes.size() - at))) return out->Error();
    // A guarded file may have come under that name while the bytes were written.
    if (const int refused = Refused(path, mode); refused != 0) return refused;
    return out->Commit() ? 0 : out->Error();
}

int CopyWholeFile(std::FILE* source, const std::string& path, WriteMode mode)
{
    int error = 0;
    const std::unique_ptr<FileOutput> out = OpenOutput(path, mode, error);
    if (!out) return error;
    char buffer[Block];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, source)) > 0;)
        if (!out->Write(buffer, n)) return out->Error();
    if (std::ferror(source)) return EIO;
    if (const int refused = Refused(path, mode); refused != 0) return refused;
    return out->Commit() ? 0 : out->Error();
}

std::string WriteFailedText(const std::string& what, const std::string& path, int error)
{
    return what + " falhou: nada foi escrito em\r\n" + path + "\r\n\r\n" + FileErrorText(error);
}

bool IsWriterTemporary(const std::string& name)
{
    const std::string prefix = TemporaryPrefix;
    return name.size() == prefix.size() + TemporaryDigits && name.starts_with(prefix) &&
           std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace detail {
void AllowUnnamedTemporaries(bool allow) { unnamedAllowed = allow; }
} // namespace detail

} // namespace winreg
