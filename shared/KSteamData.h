// The portable half of the Steam Workshop client (KSteam): the JSON it makes of the wrapper's
// records, the completion a page query hands back, and the log line of a wrapper warning.
#pragma once

#include "shared/KJson.h"
#include "shared/steam_wrapper_api.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KSteamData {

using Json = KJson::Json;

// The byte limits of the texts of a query result.
inline constexpr std::size_t kTitleMaxBytes = 128;
inline constexpr std::size_t kDescriptionMaxBytes = 7999;

// One object of a query result: "id", "title", "tag", "ownerId", "dt" (Unix seconds),
// "description" and "size"; ids and numbers as JSON numbers. Title and description are read up
// to their NUL or byte limit, a character the limit (or the wrapper) cut short is dropped and any
// other ill-formed UTF-8 becomes U+FFFD; the tags are read in the system code page.
Json QueryItemJson(const SteamUgcDetails& details);

// What the wrapper reports about one subscribed item.
struct InstallInfo {
    std::uint64_t id = 0;
    bool installed = false;
    std::uint64_t sizeOnDisk = 0;
    std::string folder; // the folder buffer's bytes before its NUL (UTF-8)
};

// The subscribed-items array, one object per item in order: "state" ("installed" or
// "installing"), "id" (number), "path" (the folder; empty while installing), "size" (on disk)
// and "isSteam" (true). Nothing subscribed gives the empty array.
Json SubscribedItemsJson(const std::vector<InstallInfo>& items);

// What a page query hands to its completion event. A failed query comes with no items; its
// result code tells it from a page that matched nothing.
struct QueryPage {
    Json items = Json::array(); // the query result objects, in the order Steam returned them
    int page = 1;
    std::int32_t resultCode = SteamWrapper::kResultOK;

    bool failed() const { return resultCode != SteamWrapper::kResultOK; }
};

// "[Steam-Warn] " + text for a non-zero severity, else "[Steam-Info] " + text.
std::string WarningLogLine(std::int32_t severity, std::string_view text);

} // namespace KSteamData
