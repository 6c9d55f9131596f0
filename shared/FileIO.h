// Whole-file reads and writes and the few file-system queries the portable code needs.
// Paths are the platform's path texts (Windows paths under Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace FileIO {

bool FileExists(std::string_view path);       // a file, not a folder
bool DirectoryExists(std::string_view path);  // a folder, not a file
bool PathExists(std::string_view path);       // either

// The whole file; nothing when it is missing or cannot be read.
std::optional<std::string> ReadBytes(std::string_view path);

// Replaces the file's content through a temporary file renamed over it, so a failed
// write never leaves a half-written file. Creates the folder tree first.
bool WriteBytesAtomic(std::string_view path, std::string_view bytes);

// Creates the folder and its missing parents; true when the folder exists afterwards.
bool CreateDirectoryTree(std::string_view path);

} // namespace FileIO
