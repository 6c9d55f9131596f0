// The designer's asset library: the asset folders below the "Assets" folder and the subscribed
// Workshop items of one asset kind, as entries of the manager's Installed list. The scan brings
// old asset folders up to date on the way (the old descriptor's name, the old kinds, the old
// top-level values as property descriptors); the list shows only the picker's kind.
#pragma once

#include "workshop/ThemeItems.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace AssetItems {

// An asset kind and the web gallery's category of its assets.
struct KindCategory {
    std::string_view kind;
    std::string_view TID;
};
inline constexpr std::array<KindCategory, 6> kKinds = {{
    {"mouseTrack", "12"},
    {"mouseDown", "13"},
    {"particle", "14"},
    {"2dvfx", "15"},
    {"filter", "20"},
    {"visualizer", "21"},
}};
// The category the picker starts with, the themes' own: the designer opens pickers only for the
// kinds above, so any other kind keeps it rather than leaving the gallery without a category.
inline constexpr std::string_view kDefaultTID = "11";

// Kinds older assets carry and what they are now.
struct KindRename {
    std::string_view old;
    std::string_view now;
};
inline constexpr std::array<KindRename, 3> kOldKinds = {{
    {"screen", "particle"},
    {"track", "mouseTrack"},
    {"hit", "mouseDown"},
}};

inline constexpr std::string_view kUnknownKind = "unknown"; // an asset without a readable kind
inline constexpr std::string_view kOldItemFile = "effect.json"; // what item.json was called
// An asset's thumbnails are made this wide (a theme's are wider: its cards are).
inline constexpr int kThumbWidth = 200;

// The gallery category of the kind (case ignored); kDefaultTID for any other kind.
std::string GalleryTID(std::string_view kind);

// Brings the asset folder (with or without its trailing delimiter) up to date: an "effect.json"
// becomes "item.json" when there is none, and is deleted once a readable "item.json" is there;
// an old kind is renamed; an asset without "properties" gets them from its old top-level
// "scale", "duration", "position" and "rotation" (those of its kind; they are removed). The file
// is saved (UTF-8 with byte-order mark) only when something changed, and never when it could not
// be read.
void MigrateAssetFolder(const std::string& folder);

// The Installed list of the picker of that kind: every asset folder below inputs.themesPath (the
// "Assets" folder, with its trailing delimiter) whose kind is that kind or an old one, brought up
// to date as MigrateAssetFolder does (an unreadable item.json gives the defaults, kind
// "unknown"); when Steam runs, the installed subscribed items of that kind (read as they are)
// and the items still downloading (of no kind yet). Sorted newest first, as the theme list.
// Reads nothing but the inputs and the file system: any thread may run it.
std::vector<ThemeItems::TItemInfo> ScanAssets(const ThemeItems::ScanInputs& inputs, std::string_view kind);

// Whether the entry is of the picker's kind (case ignored): the list shows no other.
bool IsOfKind(const ThemeItems::TItemInfo& item, std::string_view kind);
// Whether the entry shows for the search text: trimmed, a blank text shows everything; else the
// lower-cased title or translated title must contain the lower-cased text.
bool MatchesSearch(const ThemeItems::TItemInfo& item, std::string_view search);

// Where an asset's thumbnail may be, best first (for the manager's thumbnail loader): for a
// Workshop entry the Workshop preview cache's thumbnail, which wins whenever it exists or can be
// made; then the folder's "preview_thumb.jpg" made from "preview.jpg", and its
// "2dvfx_preview_thumb.jpg", which nothing makes. Made kThumbWidth wide.
std::vector<ThemeItems::ThumbnailFiles> ThumbnailCandidates(const ThemeItems::TItemInfo& item,
                                                            std::string_view workshopCache);

} // namespace AssetItems
