// A file written in pieces, each piece going straight to the system: for output too large to
// gather in memory first (unpacked entries, packages).
#pragma once

#include <cstdint>
#include <string_view>

class FileWriter {
public:
    // Creates the file, or empties the one already there.
    explicit FileWriter(std::string_view path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool isOpen() const { return m_handle != kClosed; }
    // False when the file is not open or not every byte reached it; later writes then fail too.
    bool write(std::string_view bytes);
    // True when the file was open, every write succeeded and it closed cleanly.
    bool close();

private:
    static constexpr std::intptr_t kClosed = -1; // also the value of an invalid Windows handle
    std::intptr_t m_handle = kClosed;            // file descriptor or HANDLE
    bool m_ok = true;
};
