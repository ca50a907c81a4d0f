#include "platform/winreg/Files.h"

#include "platform/winreg/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winreg {

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Release() { fd_ = -1; }
    bool Close()
    {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool IsRegular(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size)
{
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

bool PathExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    contents.clear();
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid() || !IsRegular(fd.Get())) return false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ReadSome(fd.Get(), buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        contents.append(buffer, std::size_t(n));
    }
}

bool FirstLineHasText(const std::string& path)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid() || !IsRegular(fd.Get())) return false;
    char first = 0;
    return ReadSome(fd.Get(), &first, 1) == 1 && first != '\r' && first != '\n';
}

bool CreateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    struct stat st
    {
    };
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFileIfMissing(const std::string& path, unsigned mode)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode_t(mode)));
    return fd.Valid();
}

bool WriteAndRemove(const std::string& path, const std::string& text)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += std::size_t(n);
    }
    ok = fd.Close() && ok;
    ok = (::unlink(path.c_str()) == 0 || errno == ENOENT) && ok;
    return ok;
}

std::string FileErrorText(int error)
{
    if (std::string reason; IsGuardRefusal(error, &reason)) return reason;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "O ficheiro ou a pasta não existe.";
    case EEXIST:
    case ENOTEMPTY:
        return "Já existe um ficheiro ou uma pasta com esse nome.";
    case EACCES:
    case EPERM:
    case EROFS:
        return "Não tem permissão para aceder ao ficheiro ou à pasta.";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "O disco está cheio.";
    default:
        return "Não foi possível aceder ao ficheiro ou à pasta.";
    }
}

std::string SystemErrorText(int error)
{
    if (IsGuardRefusal(error)) return "Refused: the file is kept from being replaced";
    return std::strerror(error);
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string LocalPath(const std::string& stored)
{
    std::string path = stored;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::FILE* OpenRegularFile(const std::string& path, int& error)
{
    error = 0;
    // Opening a FIFO for reading waits for a writer: without blocking, the kind is known first.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid()) {
        error = errno;
        return nullptr;
    }
    if (!IsRegular(fd.Get())) {
        error = EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd.Get(), "rb");
    if (!file) {
        error = errno;
        return nullptr;
    }
    fd.Release();
    return file;
}

} // namespace winreg
