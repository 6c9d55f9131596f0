// Whole-file reads and writes and the few file-system queries the portable code needs.
// Paths are the platform's path texts (Windows paths under Windows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FileIO {

bool FileExists(std::string_view path);       // a file, not a folder
bool DirectoryExists(std::string_view path);  // a folder, not a file
bool PathExists(std::string_view path);       // either

// The whole file; nothing when it is missing or cannot be read.
std::optional<std::string> ReadBytes(std::string_view path);
// At most the file's first maxBytes (a shorter file whole), reading no further; nothing when it
// is missing or cannot be read.
std::optional<std::string> ReadFirstBytes(std::string_view path, std::uint64_t maxBytes);

// The file's size in bytes, read from the file system without opening it; nothing for a missing
// file or a folder.
std::optional<std::uint64_t> FileSize(std::string_view path);
// When the file was last written, in the platform's own ticks: only for comparing two readings of
// one file. Nothing for a missing file or a folder.
std::optional<std::int64_t> FileWriteTime(std::string_view path);

// Replaces the file's content through a temporary file renamed over it, so a failed
// write never leaves a half-written file. Creates the folder tree first.
bool WriteBytesAtomic(std::string_view path, std::string_view bytes);

// Creates the folder and its missing parents; true when the folder exists afterwards.
bool CreateDirectoryTree(std::string_view path);

// Creates exactly this folder (its parent must exist); false when it already exists, so two
// callers never share a scratch folder.
bool CreateNewDirectory(std::string_view path);

// Gives a file a new path on the same volume, replacing a file already there.
bool RenameFile(std::string_view from, std::string_view to);

// Deletes the folder with everything in it, without following links. Only for scratch folders
// the caller made itself; true when nothing is left.
bool RemoveTree(std::string_view folder);

// The platform's folder delimiter: '\\' on Windows, '/' in the native stand-in.
char PathDelimiter();
bool IsPathDelimiter(char c);

// The path with one delimiter at its end (an empty path stays empty).
inline std::string WithTrailingDelimiter(std::string_view path) {
    std::string out(path);
    if (!out.empty() && !IsPathDelimiter(out.back()))
        out += PathDelimiter();
    return out;
}

// A path that names its own root (a drive and delimiter, a share), so it does not depend on
// the current directory.
bool IsAbsolutePath(std::string_view path);

struct DirEntry {
    std::string name; // without the folder
    bool isDirectory = false;
    bool isHidden = false;
    bool isLink = false; // a symbolic link or junction: walking into it may leave the tree or loop
    std::uint64_t size = 0; // of a file, in bytes
};
// The entries directly in the folder whose names match the wildcard pattern ("*", "*.txt"),
// "." and ".." left out; empty when it cannot be listed.
std::vector<DirEntry> ListDirectory(std::string_view folder, std::string_view pattern = "*");

} // namespace FileIO
