// Whether a file name or path a theme gives (a picture's source, a note's file) stays inside the
// theme's data folder, and if not, why: the one rule for the objects and for the web export.
#pragma once

#include <string_view>

namespace DataPath {

enum class DataPathCheck {
    Accepted,
    Empty,        // nothing, or an empty segment ("a\\\\b", a trailing delimiter)
    Absolute,     // starts at a root: "\x", "/x", "\\\\server\\share"
    Drive,        // names a drive or a stream: any ":"
    ParentStep,   // a "." or ".." segment
    BadCharacter, // a control character, one of *?"<>|, or a segment ending in "." or " "
    DeviceName,   // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension
    HasFolder,    // a plain file name was asked for
};

// A path relative to the folder, its segments separated by "\" or "/".
DataPathCheck CheckDataPath(std::string_view path);
// A plain file name directly in the folder (a note file).
DataPathCheck CheckDataFileName(std::string_view name);
inline bool IsSafeDataPath(std::string_view path) {
    return CheckDataPath(path) == DataPathCheck::Accepted;
}
inline bool IsSafeDataFileName(std::string_view name) {
    return CheckDataFileName(name) == DataPathCheck::Accepted;
}

} // namespace DataPath
