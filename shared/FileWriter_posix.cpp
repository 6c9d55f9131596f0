/*
 * Writes a file through a POSIX descriptor, created or truncated on open. A failed write sets m_ok
 * false for good, so later writes and the final close also report failure.
 */
#include "shared/FileWriter.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

FileWriter::FileWriter(std::string_view path) {
    const std::string name(path);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0)
        m_handle = fd;
}

FileWriter::~FileWriter() {
    close();
}

bool FileWriter::write(std::string_view bytes) {
    while (m_ok && isOpen() && !bytes.empty()) {
        const ssize_t done = ::write(static_cast<int>(m_handle), bytes.data(), bytes.size());
        // A short write loops for the rest, while a return of zero or -1 stops the loop.
        m_ok = done > 0;
        if (m_ok)
            bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return m_ok && isOpen();
}

bool FileWriter::close() {
    if (!isOpen())
        return false;
    const bool closed = ::close(static_cast<int>(m_handle)) == 0;
    m_handle = kClosed;
    return m_ok && closed;
}
