// The Steam Workshop client: the only caller of the Steam wrapper library. Starts and shuts the
// wrapper down, pumps its callbacks, subscribes and unsubscribes items, lists the subscriptions and
// sends paged Workshop queries whose results it hands back as JSON.
//
// Threads: everything here is called on the main thread. Only the start-up runs on a worker, and
// its end reaches the main thread through the dispatcher; the wrapper's handlers, and so every
// event below but OnSteamInited, run inside SteamUpdateCallbacks.
//
// Without Steam (no library, a library lacking an export, a start-up the wrapper refused) the
// client stays not initialised and every call below does nothing.
#pragma once

#include "shared/KSteamData.h"
#include "kit/time/Dispatcher.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace KSteam {

using QueryCompletedEvent = std::function<void(const KSteamData::QueryPage& page)>;
using ItemEvent = std::function<void(std::uint64_t itemId)>;

// The unit's state, main thread only. After SteamShutdown, Unit() = {} brings back the start values.
struct State {
    bool IsSteamInited = false;
    std::uint64_t SteamAppID = 0;         // the wrapper's application id
    int WorkshopItemAllCount = 0;         // total matches of the last successful query
    int WorkshopPageSize = 50;            // items per query page
    bool IsWorkshopSortByPopular = false; // rank by subscriptions instead of publication date

    std::function<void()> OnSteamInited; // a start-up attempt ended (see IsSteamInited)
    ItemEvent OnSubscribedWorkshopItem;
    ItemEvent OnUnSubscribedWorkshopItem;
    ItemEvent OnWorkshopItemInstalled;

    std::string libraryFolder; // where the wrapper library is loaded from; empty: KPath::AppPath
};
State& Unit();

// Not initialised: starts the wrapper on a worker thread and reports through OnSteamInited on the
// main thread, by the dispatcher; a call while a start-up runs adds nothing. Initialised: calls
// OnSteamInited at once. A failed start is tried again by the next call. The dispatcher must
// outlive the start-up (SteamShutdown waits for it).
void SteamInit(kit::Dispatcher& dispatcher);
// Delivers the wrapper's pending callbacks; the events run inside this call.
void SteamUpdateCallbacks();
// Waits for a running start-up, shuts the wrapper down and unloads it; pending queries are
// dropped and IsSteamInited is false afterwards.
void SteamShutdown();

// Subscribing and unsubscribing; nothing for the id 0.
void DownWorkshopItem(std::uint64_t itemId);
void RemoveWorkshopItem(std::uint64_t itemId);

// When list is given and Steam is initialised: the decimal id of every subscribed item, replacing
// what the list held.
void GetSubscribedItemIdSl(std::vector<std::string>* list);
// The subscribed-items array (KSteamData::SubscribedItemsJson); callers check IsSteamInited first.
KSteamData::Json GetSubscribedItems();

// Sends the query for one page (ranked as IsWorkshopSortByPopular says) and returns. The search
// text always goes to the wrapper, in the system code page; the tag only when it is not blank.
// The completion reaches event with the page number, also when the query failed (then with its
// result code and no items); WorkshopItemAllCount takes the total of a successful one.
void SteamQueryAll(std::string_view search, std::string_view tag, int page, QueryCompletedEvent event);

} // namespace KSteam
