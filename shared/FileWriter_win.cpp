/*
 * Writes a file through a Win32 handle opened with CREATE_ALWAYS and no sharing. As on POSIX,
 * write loops until every byte is out, and a failed or empty write sets m_ok false, so later
 * writes and close report failure.
 */
#include <windows.h>

#include "shared/FileWriter.h"
#include "base/win/WideText.h"

#include <algorithm>

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

FileWriter::FileWriter(std::string_view path) {
    const HANDLE file = CreateFileW(Win::toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    m_handle = reinterpret_cast<std::intptr_t>(file); // INVALID_HANDLE_VALUE is kClosed
}

FileWriter::~FileWriter() {
    close();
}

bool FileWriter::write(std::string_view bytes) {
    // WriteFile takes 32-bit lengths.
    constexpr std::size_t kMaxPiece = std::size_t{1} << 30;
    while (m_ok && isOpen() && !bytes.empty()) {
        // Each piece is capped at 2^30 bytes so its length fits a DWORD, which means a 5 GiB view
        // goes out in at least five calls.
        const DWORD piece = static_cast<DWORD>(std::min(bytes.size(), kMaxPiece));
        DWORD written = 0;
        m_ok = ::WriteFile(AsHandle(m_handle), bytes.data(), piece, &written, nullptr) && written > 0;
        if (m_ok)
            bytes.remove_prefix(written);
    }
    return m_ok && isOpen();
}

bool FileWriter::close() {
    if (!isOpen())
        return false;
    const bool closed = CloseHandle(AsHandle(m_handle)) != FALSE;
    m_handle = kClosed;
    return m_ok && closed;
}
