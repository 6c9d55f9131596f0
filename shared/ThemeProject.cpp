#include "shared/ThemeProject.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/ZipArchive.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ThemeProject {

namespace {

constexpr std::string_view kVideoExtensions[] = {".mp4", ".avi", ".wmv", ".mov"};

struct GroupInfo {
    EffectGroup group;
    std::string_view name;
    std::string_view kind;
};
// In the order InitJs adds missing groups.
constexpr std::array<GroupInfo, 6> kGroupInfo = {{
    {EffectGroup::Vfx2d, "2dvfx", "2dvfx"},
    {EffectGroup::Particles, "particles", "particle"},
    {EffectGroup::Filters, "filters", "filter"},
    {EffectGroup::Visualizer, "visualizer", "visualizer"},
    {EffectGroup::MouseTrack, "mouseTrack", "mouseTrack"},
    {EffectGroup::MouseDown, "mouseDown", "mouseDown"},
}};

const GroupInfo& InfoOf(EffectGroup group) {
    return *std::find_if(kGroupInfo.begin(), kGroupInfo.end(),
                         [group](const GroupInfo& g) { return g.group == group; });
}

bool SameText(std::string_view a, std::string_view b) {
    return TextCase::AsciiLower(a) == TextCase::AsciiLower(b);
}

std::string FolderName(std::string_view folder) {
    return KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(folder));
}

void EnsureObject(Json& node, std::string_view name) {
    if (!KJson::FindMember(node, name))
        node[std::string(name)] = Json::object();
}

// "\" and "/" in a relative text as the platform's delimiter.
std::string NativeRelative(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\\' || c == '/')
            c = FileIO::PathDelimiter();
    }
    return out;
}

