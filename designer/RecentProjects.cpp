// The recent-project list file: read, add, clear.
#include "designer/RecentProjects.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KSettingIni.h"
#include "shared/ThemeProject.h"

#include <optional>

namespace RecentProjects {

namespace {

constexpr char kRecent[] = "recent";
constexpr char kUnknownTitle[] = "unknown";

KJson::Document LoadList(std::string_view file) {
    // Loaded with kMaxRecentFileBytes as the limit; status() and error() report what became of the
    // file.
    return KJson::Document::load(file, kMaxRecentFileBytes);
}

// The "recent" object of a loaded list, or null.
const KJson::Json* RecentObject(const KJson::Document& list) {
    if (!list.loaded())
        return nullptr;
    const KJson::Json* recent = KJson::FindMember(list.tree(), kRecent);
    // A "recent" member of any other type reads as no list.
    return recent && recent->is_object() ? recent : nullptr;
}

// Why adding to the list would lose something of the file; nothing when it may be written over.
std::optional<std::string> WhyNotAList(const KJson::Document& list) {
    switch (list.status()) {
    // A missing file loses nothing when written; an unreadable or invalid one returns the loader's
    // error text as the reason.
    case KJson::LoadStatus::Missing:
        return std::nullopt;
    case KJson::LoadStatus::Unreadable:
    case KJson::LoadStatus::Invalid:
        return list.error();
    case KJson::LoadStatus::Loaded:
        break;
    }
    // A parsed file that is not an object, or whose "recent" is not one, would lose its content if
    // rewritten.
    if (!list.tree().is_object())
        return std::string("not a JSON object");
    const KJson::Json* recent = KJson::FindMember(list.tree(), kRecent);
    if (recent && !recent->is_object())
        return std::string("\"recent\" is not an object");
    return std::nullopt;
}

std::vector<std::string> FoldersOf(const KJson::Document& list) {
    std::vector<std::string> folders;
    if (const KJson::Json* recent = RecentObject(list)) {
        for (const auto& member : recent->items()) {
            if (folders.size() == kMaxRecentProjects)
                break;
            folders.push_back(member.key());
        }
    }
    return folders;
}

// The theme's title, from a theme.json no larger than a theme's description can be.
std::string TitleOf(const std::string& folder) {
    const KJson::Document theme =
        KJson::Document::load(ThemeProject::ThemeFilePath(folder), ThemeProject::kMaxDescriptorBytes);
    // A theme file that does not load or has no information.name gives "unknown".
    const KJson::Json* name = theme.loaded() ? KJson::FindPath(theme.tree(), "information.name") : nullptr;
    return name ? KJson::ValueText(*name) : std::string(kUnknownTitle);
}

} // namespace

std::string RecentFile(std::string_view dataFolder) {
    return FileIO::WithTrailingDelimiter(dataFolder) + std::string(kFileName);
}

std::vector<std::string> RecentFolders(std::string_view file) {
    return FoldersOf(LoadList(file));
}

std::vector<RecentProject> ListRecentProjects(std::string_view file) {
    std::vector<RecentProject> projects;
    for (std::string& folder : RecentFolders(file)) {
        // Empty names and folders no longer on disk are skipped.
        if (folder.empty() || !FileIO::DirectoryExists(folder))
            continue;
        std::string title = TitleOf(folder);
        projects.push_back({std::move(folder), std::move(title)});
    }
    return projects;
}

Added AddRecentProject(std::string_view file, std::string_view folder) {
    Added added;
    KJson::Document list = LoadList(file);
    if (const std::optional<std::string> reason = WhyNotAList(list)) {
        const std::optional<std::string> beside = KSettingIni::BesideName(file);
        // With no name beside the file or a failed rename, nothing is written and written stays
        // false.
        if (!beside || !FileIO::RenameFile(file, *beside))
            return added;
        added.keptAs = *beside;
        added.reason = *reason;
        // Starting from an empty document drops the unreadable content, which is now kept beside.
        list = KJson::Document();
    }
    KJson::Json recent = KJson::Json::object();
    // The new folder goes in first; older entries follow in their order, its older copy skipped,
    // so adding B to A, B, C gives B, A, C.
    recent[std::string(folder)] = nullptr;
    for (const std::string& older : FoldersOf(list)) {
        // The cap counts the new folder, so at most 99 older entries stay.
        if (recent.size() == kMaxRecentProjects)
            break;
        if (older != folder)
            recent[older] = nullptr;
    }
    KJson::Json& tree = list.tree();
    // Only "recent" is replaced; the file's other members are saved as they were.
    if (KJson::Json* member = KJson::FindMember(tree, kRecent))
        *member = std::move(recent);
    else
        tree[kRecent] = std::move(recent);
    added.written = KJson::SaveFile(file, tree);
    return added;
}

bool ClearRecentProjects(std::string_view file) {
    // A file that is already missing counts as cleared.
    return !FileIO::FileExists(file) || FileIO::RemoveTree(file);
}

} // namespace RecentProjects
