// Unpacking an archive into a folder: everything into a scratch folder first, then into place.
#include "shared/ZipArchive.h"

#include "shared/FileIO.h"
#include "shared/FileWriter.h"
#include "shared/ParallelWork.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace ZipArchive {

namespace {

std::string WithoutTrailingDelimiters(std::string_view path) {
    while (!path.empty() && FileIO::IsPathDelimiter(path.back()))
        path.remove_suffix(1);
    return std::string(path);
}

std::size_t LastDelimiter(std::string_view path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        if (FileIO::IsPathDelimiter(path[i]))
            return i;
    }
    return std::string_view::npos;
}

// A new empty folder beside dest for the unpacked entries.
std::optional<std::string> MakeScratchFolder(std::string_view dest) {
    const std::size_t slash = LastDelimiter(dest);
    if (slash == std::string_view::npos || slash == 0)
        return std::nullopt;
    const std::string parent(dest.substr(0, slash));
    if (!FileIO::CreateDirectoryTree(parent))
        return std::nullopt;
    const std::string stem =
        parent + FileIO::PathDelimiter() + "~" + std::string(dest.substr(slash + 1)) + ".unpacking";
    for (int n = 0; n < 100; ++n) {
        std::string candidate = n == 0 ? stem : stem + std::to_string(n);
        if (FileIO::CreateNewDirectory(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The archive's folders below root, parents first, so each is made one level below a folder that
// exists; the first that fails ends it.
bool CreateFolders(const Reader& reader, std::string_view root) {
    const std::vector<Folder>& folders = reader.folders();
    return std::all_of(folders.begin(), folders.end(), [&](const Folder& folder) {
        return FileIO::CreateDirectoryTree(EntryPath(root, reader.folderName(folder)));
    });
}

std::vector<const Entry*> FileEntries(const Reader& reader) {
    std::vector<const Entry*> files;
    for (const Entry& e : reader.entries()) {
        if (!e.isFolder)
            files.push_back(&e);
    }
    return files;
}

// A file whose time cannot be set keeps the time of its writing: the content is what counts.
void KeepEntryTime(const Entry& e, const std::string& path) {
    const auto modified = LocalTimePoint(e.modified);
    if (!modified)
        return;
    std::error_code ignored;
    std::filesystem::last_write_time(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                     std::chrono::file_clock::from_sys(*modified), ignored);
}

// Streams the entry into its file, so no entry is ever held whole in memory.
bool WriteEntry(const Reader& reader, const Entry& e, const std::string& path) {
    FileWriter out(path);
    if (!out.isOpen() || !reader.readInto(e, [&](std::string_view piece) { return out.write(piece); }) ||
        !out.close())
        return false;
    KeepEntryTime(e, path);
    return true;
}

// The files are independent of each other: several workers inflate them at once.
bool WriteEntries(const Reader& reader, std::string_view scratch) {
    if (!CreateFolders(reader, scratch))
        return false;
    const std::vector<const Entry*> files = FileEntries(reader);
    return ParallelWork::RunAll(files.size(), ParallelWork::WorkerCount(), [&](std::size_t i) {
        return WriteEntry(reader, *files[i], EntryPath(scratch, files[i]->name));
    });
}

// Nothing in dest stands where the archive needs a folder or a file of the other kind. Only the
// folders whose parent exists in dest are looked at: below a missing one nothing can be in the way.
bool PlacesAreFree(const Reader& reader, std::string_view dest) {
    if (FileIO::FileExists(dest))
        return false;
    if (!FileIO::DirectoryExists(dest))
        return true;
    const std::vector<Folder>& folders = reader.folders();
    std::vector<bool> present(folders.size(), false);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const Folder& folder = folders[i];
        if (folder.parent != Folder::kTop && !present[folder.parent])
            continue;
        const std::string path = EntryPath(dest, reader.folderName(folder));
        if (FileIO::FileExists(path))
            return false;
        present[i] = FileIO::DirectoryExists(path);
    }
    const std::vector<const Entry*> files = FileEntries(reader);
    return std::none_of(files.begin(), files.end(),
                        [&](const Entry* e) { return FileIO::DirectoryExists(EntryPath(dest, e->name)); });
}

bool MoveIntoPlace(const Reader& reader, std::string_view scratch, std::string_view dest) {
    if (!FileIO::CreateDirectoryTree(dest) || !CreateFolders(reader, dest))
        return false;
    const std::vector<const Entry*> files = FileEntries(reader);
    return std::all_of(files.begin(), files.end(), [&](const Entry* e) {
        return FileIO::RenameFile(EntryPath(scratch, e->name), EntryPath(dest, e->name));
    });
}

} // namespace

std::string EntryPath(std::string_view folder, std::string_view entryName) {
    std::string path = FileIO::WithTrailingDelimiter(folder);
    for (char c : entryName)
        path += c == '/' ? FileIO::PathDelimiter() : c;
    return WithoutTrailingDelimiters(path);
}

bool ExtractAll(const Reader& reader, std::string_view destFolder, std::uint64_t freeSpace) {
    const std::string dest = WithoutTrailingDelimiters(destFolder);
    if (dest.empty() || reader.totalSize() > freeSpace || !PlacesAreFree(reader, dest))
        return false;
    const std::optional<std::string> scratch = MakeScratchFolder(dest);
    if (!scratch)
        return false;
    const bool done = WriteEntries(reader, *scratch) && MoveIntoPlace(reader, *scratch, dest);
    FileIO::RemoveTree(*scratch);
    return done;
}

} // namespace ZipArchive
