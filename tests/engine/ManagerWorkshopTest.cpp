// The theme manager's WorkShop tab with a host that plays Steam: start-up with and without Steam,
// page files and the prefetch, paging, search and sort, failed queries, subscriptions, the
// helper's commands, and Steam's answers after the form is gone.
#include "tests/engine/ManagerFixture.h"
#include "shared/TextCodec.h"
#include "workshop/tabs/WorkshopCard.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/Text.h"
#include "shared/uKdSimpleImage.h"

namespace managertest {
namespace {

using Lines = std::vector<std::string>;
using KSteamData::QueryPage;

// Path delimiter used to build the expected image paths below.
const char D = FileIO::PathDelimiter();

// count results with ids from first on, each older than the one before, as Steam ranks by date.
KJson::Json Results(long long first, int count) {
    KJson::Json results = KJson::Json::array();
    // dt falls by 60 per position from a fixed start, so Results(100, 3) gives ids 100, 101, 102
    // with dt 1'700'000'000, -60 and -120, and newest-first order keeps the ids ascending.
    for (int i = 0; i < count; ++i) {
        const long long id = first + i;
        results.push_back({{"id", id},
                           {"title", "Item " + std::to_string(id)},
                           {"tag", "LiveWallpaper"},
                           {"dt", 1'700'000'000 - i * 60},
                           {"size", 1024},
                           {"description", "About " + std::to_string(id)}});
    }
    return results;
}

// A good page: resultCode is left as QueryPage sets it and the items are taken as given.
QueryPage Page(int page, KJson::Json items) {
    QueryPage result;
    result.page = page;
    result.items = std::move(items);
    return result;
}

// resultCode 2 with no items; the tab answers such a page as a failed query, keeping its list and
// files.
QueryPage FailedPage(int page) {
    QueryPage result;
    result.page = page;
    result.resultCode = 2;
    return result;
}

// A part counts as shown only when the card has it and it is visible, so a missing part reads as
// hidden instead of failing.
bool PartVisible(kit::ListBoxItem& card, std::string_view part) {
    kit::Control* p = card.findStyleResource(part);
    return p && p->isVisible();
}

class ManagerWorkshopTest : public ManagerTest {
protected:
    // Some tests set the global to "480"; clearing it keeps that value out of later tests.
    ~ManagerWorkshopTest() override { uCfg::G_SteamAppID.clear(); }

    // Made and shown on the WorkShop tab, its first scan done, and Steam's start-up ended as
    // asked, with the rescan that follows done too.
    void OpenWithSteam(bool running) {
        Make();
        manager->Open(Lumivo::ManagerTab::WorkShop);
        FinishScan();
        StartSteam(running);
    }
    // Ends the pending start-up with the given result, runs what it posted and finishes the
    // rescan; used alone when Steam is started again on an open form.
    void StartSteam(bool running) {
        host.FinishSteamStart(running);
        dispatcher.processPending();
        FinishScan();
    }

    kit::ListBox& WsList() { return Find<kit::ListBox>("lboxWS"); }
    // Card texts in list order, so the sort tests can compare orders.
    std::vector<std::string> WsTitles() {
        std::vector<std::string> titles;
        for (const kit::ListBoxItem* item : WsList().items())
            titles.push_back(item->text());
        return titles;
    }
    // Finds a card by its detail, which holds the item id as text; on a miss it records a failure
    // and returns the first card so the test can go on.
    Lumivo::WorkshopCard& WsCard(std::string_view id) {
        for (kit::ListBoxItem* item : WsList().items())
            if (item->detail() == id)
                return static_cast<Lumivo::WorkshopCard&>(*item);
        ADD_FAILURE() << "no card " << id;
        return static_cast<Lumivo::WorkshopCard&>(*WsList().item(0));
    }
    // Clicks the centre of a named style part of the card; ASSERT_TRUE in a void helper only
    // leaves the helper, and the calling test continues.
    void ClickPart(kit::ListBoxItem& card, std::string_view part) {
        kit::Control* p = card.findStyleResource(part);
        ASSERT_TRUE(p) << part;
        Window().click(Centre(*p));
    }
    std::string Hint() { return Find<kit::Label>("lbHintWS").text(); }
    const RecordingHost::Query& LastQuery() { return host.queries.back(); }
    // Index of the latest query, as host.Answer takes it; at least one query must have been sent.
    std::size_t LastIndex() const { return host.queries.size() - 1; }

    // Page files sit in host.pageCache, named by tag and page: page 2 is pageCache +
    // "LiveWallpaper_2.json".
    std::string PageFile(int page) { return host.pageCache + "LiveWallpaper_" + std::to_string(page) + ".json"; }
    // Plants a cached page before opening, so the tab can show it before Steam answers.
    void WritePageFile(int page, const KJson::Json& results) {
        ASSERT_TRUE(FileIO::CreateDirectoryTree(host.pageCache));
        ASSERT_TRUE(KJson::SaveFile(PageFile(page), results));
    }
    // The page file's results, or null when it is missing or does not parse.
    KJson::Json PageFileResults(int page) {
        const auto bytes = FileIO::ReadBytes(PageFile(page));
        if (!bytes)
            return nullptr;
        // The file must start with a UTF-8 byte-order mark; the mark's bytes are skipped, and
        // parse is called with exceptions off.
        EXPECT_EQ(TextCodec::DetectBom(*bytes), TextCodec::Bom::Utf8);
        return KJson::Json::parse(bytes->substr(TextCodec::kUtf8Bom.size()), nullptr, false);
    }
};

TEST_F(ManagerWorkshopTest, WithoutSteamTheTabStaysHiddenAndTheNoticeLeadsToTheStore) {
    uCfg::G_SteamAppID = "480";
    OpenWithSteam(false);
    auto& tabs = Find<kit::TabControl>("tabs");
    // Tab 1 is the WorkShop tab; without Steam it is hidden and tab 0 stays active.
    EXPECT_FALSE(tabs.tab(1).isTabVisible());
    EXPECT_EQ(tabs.activeTab(), &tabs.tab(0));
    auto& notice = Find<kit::Label>("lbNoSteam");
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.text(), "Unable to Connect to Steam\r\nPlease Confirm That You Have Installed and Running Steam");
    EXPECT_FALSE(Find("lbHintWS").isVisible());
    EXPECT_TRUE(host.queries.empty());
    // With the manual clock five seconds on and no pump run, the callback pump is off while Steam
    // is.
    Advance(5000);
    EXPECT_EQ(host.pumps, 0);

    // The store link is built from G_SteamAppID, set at the start of the test.
    notice.onClick(notice);
    EXPECT_EQ(TakeCalls(), (Lines{"OpenURL https://store.steampowered.com/app/480"}));

    // Each showing tries again; once Steam runs the tab shows.
    EXPECT_EQ(host.steamStarts, 1);
    manager->Open(Lumivo::ManagerTab::WorkShop);
    EXPECT_EQ(host.steamStarts, 2);
    StartSteam(true);
    EXPECT_TRUE(tabs.tab(1).isTabVisible());
    EXPECT_EQ(tabs.activeTab(), &tabs.tab(1));
    EXPECT_FALSE(notice.isVisible());
}

// The callback pump runs exactly while Steam does.
TEST_F(ManagerWorkshopTest, WithSteamThePumpRunsAndTheFirstPageIsAskedFor) {
    OpenWithSteam(true);
    auto& tabs = Find<kit::TabControl>("tabs");
    EXPECT_EQ(tabs.activeTab(), &tabs.tab(1));
    EXPECT_EQ(Hint(), "LOADING...");
    EXPECT_TRUE(Find<kit::BusyIndicator>("aniLoading").isVisible());
    ASSERT_EQ(host.queries.size(), 1u);
    const auto& query = host.queries[0].query;
    EXPECT_EQ(query.search, "");
    EXPECT_EQ(query.tag, "LiveWallpaper");
    EXPECT_EQ(query.page, 1);
    EXPECT_FALSE(query.sortByPopular);
    // Three pumps in 3000 ms of manual clock while Steam runs.
    Advance(3000);
    EXPECT_EQ(host.pumps, 3);

    // A later start-up that fails (Steam was closed) stops it and hides the tab.
    manager->Open(Lumivo::ManagerTab::WorkShop);
    host.steamInited = false;
    StartSteam(false);
    // Another 3000 ms add no pump, so the failed start-up has stopped it.
    Advance(3000);
    EXPECT_EQ(host.pumps, 3);
    EXPECT_FALSE(tabs.tab(1).isTabVisible());
}

TEST_F(ManagerWorkshopTest, TheCachedPageShowsFirstThenTheLivePageReplacesItAndIsSavedWithTheNext) {
    // The cached page holds other ids than the live answer, so the test can tell which of the two
    // is shown.
    WritePageFile(1, Results(900, 2));
    OpenWithSteam(true);
    EXPECT_EQ(WsTitles(), (Lines{"Item 900", "Item 901"}));
    EXPECT_EQ(Hint(), "Showing 1-2 of 0 entries"); // no total before the first live answer
    EXPECT_TRUE(Find("aniLoading").isVisible());

    // Answer takes the query's index, the page and the total: query 0 gets three items and a total
    // of 3.
    host.Answer(0, Page(1, Results(100, 3)), 3);
    EXPECT_EQ(WsTitles(), (Lines{"Item 100", "Item 101", "Item 102"}));
    EXPECT_EQ(Hint(), "Showing 1-3 of 3 entries");
    EXPECT_FALSE(Find("aniLoading").isVisible());
    // All 3 entries fit on one page, so the page buttons stay hidden.
    EXPECT_FALSE(Find("plWorkshopPageButtons").isVisible());
    EXPECT_EQ(PageFileResults(1), Results(100, 3));

    // The next page is fetched ahead into its own file; the list stays.
    ASSERT_EQ(host.queries.size(), 2u);
    EXPECT_EQ(host.queries[1].query.page, 2);
    EXPECT_EQ(host.queries[1].query.tag, "LiveWallpaper");
    host.Answer(1, Page(2, Results(150, 1)), 3);
    EXPECT_EQ(PageFileResults(2), Results(150, 1));
    EXPECT_EQ(WsTitles(), (Lines{"Item 100", "Item 101", "Item 102"}));
    EXPECT_EQ(host.queries.size(), 2u); // a prefetch fetches nothing further
}

TEST_F(ManagerWorkshopTest, PagingThroughAHundredAndTwentyItems) {
    OpenWithSteam(true);
    // 120 entries at 50 a page give three page buttons: 1-50, 51-100 and 101-120.
    host.Answer(0, Page(1, Results(1000, 50)), 120);
    EXPECT_EQ(Hint(), "Showing 1-50 of 120 entries");
    ASSERT_TRUE(Find("plWorkshopPageButtons").isVisible());
    EXPECT_EQ(Find("layPageButtons").children().size(), 3u);
    auto& first = Find<kit::SpeedButton>("btPage1");
    // The shown page's button is drawn bold at size 14, the others in grey.
    EXPECT_EQ(first.textSettings().font.size, 14);
    EXPECT_TRUE(first.textSettings().font.style.contains(kit::FontStyle::Bold));
    EXPECT_EQ(Find<kit::SpeedButton>("btPage2").textSettings().fontColor, kit::MakeColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(Find("btPrev").isEnabled());
    EXPECT_TRUE(Find("btNext").isEnabled());
    // Answer 1 is the prefetch of page 2, which fills its page file.
    host.Answer(1, Page(2, Results(1050, 50)), 120); // the prefetch

    Window().click(Centre(Find("btNext")));
    EXPECT_EQ(LastQuery().query.page, 2);
    // Next shows page 2 from the prefetched file before its live answer comes.
    EXPECT_EQ(WsTitles().front(), "Item 1050"); // its page file, at once

    Window().click(Centre(Find("btPage3")));
    // The page button's work is posted, so it is run before the query is checked.
    dispatcher.processPending();
    EXPECT_EQ(LastQuery().query.page, 3);
    host.Answer(LastIndex(), Page(3, Results(1100, 20)), 120);
    // On the last page Prev is enabled and Next disabled.
    EXPECT_EQ(Hint(), "Showing 101-120 of 120 entries");
    EXPECT_TRUE(Find("btPrev").isEnabled());
    EXPECT_FALSE(Find("btNext").isEnabled());
    EXPECT_EQ(Find<kit::SpeedButton>("btPage3").textSettings().font.size, 14);

    Window().click(Centre(Find("btPrev")));
    EXPECT_EQ(LastQuery().query.page, 2);
}

// Paging goes on from the page the list shows: a failed page does not count as shown, and a
// late answer shows its own page, with the bar and Prev/Next following it.
TEST_F(ManagerWorkshopTest, PagingFollowsThePageShownAfterFailedAndLateAnswers) {
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(1000, 50)), 120);
    // The prefetch fails, so page 2 has no page file.
    host.Answer(1, FailedPage(2), 0); // the prefetch

