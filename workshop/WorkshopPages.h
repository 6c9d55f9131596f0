// The rules of the theme manager's WorkShop tab that need no window: the paging of query results
// (hint numbers, page bar, Prev and Next), the files of the Workshop cache, the names file's
// lookup, the entries made of a query result and the Steam addresses opened.
#pragma once

#include "shared/KJson.h"
#include "workshop/ThemeItems.h"

#include <string>
#include <string_view>

namespace WorkshopPages {

inline constexpr int kPageSize = 50; // items per query page

// What the WorkShop tab shows about one page of results: "Showing first-last of total entries",
// and the page bar with its buttons 1..pages, shown only when the results need more than one page.
struct Paging {
    int first = 0;
    int last = 0;
    int total = 0;
    int pages = 0;
    bool barVisible = false;
    bool prevEnabled = false;
    bool nextEnabled = false;
    bool operator==(const Paging&) const = default;
};
// page counts from 1; shown is the number of entries on it; total the matches of the last
// successful query.
Paging PagingOf(int page, int shown, int total);

// The pattern (translated "Showing %s-%s of %s entries") with first, last and total in turn.
std::string HintText(std::string_view pattern, const Paging& paging);

// The Workshop cache folder: tempFolder + "SteamWorkshopPreviewCache\" + appId + "\".
std::string CacheFolder(std::string_view tempFolder, std::string_view appId);
// A page's result file in the cache folder: "<kind>_<page>.json".
std::string PageFileName(std::string_view kind, int page);
// The item's preview, "Images\<id>.jpg", and the thumbnail made of it, "Images\thumb\<id>.jpg".
std::string PreviewFile(std::string_view cacheFolder, std::string_view id);
std::string ThumbnailFile(std::string_view cacheFolder, std::string_view id);
// The names file the workshop helper writes into the cache folder.
inline constexpr std::string_view kNamesFile = "workshop.json";

// The title of the first object of the names array whose "id" text equals id exactly, as it is
// (UTF-8); id itself when there is none or the title is blank.
std::string ItemName(const KJson::Json& names, std::string_view id);

// The entry of one query result object: steamID "id" (default "0"), name "title" (default the
// id), tag, dt from "dt" (Unix seconds), size and description.
ThemeItems::TItemInfo ItemOf(const KJson::Json& result);

// A card's info text: "<sizeLabel>: <size with unit>", "<timeLabel>: yyyy/mm/dd hh:nn:ss" and the
// description, on lines of their own.
std::string InfoText(const ThemeItems::TItemInfo& item, std::string_view sizeLabel, std::string_view timeLabel);

// The Steam addresses: an item's community page, or for a blank id the application's Workshop
// page; the application's store page.
std::string ItemPageUrl(std::string_view id, std::string_view appId);
std::string StorePageUrl(std::string_view appId);

} // namespace WorkshopPages
