// A theme project: the folder of a theme and its theme.json, as the designer creates, reads and
// writes them and the engine reads them. These are the designer form's operations on the folder
// and on the JSON tree, with no form attached.
//
// Folders are the platform's paths and end with its delimiter. Paths stored in theme.json are
// Windows texts relative to the project folder ("Res\particle\"), whatever the platform.
#pragma once

#include "shared/KJson.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ThemeProject {

using Json = KJson::Json;

inline constexpr std::string_view kThemeFile = "theme.json";
inline constexpr std::string_view kPreviewFile = "preview.jpg";
inline constexpr std::string_view kPreviewThumbFile = "preview_thumb.jpg";
inline constexpr std::string_view kResFolder = "Res";
inline constexpr std::string_view kItemFile = "item.json"; // an asset folder's description
inline constexpr int kPreviewThumbWidth = 300;
// The most of a descriptor (theme.json, or a foreign one it is made from) the theme list and the
// designer read: its texts and settings take kilobytes, so a larger file counts as broken and is
// not read.
inline constexpr std::uint64_t kMaxDescriptorBytes = 1 << 20;

inline constexpr std::string_view kInformation = "information";
inline constexpr std::string_view kBackground = "background";
inline constexpr std::string_view kEffects = "effects";

// --- The folder

std::string ThemeFilePath(std::string_view project);
std::string ResFolderPath(std::string_view project); // with the delimiter at its end
// preview_thumb.jpg when it exists, else preview.jpg (which may be missing as well); also for
// an asset folder.
std::string PreviewPicture(std::string_view folder);
// A text of theme.json (a background "src") as a full path: an absolute text as it is, a
// relative one below the project. Environment variables are expanded first.
std::string FullPath(std::string_view project, std::string_view text);
// A path inside the project as the relative Windows text theme.json stores; any other path as it is.
std::string ShortPath(std::string_view project, std::string_view path);

// --- A new theme (the new-theme dialog's OK)

struct NewTheme {
    std::string name; // as typed
    std::string author;
    int width = 1920;
    int height = 1080;
};

enum class CreateError {
    None,
    EmptyName,
    InvalidName,
    Exists,
    BadWidth,
    BadHeight,
    CannotCreateFolder,
    CannotWrite
};

struct Created {
    CreateError error = CreateError::None;
    std::string name;   // as cleaned, also when refused: the dialog shows it
    std::string folder; // the new project folder; empty when refused
};

// The typed name trimmed and made a valid file name (KFiles::AdjustValidFileName).
std::string CleanThemeName(std::string_view typed);
// The first of base, base1, base2, ... that names no folder of the themes folder.
std::string ProposeThemeName(std::string_view themesFolder, std::string_view base);
// "information" {name, author (trimmed), link "", ver "1.0", width, height (numbers)}, an empty
// "background", and "effects" with empty "particles", "filters", "mouseTrack", "mouseDown" and
// "visualizer" ("2dvfx" comes with the first save after loading).
Json NewThemeTree(std::string_view name, std::string_view author, int width, int height);
// Checks the name and the size first, then creates themesFolder\<name>\ with its theme.json. A
// folder it made is removed again when theme.json cannot be written.
Created CreateTheme(std::string_view themesFolder, const NewTheme& theme);

// --- Loading and saving

enum class LoadStatus {
    Loaded,
    Created,      // the folder had no theme.json: one with "information"/"name" was written
    CannotCreate, // that first theme.json could not be written; the tree may still be saved
    NoFolder,
    Unreadable, // theme.json exists but cannot be read
    Invalid,    // theme.json does not parse
    NotAnObject // theme.json parses, but to something other than an object
};

struct LoadedTheme {
    std::string folder; // the project folder
    KJson::Document document;
    LoadStatus status = LoadStatus::NoFolder;
    std::string error; // what went wrong, for the user

