/*
 * Reads a file's last-write time through std::filesystem, treating the path text as UTF-8 and
 * converting the file clock to the system clock; any error gives nothing.
 */
#include "shared/KFiles.h"

#include <filesystem>
#include <system_error>

namespace KFiles {

std::optional<std::chrono::system_clock::time_point> KGetFileModifyDateTime(std::string_view file) {
    std::error_code ec;
    const auto time =
        std::filesystem::last_write_time(std::filesystem::path(std::u8string(file.begin(), file.end())), ec);
    if (ec)
        return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(time));
}

} // namespace KFiles
