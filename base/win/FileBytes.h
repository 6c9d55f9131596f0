// Whole files read and written at the Windows file API; the foundation library's FileIO forwards
// its reads and writes here. Paths are UTF-8 Windows paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Win {

// The whole file; nothing when it is missing, a folder, or cannot be read.
std::optional<std::string> ReadFileBytes(std::string_view path);
// At most the file's first maxBytes (a shorter file whole), reading no further.
std::optional<std::string> ReadFileStart(std::string_view path, std::uint64_t maxBytes);

// Replaces the file's content through a temporary file renamed over it, so a failed write never
// leaves a half-written file. Creates the folder tree first.
bool WriteFileBytesAtomic(std::string_view path, std::string_view bytes);

// Creates the folder and its missing parents; true when the folder exists afterwards.
bool CreateFolderTree(std::string_view path);

} // namespace Win