    Window().click(Centre(Find("btNext")));
    ASSERT_EQ(LastQuery().query.page, 2);
    // The live page 2 fails too, so the list still shows page 1.
    host.Answer(LastIndex(), FailedPage(2), 0);
    Advance(1000); // clicks apart, not a double click
    Window().click(Centre(Find("btNext")));
    EXPECT_EQ(LastQuery().query.page, 2) << "the failed page was skipped";

    // This page-2 query is kept to be answered late.
    const std::size_t pageTwo = LastIndex();
    Advance(1000);
    Window().click(Centre(Find("btNext")));
    ASSERT_EQ(LastQuery().query.page, 3);
    host.Answer(LastIndex(), FailedPage(3), 0);
    // Page 3 fails first, then the late page 2 arrives and becomes the shown page, with the bar
    // following it.
    host.Answer(pageTwo, Page(2, Results(1050, 50)), 120); // late
    EXPECT_EQ(Hint(), "Showing 51-100 of 120 entries");
    EXPECT_EQ(Find<kit::SpeedButton>("btPage2").textSettings().font.size, 14);
    EXPECT_NE(Find<kit::SpeedButton>("btPage3").textSettings().font.size, 14);
    Advance(1000);
    // Next from the shown page 2 asks for page 3.
    Window().click(Centre(Find("btNext")));
    EXPECT_EQ(LastQuery().query.page, 3);
}

// The live page replacing the cached one while the menu is open keeps the choice on its item.
TEST_F(ManagerWorkshopTest, AMenuChoiceActsOnItsItemWhenThePageWasShownAgainMeanwhile) {
    WritePageFile(1, Results(100, 3));
    OpenWithSteam(true);
    // whileMenuShows runs while the context menu is open; here it delivers the live page 1, with
    // the same ids as the cached one, behind the open menu.
    host.whileMenuShows = [this] { host.Answer(0, Page(1, Results(100, 3)), 3); };
    ChooseFromMenu(WsCard("101"), "Subscribe");
    EXPECT_EQ(TakeCalls(), (Lines{"Subscribe 101"}));
    // The card is looked up again, since the list was filled anew while the menu was open.
    EXPECT_TRUE(PartVisible(WsCard("101"), "imgcheck"));
}

TEST_F(ManagerWorkshopTest, ANewSearchOrSortGoesBackToPageOne) {
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(1000, 50)), 120);
    Window().click(Centre(Find("btPage3")));
    dispatcher.processPending();
    ASSERT_EQ(LastQuery().query.page, 3);

    auto& edit = Find<kit::Edit>("edtSearchWS");
    // userEdited acts as typing; the trailing space does not reach the query, which gets "rain".
    edit.userEdited("rain ");
    const std::size_t sent = host.queries.size();
    // The search waits 500 ms after the edit: nothing is sent at 499 ms, the query goes at 500.
    Advance(499);
    EXPECT_EQ(host.queries.size(), sent);
    Advance(1);
    EXPECT_EQ(LastQuery().query.search, "rain");
    EXPECT_EQ(LastQuery().query.page, 1);

    host.Answer(LastIndex(), Page(1, Results(1000, 50)), 120);
    Window().click(Centre(Find("btNext")));
    ASSERT_EQ(LastQuery().query.page, 2);
    // The same search again keeps the page.
    Window().click(Centre(Find("btSearchWS")));
    EXPECT_EQ(LastQuery().query.page, 2);

    // Index 2 is Sort by Popular; a new sort goes back to page 1 and keeps the search.
    Find<kit::ComboBox>("combSortWS").setItemIndex(2);
    EXPECT_EQ(LastQuery().query.page, 1);
    EXPECT_TRUE(LastQuery().query.sortByPopular);
    EXPECT_EQ(LastQuery().query.search, "rain");
}