    // A theme.json that could not be read or understood is never saved over: the user's file
    // would become a skeleton.
    bool mayBeSaved() const {
        return status == LoadStatus::Loaded || status == LoadStatus::Created ||
               status == LoadStatus::CannotCreate;
    }
    Json& tree() { return document.tree(); }
    const Json& tree() const { return document.tree(); }
};

// Reads the folder's theme.json by its byte-order mark, writing a first one holding only
// "information"/"name" (the folder's name) when it has none, then completes the tree (InitJs).
// A theme.json larger than kMaxDescriptorBytes is not read: Unreadable, with its size in error.
LoadedTheme LoadTheme(std::string_view folder);
// As LoadTheme gives it for an existing theme.json holding these bytes; the folder is not read.
LoadedTheme ReadTheme(std::string_view folder, std::string_view bytes);
// The whole tree to theme.json: UTF-8 with byte-order mark, indented. False when refused
// (mayBeSaved) or the write failed; the file is then as it was.
bool SaveTheme(const LoadedTheme& theme);
// Adds every missing object among "information", "background", "effects" and the six effect
// groups, each empty. Members present keep their value and place.
void InitJs(Json& tree);

// The object member of the node, or null when it is missing or not an object.
Json* Section(Json& node, std::string_view name);
const Json* Section(const Json& node, std::string_view name);

// --- "information"

inline constexpr std::array<std::string_view, 11> kGenres = {"Landscape", "Sci-Fi",   "Anime",      "Cartoon",
                                                             "Game",      "Movie",    "Technology", "Fantasy",
                                                             "Art",       "Holidays", "Others"};

// What readers take for absent members of "information".
inline constexpr std::string_view kDefaultVer = "1.0";
inline constexpr std::string_view kDefaultWidth = "1920";
inline constexpr std::string_view kDefaultHeight = "1080";

// The fields as the information tab shows them, defaults applied.
struct Information {
    std::string name; // default: the folder's name
    std::string author;
    std::string link;
    std::string ver; // default "1.0"
    std::string tag;
    std::string description;
    std::string genre;  // English; empty: none chosen
    std::string width;  // default "1920"
    std::string height; // default "1080"
};
Information InitInfo(const Json& tree, std::string_view folderName);
// Writes a text member with an empty default: an emptied field removes the member, and readers
// then fall back to its default. Stored as typed. Nothing when the section is not an object.
void WriteText(Json& tree, std::string_view section, std::string_view member, std::string_view text);

// --- "background"

// The kind list's items, in order.
inline constexpr std::array<std::string_view, 2> kBackgroundKinds = {"Image", "Video"};

struct Background {
    std::string kind;  // default "Image"
    int kindIndex = 0; // in kBackgroundKinds, case ignored; -1 when the kind is none of them ("web")
    std::string src;
};
Background InitBackground(const Json& tree);
// The word the renderer's "theme.backgroundKind:" takes for a kind-list index: 1 "video",
// 2 "web", anything else "image".
std::string_view BackgroundKindWord(int kindIndex);
// The file dialog's filter for the kind: "Image file|*.jpg;*.png", "Video file|...", "HTML
// WebPage|..."; image for an unknown kind.
std::string_view BackgroundFilter(std::string_view kind);
// The picture that stands for the background file: the file itself for an image kind whose
// extension is no video's, else the still beside it (file + ".jpg").
std::string BackgroundStill(std::string_view file, std::string_view kind);

struct ChosenBackground {
    std::string file; // the full path the theme uses from now on
    std::string src;  // the text for "src"
};
// A file picked outside the project is copied into it under its own name, or, when a different
// file of that name is there already (even preview.jpg), under a free name "name(1).ext". A file
// inside the project is used where it is. Nothing when the file is missing or the copy failed.
std::optional<ChosenBackground> ChooseBackgroundFile(std::string_view project, std::string_view chosen);

// --- "effects": groups and instances

enum class EffectGroup { Vfx2d, Particles, Filters, Visualizer, MouseTrack, MouseDown };
inline constexpr std::array<EffectGroup, 6> kEffectGroups = {EffectGroup::Vfx2d,      EffectGroup::Particles,
                                                             EffectGroup::Filters,    EffectGroup::Visualizer,
                                                             EffectGroup::MouseTrack, EffectGroup::MouseDown};

