#include "shared/FileReader.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <windows.h>

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

FileReader::FileReader(std::string_view path) {
    const HANDLE file = CreateFileW(Win::toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    if (file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size)) {
        m_handle = reinterpret_cast<std::intptr_t>(file);
        m_size = static_cast<std::uint64_t>(size.QuadPart);
    } else if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
}

FileReader::~FileReader() {
    if (isOpen())
        CloseHandle(AsHandle(m_handle));
}

// A read with its offset in the OVERLAPPED structure: on a handle opened for synchronous use the
// system serialises such reads, and none depends on the shared file position.
bool FileReader::readAt(std::uint64_t offset, char* out, std::size_t n) const {
    constexpr std::size_t kMaxPiece = std::size_t{1} << 30; // ReadFile takes 32-bit lengths
    while (isOpen() && n > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD done = 0;
        if (!::ReadFile(AsHandle(m_handle), out, static_cast<DWORD>(std::min(n, kMaxPiece)), &done, &at) ||
            done == 0)
            return false;
        out += done;
        offset += done;
        n -= done;
    }
    return isOpen();
}
