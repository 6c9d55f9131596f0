// The Steam client's page queries and subscriptions against the wrapper stand-in.
#include "tests/shared/win/FakeSteamFixture.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using FakeSteamFixture::Json;
using FakeSteamFixture::kAppId;
using FakeSteamFixture::RunningWorld;

constexpr std::uint64_t kFirstId = 5000000000;
constexpr int kWallpapers = 120;

// 120 wallpapers ("Rain n" for every tenth, else "Sea n") with distinct update times and
// subscription counts in scrambled orders, 10 effects, and one effect with non-ASCII texts.
std::int64_t Updated(int i) {
    return 1700000000 + (i * 7 % 130) * 60;
}
std::int64_t Subscriptions(int i) {
    return i * 11 % 130;
}

Json CatalogueWorld() {
    Json world = RunningWorld();
    for (int i = 0; i < 130; ++i)
        world["items"].push_back({{"id", kFirstId + i},
                                  {"title", (i % 10 == 0 ? "Rain " : "Sea ") + std::to_string(i)},
                                  {"tags", i < kWallpapers ? "LiveWallpaper,Nature" : "Effect"},
                                  {"ownerId", 76561190000000001},
                                  {"timeUpdated", Updated(i)},
                                  {"subscriptions", Subscriptions(i)},
                                  {"description", "item " + std::to_string(i)},
                                  {"fileSize", 1000 + i}});
    world["items"].push_back(
        {{"id", kFirstId + 500}, {"title", "Caf\xC3\xA9 Window"}, {"tags", "Effect,Gr\xC3\xBCn"}});
    return world;
}

// The wallpaper ids in the order a query ranked by this key returns them.
template <typename Key> std::vector<std::uint64_t> RankedIds(Key key) {
    std::vector<int> order(kWallpapers);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    std::vector<std::uint64_t> ids;
    for (const int i : order)
        ids.push_back(kFirstId + i);
    return ids;
}

class KSteamWorkshop : public FakeSteamFixture::SteamTest {
protected:
    // Sends the query and pumps once; the completions that arrived, in order.
    std::vector<KSteamData::QueryPage> query(std::string_view search, std::string_view tag,
                                             std::initializer_list<int> pages) {
        std::vector<KSteamData::QueryPage> done;
        for (const int page : pages)
            KSteam::SteamQueryAll(search, tag, page, [&](const KSteamData::QueryPage& result) {
                EXPECT_TRUE(m_dispatcher.isMainThread());
                done.push_back(result);
            });
        EXPECT_TRUE(done.empty()) << "completions arrive only through the pump";
        pump();
        return done;
    }
    // The stand-in's calls of one function for the last query created.
    std::vector<Json> lastQueryCalls(std::string_view fn) const {
        const Json handle = logged("call", "SteamUGC_CreateQueryAllUGCRequest").back()["result"];
        std::vector<Json> calls;
        for (Json& call : logged("call", fn))
            if (call["args"]["query"] == handle)
                calls.push_back(std::move(call));
        return calls;
    }
};

std::vector<std::uint64_t> Ids(const std::vector<KSteamData::QueryPage>& pages) {
    std::vector<std::uint64_t> ids;
    for (const auto& page : pages)
        for (const auto& item : page.items)
            ids.push_back(item["id"].get<std::uint64_t>());
    return ids;
}

// 120 matches come in pages of 50, 50 and 20, newest first, each with its page number and the
// total; every query asks for the application's ordinary items and is released.
TEST_F(KSteamWorkshop, PagesByPublicationDate) {
    ASSERT_NO_FATAL_FAILURE(start(CatalogueWorld()));
    const auto pages = query("", "LiveWallpaper", {1, 2, 3});
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].page, i + 1);
        EXPECT_FALSE(pages[i].failed());
        EXPECT_EQ(pages[i].items.size(), i < 2 ? 50u : 20u);
    }
    EXPECT_EQ(KSteam::Unit().WorkshopItemAllCount, kWallpapers);
    EXPECT_EQ(Ids(pages), RankedIds(Updated));
    const int newest = static_cast<int>(RankedIds(Updated).front() - kFirstId);
    EXPECT_EQ(pages[0].items[0]["title"], "Sea " + std::to_string(newest));
    EXPECT_EQ(pages[0].items[0]["dt"], Updated(newest));
    EXPECT_EQ(pages[0].items[0]["tag"], "LiveWallpaper,Nature");

    const auto created = logged("call", "SteamUGC_CreateQueryAllUGCRequest");
    ASSERT_EQ(created.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(created[i]["args"], (Json{{"queryType", 1},
                                            {"matchingType", 0},
                                            {"creatorAppId", kAppId},
                                            {"consumerAppId", kAppId},
                                            {"page", i + 1}}));
    const auto released = logged("call", "SteamUGC_ReleaseQueryUGCRequest");
    ASSERT_EQ(released.size(), 3u);
    for (const Json& release : released)
        EXPECT_EQ(release["result"], true);
    EXPECT_TRUE(logged("use_after_release").empty());
    EXPECT_TRUE(logged("double_release").empty());
}

