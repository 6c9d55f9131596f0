// Which shell folder holds a path and under which name, for showing a path's shell context
// menu: files by their folder, a few special names by their shell folder, anything else by the
// folder above it.
#pragma once

#include <string>
#include <string_view>

namespace ShellItemPath {

inline constexpr std::string_view kComputerFolder = "::{20d04fe0-3aea-1069-a2d8-08002b30309d}";

struct Target {
    std::string parent; // a folder path or "::{clsid}"; empty for the desktop folder itself
    std::string item;   // the item's name inside parent
};

// `isExistingFile`: the path names a file that exists (the caller asks the file system).
Target ResolveTarget(std::string_view path, bool isExistingFile);

} // namespace ShellItemPath
