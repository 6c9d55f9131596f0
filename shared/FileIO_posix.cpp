#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <limits>
#include <string>
#include <vector>
#include <system_error>

#include "shared/FileIO.h"

namespace fs = std::filesystem;

namespace FileIO {

namespace {
fs::path Native(std::string_view path) { return fs::path(std::u8string(path.begin(), path.end())); }
} // namespace

bool FileExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(Native(path), ec);
}

bool DirectoryExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(Native(path), ec);
}

bool PathExists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::exists(Native(path), ec);
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
    if (!FileExists(path))
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(Native(path), ec);
    if (ec)
        return std::nullopt;
    return size;
}

std::optional<std::int64_t> FileWriteTime(std::string_view path) {
    if (!FileExists(path))
        return std::nullopt;
    std::error_code ec;
    const auto time = fs::last_write_time(Native(path), ec);
    if (ec)
        return std::nullopt;
    return static_cast<std::int64_t>(time.time_since_epoch().count());
}

std::optional<std::string> ReadBytes(std::string_view path) {
    return ReadFirstBytes(path, std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::string> ReadFirstBytes(std::string_view path, std::uint64_t maxBytes) {
    if (!FileExists(path))
        return std::nullopt;
    std::ifstream in(Native(path), std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // One read of the size wanted, not a character at a time.
    const std::streamoff size = in.tellg();
    const std::uint64_t wanted =
        std::min<std::uint64_t>(size > 0 ? static_cast<std::uint64_t>(size) : 0, maxBytes);
    std::string bytes(static_cast<std::size_t>(wanted), '\0');
    if (!in.seekg(0) || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

bool WriteBytesAtomic(std::string_view path, std::string_view bytes) {
    const fs::path target = Native(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool CreateDirectoryTree(std::string_view path) {
    std::error_code ec;
    if (path.empty())
        return false;
    fs::create_directories(Native(path), ec);
    return DirectoryExists(path);
}

bool CreateNewDirectory(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::create_directory(Native(path), ec);
}

bool RenameFile(std::string_view from, std::string_view to) {
    std::error_code ec;
    fs::rename(Native(from), Native(to), ec);
    return !ec;
}

bool RemoveTree(std::string_view folder) {
    std::error_code ec;
    if (!folder.empty())
        fs::remove_all(Native(folder), ec);
    return !ec && !PathExists(folder);
}

} // namespace FileIO

namespace FileIO {

char PathDelimiter() { return '/'; }

bool IsPathDelimiter(char c) { return c == '/'; }

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::vector<DirEntry> ListDirectory(std::string_view folder, std::string_view pattern) {
    std::vector<DirEntry> entries;
    const std::string wildcard(pattern);
    std::error_code ec;
    for (fs::directory_iterator it(Native(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string name = it->path().filename().u8string();
        DirEntry entry;
        entry.name.assign(name.begin(), name.end());
        // Windows matches names without regard to case.
        if (fnmatch(wildcard.c_str(), entry.name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        std::error_code typeError;
        entry.isDirectory = it->is_directory(typeError);
        entry.isHidden = entry.name.front() == '.';
        entry.isLink = it->is_symlink(typeError);
        if (!entry.isDirectory && it->is_regular_file(typeError))
            entry.size = it->file_size(typeError);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace FileIO
