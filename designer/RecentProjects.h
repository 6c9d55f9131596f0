// The designer's list of recently edited projects: recent.json in the data folder, one member of
// "recent" per project folder (its value null), newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RecentProjects {

inline constexpr std::string_view kFileName = "recent.json";
// A person goes back through a few dozen projects at most; older entries fall off the list.
inline constexpr std::size_t kMaxRecentProjects = 100;
// That many entries of long folder paths fit several times over; a larger file is no list the
// designer wrote, and is not read.
inline constexpr std::uint64_t kMaxRecentFileBytes = 256 * 1024;

// The list file inside the data folder (uCfg::DataPath).
std::string RecentFile(std::string_view dataFolder);

// The first kMaxRecentProjects folders the file names, newest first, whether they still exist or
// not; empty when the file is missing, too large, does not parse or has no "recent" object.
std::vector<std::string> RecentFolders(std::string_view file);

struct RecentProject {
    std::string folder; // as stored, with its trailing delimiter
    std::string title;  // theme.json's "information"/"name"; "unknown" without one
};
// The folders that still exist, newest first, with their themes' titles.
std::vector<RecentProject> ListRecentProjects(std::string_view file);

struct Added {
    bool written = false;
    // A list that could not be read (too large, not JSON, no "recent" object) is moved here
    // before a new one is started; empty when nothing had to be moved.
    std::string keptAs;
    std::string reason; // why it could not be read
};
// Puts the folder first, removing an older entry of the same name and keeping the file's other
// members; the list keeps its kMaxRecentProjects newest entries. A list that cannot be read is
// kept beside first, and when that fails nothing is written.
Added AddRecentProject(std::string_view file, std::string_view folder);

// Deletes the file; true when it is gone.
bool ClearRecentProjects(std::string_view file);

} // namespace RecentProjects