// Date and name order each page here; popular keeps the order Steam ranked.
TEST_F(ManagerWorkshopTest, SortOrders) {
    const KJson::Json results = KJson::Json::parse(R"([
        {"id": 1, "title": "beta", "dt": 100},
        {"id": 2, "title": "gamma", "dt": 300},
        {"id": 3, "title": "Alpha", "dt": 200}])");
    OpenWithSteam(true);
    EXPECT_EQ(Find<kit::ComboBox>("combSortWS").items(), (Lines{"Sort by Date", "Sort by Name", "Sort by Popular"}));
    host.Answer(0, Page(1, results), 3);
    // Date order is newest first: dt 300, 200, 100 give gamma, Alpha, beta.
    EXPECT_EQ(WsTitles(), (Lines{"gamma", "Alpha", "beta"}));
    const struct {
        int index;
        Lines titles;
    } cases[] = {{1, {"Alpha", "beta", "gamma"}}, {2, {"beta", "gamma", "Alpha"}}, {0, {"gamma", "Alpha", "beta"}}};
    for (const auto& c : cases) {
        Find<kit::ComboBox>("combSortWS").setItemIndex(c.index);
        // Each sort change sends a new query; answering it with the same results leaves only the
        // order to differ.
        host.Answer(LastIndex(), Page(1, results), 3);
        EXPECT_EQ(WsTitles(), c.titles) << c.index;
    }
}

