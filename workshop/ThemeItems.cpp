/*
 * Builds the entries of the Installed list. Local theme folders are read on several threads, each
 * from the "information" member of its theme.json. When Steam is initialised, subscribed items
 * follow: installed ones are read the same way and the others become downloading entries. The
 * whole list is then sorted by date. Compare and Sort both go through CompareKeys, so a single
 * pair and a whole list get the same order. The remaining functions derive tags, texts, the
 * preselected row, action folders and thumbnail paths from finished entries.
 */
#include "workshop/ThemeItems.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/ParallelWork.h"
#include "shared/TextCase.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"
#include "shared/uLib.h"

#include <algorithm>
#include <numeric>

namespace ThemeItems {

namespace {

// Compared exactly with SubscribedItem::state. Any other text, including another case of this one,
// counts as downloading.
constexpr std::string_view kInstalledState = "installed";
constexpr std::string_view kNoTag = "Others";

std::string FolderName(std::string_view folder) {
    // The trailing delimiter is removed first, so "C:\Themes\Aurora\" gives "Aurora" instead of an
    // empty name.
    return KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(folder));
}

// A theme folder (with its trailing delimiter) read from its theme.json; nothing when the folder
// or the file is missing. A file that does not load, or is larger than a descriptor can be,
// gives the defaults.
std::optional<TItemInfo> ReadThemeFolder(const std::string& folder) {
    const std::string themeFile = folder + std::string(ThemeProject::kThemeFile);
    if (!FileIO::FileExists(themeFile))
        return std::nullopt;
    const KJson::Document document = KJson::Document::load(themeFile, ThemeProject::kMaxDescriptorBytes);
    const KJson::Json none;
    const KJson::Json* found = KJson::FindMember(document.tree(), ThemeProject::kInformation);
    // Without an "information" member every read goes against an empty Json. Each field then takes
    // its default, and the name takes the folder's own name.
    const KJson::Json& info = found ? *found : none;
    TItemInfo item;
    item.name = KJson::getJs(info, "name", FolderName(folder));
    item.author = KJson::getJs(info, "author", "");
    item.link = KJson::getJs(info, "link", "");
    item.ver = KJson::getJs(info, "ver", "1.0");
    item.tag = TagText(KJson::getJs(info, "tag", ""));
    item.doNotSubmitToWorkshop = KJson::getJs(info, "doNotSubmitToWorkshop", false);
    item.folderPath = folder;
    // Uses the time of theme.json, not of the folder, so editing the descriptor moves the theme in
    // date order.
    item.dt = ModificationTime(themeFile);
    return item;
}

// Every theme folder below themesPath, foreign descriptors turned into theme.json first, in the
// order of the listing. Opening a file is slow enough (up to a quarter of a millisecond under
// Wine) for a thousand folders to take long one after another: a few threads read them side by
// side, each into its own slot.
std::vector<TItemInfo> ReadThemeFolders(const std::string& themesPath) {
    std::vector<std::string> folders;
    if (!themesPath.empty())
        KFiles::GetSubDirList(themesPath, folders, "", true);
    // Each slot is written only by the task with its index, so the threads need no lock and the
    // results keep the listing's order.
    std::vector<std::optional<TItemInfo>> read(folders.size());
    ParallelWork::RunAll(folders.size(), ParallelWork::WorkerCount(), [&](std::size_t i) {
        // A folder that fails leaves out itself alone; an exception must not leave its thread.
        try {
            uLib::TransThemeJsonFile(folders[i]);
            read[i] = ReadThemeFolder(folders[i]);
        } catch (...) {
        }
        return true;
    });
    std::vector<TItemInfo> items;
    // Folders without theme.json, and those whose read threw, leave empty slots, which are dropped
    // here.
    for (std::optional<TItemInfo>& item : read) {
        if (item)
            items.push_back(std::move(*item));
    }
    return items;
}

std::optional<TItemInfo> ReadSubscribedItem(const SubscribedItem& subscribed, const ScanInputs& inputs) {
    if (subscribed.state == kInstalledState) {
        // Only a full path: a relative one would name a folder of the current directory.
        if (!FileIO::IsAbsolutePath(subscribed.path))
            return std::nullopt;
        auto item = ReadThemeFolder(FileIO::WithTrailingDelimiter(subscribed.path));
        // isSteam and steamID are set only when the folder was read. An installed item whose
        // folder has no theme.json is left out; it does not show as downloading.
        if (item) {
            item->isSteam = true;
            item->steamID = subscribed.id;
        }
        return item;
    }
    return DownloadingItem(subscribed, inputs);
}

enum class Order { DateThenName, NameThenDate, DateOnly };

Order OrderOf(std::string_view sortBy) {
    // Only "date" ignores case. "Date" sorts by date and then name, while "Name" does not equal
    // "name" and so falls to date only.
    if (TextCase::AsciiLower(sortBy) == "date")
        return Order::DateThenName;
    return sortBy == "name" ? Order::NameThenDate : Order::DateOnly;
}

int NewerFirst(KDateTime::TDateTime left, KDateTime::TDateTime right) {
    // A later time comes first: with left later than right the result is -1.
    return left > right ? -1 : left < right ? 1 : 0;
}

// By character code: std::string compares its bytes unsigned, which for UTF-8 is the order of
// the code points.
int Ascending(const std::string& left, const std::string& right) {
    const int order = left.compare(right);
    // Reduces compare's result to -1, 0 or 1, as CompareKeys returns it unchanged.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The order of two entries from their dates and lower-cased names.
int CompareKeys(KDateTime::TDateTime leftDt, const std::string& leftName, KDateTime::TDateTime rightDt,
                const std::string& rightName, Order order) {
    switch (order) {
    case Order::DateThenName:
        if (const int byDate = NewerFirst(leftDt, rightDt))
            return byDate;
        return Ascending(leftName, rightName);
    case Order::NameThenDate:
        if (const int byName = Ascending(leftName, rightName))
            return byName;
        return NewerFirst(leftDt, rightDt);
    case Order::DateOnly:
        // DateOnly falls through to the newer-first return below, which also covers any value the
        // switch does not name.
        break;
    }
    return NewerFirst(leftDt, rightDt);
}

bool SameFolder(std::string_view left, std::string_view right) {
    return TextCase::LocaleLower(left) == TextCase::LocaleLower(right);
}

bool IsDecimalId(std::string_view id) {
    // An empty id fails: all_of alone would accept it.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string TagText(std::string_view tag) {
    std::string trimmed = kStrings::Trim(tag);
    // "  Nature " gives "Nature", and "  " gives "Others".
    return trimmed.empty() ? std::string(kNoTag) : trimmed;
}

KDateTime::TDateTime ModificationTime(std::string_view file) {
    const auto time = KFiles::KGetFileModifyDateTime(file);
    if (!time)
        return 0;
    // duration<double> keeps the seconds since the epoch, fractions included, for the
    // Unix-to-TDateTime conversion.
    const std::chrono::duration<double> sinceEpoch = time->time_since_epoch();
    return KDateTime::UnixToDateTime(sinceEpoch.count());
}

TItemInfo DownloadingItem(const SubscribedItem& subscribed, const ScanInputs& inputs) {
    TItemInfo item;
    const auto title = inputs.workshopTitles.find(subscribed.id);
    // A title that is blank once trimmed falls back to the id. A non-blank title is kept
    // untrimmed.
    item.name = title != inputs.workshopTitles.end() && !kStrings::Trim(title->second).empty()
                    ? title->second
                    : subscribed.id;
    item.isDownloading = true;
    item.isSteam = true;
    item.steamID = subscribed.id;
    item.dt = inputs.now;
    item.tag = std::string(kNoTag);
    return item;
}

std::vector<TItemInfo> ScanThemes(const ScanInputs& inputs) {
    std::vector<TItemInfo> items = ReadThemeFolders(inputs.themesPath);
    if (inputs.steamInited) {
        for (const SubscribedItem& subscribed : inputs.subscribed) {
            if (auto item = ReadSubscribedItem(subscribed, inputs))
                items.push_back(std::move(*item));
        }
    }
    // Sort is stable, so entries with equal keys keep the order of the folder listing followed by
    // the subscriptions.
    Sort(items, "date");
    return items;
}

void CollectTags(const std::vector<TItemInfo>& items, std::vector<std::string>& allTags) {
    for (const TItemInfo& item : items) {
        std::string rest = item.tag;
        while (!rest.empty()) {
            // Splits the text at commas. Empty pieces, as in "a,,b", are skipped. Duplicates are
            // compared exactly, so "Nature" and "nature" are both kept.
            const std::string tag = kStrings::StrToken(rest, ",", true);
            if (!tag.empty() && std::find(allTags.begin(), allTags.end(), tag) == allTags.end())
                allTags.push_back(tag);
        }
    }
}

int Compare(const TItemInfo& left, const TItemInfo& right, std::string_view sortBy) {
    // Lower-cases both names on every call; Sort lower-cases each name only once.
    return CompareKeys(left.dt, TextCase::LocaleLower(left.name), right.dt, TextCase::LocaleLower(right.name),
                       OrderOf(sortBy));
}

void Sort(std::vector<TItemInfo>& items, std::string_view sortBy) {
    // Each name lower-cased once rather than at every comparison.
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const TItemInfo& item : items)
        names.push_back(TextCase::LocaleLower(item.name));
    // Indices are sorted instead of entries so that names[i] stays paired with items[i]. Each
    // entry then moves only once.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const Order kind = OrderOf(sortBy);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareKeys(items[a].dt, names[a], items[b].dt, names[b], kind) < 0;
    });
    std::vector<TItemInfo> sorted;
    sorted.reserve(items.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

bool MatchesSearch(const TItemInfo& item, std::string_view searchText) {
    const std::string text = kStrings::Trim(searchText);
    // A padded search such as "  rain " is trimmed and matches "Spring Rain".
    return text.empty() ||
           TextCase::LocaleLower(item.name).find(TextCase::LocaleLower(text)) != std::string::npos;
}

std::string InstalledTabText(const std::vector<TItemInfo>& items) {
    const auto downloading =
        std::count_if(items.begin(), items.end(), [](const TItemInfo& item) { return item.isDownloading; });
    const std::string word = KLang::lang("Installed");
    return downloading == 0 ? word : word + "(" + std::to_string(downloading) + ")";
}

std::string CountText(int listed) {
    return KLang::lang("All") + " " + std::to_string(listed);
}

int PreselectedIndex(const std::vector<std::string>& listedFolders, int monitorIndex) {
    // Rejects an index before it is used to index MonitorThemeArray.
    if (monitorIndex < 0 || monitorIndex >= uCfg::kMonitorCount)
        return -1;
    const std::string& wanted = uCfg::MonitorThemeArray[static_cast<std::size_t>(monitorIndex)].path;
    // A monitor without a theme is no match for entries without a folder.
    if (kStrings::Trim(wanted).empty())
        return -1;
    int found = -1;
    // The loop does not stop at a match, so with two matching folders the later index is returned.
    for (std::size_t i = 0; i < listedFolders.size(); ++i) {
        if (SameFolder(listedFolders[i], wanted))
            found = static_cast<int>(i);
    }
    return found;
}

int ItemTag(const TItemInfo& item) {
    if (item.isSteam)
        return 1;
    // The Steam check comes first, so a Steam entry gets 1 even if it is marked
    // doNotSubmitToWorkshop.
    return item.doNotSubmitToWorkshop ? 2 : 0;
}

std::optional<ActionTarget> ActionFolder(std::string_view folderText, std::string_view themesPath) {
    auto folder = uCfg::ThemeFolderOfText(themesPath, folderText);
    // When uCfg::ThemeFolderOfText finds no folder for the text, there is nothing to act on.
    if (!folder)
        return std::nullopt;
    std::string name = FolderName(*folder);
    return ActionTarget{std::move(*folder), std::move(name)};
}

std::vector<ThumbnailFiles> ThumbnailCandidates(const TItemInfo& item, std::string_view workshopCache) {
    std::vector<ThumbnailFiles> candidates;
    // A downloading entry has an empty folderPath, so it gets no folder candidate.
    if (!item.folderPath.empty()) {
        const std::string folder = FileIO::WithTrailingDelimiter(item.folderPath);
        candidates.push_back({folder + std::string(ThemeProject::kPreviewThumbFile),
                              folder + std::string(ThemeProject::kPreviewFile)});
    }
    // The id becomes a file name: only digits, as Workshop ids are.
    if (item.isSteam && IsDecimalId(item.steamID) && !kStrings::Trim(workshopCache).empty()) {
        const char d = FileIO::PathDelimiter();
        // With the cache "D:\Cache" and the id "123", this gives the thumbnail
        // "D:\Cache\Images\thumb\123.jpg", made from "D:\Cache\Images\123.jpg".
        const std::string images = FileIO::WithTrailingDelimiter(workshopCache) + "Images" + d;
        const std::string file = item.steamID + ".jpg";
        candidates.push_back({images + "thumb" + d + file, images + file});
    }
    return candidates;
}

} // namespace ThemeItems
