// A file read piece by piece at chosen offsets: for input too large to hold whole (packages,
// files being packed). Reads at offsets leave no position behind, so several threads may read
// through one reader at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class FileReader {
public:
    explicit FileReader(std::string_view path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return m_handle != kClosed; }
    // The file's size when it was opened.
    std::uint64_t size() const { return m_size; }
    // Exactly n bytes from offset into out; false when the file holds fewer or the read fails.
    bool readAt(std::uint64_t offset, char* out, std::size_t n) const;

private:
    static constexpr std::intptr_t kClosed = -1; // also the value of an invalid Windows handle
    std::intptr_t m_handle = kClosed;            // file descriptor or HANDLE
    std::uint64_t m_size = 0;
};