std::vector<std::string> Split(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(delimiter, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The segments of a strictly relative path text ("Res\a\" gives Res, a); nothing when it is
// absolute, names a drive or share, climbs with "..", or has a segment Windows would alter.
std::optional<std::vector<std::string>> SafeSegments(std::string_view text) {
    std::string name = kStrings::Trim(text);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.ends_with('/'))
        name.pop_back();
    if (!ZipArchive::IsSafeEntryName(name))
        return std::nullopt;
    return Split(name, '/');
}

// Which folder of the project a path text names, loosely: ".." and "." resolved, case and the
// trailing dots and blanks Windows drops ignored, an absolute path inside the project taken as
// relative. For finding every instance that uses a folder, never for deleting one.
std::string UsageKey(std::string_view project, std::string_view pathText) {
    std::string text = kStrings::Trim(pathText);
    if (FileIO::IsAbsolutePath(text)) {
        if (!kStrings::InSameFolder(project, text))
            return {};
        text.erase(0, project.size());
    }
    std::replace(text.begin(), text.end(), '\\', '/');
    std::vector<std::string> kept;
    for (std::string segment : Split(text, '/')) {
        if (segment == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        while (!segment.empty() && (segment.back() == '.' || segment.back() == ' '))
            segment.pop_back();
        if (!segment.empty()) // "", "." and what Windows makes of "..." or ". " name no folder
            kept.push_back(TextCase::LocaleLower(segment));
    }
    std::string key;
    for (const std::string& segment : kept)
        key += segment + "/";
    return key;
}

// Whether any segment of the path below the project is a linked folder: deleting through it
// would reach whatever it points at.
bool PassesThroughLink(std::string_view project, const std::vector<std::string>& segments) {
    std::string parent = FileIO::WithTrailingDelimiter(project);
    for (const std::string& segment : segments) {
        bool linked = false;
        for (const FileIO::DirEntry& entry : FileIO::ListDirectory(parent))
            if (SameText(entry.name, segment))
                linked = linked || entry.isLink;
        if (linked)
            return true;
        parent += segment + FileIO::PathDelimiter();
    }
    return false;
}

// Every "path" the tree's instances name.
std::vector<std::string> InstancePaths(const Json& tree) {
    std::vector<std::string> paths;
    for (const EffectGroup group : kEffectGroups) {
        const Json* object = GroupObject(tree, group);
        if (!object)
            continue;
        if (IsSingleInstance(group)) {
            paths.push_back(KJson::getJs(*object, "path", ""));
            continue;
        }
        for (const auto& [key, instance] : object->items())
            paths.push_back(KJson::getJs(instance, "path", ""));
    }
    return paths;
}

bool SameFileContent(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    const auto native = [](const std::string& path) {
        return fs::path(std::u8string(path.begin(), path.end()));
    };
    std::error_code ec1, ec2;
    if (fs::file_size(native(a), ec1) != fs::file_size(native(b), ec2) || ec1 || ec2)
        return false;
    std::ifstream first(native(a), std::ios::binary);
    std::ifstream second(native(b), std::ios::binary);
    constexpr std::size_t kChunk = 64 * 1024;
    std::string bufferA(kChunk, '\0');
    std::string bufferB(kChunk, '\0');
    while (first && second) {
        first.read(bufferA.data(), kChunk);
        second.read(bufferB.data(), kChunk);
        if (first.gcount() != second.gcount() ||
            bufferA.compare(0, static_cast<std::size_t>(first.gcount()), bufferB, 0,
                            static_cast<std::size_t>(second.gcount())) != 0)
            return false;
    }
    return first.eof() && second.eof();
}

std::string WithWindowsDelimiter(std::string text) {
    if (!text.empty() && !KPath::IsPathDelimiter(text.back()))
        text += '\\';
    return text;
}

// The members of a new effect instance, in the order the renderer and the panels know them.
void FillInstance(Json& instance, const Json& item, std::string_view key, std::string_view assetKind,
                  std::string_view project, std::string_view copyFolder, std::string_view mainFile) {
    const auto group = GroupOfKind(assetKind);
    const bool bareName = group == EffectGroup::Filters || group == EffectGroup::Vfx2d;
    instance["name"] = KJson::getJs(item, "name", key);
    instance["kind"] = std::string(assetKind);
    instance["enabled"] = true;
    instance["path"] = WithWindowsDelimiter(ShortPath(project, FileIO::WithTrailingDelimiter(copyFolder)));
    instance["src"] = bareName ? KPath::ExtractFileName(mainFile) : ShortPath(project, mainFile);
    if (const Json* properties = KJson::FindMember(item, "properties"); properties && properties->is_array())
        instance["properties"] = *properties;
}

} // namespace

// --- The folder

std::string ThemeFilePath(std::string_view project) {
    return FileIO::WithTrailingDelimiter(project) + std::string(kThemeFile);
}

std::string ResFolderPath(std::string_view project) {
    return FileIO::WithTrailingDelimiter(project) + std::string(kResFolder) + FileIO::PathDelimiter();
}

std::string PreviewPicture(std::string_view folder) {
    const std::string base = FileIO::WithTrailingDelimiter(folder);
    const std::string thumb = base + std::string(kPreviewThumbFile);
    return FileIO::FileExists(thumb) ? thumb : base + std::string(kPreviewFile);
}

std::string FullPath(std::string_view project, std::string_view text) {
    const std::string expanded = KPath::ExpandEnvirnnmentVariable(kStrings::Trim(text));
    if (expanded.empty() || FileIO::IsAbsolutePath(expanded))
        return expanded;
    return FileIO::WithTrailingDelimiter(project) + NativeRelative(expanded);
}

std::string ShortPath(std::string_view project, std::string_view path) {
    const std::string base = FileIO::WithTrailingDelimiter(project);
    if (base.empty() || !kStrings::InSameFolder(base, path))
        return std::string(path);
    std::string relative(path.substr(base.size()));
    std::replace(relative.begin(), relative.end(), FileIO::PathDelimiter(), '\\');
    return relative;
}

// --- A new theme

std::string CleanThemeName(std::string_view typed) {
    return KFiles::AdjustValidFileName(kStrings::Trim(typed));
}

std::string ProposeThemeName(std::string_view themesFolder, std::string_view base) {
    return KFiles::GetNoOverlapDirName(themesFolder, base);
}

Json NewThemeTree(std::string_view name, std::string_view author, int width, int height) {
    Json tree = Json::object();
    tree[std::string(kInformation)] = {{"name", std::string(name)},
                                       {"author", kStrings::Trim(author)},
                                       {"link", ""},
                                       {"ver", "1.0"},
                                       {"width", width},
                                       {"height", height}};
    tree[std::string(kBackground)] = Json::object();
    Json effects = Json::object();
    for (const EffectGroup group : {EffectGroup::Particles, EffectGroup::Filters, EffectGroup::MouseTrack,
                                    EffectGroup::MouseDown, EffectGroup::Visualizer})
        effects[std::string(GroupName(group))] = Json::object();
    tree[std::string(kEffects)] = std::move(effects);
    return tree;
}

Created CreateTheme(std::string_view themesFolder, const NewTheme& theme) {
    Created result;
    result.name = CleanThemeName(theme.name);
    const auto refuse = [&result](CreateError error) {
        result.error = error;
        return result;
    };
    if (result.name.empty())
        return refuse(CreateError::EmptyName);
    // "..", "CON" or a trailing dot would name another folder than the one typed.
    if (!ZipArchive::IsSafeEntryName(result.name))
        return refuse(CreateError::InvalidName);
    // The size first: a refusal must not leave an empty folder that the next try reports as taken.
    if (theme.width <= 0)
        return refuse(CreateError::BadWidth);
    if (theme.height <= 0)
        return refuse(CreateError::BadHeight);
    const std::string folder = FileIO::WithTrailingDelimiter(themesFolder) + result.name;
    if (FileIO::PathExists(folder))
        return refuse(CreateError::Exists);
    if (!FileIO::CreateDirectoryTree(themesFolder) || !FileIO::CreateNewDirectory(folder))
        return refuse(FileIO::PathExists(folder) ? CreateError::Exists : CreateError::CannotCreateFolder);
    const std::string project = FileIO::WithTrailingDelimiter(folder);
    if (!KJson::SaveFile(ThemeFilePath(project),
                         NewThemeTree(result.name, theme.author, theme.width, theme.height))) {
        FileIO::RemoveTree(folder); // made just now, and empty
        return refuse(CreateError::CannotWrite);
    }
    result.folder = project;
    return result;
}

// --- Loading and saving

namespace {

// The status of the theme from its loaded document, and the tree completed. first is the tree of
// a theme.json that could not be written.
void TakeDocument(LoadedTheme& theme, Json first) {
    const std::string& file = theme.document.path();
    switch (theme.document.status()) {
    case KJson::LoadStatus::Loaded:
        if (!theme.document.tree().is_object()) {
            theme.status = LoadStatus::NotAnObject;
            theme.error = file + " holds no JSON object";
        } else if (theme.status != LoadStatus::Created) {
            theme.status = LoadStatus::Loaded;
        }
        break;
    case KJson::LoadStatus::Missing: // the first write failed: the tree is still the first one
        theme.document.tree() = std::move(first);
        break;
    case KJson::LoadStatus::Unreadable:
        theme.status = LoadStatus::Unreadable;
        theme.error = theme.document.error();
        break;
    case KJson::LoadStatus::Invalid:
        theme.status = LoadStatus::Invalid;
        theme.error = file + ": " + theme.document.error();
        break;
    }
    InitJs(theme.document.tree());
}

} // namespace

LoadedTheme LoadTheme(std::string_view folder) {
    LoadedTheme theme;
    theme.folder = FileIO::WithTrailingDelimiter(folder);
    if (folder.empty() || !FileIO::DirectoryExists(folder)) {
        theme.error = "no folder " + theme.folder;
        return theme;
    }
    const std::string file = ThemeFilePath(theme.folder);
    // A folder without theme.json gets one before anything else happens.
    Json first = Json::object();
    first[std::string(kInformation)] = {{"name", FolderName(theme.folder)}};
    if (!FileIO::PathExists(file)) {
        const bool written = KJson::SaveFile(file, first);
        theme.status = written ? LoadStatus::Created : LoadStatus::CannotCreate;
        if (!written)
            theme.error = "cannot write " + file;
    }
    theme.document = KJson::Document::load(file, kMaxDescriptorBytes);
    TakeDocument(theme, std::move(first));
    return theme;
}

LoadedTheme ReadTheme(std::string_view folder, std::string_view bytes) {
    LoadedTheme theme;
    theme.folder = FileIO::WithTrailingDelimiter(folder);
    theme.document = KJson::Document::fromBytes(ThemeFilePath(theme.folder), bytes);
    TakeDocument(theme, Json::object());
    return theme;
}

bool SaveTheme(const LoadedTheme& theme) {
    return theme.mayBeSaved() && theme.document.save();
}

void InitJs(Json& tree) {
    if (!tree.is_object())
        return;
    for (const std::string_view name : {kInformation, kBackground, kEffects})
        EnsureObject(tree, name);
    if (Json* effects = Section(tree, kEffects))
        for (const GroupInfo& info : kGroupInfo)
            EnsureObject(*effects, info.name);
}

Json* Section(Json& node, std::string_view name) {
    Json* member = KJson::FindMember(node, name);
    return member && member->is_object() ? member : nullptr;
}

const Json* Section(const Json& node, std::string_view name) {
    const Json* member = KJson::FindMember(node, name);
    return member && member->is_object() ? member : nullptr;
}

// --- "information"

Information InitInfo(const Json& tree, std::string_view folderName) {
    static const Json kNone = Json::object();
    const Json* found = Section(tree, kInformation);
    const Json& info = found ? *found : kNone;
    return Information{
        KJson::getJs(info, "name", folderName),
        KJson::getJs(info, "author", ""),
        KJson::getJs(info, "link", ""),
        KJson::getJs(info, "ver", kDefaultVer),
        KJson::getJs(info, "tag", ""),
        KJson::getJs(info, "description", ""),
        KJson::getJs(info, "genre", ""),
        KJson::getJs(info, "width", kDefaultWidth),
        KJson::getJs(info, "height", kDefaultHeight),
    };
}

void WriteText(Json& tree, std::string_view section, std::string_view member, std::string_view text) {
    if (Json* object = Section(tree, section))
        KJson::setJs(*object, member, text, std::string_view());
}

// --- "background"

Background InitBackground(const Json& tree) {
    static const Json kNone = Json::object();
    const Json* found = Section(tree, kBackground);
    const Json& background = found ? *found : kNone;
    Background result{KJson::getJs(background, "kind", "Image"), -1, KJson::getJs(background, "src", "")};
    for (std::size_t i = 0; i < kBackgroundKinds.size(); ++i)
        if (SameText(kBackgroundKinds[i], result.kind))
            result.kindIndex = static_cast<int>(i);
    return result;
}

std::string_view BackgroundKindWord(int kindIndex) {
    switch (kindIndex) {
    case 1:
        return "video";
    case 2:
        return "web";
    default:
        return "image";
    }
}

std::string_view BackgroundFilter(std::string_view kind) {
    if (SameText(kind, "video"))
        return "Video file|*.mp4;*.wmv;*.avi;*.mov";
    if (SameText(kind, "web"))
        return "HTML WebPage|*.html;*.htm";
    return "Image file|*.jpg;*.png";
}

std::string BackgroundStill(std::string_view file, std::string_view kind) {
    const std::string name = KPath::ExtractFileName(file);
    const std::size_t dot = name.rfind('.');
    const std::string extension = TextCase::AsciiLower(dot == std::string::npos ? "" : name.substr(dot));
    const bool video = std::find(std::begin(kVideoExtensions), std::end(kVideoExtensions), extension) !=
                       std::end(kVideoExtensions);
    if (SameText(kind, "image") && !video)
        return std::string(file);
    return std::string(file) + ".jpg";
}

std::optional<ChosenBackground> ChooseBackgroundFile(std::string_view project, std::string_view chosen) {
    const std::string base = FileIO::WithTrailingDelimiter(project);
    if (base.empty() || !FileIO::FileExists(chosen))
        return std::nullopt;
    if (kStrings::InSameFolder(base, chosen))
        return ChosenBackground{std::string(chosen), ShortPath(base, chosen)};
    std::string target = base + KPath::ExtractFileName(chosen);
    // A different file of that name belongs to the theme (even its preview.jpg): keep it.
    if (FileIO::FileExists(target) && !SameFileContent(target, std::string(chosen)))
        target = KFiles::GetNoOverlapFilename(target);
    if (!FileIO::FileExists(target) && !KFiles::CopyOneFile(chosen, target))
        return std::nullopt;
    return ChosenBackground{target, ShortPath(base, target)};
}

// --- "effects"

std::string_view GroupName(EffectGroup group) {
    return InfoOf(group).name;
}

std::string_view AssetKind(EffectGroup group) {
    return InfoOf(group).kind;
}

bool IsSingleInstance(EffectGroup group) {
    return group == EffectGroup::MouseTrack || group == EffectGroup::MouseDown;
}

std::optional<EffectGroup> GroupOfKind(std::string_view assetKind) {
    for (const GroupInfo& info : kGroupInfo)
        if (SameText(info.kind, assetKind))
            return info.group;
    return std::nullopt;
}

Json* GroupObject(Json& tree, EffectGroup group) {
    Json* effects = Section(tree, kEffects);
    return effects ? Section(*effects, GroupName(group)) : nullptr;
}

const Json* GroupObject(const Json& tree, EffectGroup group) {
    const Json* effects = Section(tree, kEffects);
    return effects ? Section(*effects, GroupName(group)) : nullptr;
}

std::vector<std::string> InstanceKeys(const Json& tree, EffectGroup group) {
    std::vector<std::string> keys;
    const Json* object = GroupObject(tree, group);
    if (!object)
        return keys;
    if (IsSingleInstance(group)) {
        if (!object->empty())
            keys.emplace_back(GroupName(group));
        return keys;
    }
    // Only keys that find their own instance again: KJson::FindMember finds nothing by a blank
    // name, so such an instance could be shown but never switched or removed.
    for (const auto& [key, instance] : object->items())
        if (instance.is_object() && Section(*object, key) == &instance)
            keys.push_back(key);
    std::reverse(keys.begin(), keys.end());
    return keys;
}

Json* FindInstance(Json& tree, EffectGroup group, std::string_view key) {
    Json* object = GroupObject(tree, group);
    if (!object)
        return nullptr;
    if (IsSingleInstance(group))
        return SameText(key, GroupName(group)) && !object->empty() ? object : nullptr;
    return Section(*object, key);
}

InstancePanel InitAssetItem(const Json& instance, std::string_view key) {
    return {KJson::getJs(instance, "name", key), KJson::getJs(instance, "enabled", true)};
}

void SetInstanceEnabled(Json& instance, bool enabled) {
    KJson::setJs(instance, "enabled", enabled, true);
}

FolderVerdict CopyFolderVerdict(const Json& tree, std::string_view project, std::string_view pathText,
                                std::string* folder) {
    if (kStrings::Trim(pathText).empty())
        return FolderVerdict::NoPath;
    const auto segments = SafeSegments(pathText);
    if (!segments || segments->size() < 2 || !SameText(segments->front(), kResFolder) ||
        PassesThroughLink(project, *segments))
        return FolderVerdict::OutsideRes;
    std::string full = FileIO::WithTrailingDelimiter(project);
    for (const std::string& segment : *segments)
        full += segment + FileIO::PathDelimiter();
    if (!FileIO::DirectoryExists(full))
        return FolderVerdict::Missing;
    const std::string key = UsageKey(project, pathText);
    for (const std::string& used : InstancePaths(tree))
        if (UsageKey(project, used) == key)
            return FolderVerdict::StillUsed;
    if (folder)
        *folder = full;
    return FolderVerdict::Delete;
}

Removal RemoveInstance(Json& tree, std::string_view project, EffectGroup group, std::string_view key) {
    Removal removal;
    Json* instance = FindInstance(tree, group, key);
    if (!instance)
        return removal;
    const std::string path = KJson::getJs(*instance, "path", "");
    if (IsSingleInstance(group))
        *instance = Json::object();
    else
        KJson::DelJs(*GroupObject(tree, group), key);
    removal.removed = true;
    removal.verdict = CopyFolderVerdict(tree, project, path, &removal.folderToDelete);
    return removal;
}

std::optional<std::string> CopyAssetIntoProject(std::string_view project, std::string_view assetFolder) {
    const std::string name = FolderName(assetFolder);
    const std::string res = ResFolderPath(project);
    if (project.empty() || !ZipArchive::IsSafeEntryName(name) || !FileIO::DirectoryExists(assetFolder) ||
        !FileIO::CreateDirectoryTree(res))
        return std::nullopt;
    const std::string target = res + KFiles::GetNoOverlapDirName(res, name);
    // A new folder of its own, so that a failed copy can be taken away whole.
    if (!FileIO::CreateNewDirectory(target))
        return std::nullopt;
    if (!KFiles::CopyDirFiles(assetFolder, target, true)) {
        FileIO::RemoveTree(target);
        return std::nullopt;
    }
    return FileIO::WithTrailingDelimiter(target);
}

AddedInstance CreateAssetItem(Json& tree, std::string_view project, std::string_view assetKind,
                              std::string_view copyFolder, std::string_view mainFile) {
    AddedInstance added;
    const std::string itemFile = FileIO::WithTrailingDelimiter(copyFolder) + std::string(kItemFile);
    const KJson::Document item = KJson::Document::load(itemFile);
    const auto group = GroupOfKind(assetKind);
    Json* object = group ? GroupObject(tree, *group) : nullptr;
    if (copyFolder.empty() || !FileIO::FileExists(itemFile))
        added.error = AddError::NoItemFile;
    else if (!item.loaded() || !item.tree().is_object())
        added.error = AddError::BadItemFile;
    else if (!group)
        added.error = AddError::UnknownKind;
    else if (!object)
        added.error = AddError::NoGroup;
    if (added.error != AddError::None)
        return added;
    added.group = *group;
    std::string replacedPath;
    Json* instance = object;
    if (IsSingleInstance(*group)) {
        replacedPath = KJson::getJs(*object, "path", "");
        *object = Json::object();
        added.key = GroupName(*group);
    } else {
        added.key = KJson::GetNoOverlapJsonName(object, AssetKind(*group));
        instance = &((*object)[added.key] = Json::object());
    }
    FillInstance(*instance, item.tree(), added.key, assetKind, project, copyFolder, mainFile);
    if (!replacedPath.empty()) {
        added.replaced.removed = true;
        added.replaced.verdict =
            CopyFolderVerdict(tree, project, replacedPath, &added.replaced.folderToDelete);
    }
    return added;
}

} // namespace ThemeProject
