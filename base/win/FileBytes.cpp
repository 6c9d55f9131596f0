/*
 * Reads and writes whole files through the Windows file API, with UTF-8 paths turned into UTF-16
 * by toWide. Reads check that the path is a file and size the buffer from the file's length,
 * capped by the caller's limit; any short read fails the whole call. Writes go to the path plus
 * ".tmp", are flushed, and are then moved over the target. The folder tree is made first by the
 * recursive helper that CreateFolderTree also uses.
 */
#include "base/win/FileBytes.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <algorithm>

namespace Win {

namespace {

bool IsFolder(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder part of a path, without its trailing delimiter ("" when there is none).
std::wstring ParentOf(const std::wstring& path) {
    // Either slash counts; "C:\a\b.txt" gives "C:\a", and "b.txt" gives "".
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool MakeFolderTree(std::wstring path) {
    if (IsFolder(path))
        return true;
    // Trailing delimiters are dropped first, so "C:\a\b\" yields the parent "C:\a" rather than
    // "C:\a\b".
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    const std::wstring parent = ParentOf(path);
    // Stop at the drive ("C:") or share root; everything below it is created one level at a time.
    if (!parent.empty() && parent.back() != L':' && !IsFolder(parent))
        MakeFolderTree(parent);
    // A failed create, including one that lost a race with another creator, is judged only by
    // whether the folder exists afterwards.
    CreateDirectoryW(path.c_str(), nullptr);
    return IsFolder(path);
}

} // namespace

std::optional<std::string> ReadFileBytes(std::string_view path) {
    // UINT64_MAX as the cap lets the file's own size decide.
    return ReadFileStart(path, UINT64_MAX);
}

std::optional<std::string> ReadFileStart(std::string_view path, std::uint64_t maxBytes) {
    const std::wstring wide = toWide(path);
    if (wide.empty() || !IsFile(wide))
        return std::nullopt;
    UniqueFile file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return std::nullopt;
    const std::uint64_t wanted = std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), maxBytes);
    // Anything over 0x7FFFFFFF bytes is refused even when maxBytes allows it; an empty file skips
    // the read and gives an empty string.
    if (wanted > 0x7FFFFFFF) // one ReadFile takes a DWORD
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(wanted), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return std::nullopt;
    return bytes;
}

bool WriteFileBytesAtomic(std::string_view path, std::string_view bytes) {
    const std::wstring target = toWide(path);
    const std::wstring folder = ParentOf(target);
    if (!folder.empty())
        MakeFolderTree(folder);
    // A fixed ".tmp" name beside the target; CREATE_ALWAYS truncates any leftover from an earlier
    // run.
    const std::wstring temp = target + L".tmp";
    {
        UniqueFile file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return false;
        DWORD written = 0;
        const bool ok =
            ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size() && FlushFileBuffers(file.get());
        if (!ok) {
            // The handle is closed first so that DeleteFileW can remove the temporary file.
            file.reset();
            DeleteFileW(temp.c_str());
            return false;
        }
    }
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk; on failure the temporary file
    // is removed and the target stays as it was.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

bool CreateFolderTree(std::string_view path) {
    return !path.empty() && MakeFolderTree(toWide(path));
}

} // namespace Win