// A failed query shows neither "0 entries" nor an empty page, and keeps the files.
TEST_F(ManagerWorkshopTest, AFailedQueryKeepsTheListAndThePageFilesAndSaysSo) {
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(100, 3)), 3);
    // The page files are removed, so the test can see that the failed query writes none.
    ASSERT_TRUE(FileIO::RemoveTree(host.pageCache));
    Window().click(Centre(Find("btSearchWS")));
    // Counted after the search is sent, to show no prefetch follows the failure.
    const std::size_t sent = host.queries.size();
    host.Answer(LastIndex(), FailedPage(1), 0);

    EXPECT_EQ(WsTitles(), (Lines{"Item 100", "Item 101", "Item 102"}));
    EXPECT_FALSE(FileIO::PathExists(PageFile(1)));
    EXPECT_EQ(host.queries.size(), sent); // nothing fetched ahead
    EXPECT_EQ(Hint(), "Unable to load the Workshop page");
    EXPECT_FALSE(Find("aniLoading").isVisible());

    // A failed prefetch leaves the next page's file alone.
    WritePageFile(2, Results(150, 1));
    Window().click(Centre(Find("btSearchWS")));
    host.Answer(LastIndex(), Page(1, Results(100, 3)), 3);
    // LastIndex is the prefetch here, started by the page-1 answer just before.
    host.Answer(LastIndex(), FailedPage(2), 0);
    EXPECT_EQ(PageFileResults(2), Results(150, 1));
}

