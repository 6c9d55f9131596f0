// The entries of the theme manager's Installed list: one per local theme folder and one per
// subscribed Workshop item, read by a scan that runs off the main thread from inputs taken on it;
// their orders, the search, the texts shown about them and the folders the item actions act on.
#pragma once

#include "shared/KDateTime.h"
#include "shared/ThemeProject.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ThemeItems {

// The designer's asset library lists its assets in these too (AssetItems): the theme scan leaves
// the fields only assets have empty.
struct TItemInfo {
    std::string name;     // display title
    std::string nameLang; // an asset's title translated
    std::string author;   // "information" keys
    std::string link;
    std::string ver = "1.0";
    std::string folderPath; // with its trailing delimiter; empty while a Workshop item downloads
    std::string src;        // an asset's main file, a full path
    // theme.json's modification time, on the UTC clock so that the order does not jump at a
    // daylight-saving change; now while downloading.
    KDateTime::TDateTime dt = 0;
    bool isDownloading = false;
    bool isSteam = false;
    std::string steamID; // decimal; empty for local themes
    std::string kind;    // an asset's kind
    std::string tag;     // comma-separated, trimmed; "Others" when empty
    std::int64_t size = 0;
    std::string description;
    bool doNotSubmitToWorkshop = false;
    std::string jsStr; // an asset's whole item.json as JSON text
};

// A subscribed Workshop item as the Steam client reports it.
struct SubscribedItem {
    std::string id;
    std::string state; // "installed" or anything else (downloading)
    std::string path;  // the installed folder, without a trailing delimiter
};

// Everything a scan needs besides the file system, copied on the main thread so the scan can run
// anywhere.
struct ScanInputs {
    std::string themesPath; // with its trailing delimiter
    bool steamInited = false;
    std::vector<SubscribedItem> subscribed;
    std::map<std::string, std::string> workshopTitles; // id -> title, from the Workshop name file
    KDateTime::TDateTime now = 0;                      // UTC, as KDateTime::CurGMT gives it
};

// Reads every theme folder below themesPath (foreign descriptors turned into theme.json first)
// and, when Steam runs, every subscribed item (an installed one from its full path, as it is);
// sorted by "date". Folders without theme.json are left out; a theme.json that does not parse
// gives the defaults. Reads nothing but the inputs and the file system: any thread may run it.
std::vector<TItemInfo> ScanThemes(const ScanInputs& inputs);

// The pieces of an entry the asset library's scan reads the same way.
// The tag text trimmed, "Others" when blank.
std::string TagText(std::string_view tag);
// The file's modification time on the UTC clock; 0 when it has none.
KDateTime::TDateTime ModificationTime(std::string_view file);
// A subscribed item Steam has not finished installing: its title from the Workshop name file (the
// id when that has none), downloading since now.
TItemInfo DownloadingItem(const SubscribedItem& subscribed, const ScanInputs& inputs);

// Adds every trimmed, non-empty tag of the items not yet in allTags, in order of meeting.
void CollectTags(const std::vector<TItemInfo>& items, std::vector<std::string>& allTags);

// -1, 0 or 1 for left before, equal to or after right. "date" (any case): newer first, then the
// lower-cased names ascending; "name": lower-cased names, then newer first; anything else: newer
// first only.
int Compare(const TItemInfo& left, const TItemInfo& right, std::string_view sortBy);
void Sort(std::vector<TItemInfo>& items, std::string_view sortBy);

// Whether the item shows for the search text: trimmed, a blank text shows everything; else the
// lower-cased title must contain the lower-cased text.
bool MatchesSearch(const TItemInfo& item, std::string_view searchText);

// "Installed", or "Installed(n)" while n entries download (translated word).
std::string InstalledTabText(const std::vector<TItemInfo>& items);
// "All n" (translated word) for n listed items.
std::string CountText(int listed);

// The index of the listed folder that equals, ignoring case, the theme folder of the chosen
// monitor in uCfg::MonitorThemeArray (the last such; main thread); -1 when none does, the
// monitor has no theme or the monitor index is outside 0..7.
int PreselectedIndex(const std::vector<std::string>& listedFolders, int monitorIndex);

// The list item's Tag: 1 for a Steam entry, else 2 when it must not go to the Workshop, else 0.
int ItemTag(const TItemInfo& item);

// The folder an item action takes from the item's folder text: a full path as it is (the action
// reports when that folder is gone), a name or relative text below themesPath (strictly below
// it). Blank texts, as entries still downloading have, and texts leaving the themes folder give
// nothing.
struct ActionTarget {
    std::string folder; // with its trailing delimiter
    std::string name;   // the folder's own name
};
std::optional<ActionTarget> ActionFolder(std::string_view folderText, std::string_view themesPath);

// Where an item's thumbnail may be, best first: the thumbnail file and the picture it is made
// from, width pixels wide, when missing (without a picture nothing is made). A theme folder has
// "preview_thumb.jpg" made from "preview.jpg"; a Workshop entry also has "Images\thumb\<id>.jpg"
// made from "Images\<id>.jpg" below the Workshop preview cache folder (blank when there is none).
struct ThumbnailFiles {
    std::string thumbnail;
    std::string picture;
    int width = ThemeProject::kPreviewThumbWidth;
    bool operator==(const ThumbnailFiles&) const = default;
};
std::vector<ThumbnailFiles> ThumbnailCandidates(const TItemInfo& item, std::string_view workshopCache);

} // namespace ThemeItems
