#include "workshop/AssetItems.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"
#include "workshop/PropDescriptors.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace AssetItems {

namespace {

using KJson::Json;
using ThemeItems::TItemInfo;

constexpr std::string_view kProperties = "properties";
constexpr std::string_view kThumbFile = "preview_thumb.jpg";
constexpr std::string_view k2dvfxThumbFile = "2dvfx_preview_thumb.jpg";

std::string FolderName(std::string_view folder) {
    return KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(folder));
}

std::string ItemFile(const std::string& folder) {
    return folder + std::string(ThemeProject::kItemFile);
}

void DeleteFileQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
}

// An item.json that could not be read, or is no object, gives the defaults and is never saved over.
bool IsReadable(const KJson::Document& document) {
    return document.loaded() && document.tree().is_object();
}

KJson::Document LoadItemFile(const std::string& folder) {
    return KJson::Document::load(ItemFile(folder), ThemeProject::kMaxDescriptorBytes);
}

// The old descriptor takes the new name when the folder has none.
void RenameOldDescriptor(const std::string& folder) {
    const std::string oldFile = folder + std::string(kOldItemFile);
    if (FileIO::FileExists(oldFile) && !FileIO::PathExists(ItemFile(folder)))
        FileIO::RenameFile(oldFile, ItemFile(folder));
}

std::optional<std::string_view> RenamedKind(std::string_view kind) {
    for (const KindRename& rename : kOldKinds)
        if (kStrings::eq(kind, rename.old))
            return rename.now;
    return std::nullopt;
}

// Moves the old top-level value of that name into a descriptor of the array.
void MoveIntoDescriptor(Json& tree, Json& properties, std::string_view name) {
    PropDescriptors::AddPropDescriptor(properties, name, KJson::getJs(tree, name, ""));
    KJson::DelJs(tree, name);
}

// The descriptors an old asset of that kind had as top-level values; none for other kinds.
Json PropertiesFromOldValues(Json& tree, std::string_view kind) {
    Json properties = Json::array();
    if (kStrings::eq(kind, "mouseTrack") || kStrings::eq(kind, "mouseDown"))
        MoveIntoDescriptor(tree, properties, "scale");
    if (kStrings::eq(kind, "mouseDown"))
        MoveIntoDescriptor(tree, properties, "duration");
    if (kStrings::eq(kind, "particle")) {
        MoveIntoDescriptor(tree, properties, "position");
        MoveIntoDescriptor(tree, properties, "rotation");
    }
    return properties;
}

struct Migrated {
    bool changed = false;
    std::string jsStr; // the tree's text once its kind is renamed, before properties are added
};

// Renames an old kind and gives an asset without "properties" its descriptors.
Migrated Migrate(Json& tree) {
    Migrated migrated;
    std::string kind = KJson::getJs(tree, "kind", kUnknownKind);
    if (const auto renamed = RenamedKind(kind)) {
        kind = *renamed;
        KJson::setJs(tree, "kind", kind, "");
        migrated.changed = true;
    }
    migrated.jsStr = KJson::ValueText(tree);
    if (!KJson::FindMember(tree, kProperties)) {
        Json properties = PropertiesFromOldValues(tree, kind);
        tree[std::string(kProperties)] = std::move(properties);
        migrated.changed = true;
    }
    return migrated;
}

// The entry an item.json's tree describes; the title is translated here, so the list needs no
// lookups while it is built.
TItemInfo EntryOf(const Json& tree, const std::string& folder) {
    TItemInfo item;
    item.doNotSubmitToWorkshop = KJson::getJs(tree, "doNotSubmitToWorkshop", false);
    item.name = KJson::getJs(tree, "name", FolderName(folder));
    item.nameLang = KLang::lang(item.name);
    item.author = KJson::getJs(tree, "author", "");
    item.link = KJson::getJs(tree, "link", "");
    item.ver = KJson::getJs(tree, "ver", "1.0");
    item.folderPath = folder;
    item.dt = ThemeItems::ModificationTime(ItemFile(folder));
    item.tag = ThemeItems::TagText(KJson::getJs(tree, "tag", ""));
    item.kind = KJson::getJs(tree, "kind", kUnknownKind);
    item.src = ThemeProject::FullPath(folder, KJson::getJs(tree, "src", ""));
    item.jsStr = KJson::ValueText(tree);
    return item;
}

