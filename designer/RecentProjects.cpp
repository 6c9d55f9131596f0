// The recent-project list file: read, add, clear.
#include "designer/RecentProjects.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/ThemeProject.h"

namespace RecentProjects {

namespace {

constexpr char kRecent[] = "recent";
constexpr char kUnknownTitle[] = "unknown";

// The "recent" object of a loaded list, or null.
const KJson::Json* RecentObject(const KJson::Document& list) {
    if (!list.loaded())
        return nullptr;
    const KJson::Json* recent = KJson::FindMember(list.tree(), kRecent);
    return recent && recent->is_object() ? recent : nullptr;
}

} // namespace

std::string RecentFile(std::string_view dataFolder) {
    return FileIO::WithTrailingDelimiter(dataFolder) + std::string(kFileName);
}

std::vector<std::string> RecentFolders(std::string_view file) {
    std::vector<std::string> folders;
    const KJson::Document list = KJson::Document::load(file);
    if (const KJson::Json* recent = RecentObject(list)) {
        for (const auto& member : recent->items())
            folders.push_back(member.key());
    }
    return folders;
}

std::vector<RecentProject> ListRecentProjects(std::string_view file) {
    std::vector<RecentProject> projects;
    for (std::string& folder : RecentFolders(file)) {
        if (folder.empty() || !FileIO::DirectoryExists(folder))
            continue;
        std::string title =
            KJson::GetJsonValueFromFile(ThemeProject::ThemeFilePath(folder), "information.name", kUnknownTitle);
        projects.push_back({std::move(folder), std::move(title)});
    }
    return projects;
}

bool AddRecentProject(std::string_view file, std::string_view folder) {
    KJson::Json recent = KJson::Json::object();
    recent[std::string(folder)] = nullptr;
    for (const std::string& older : RecentFolders(file)) {
        if (older != folder)
            recent[older] = nullptr;
    }
    return KJson::SaveFile(file, KJson::Json{{kRecent, std::move(recent)}});
}

bool ClearRecentProjects(std::string_view file) {
    return !FileIO::FileExists(file) || FileIO::RemoveTree(file);
}

} // namespace RecentProjects