std::string_view GroupName(EffectGroup group); // "2dvfx", "particles", ...
std::string_view
AssetKind(EffectGroup group); // "2dvfx", "particle", "filter", "visualizer", "mouseTrack", "mouseDown"
// "mouseTrack" and "mouseDown" hold one instance: the group object itself.
bool IsSingleInstance(EffectGroup group);
// The group an asset kind fills (case ignored); nothing for any other kind.
std::optional<EffectGroup> GroupOfKind(std::string_view assetKind);
Json* GroupObject(Json& tree, EffectGroup group);
const Json* GroupObject(const Json& tree, EffectGroup group);

// The instance keys of the group in panel order, the newest (last member) first; a
// single-instance group gives its own name when its object has members. A key FindInstance
// cannot find (blank) is left out: such an instance stays in the file untouched.
std::vector<std::string> InstanceKeys(const Json& tree, EffectGroup group);
Json* FindInstance(Json& tree, EffectGroup group, std::string_view key);

// What an instance's panel shows.
struct InstancePanel {
    std::string name; // "name", default the key
    bool enabled = true;
};
InstancePanel InitAssetItem(const Json& instance, std::string_view key);
void SetInstanceEnabled(Json& instance, bool enabled); // always stored

// What may become of an instance's asset copy folder once the instance is gone.
enum class FolderVerdict {
    Delete,     // strictly inside the project's Res\, no linked folder on the way, and unused
    NoPath,     // the instance names no folder
    OutsideRes, // absolute, "..", a drive or share, Res\ itself, or through a linked folder
    Missing,    // no such folder
    StillUsed,  // another instance's "path" names it
};

struct Removal {
    bool removed = false;
    FolderVerdict verdict = FolderVerdict::NoPath;
    std::string folderToDelete; // full path with delimiter when the verdict is Delete
};
// Takes the instance out of its group (a single-instance group stays as {}), and says whether its
// copy folder may be deleted; the caller deletes it (KFiles::myRemoveDir_Thread).
Removal RemoveInstance(Json& tree, std::string_view project, EffectGroup group, std::string_view key);
// The verdict on the folder an instance "path" text names, given the instances left in the tree.
FolderVerdict CopyFolderVerdict(const Json& tree, std::string_view project, std::string_view pathText,
                                std::string* folder = nullptr);

// Copies the asset folder into the project's Res\ under its own name, or under name1, name2, ...
// when that is taken, so that two picks of one asset never share a copy. The new folder (full
// path with delimiter), or nothing when the copy failed (then nothing of it is left).
std::optional<std::string> CopyAssetIntoProject(std::string_view project, std::string_view assetFolder);

enum class AddError { None, NoItemFile, BadItemFile, UnknownKind, NoGroup };

struct AddedInstance {
    AddError error = AddError::None;
    EffectGroup group = EffectGroup::Particles;
    std::string key; // "particle1", ...; the group's name for a single-instance group
    // A replaced single instance's copy folder, when it may be deleted.
    Removal replaced;
};
// Records the asset copied into copyFolder (holding item.json) as an instance: for a
// single-instance group the group object is cleared and becomes the instance, otherwise a new
// member keyed by the kind and the first free number is added. Members, in order: "name" (the
// item's, default the key), "kind" (as given), "enabled" true, "path" (copyFolder relative to the
// project), "src" (mainFile's name for "filter" and "2dvfx", else its relative path) and a copy
// of the item's "properties" array.
AddedInstance CreateAssetItem(Json& tree, std::string_view project, std::string_view assetKind,
                              std::string_view copyFolder, std::string_view mainFile);

// --- Preview pictures (Windows: GDI+)

// Scales the project's preview.jpg to kPreviewThumbWidth wide into preview_thumb.jpg; false when
// there is no preview or the thumbnail could not be written.
bool MakePreviewThumb(std::string_view project);

} // namespace ThemeProject