TEST_F(ManagerWorkshopTest, SubscribingTogglesTheMarkAndThePopupOffersTheOtherAction) {
    // Item 101 starts subscribed, item 100 not.
    host.subscribedIds = {"101"};
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(100, 2)), 2);
    Lumivo::WorkshopCard& fresh = WsCard("100");
    EXPECT_TRUE(PartVisible(fresh, "btdown"));
    EXPECT_FALSE(PartVisible(fresh, "imgcheck"));
    EXPECT_FALSE(PartVisible(WsCard("101"), "btdown"));
    EXPECT_TRUE(PartVisible(WsCard("101"), "imgcheck"));

    // A double click toggles the subscription, and the mark and download button follow it.
    DoubleClick(fresh);
    EXPECT_EQ(TakeCalls(), (Lines{"Subscribe 100"}));
    EXPECT_FALSE(PartVisible(fresh, "btdown"));
    EXPECT_TRUE(PartVisible(fresh, "imgcheck"));
    DoubleClick(fresh);
    EXPECT_EQ(TakeCalls(), (Lines{"Unsubscribe 100"}));
    EXPECT_TRUE(PartVisible(fresh, "btdown"));

    // The popup's first entry names the action opposite to the card's state.
    ChooseFromMenu(WsCard("101"), "UnSubscribe");
    EXPECT_EQ(host.menus.back(), (Lines{"UnSubscribe", "Comment", "Refresh"}));
    EXPECT_EQ(TakeCalls(), (Lines{"Unsubscribe 101"}));
    EXPECT_TRUE(PartVisible(WsCard("101"), "btdown"));
    ChooseFromMenu(WsCard("101"), "Subscribe");
    EXPECT_EQ(host.menus.back(), (Lines{"Subscribe", "Comment", "Refresh"}));
    EXPECT_EQ(TakeCalls(), (Lines{"Subscribe 101"}));

    // The download button subscribes as well.
    ClickPart(fresh, "btdown");
    EXPECT_EQ(TakeCalls(), (Lines{"Subscribe 100"}));
    EXPECT_TRUE(PartVisible(fresh, "imgcheck"));
}

