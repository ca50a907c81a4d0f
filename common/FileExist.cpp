#include "common/FileExist.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

bool FileExist(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st
    {
    };
    bool result = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The first line is empty when the file is empty or starts with a line end.
        char first = 0;
        ssize_t n;
        do {
            n = ::read(fd, &first, 1);
        } while (n < 0 && errno == EINTR);
        result = n == 1 && first != '\r' && first != '\n';
    }
    ::close(fd);
    return result;
}

} // namespace common
