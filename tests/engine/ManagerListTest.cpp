// The theme manager's Installed list: the first show and its scan, rescans, search, sort,
// thumbnails and texts.
#include "tests/engine/ManagerFixture.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/Text.h"
#include "shared/uKdSimpleImage.h"

#include <set>

namespace managertest {
namespace {

using Titles_ = std::vector<std::string>;

// Seconds in one day; themes added a kDay apart get distinct times, so the newest-first date order
// is fixed, e.g. a theme at kOld + 2 * kDay lists before one at kOld + kDay.
constexpr long long kDay = 24 * 3600;
// Base time handed to AddTheme; the tests only add offsets to it, so only the order of the
// resulting times matters.
constexpr long long kOld = 1'700'000'000;

// Built by appending: GCC 12 warns wrongly about a literal put before a number's text at -O3.
std::string Numbered(std::string_view prefix, int n) {
    // Starts from the prefix and appends the decimal text of n, so Numbered("t", 7) gives "t7" and
    // Numbered("Theme ", 107) gives "Theme 107".
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// Looks a part up by name in the card's style; a part the style lacks counts as hidden instead of
// failing, so checks on absent parts simply read false.
bool PartVisible(kit::ListBoxItem& card, std::string_view part) {
    kit::Control* p = card.findStyleResource(part);
    return p && p->isVisible();
}

std::string PartText(kit::ListBoxItem& card, std::string_view part) {
    auto* t = dynamic_cast<kit::Text*>(card.findStyleResource(part));
    return t ? t->text() : "<none>";
}

// Two local themes plus one subscribed item "42" still downloading, titled "Storm" from the names
// file; monitor 1 shows Sea and is the preferred monitor, so Sea must end up selected.
TEST_F(ManagerTest, FirstShowScansOffTheMainThreadThenListsWithTheMonitorsThemeSelected) {
    const std::string sea = AddTheme("sea", "Sea", kOld);
    AddTheme("sky", "Sky", kOld + kDay);
    host.steamInited = true;
    host.subscribed = {{"42", "downloading", ""}};
    WriteNames(R"([{"id": "42", "title": "Storm"}])");
    uCfg::MonitorThemeArray[1].path = sea;
    host.preferredMonitor = 1;
    Make().Open(Lumivo::ManagerTab::Installed);

    // Before the scan ends the window is already up with the loading label, an empty list and
    // exactly one queued background job, which is how the scan is kept off the main thread.
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Find("lbloading").isVisible());
    EXPECT_EQ(List().count(), 0);
    ASSERT_EQ(host.background.size(), 1u);
    FinishScan();

    EXPECT_EQ(Titles(), (Titles_{"Storm", "Sky", "Sea"})); // newest first; downloads carry "now"
    EXPECT_FALSE(Find("lbloading").isVisible());
    // The filter label counts every listed card, while the Installed tab caption carries its own
    // count of 1; with an empty list the caption drops the bracket.
    EXPECT_EQ(Find<kit::Label>("lbFilter").text(), "All 3");
    EXPECT_EQ(Find<kit::TabControl>("tabs").tab(0).text(), "Installed(1)");
    // Selection follows the preferred monitor's theme path, not list order: Sea is last by date
    // yet selected, and only the selected card shows its rcframe.
    EXPECT_EQ(List().selected(), &Card("Sea"));
    EXPECT_TRUE(PartVisible(Card("Sea"), "rcframe"));
    EXPECT_FALSE(PartVisible(Card("Sky"), "rcframe"));
    EXPECT_EQ(manager->items().size(), 3u);
}

TEST_F(ManagerTest, WithoutAMatchForTheMonitorTheFirstItemIsSelectedAndAnEmptyListSelectsNothing) {
    uCfg::MonitorThemeArray[0].path = AddTheme("sea", "Sea", kOld);
    AddTheme("sky", "Sky", kOld + kDay);
    // With no preferred monitor, monitor 0's Sea path is not matched, so the first card by date,
    // Sky, is selected instead.
    host.preferredMonitor = -1;
    Open();
    EXPECT_EQ(List().itemIndex(), 0);
    EXPECT_TRUE(PartVisible(Card("Sky"), "rcframe"));

    // Removing and recreating the themes folder leaves it empty, so the rescan finds nothing.
    std::filesystem::remove_all(std::filesystem::path(temp / "Themes"));
    FileIO::CreateDirectoryTree(uCfg::ThemesPath);
    manager->miRefreshClick();
    // The test lets 200 ms pass after the refresh before finishing the scan, as the rescan test
    // below also does.
    Advance(200);
    FinishScan();
    EXPECT_EQ(List().count(), 0);
    // An empty list selects nothing, reported as -1, and the tab caption loses its count.
    EXPECT_EQ(List().itemIndex(), -1);
    EXPECT_EQ(Find<kit::Label>("lbFilter").text(), "All 0");
    EXPECT_EQ(Find<kit::TabControl>("tabs").tab(0).text(), "Installed");
}

TEST_F(ManagerTest, TheWorkshopTabIsHiddenUntilSteamRuns) {
    // Only made, not opened; with host.steamInited left as the fixture sets it, tab 1 is hidden
    // while tab 2 stays visible.
    Make();
    auto& tabs = Find<kit::TabControl>("tabs");
    ASSERT_EQ(tabs.tabCount(), 3);
    EXPECT_FALSE(tabs.tab(1).isTabVisible());
    EXPECT_TRUE(tabs.tab(2).isTabVisible());
    EXPECT_EQ(Window().caption(), "Select Wallpaper");
    EXPECT_EQ(Form().windowClass(), "FMTFrmManageThemes");
}

// A rescan asked for while one runs (refresh, a package installed) is remembered, not dropped,
// and runs once after it.
TEST_F(ManagerTest, ARescanAskedForDuringAScanRunsOnceItEnds) {
    AddTheme("sea", "Sea", kOld);
    Make().Open(Lumivo::ManagerTab::Installed);
    // Both the refresh and the package-installed message arrive while the first scan is still
    // queued, yet only one background job exists: the requests are merged, not stacked.
    manager->miRefreshClick();
    Advance(200);
    manager->HandleCopyData("itempackageinstalled", "");
    Advance(200);
    EXPECT_EQ(host.background.size(), 1u);

    host.RunBackground(); // the first scan has read the folder ...
    // Added after the first scan read the folder, so only a second scan can find Sky.
    AddTheme("sky", "Sky", kOld + kDay);
    dispatcher.processPending(); // ... and its result is swapped in
    EXPECT_EQ(Titles(), (Titles_{"Sea"}));
    // The remembered request queues exactly one new job once the first result is applied.
    ASSERT_EQ(host.background.size(), 1u);
    FinishScan();
    EXPECT_EQ(Titles(), (Titles_{"Sky", "Sea"}));
    // Nothing else is queued after the follow-up scan: the two requests made during the first scan
    // cost one rescan.
    EXPECT_TRUE(host.background.empty());
}

TEST_F(ManagerTest, AScanEndingAfterTheWindowIsGoneChangesNothing) {
    AddTheme("sea", "Sea", kOld);
    Make().Open(Lumivo::ManagerTab::Installed);
    // Destroys the window while its first scan is still pending, so the scan's result arrives with
    // no window to fill.
    manager.reset();
    FinishScan();
    EXPECT_TRUE(host.thumbnails.empty()); // a list built would ask for the first screen's
}

TEST_F(ManagerTest, TypingSearchesHalfASecondAfterTheLastChange) {
    AddTheme("a", "Sea Waves", kOld);
    AddTheme("b", "Deep Sea", kOld + kDay);
    AddTheme("c", "Sky", kOld + 2 * kDay);
    Open();
    auto& edit = Find<kit::Edit>("edtSearch");
    // The second edit at 300 ms restarts the half-second wait, so the search runs at 800 ms in
    // all, not at 500 ms; at 799 ms all three still show.
    edit.userEdited("se");
    Advance(300);
    edit.userEdited("SEA ");
    Advance(499);
    EXPECT_EQ(List().count(), 3);
    Advance(1);
    // "SEA " matches both titles containing "Sea" regardless of case and the trailing space; the
    // result keeps date order, Deep Sea being newer.
    EXPECT_EQ(Titles(), (Titles_{"Deep Sea", "Sea Waves"}));
    EXPECT_EQ(Find<kit::Label>("lbFilter").text(), "All 2");
    // While the edit holds text the clear button replaces the search button.
    EXPECT_TRUE(Find("btClear").isVisible());
    EXPECT_FALSE(Find("btSearch").isVisible());

    // Clearing empties the edit and restores the full list at once, without the half-second wait.
    Window().click(Centre(Find("btClear")));
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(List().count(), 3);
    EXPECT_FALSE(Find("btClear").isVisible());
    EXPECT_TRUE(Find("btSearch").isVisible());
}

TEST_F(ManagerTest, TheSearchButtonAndEnterSearchAtOnceAndBlanksAreNoSearch) {
    AddTheme("a", "Sea", kOld);
    AddTheme("b", "Sky", kOld + kDay);
    Open();
    auto& edit = Find<kit::Edit>("edtSearch");
    edit.userEdited("sky");
    // The search button filters at once, with no timer advanced.
    Window().click(Centre(Find("btSearch")));
    EXPECT_EQ(Titles(), (Titles_{"Sky"}));

    edit.setFocus();
    // Blanks only count as no search: Enter leaves both themes listed and the search button stays
    // in place.
    edit.userEdited("   ");
    Window().keyDown(kit::kKeyEnter);
    EXPECT_EQ(List().count(), 2);
    EXPECT_TRUE(Find("btSearch").isVisible());
    EXPECT_FALSE(Find("btClear").isVisible());
}

TEST_F(ManagerTest, TheSearchHintHidesWhileTheEditHasTheFocusAndReturnsWhenLeftBlank) {
    Open();
    auto& edit = Find<kit::Edit>("edtSearch");
    // The hint is dropped while the edit has focus and comes back on leaving only if the edit is
    // still blank; after "x" it stays empty.
    EXPECT_EQ(edit.cueText(), "Search...");
    edit.setFocus();
    EXPECT_EQ(edit.cueText(), "");
    List().setFocus();
    EXPECT_EQ(edit.cueText(), "Search...");
    edit.setFocus();
    edit.userEdited("x");
    List().setFocus();
    EXPECT_EQ(edit.cueText(), "");
}

TEST_F(ManagerTest, SortingByNameAndBackByDate) {
    AddTheme("a", "beta", kOld);
    AddTheme("b", "Alpha", kOld + kDay);
    AddTheme("c", "gamma", kOld + 2 * kDay);
    Make().Open(Lumivo::ManagerTab::Installed);
    auto& sort = Find<kit::ComboBox>("combSort");
    // The first scan is still pending here, so the change is refused and the combo is set back to
    // date.
    sort.setItemIndex(1); // during the first scan: not taken, and the combo says so
    EXPECT_EQ(sort.itemIndex(), 0);
    FinishScan();
    // Date order puts the newest first: gamma, then Alpha, then beta.
    EXPECT_EQ(Titles(), (Titles_{"gamma", "Alpha", "beta"}));
    EXPECT_EQ(sort.items(), (Titles_{"Sort by Date", "Sort by Name"}));
    sort.setItemIndex(1);
    // Name order lists the titles ascending; choosing index 0 again restores date order.
    EXPECT_EQ(Titles(), (Titles_{"Alpha", "beta", "gamma"}));
    sort.setItemIndex(0);
    EXPECT_EQ(Titles(), (Titles_{"gamma", "Alpha", "beta"}));
}

// Only cards on screen ask for their pictures, each once, so off-screen ones never hold up the
// first screen; scrolling asks for the newly shown ones.
TEST_F(ManagerTest, ThumbnailsAreAskedForTheCardsOnScreenOnlyAndEachOnce) {
    std::vector<std::string> folders; // folders[i] is "t<i>"; the higher, the newer and the earlier listed
    for (int i = 0; i < 60; ++i)
        folders.push_back(AddTheme(Numbered("t", i), Numbered("Theme ", 100 + i), kOld + i));
    // Collects folder paths from index newest down to oldest inclusive; a multiset, so a card
    // asked for twice would show as an extra entry and fail the comparison.
    const auto themes = [&folders](int newest, int oldest) {
        std::multiset<std::string> range;
        for (int i = newest; i >= oldest; --i)
            range.insert(folders[static_cast<std::size_t>(i)]);
        return range;
    };
    // Gathers the folder of every thumbnail request the host recorded, keeping repeats, so the
    // equality checks also prove each card was asked only once.
    const auto requested = [this] {
        std::multiset<std::string> asked;
        for (const auto& request : host.thumbnails)
            asked.insert(request.item.folderPath);
        return asked;
    };
    // Five rows span 730 pixels, more than the 632-pixel list, so the fifth row is cut off yet
    // still counts: 5 rows of 4 cards make 20 requests.
    Open();
    // Rows of four cards 146 pixels high in a list 632 high: rows 0 to 4 show (the fifth in part),
    // the cards of t59 down to t40.
    EXPECT_EQ(requested(), themes(59, 40));

    // Six notches down move 288 pixels: rows 1 to 6 show, and rows 5 and 6 (t39 to t32) are new.
    Window().wheel(Centre(List()), -120 * 6);
    // Six notches of 120 each scroll 288 pixels, 48 per notch; the view then spans 288 to 920, so
    // row 0 (0 to 146) is gone and row 6 (876 to 1022) comes in.
    dispatcher.processPending();
    ASSERT_EQ(List().scrollOffset(), 288);
    EXPECT_EQ(requested(), themes(59, 32));

    // Scrolling back shows only rows already asked for, so the set of requests stays as it was,
    // with no repeats.
    Window().wheel(Centre(List()), 120 * 6);
    dispatcher.processPending();
    EXPECT_EQ(requested(), themes(59, 32));
}

TEST_F(ManagerTest, APictureReplacesTheNoPreviewTextAndADownloadShowsItFaded) {
    AddTheme("sea", "Sea", kOld);
    AddTheme("sky", "Sky", kOld + kDay);
    host.steamInited = true;
    host.subscribed = {{"42", "downloading", ""}};
    Open();
    // Three requests: the two local themes and the download "42".
    ASSERT_EQ(host.thumbnails.size(), 3u);
    // A card with no picture yet says DOWNLOADING... while its item downloads and NO PREVIEW
    // otherwise.
    EXPECT_EQ(PartText(Card("42"), "txtNoPreview"), "DOWNLOADING...");
    EXPECT_EQ(PartText(Card("Sea"), "txtNoPreview"), "NO PREVIEW");

    for (auto& request : host.thumbnails)
        request.done(request.item.name == "Sky" ? kit::Bitmap() : kit::Bitmap(30, 20));
    auto& seaPicture = dynamic_cast<uKdSimpleImage::TKdSimpleImage&>(*Card("Sea").findStyleResource("img"));
    EXPECT_EQ(seaPicture.bitmap().width(), 30);
    EXPECT_FALSE(PartVisible(Card("Sea"), "txtNoPreview"));
    EXPECT_TRUE(PartVisible(Card("Sky"), "txtNoPreview")); // no picture came
    auto& downloadPicture = *Card("42").findStyleResource("img");
    // The download's picture is drawn at 0.3 opacity and its DOWNLOADING... text stays visible
    // over it.
    EXPECT_FLOAT_EQ(downloadPicture.opacity(), 0.3f);
    EXPECT_TRUE(PartVisible(Card("42"), "txtNoPreview"));
}

TEST_F(ManagerTest, APictureForACardAlreadyGoneIsDropped) {
    AddTheme("sea", "Sea", kOld);
    Open();
    ASSERT_EQ(host.thumbnails.size(), 1u);
    // The callback is copied before Updatelist rebuilds the cards, so it belongs to a card that no
    // longer exists.
    auto stale = host.thumbnails[0].done;
    manager->Updatelist();
    stale(kit::Bitmap(10, 10));
    // The rebuild asks for the picture again, making a second request; the stale callback's bitmap
    // never reaches the new card, whose image stays empty.
    ASSERT_EQ(host.thumbnails.size(), 2u);
    auto& picture = dynamic_cast<uKdSimpleImage::TKdSimpleImage&>(*Card("Sea").findStyleResource("img"));
    EXPECT_TRUE(picture.bitmap().isEmpty());
}

TEST_F(ManagerTest, TextsComeFromTheLanguageFile) {
    const std::string file = temp / "de.txt";
    // A [Lang] section of source=translation pairs; pointing KLang::LangIniFilePath at it makes
    // every text below come from it.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file,
                                         "[Lang]\nSelect Wallpaper=Hintergrund\nSort by Name=Nach Name\n"
                                         "Search=Suchen\nAll=Alle\nRemove %s?=%s entfernen?\n"
                                         "Layout=Anordnung\nNO PREVIEW=KEIN BILD\n"));
    KLang::LangIniFilePath = file;
    AddTheme("sea", "Sea", kOld);
    Open();
    EXPECT_EQ(Window().caption(), "Hintergrund");
    EXPECT_EQ(Find<kit::ComboBox>("combSort").items()[1], "Nach Name");
    // The translation covers "Search" only; the three dots are appended after it.
    EXPECT_EQ(Find<kit::Edit>("edtSearch").cueText(), "Suchen...");
    EXPECT_EQ(Find<kit::Label>("lbLayout").text(), "Anordnung");
    EXPECT_EQ(PartText(Card("Sea"), "txtNoPreview"), "KEIN BILD");

    // Cancel is answered so the delete is never carried out; only the question's text is checked.
    dialogs.messageAnswers = {kit::ModalResult::Cancel};
    ChooseFromMenu(Card("Sea"), "Delete");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // %s in the translated pattern is replaced by the card's title.
    EXPECT_EQ(dialogs.messages[0].text, "Sea entfernen?");
}

} // namespace
} // namespace managertest
