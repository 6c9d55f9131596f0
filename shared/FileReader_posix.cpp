#include "shared/FileReader.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

FileReader::FileReader(std::string_view path) {
    const std::string name(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        m_handle = fd;
        m_size = static_cast<std::uint64_t>(info.st_size);
    } else if (fd >= 0) {
        ::close(fd);
    }
}

FileReader::~FileReader() {
    if (isOpen())
        ::close(static_cast<int>(m_handle));
}

bool FileReader::readAt(std::uint64_t offset, char* out, std::size_t n) const {
    while (isOpen() && n > 0) {
        const ssize_t done = ::pread(static_cast<int>(m_handle), out, n, static_cast<off_t>(offset));
        if (done <= 0)
            return false;
        out += done;
        offset += static_cast<std::uint64_t>(done);
        n -= static_cast<std::size_t>(done);
    }
    return isOpen();
}
