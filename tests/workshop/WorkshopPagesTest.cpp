/*
 * Tests for the pure helpers of the Workshop browser: page ranges and the paging hint, cache file
 * names, looking up item names, turning query results into TItemInfo entries, and building Steam
 * page addresses. Every test calls these functions directly on literal values or parsed JSON, with
 * no folders, windows or network.
 */
#include "workshop/WorkshopPages.h"

#include "shared/FileIO.h"

#include <gtest/gtest.h>

namespace {

using WorkshopPages::Paging;

// The platform path delimiter, used to build the paths the tests expect.
const char D = FileIO::PathDelimiter();

// As the cases show, a page holds 50 entries: first is (page-1)*50+1 and last is first+shown-1, so
// page 2 with 50 shown gives 51-100. The page count is the total divided by 50, rounded up. The
// bar appears only for more than one page; prev needs a page above 1 and next a page below the
// count. A total of 0 gives no pages and no next.
TEST(WorkshopPagesTest, PagingGivesTheHintsNumbersTheBarAndPrevNext) {
    struct Case {
        int page, shown, total;
        Paging expected; // first, last, total, pages, bar, prev, next
    };
    const Case cases[] = {
        {1, 0, 0, {1, 0, 0, 0, false, false, false}},
        {1, 50, 50, {1, 50, 50, 1, false, false, false}},
        {1, 50, 51, {1, 50, 51, 2, true, false, true}},
        {2, 1, 51, {51, 51, 51, 2, true, true, false}},
        {1, 50, 120, {1, 50, 120, 3, true, false, true}},
        {2, 50, 120, {51, 100, 120, 3, true, true, true}},
        {3, 20, 120, {101, 120, 120, 3, true, true, false}},
        // A cached page shown before the first live total came.
        {2, 50, 0, {51, 100, 0, 0, false, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkshopPages::PagingOf(c.page, c.shown, c.total), c.expected)
            << c.page << " " << c.shown << " " << c.total;
}

// Each %s takes the next of first, last and total in turn; numbers beyond the pattern's
// placeholders are dropped.
TEST(WorkshopPagesTest, TheHintFillsItsPatternInOrder) {
    const Paging paging = WorkshopPages::PagingOf(3, 20, 120);
    EXPECT_EQ(WorkshopPages::HintText("Showing %s-%s of %s entries", paging), "Showing 101-120 of 120 entries");
    // A translation may leave numbers out; the rest stay in order.
    EXPECT_EQ(WorkshopPages::HintText("%s bis %s", paging), "101 bis 120");
    EXPECT_EQ(WorkshopPages::HintText("Seite", paging), "Seite");
}

// The cache folder is the temp folder, SteamWorkshopPreviewCache and the app ID, each followed by
// one delimiter, and a trailing delimiter on the temp folder is not doubled. A page file is
// "<tag>_<page>.json".
TEST(WorkshopPagesTest, CacheFilesSitBelowTheCacheFolder) {
    const std::string temp = std::string("T") + D + "tmp";
    const std::string cache = WorkshopPages::CacheFolder(temp, "480");
    EXPECT_EQ(cache, temp + D + "SteamWorkshopPreviewCache" + D + "480" + D);
    EXPECT_EQ(WorkshopPages::CacheFolder(temp + D, "480"), cache);
    EXPECT_EQ(WorkshopPages::PageFileName("LiveWallpaper", 1), "LiveWallpaper_1.json");
    EXPECT_EQ(WorkshopPages::PageFileName("particle", 12), "particle_12.json");
    EXPECT_EQ(WorkshopPages::PreviewFile(cache, "5000000001"), cache + "Images" + D + "5000000001.jpg");
    EXPECT_EQ(WorkshopPages::ThumbnailFile(cache, "5000000001"),
              cache + "Images" + D + "thumb" + D + "5000000001.jpg");
}

// The first entry whose ID equals the text exactly gives the name, and a numeric ID is compared as
// its text. A blank title, no match, or input that is not an array gives the ID back.
TEST(WorkshopPagesTest, TheNameLookupTakesTheFirstExactIdAndFallsBackToTheId) {
    const KJson::Json names = KJson::Json::parse(R"([
        {"id": "7", "title": "Seven"},
        {"id": "42", "title": "Straße über 夜"},
        {"id": "42", "title": "Second"},
        {"id": "43", "title": "  "},
        {"id": 44, "title": "Numeric"},
        {"title": "No id"}
    ])");
    struct Case {
        const char* id;
        const char* expected;
    };
    const Case cases[] = {
        {"42", "Straße über 夜"}, // UTF-8 as it is, the first of two
        {"4", "4"},                     // no partial match
        {"042", "042"},                 // no number match
        {"43", "43"},                   // a blank title
        {"44", "Numeric"},
        {"99", "99"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkshopPages::ItemName(names, c.id), c.expected) << c.id;
    EXPECT_EQ(WorkshopPages::ItemName(KJson::Json::array(), "42"), "42");
    EXPECT_EQ(WorkshopPages::ItemName(KJson::Json::object(), "42"), "42");
}

// The ID is written as text, a missing title falls back to it, and a missing ID gives "0". dt is
// in seconds since 1970, and a size or date too large to hold counts as 0.
TEST(WorkshopPagesTest, AQueryResultBecomesAnEntryWithItsDefaults) {
    const KJson::Json result = KJson::Json::parse(
        R"({"id": 5000000001, "title": "Rain", "tag": "LiveWallpaper,Nature", "ownerId": 76561190000000001,
            "dt": 1709251200, "description": "Rain on glass", "size": 5000000000})");
    const ThemeItems::TItemInfo item = WorkshopPages::ItemOf(result);
    EXPECT_EQ(item.steamID, "5000000001");
    EXPECT_EQ(item.name, "Rain");
    EXPECT_EQ(item.tag, "LiveWallpaper,Nature");
    EXPECT_EQ(item.size, 5000000000);
    EXPECT_EQ(item.description, "Rain on glass");
    EXPECT_DOUBLE_EQ(item.dt, KDateTime::EpochDate2TDateTime(1709251200));

    const ThemeItems::TItemInfo bare = WorkshopPages::ItemOf(KJson::Json::parse(R"({"id": 9})"));
    EXPECT_EQ(bare.name, "9");
    EXPECT_EQ(WorkshopPages::ItemOf(KJson::Json::object()).steamID, "0");

    // A page file may hold numbers no date or size can be: they count as missing.
    const ThemeItems::TItemInfo huge = WorkshopPages::ItemOf(KJson::Json::parse(R"({"size": 1e300, "dt": -1e300})"));
    EXPECT_EQ(huge.size, 0);
    EXPECT_DOUBLE_EQ(huge.dt, KDateTime::EpochDate2TDateTime(0));
}

// A blank item ID gives the app's Workshop page instead of an item page.
TEST(WorkshopPagesTest, SteamAddresses) {
    EXPECT_EQ(WorkshopPages::ItemPageUrl("5000000001", "480"),
              "https://steamcommunity.com/sharedfiles/filedetails/?id=5000000001");
    EXPECT_EQ(WorkshopPages::ItemPageUrl(" ", "480"), "https://steamcommunity.com/app/480/workshop/");
    EXPECT_EQ(WorkshopPages::StorePageUrl("480"), "https://store.steampowered.com/app/480");
}

} // namespace