TEST_F(KSteamWorkshop, PopularRanksBySubscriptions) {
    ASSERT_NO_FATAL_FAILURE(start(CatalogueWorld()));
    KSteam::Unit().IsWorkshopSortByPopular = true;
    const auto pages = query("", "LiveWallpaper", {1, 2, 3});
    EXPECT_EQ(Ids(pages), RankedIds(Subscriptions));
    EXPECT_EQ(logged("call", "SteamUGC_CreateQueryAllUGCRequest")[0]["args"]["queryType"], 12);
}

// The search text always goes to the wrapper, in the system code page; the tag only when it is
// not blank.
TEST_F(KSteamWorkshop, SearchTextAndTag) {
    ASSERT_NO_FATAL_FAILURE(start(CatalogueWorld()));
    const struct {
        const char* search;
        const char* tag;
        int total;
        const char* searchHex; // as the wrapper received it
        bool tagSent;
    } cases[] = {
        {"", "LiveWallpaper", kWallpapers, "", true},
        {"rain", "LiveWallpaper", 12, "7261696e", true},
        {"", "Effect", 11, "", true},
        {"", "  ", 131, "", false},
        {"  ", "", 131, "2020", false},
        {"Caf\xC3\xA9", "", 1, "436166e9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + "|" + c.tag);
        const auto pages = query(c.search, c.tag, {1});
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(KSteam::Unit().WorkshopItemAllCount, c.total);
        EXPECT_EQ(pages[0].items.size(), static_cast<std::size_t>(std::min(c.total, 50)));
        const auto search = lastQueryCalls("SteamUGC_SetSearchText");
        ASSERT_EQ(search.size(), 1u);
        EXPECT_EQ(search[0]["args"]["hex"], c.searchHex);
        EXPECT_EQ(lastQueryCalls("SteamUGC_AddRequiredTag").size(), c.tagSent ? 1u : 0u);
    }

    // Titles cross the library edge in UTF-8, tags in the system code page.
    const auto cafe = query("Caf\xC3\xA9", "", {1});
    ASSERT_EQ(cafe.size(), 1u);
    ASSERT_EQ(cafe[0].items.size(), 1u);
    EXPECT_EQ(cafe[0].items[0]["title"], "Caf\xC3\xA9 Window");
    EXPECT_EQ(cafe[0].items[0]["tag"], "Effect,Gr\xC3\xBCn");
}

// A failed query reaches its event as a failure, with its page and no items, and leaves the last
// good total; the query is still released.
TEST_F(KSteamWorkshop, AFailedQueryReachesTheEventAsAFailure) {
    Json world = CatalogueWorld();
    world["query"] = {{"resultCode", 16}};
    ASSERT_NO_FATAL_FAILURE(start(world));
    KSteam::Unit().WorkshopItemAllCount = kWallpapers;
    const auto pages = query("", "LiveWallpaper", {2});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].failed());
    EXPECT_EQ(pages[0].resultCode, 16);
    EXPECT_EQ(pages[0].page, 2);
    EXPECT_TRUE(pages[0].items.empty());
    EXPECT_EQ(KSteam::Unit().WorkshopItemAllCount, kWallpapers);
    EXPECT_EQ(lastQueryCalls("SteamUGC_ReleaseQueryUGCRequest").size(), 1u);
}