// A local asset folder (with its trailing delimiter) of the picker's kind or an old kind, brought
// up to date; nothing for other kinds.
std::optional<TItemInfo> ReadAssetFolder(const std::string& folder, std::string_view pickerKind) {
    RenameOldDescriptor(folder);
    KJson::Document document = LoadItemFile(folder);
    const bool readable = IsReadable(document);
    // The old descriptor goes only once the new one can be read: it may be the only good copy.
    if (readable)
        DeleteFileQuietly(folder + std::string(kOldItemFile));
    Json defaults = Json::object();
    Json& tree = readable ? document.tree() : defaults;
    const std::string kind = KJson::getJs(tree, "kind", kUnknownKind);
    if (!kStrings::eq(kind, pickerKind) && !RenamedKind(kind))
        return std::nullopt;
    const Migrated migrated = Migrate(tree);
    TItemInfo item = EntryOf(tree, folder); // its date is the file's before the save below
    item.jsStr = migrated.jsStr;
    if (readable && migrated.changed)
        document.save();
    return item;
}

// An installed subscribed item of the picker's kind, read as it is.
std::optional<TItemInfo> ReadInstalledItem(const ThemeItems::SubscribedItem& subscribed, std::string_view pickerKind) {
    // Only a full path: a relative one would name a folder of the current directory.
    if (!FileIO::IsAbsolutePath(subscribed.path))
        return std::nullopt;
    const std::string folder = FileIO::WithTrailingDelimiter(subscribed.path);
    if (!FileIO::FileExists(ItemFile(folder)))
        return std::nullopt;
    const KJson::Document document = LoadItemFile(folder);
    const Json defaults = Json::object();
    TItemInfo item = EntryOf(IsReadable(document) ? document.tree() : defaults, folder);
    if (!kStrings::eq(item.kind, pickerKind))
        return std::nullopt;
    item.isSteam = true;
    item.steamID = subscribed.id;
    return item;
}

std::vector<TItemInfo> ReadAssetFolders(const std::string& assetsPath, std::string_view kind) {
    std::vector<std::string> folders;
    if (!assetsPath.empty())
        KFiles::GetSubDirList(assetsPath, folders, "", true);
    std::vector<TItemInfo> items;
    for (const std::string& folder : folders) {
        if (!FileIO::DirectoryExists(folder))
            continue;
        // A folder that fails leaves out itself alone.
        try {
            if (auto item = ReadAssetFolder(FileIO::WithTrailingDelimiter(folder), kind))
                items.push_back(std::move(*item));
        } catch (...) {
        }
    }
    return items;
}

} // namespace

std::string GalleryTID(std::string_view kind) {
    for (const KindCategory& category : kKinds)
        if (kStrings::eq(kind, category.kind))
            return std::string(category.TID);
    return std::string(kDefaultTID);
}

void MigrateAssetFolder(const std::string& folder) {
    const std::string withDelimiter = FileIO::WithTrailingDelimiter(folder);
    RenameOldDescriptor(withDelimiter);
    KJson::Document document = LoadItemFile(withDelimiter);
    if (!IsReadable(document))
        return;
    DeleteFileQuietly(withDelimiter + std::string(kOldItemFile));
    if (Migrate(document.tree()).changed)
        document.save();
}

std::vector<TItemInfo> ScanAssets(const ThemeItems::ScanInputs& inputs, std::string_view kind) {
    std::vector<TItemInfo> items = ReadAssetFolders(inputs.themesPath, kind);
    if (inputs.steamInited) {
        for (const ThemeItems::SubscribedItem& subscribed : inputs.subscribed) {
            if (subscribed.state != "installed")
                items.push_back(ThemeItems::DownloadingItem(subscribed, inputs));
            else if (auto item = ReadInstalledItem(subscribed, kind))
                items.push_back(std::move(*item));
        }
    }
    ThemeItems::Sort(items, "date");
    return items;
}

bool IsOfKind(const TItemInfo& item, std::string_view kind) {
    return kStrings::eq(item.kind, kind);
}

bool MatchesSearch(const TItemInfo& item, std::string_view search) {
    const std::string text = TextCase::LocaleLower(kStrings::Trim(search));
    return text.empty() || TextCase::LocaleLower(item.name).find(text) != std::string::npos ||
           TextCase::LocaleLower(item.nameLang).find(text) != std::string::npos;
}

std::vector<ThemeItems::ThumbnailFiles> ThumbnailCandidates(const TItemInfo& item, std::string_view workshopCache) {
    // The theme rule without a folder gives the Workshop cache's files alone.
    TItemInfo cacheOnly;
    cacheOnly.isSteam = item.isSteam;
    cacheOnly.steamID = item.steamID;
    std::vector<ThemeItems::ThumbnailFiles> candidates = ThemeItems::ThumbnailCandidates(cacheOnly, workshopCache);
    if (!item.folderPath.empty()) {
        const std::string folder = FileIO::WithTrailingDelimiter(item.folderPath);
        candidates.push_back({folder + std::string(kThumbFile), folder + std::string(ThemeProject::kPreviewFile)});
        candidates.push_back({folder + std::string(k2dvfxThumbFile), ""});
    }
    for (ThemeItems::ThumbnailFiles& files : candidates)
        files.width = kThumbWidth;
    return candidates;
}

} // namespace AssetItems
