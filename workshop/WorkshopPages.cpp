/*
 * Pure helpers behind the WorkShop tab that touch no window. They cover the page arithmetic for
 * the results hint and page bar, the cache file paths built from a temp folder, an app id and an
 * item id, and the lookup of a display name in the names array. They also turn one JSON query
 * result into a TItemInfo, compose a card's info text and build the Steam community and store
 * addresses. Each function works only from its arguments and returns a new value, with no state
 * kept between calls, so the calls need no particular order.
 */
#include "workshop/WorkshopPages.h"

#include "shared/FileIO.h"
#include "shared/KDateTime.h"
#include "shared/kStrings.h"

#include <charconv>
#include <cstdio>
#include <cstdint>

namespace WorkshopPages {

namespace {

constexpr std::string_view kCommunity = "https://steamcommunity.com";
constexpr std::string_view kStore = "https://store.steampowered.com";

// An empty folder stays empty instead of becoming a lone delimiter, so the paths built on it come
// out relative.
std::string WithDelimiter(std::string_view folder) {
    return folder.empty() ? std::string() : FileIO::WithTrailingDelimiter(folder);
}

// A whole number member, written as a number or as its decimal text; def otherwise.
std::int64_t Int64Member(const KJson::Json& node, std::string_view name, std::int64_t def) {
    const KJson::Json* member = KJson::FindMember(node, name);
    if (!member)
        return def;
    if (member->is_number_integer())
        return member->is_number_unsigned() ? static_cast<std::int64_t>(member->get<std::uint64_t>())
                                            : member->get<std::int64_t>();
    if (member->is_number_float()) {
        // Casting a double outside the range (or NaN) is undefined: a page file may hold anything.
        const double value = member->get<double>();
        // Just below 2^63 (about 9.22e18), so every double that passes the check casts without
        // overflow; anything beyond it, and NaN (which fails both comparisons), gives def.
        constexpr double kLimit = 9.2e18;
        return value > -kLimit && value < kLimit ? static_cast<std::int64_t>(value) : def;
    }
    // Any other kind, such as the string "1234", is parsed from its trimmed text; from_chars must
    // consume all of it, so "12ab" or an empty text gives def.
    const std::string text = kStrings::Trim(KJson::ValueText(*member));
    std::int64_t value = def;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : def;
}

} // namespace

Paging PagingOf(int page, int shown, int total) {
    Paging paging;
    // With kPageSize 50, page 3 showing 20 of 120 entries gives first 101 and last 120; page 1
    // showing 50 gives 1 and 50.
    paging.first = page * kPageSize - (kPageSize - 1);
    paging.last = page * kPageSize + shown - kPageSize;
    paging.total = total;
    // Rounds up: 120 entries give 2 + 1 = 3 pages, 100 give exactly 2, and 0 give 0.
    paging.pages = total / kPageSize + (total % kPageSize != 0 ? 1 : 0);
    paging.barVisible = total > kPageSize;
    paging.prevEnabled = page > 1;
    // With total 0, pages is 0, so Next is off on every page.
    paging.nextEnabled = page < paging.pages;
    return paging;
}

std::string HintText(std::string_view pattern, const Paging& paging) {
    return kStrings::FormatS(pattern, {std::to_string(paging.first), std::to_string(paging.last),
                                       std::to_string(paging.total)});
}

std::string CacheFolder(std::string_view tempFolder, std::string_view appId) {
    const char d = FileIO::PathDelimiter();
    return WithDelimiter(tempFolder) + "SteamWorkshopPreviewCache" + d + std::string(appId) + d;
}

std::string PageFileName(std::string_view kind, int page) {
    return std::string(kind) + "_" + std::to_string(page) + ".json";
}

std::string PreviewFile(std::string_view cacheFolder, std::string_view id) {
    return WithDelimiter(cacheFolder) + "Images" + FileIO::PathDelimiter() + std::string(id) + ".jpg";
}

std::string ThumbnailFile(std::string_view cacheFolder, std::string_view id) {
    const char d = FileIO::PathDelimiter();
    return WithDelimiter(cacheFolder) + "Images" + d + "thumb" + d + std::string(id) + ".jpg";
}

std::string ItemName(const KJson::Json& names, std::string_view id) {
    if (!names.is_array() || id.empty())
        return std::string(id);
    for (const KJson::Json& entry : names) {
        // Non-object entries and objects without an id are skipped; the id is compared through
        // ValueText, whose text must equal id exactly.
        const KJson::Json* entryId = entry.is_object() ? KJson::FindMember(entry, "id") : nullptr;
        if (!entryId || KJson::ValueText(*entryId) != id)
            continue;
        std::string title = KJson::getJs(entry, "title", "");
        // A whitespace-only title counts as blank, but a usable title is returned untrimmed.
        return kStrings::Trim(title).empty() ? std::string(id) : title;
    }
    return std::string(id);
}

ThemeItems::TItemInfo ItemOf(const KJson::Json& result) {
    ThemeItems::TItemInfo item;
    item.isSteam = true;
    item.steamID = KJson::getJs(result, "id", "0");
    item.name = KJson::getJs(result, "title", item.steamID);
    item.tag = KJson::getJs(result, "tag", "");
    // A missing or unreadable dt or size falls back to 0 through Int64Member's default.
    item.dt = KDateTime::EpochDate2TDateTime(Int64Member(result, "dt", 0));
    item.size = Int64Member(result, "size", 0);
    item.description = KJson::getJs(result, "description", "");
    return item;
}

std::string InfoText(const ThemeItems::TItemInfo& item, std::string_view sizeLabel, std::string_view timeLabel) {
    const KDateTime::DateParts d = KDateTime::DecodeDateTime(item.dt);
    char date[32];
    // The 32-byte buffer holds the 19-character stamp; snprintf truncates instead of overrunning
    // if a part has more digits.
    std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    // The three parts are joined with CRLF; the description comes last and may be empty.
    return std::string(sizeLabel) + ": " + kStrings::GetFineSizeWithUnit(item.size, "0") + "\r\n" +
           std::string(timeLabel) + ": " + date + "\r\n" + item.description;
}

std::string ItemPageUrl(std::string_view id, std::string_view appId) {
    const std::string trimmed = kStrings::Trim(id);
    // A blank or whitespace-only id falls back to the app's Workshop listing; otherwise the
    // trimmed id goes into the query string.
    if (trimmed.empty())
        return std::string(kCommunity) + "/app/" + std::string(appId) + "/workshop/";
    return std::string(kCommunity) + "/sharedfiles/filedetails/?id=" + trimmed;
}

std::string StorePageUrl(std::string_view appId) {
    return std::string(kStore) + "/app/" + std::string(appId);
}

} // namespace WorkshopPages