TEST_F(ManagerWorkshopTest, TheItemsLinksOpenItsPageAndThePreviewOpensItsPicture) {
    uCfg::G_SteamAppID = "480";
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(100, 1)), 1);
    Lumivo::WorkshopCard& card = WsCard("100");
    // The item's page is built from the id, 100.
    const std::string page = "OpenURL https://steamcommunity.com/sharedfiles/filedetails/?id=100";
    ClickPart(card, "btComment");
    ClickPart(card, "btLink");
    ClickPart(card, "btUp"); // "Like" does nothing
    ClickPart(card, "btPreview");
    ChooseFromMenu(card, "Comment");
    // Comment, Link and the menu's Comment each open the item page; Preview opens the preview
    // picture from namesCache's Images folder with the shell.
    EXPECT_EQ(TakeCalls(), (Lines{page, page, "OpenWithShell " + host.namesCache + "Images" + D + "100.jpg", page}));
    EXPECT_EQ(PartVisible(card, "lbInfo"), true); // shown while the pointer is on the card
}

TEST_F(ManagerWorkshopTest, CardsOnScreenAskForThumbnailsAndAPreviewDownloadedReloadsOne) {
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(100, 50)), 50);
    ASSERT_FALSE(host.thumbnailFiles.empty());
    // Only the cards on screen ask, so fewer than all 50.
    EXPECT_LT(host.thumbnailFiles.size(), 50u);
    // Each request names a thumbnail and a full preview under the page cache's Images folder.
    const ThemeItems::ThumbnailFiles expected{host.pageCache + "Images" + D + "thumb" + D + "100.jpg",
                                              host.pageCache + "Images" + D + "100.jpg"};
    EXPECT_EQ(host.thumbnailFiles[0].files, expected);
    // An empty answer leaves the placeholder showing LOADING.
    host.thumbnailFiles[0].done({}); // no preview yet
    Lumivo::WorkshopCard& card = WsCard("100");
    auto* noPreview = dynamic_cast<kit::Text*>(card.findStyleResource("txtNoPreview"));
    ASSERT_TRUE(noPreview);
    EXPECT_TRUE(noPreview->isVisible());
    EXPECT_EQ(noPreview->text(), "LOADING");

    const std::size_t asked = host.thumbnailFiles.size();
    manager->HandleCopyData("PreviewDownloaded", "100");
    // The second call, for an id with no card, adds no request.
    manager->HandleCopyData("previewdownloaded", "999"); // not listed
    ASSERT_EQ(host.thumbnailFiles.size(), asked + 1);
    // The reload looks in namesCache, not the page cache.
    EXPECT_EQ(host.thumbnailFiles.back().files.thumbnail, host.namesCache + "Images" + D + "thumb" + D + "100.jpg");
    // A non-empty bitmap hides the placeholder and fills the card's image.
    host.thumbnailFiles.back().done(kit::Bitmap(10, 10));
    EXPECT_FALSE(noPreview->isVisible());
    auto& picture = dynamic_cast<uKdSimpleImage::TKdSimpleImage&>(*card.findStyleResource("img"));
    EXPECT_FALSE(picture.bitmap().isEmpty());
}