// Results the wrapper cannot fill are left out; the rest keep their order.
TEST_F(KSteamWorkshop, UnreadableResultsAreSkipped) {
    Json world = CatalogueWorld();
    world["query"] = {{"failIndices", {1, 3}}, {"completionPumps", 2}};
    ASSERT_NO_FATAL_FAILURE(start(world));
    std::vector<KSteamData::QueryPage> pages;
    KSteam::SteamQueryAll("", "LiveWallpaper", 1,
                          [&](const KSteamData::QueryPage& page) { pages.push_back(page); });
    pump();
    EXPECT_TRUE(pages.empty());
    pump();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::uint64_t> expected = RankedIds(Updated);
    expected.resize(50);
    expected.erase(expected.begin() + 3);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Ids(pages), expected);
    EXPECT_EQ(KSteam::Unit().WorkshopItemAllCount, kWallpapers);
}

// Subscribing: the subscribed event at the next pump with the item installing, the installed
// event after the install pumps with its folder copied; unsubscribing removes it. Every event
// runs on the main thread, inside the pump.
TEST_F(KSteamWorkshop, SubscribeInstallAndUnsubscribe) {
    constexpr std::uint64_t kId = 5000000001;
    FileIO::WriteBytesAtomic(path("content/rain/theme.json"), "{}");
    FileIO::WriteBytesAtomic(path("content/rain/sub/a.txt"), "hello");
    Json world = RunningWorld();
    world["installRoot"] = path("steam");
    world["items"] = {
        {{"id", kId}, {"title", "Rain Window"}, {"tags", "LiveWallpaper"}, {"content", "content\\rain"}}};
    ASSERT_NO_FATAL_FAILURE(start(world));

    std::vector<std::string> events;
    const auto record = [&](const char* what) {
        return [&, what](std::uint64_t id) {
            EXPECT_TRUE(m_dispatcher.isMainThread());
            events.push_back(std::string(what) + " " + std::to_string(id));
        };
    };
    KSteam::Unit().OnSubscribedWorkshopItem = record("subscribed");
    KSteam::Unit().OnWorkshopItemInstalled = record("installed");
    KSteam::Unit().OnUnSubscribedWorkshopItem = record("unsubscribed");
    std::vector<std::string> ids{"stale"};

    KSteam::DownWorkshopItem(0);
    KSteam::DownWorkshopItem(kId);
    EXPECT_EQ(logged("call", "SteamUGC_SubscribeItem").size(), 1u);
    EXPECT_TRUE(events.empty());
    pump();
    EXPECT_EQ(events, std::vector<std::string>{"subscribed 5000000001"});
    EXPECT_EQ(KSteam::GetSubscribedItems().dump(),
              R"([{"state":"installing","id":5000000001,"path":"","size":0,"isSteam":true}])");
    KSteam::GetSubscribedItemIdSl(&ids);
    EXPECT_EQ(ids, std::vector<std::string>{"5000000001"});

    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"subscribed 5000000001", "installed 5000000001"}));
    const KSteamData::Json installed = KSteam::GetSubscribedItems();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0]["state"], "installed");
    EXPECT_EQ(installed[0]["path"], path("steam/5000000001"));
    EXPECT_EQ(installed[0]["size"], 7);
    EXPECT_EQ(FileIO::ReadBytes(path("steam/5000000001/sub/a.txt")), "hello");
    const Json state = Json::parse(FileIO::ReadBytes(path("fake_steam_world.state.json")).value_or("null"));
    EXPECT_EQ(state["subscribed"], Json::array({kId}));
    EXPECT_TRUE(state["installed"].contains("5000000001"));

    KSteam::RemoveWorkshopItem(0);
    KSteam::RemoveWorkshopItem(kId);
    EXPECT_EQ(logged("call", "SteamUGC_UnsubscribeItem").size(), 1u);
    pump();
    EXPECT_EQ(events.back(), "unsubscribed 5000000001");
    EXPECT_EQ(KSteam::GetSubscribedItems().dump(), "[]");
    KSteam::GetSubscribedItemIdSl(&ids);
    EXPECT_TRUE(ids.empty());
    for (const Json& callback : logged("callback"))
        EXPECT_EQ(callback["tid"], GetCurrentThreadId());
}

} // namespace
