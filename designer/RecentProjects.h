// The designer's list of recently edited projects: recent.json in the data folder, one member of
// "recent" per project folder (its value null), newest first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RecentProjects {

inline constexpr std::string_view kFileName = "recent.json";

// The list file inside the data folder (uCfg::DataPath).
std::string RecentFile(std::string_view dataFolder);

// Every folder the file names, newest first, whether it still exists or not; empty when the file
// is missing, does not parse or has no "recent" object.
std::vector<std::string> RecentFolders(std::string_view file);

struct RecentProject {
    std::string folder; // as stored, with its trailing delimiter
    std::string title;  // theme.json's "information"/"name"; "unknown" without one
};
// The folders that still exist, newest first, with their themes' titles.
std::vector<RecentProject> ListRecentProjects(std::string_view file);

// Puts the folder first, removing an older entry of the same name. A file that does not parse
// holds no usable entry and is started afresh. False when the file could not be written.
bool AddRecentProject(std::string_view file, std::string_view folder);

// Deletes the file; true when it is gone.
bool ClearRecentProjects(std::string_view file);

} // namespace RecentProjects