// The names file, in the folder of Steam's application id (known once Steam ran), may carry a
// byte-order mark; its titles are taken as the UTF-8 they are.
TEST_F(ManagerWorkshopTest, SubscriptionsJoinTheInstalledListWhenSteamStartsAndItsEventsRescan) {
    AddTheme("sea", "Sea", 1'600'000'000);
    // The names file starts with a UTF-8 byte-order mark before its JSON.
    WriteNames(std::string(TextCodec::kUtf8Bom) + R"([{"id": "42", "title": "Sturm über Köln"}])");
    host.subscribed = {{"42", "downloading", ""}};
    // namesCache is emptied while the installed tab first opens and put back before Steam starts,
    // so the names file is reached only once Steam has run.
    const std::string namesCache = std::exchange(host.namesCache, "");
    Make();
    manager->Open(Lumivo::ManagerTab::Installed);
    FinishScan();
    EXPECT_EQ(Titles(), (Lines{"Sea"}));
    host.namesCache = namesCache;
    StartSteam(true);
    // The subscribed item joins the list ahead of Sea.
    EXPECT_EQ(Titles(), (Lines{"Sturm über Köln", "Sea"}));

    WriteNames(R"([{"id": "42", "title": "Storm"}])");
    manager->HandleCopyData("WorkshopQueryItemDetialCompleted", "");
    // Each Steam event starts a rescan after 200 ms: nothing waits in the background at 199 ms,
    // and after the 200th the finished scan shows the new title.
    for (const auto& event : {host.events.subscribed, host.events.unsubscribed, host.events.installed}) {
        event();
        Advance(199);
        EXPECT_TRUE(host.background.empty());
        Advance(1);
        FinishScan();
        EXPECT_EQ(Titles(), (Lines{"Storm", "Sea"}));
    }
}

TEST_F(ManagerWorkshopTest, RefreshStartsSteamAndTheHelperAgain) {
    OpenWithSteam(true);
    host.Answer(0, Page(1, Results(100, 1)), 1);
    const int starts = host.steamStarts;
    // Refresh from a card's menu starts Steam again and asks for the helper to be restarted.
    ChooseFromMenu(WsCard("100"), "Refresh");
    EXPECT_EQ(host.steamStarts, starts + 1);
    EXPECT_EQ(TakeCalls(), (Lines{"RestartWorkshopHelper"}));

    // Over the list's empty area.
    host.choose = "Refresh";
    // A right click near the list's bottom-right corner, away from any card, gives a menu with
    // Refresh alone, chosen through host.choose.
    Window().click(WsList().localToAbsolute({WsList().width() - 5, WsList().height() - 5}), kit::MouseButton::Right);
    EXPECT_EQ(host.menus.back(), (Lines{"Refresh"}));
    EXPECT_EQ(host.steamStarts, starts + 2);
    EXPECT_EQ(TakeCalls(), (Lines{"RestartWorkshopHelper"}));
}

TEST_F(ManagerWorkshopTest, SteamAnsweringAfterTheFormIsGoneDoesNothing) {
    OpenWithSteam(true);
    // The events and the first query's callback are taken out before the form is destroyed, so
    // they can be called after it.
    const auto events = host.events;
    auto query = std::move(host.queries[0].done);
    manager.reset();
    query(Page(1, Results(100, 2)));
    events.inited();
    events.installed();
    dispatcher.processPending();
    Advance(1000);
    // The late answer writes no page file and starts no prefetch.
    EXPECT_FALSE(FileIO::PathExists(PageFile(1)));
    EXPECT_TRUE(host.queries.size() == 1u);
}

} // namespace
} // namespace managertest
