// The manager's Online tab: the gallery's pages in the web view, its search, and the packages its
// pages offer, downloaded with a row each.
#include "workshop/tabs/DownloadCard.h"
#include "tests/engine/ManagerFixture.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "kit/ui/WebView.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TabControl.h"

namespace {

using managertest::ManagerTest;
using Lines = std::vector<std::string>;
using RecordingHost = managertest::RecordingHost;

// Category page the Online tab opens on; searches append &q= and the keyword to it.
constexpr char kCategory[] = "http://gallery.test/download/index.php?cg=11";
// A package address; its file name Sea_Theme.zip supplies the download's title and files.
constexpr char kSeaPackage[] = "http://gallery.test/download/files/Sea_Theme.zip";

class ManagerOnlineTest : public ManagerTest {
protected:
    // Made and shown on the Online tab, the browser's view attached.
    void OpenOnline() {
        // Opened on Installed first, then switched to tab 2, the Online tab.
        Open();
        auto& tabs = Find<kit::TabControl>("tabs");
        tabs.setActiveTab(tabs.tab(2));
        // The headless view backing the browser records navigation, history calls and zoom, and
        // lets the tests start pages and offer downloads.
        view = &kit::HeadlessWebView::attach(Browser());
    }
    kit::WebView& Browser() { return Find<kit::WebView>("wb"); }
    kit::ListBox& Downloads() { return Find<kit::ListBox>("lboxDown"); }
    // Every row in the downloads list is a DownloadCard.
    Lumivo::DownloadCard& Row(int index) { return static_cast<Lumivo::DownloadCard&>(*Downloads().item(index)); }
    std::string TabText() { return Find<kit::TabControl>("tabs").tab(2).text(); }
    void Click(std::string_view name) { Window().click(Centre(Find(name))); }
    void ClickClose(Lumivo::DownloadCard& row) { Window().click(Centre(*row.findStyleResource("btClose"))); }
    // Host's record of the index-th package download started: its address, plan, callbacks and
    // cancelled flag.
    RecordingHost::Download& Started(std::size_t index) {
        EXPECT_LT(index, host.packageDownloads.size());
        return host.packageDownloads[index];
    }

    kit::HeadlessWebView* view = nullptr;
};

TEST_F(ManagerOnlineTest, TheThemeCategoryOpensInABrowserThatTakesItsPlaceOnceAPageLoaded) {
    OpenOnline();
    EXPECT_EQ(view->navigated, (Lines{kCategory}));
    EXPECT_TRUE(view->caching);
    // The browser stays 1 pixel wide and hidden until a page has loaded.
    EXPECT_EQ(Browser().width(), 1);
    EXPECT_FALSE(Browser().isVisible()) << "even 1 x 1, it would mark the page's corner";
    EXPECT_FALSE(Downloads().isVisible());
    EXPECT_EQ(TabText(), "Online");

    // The busy indicator shows from a page's start until it finishes.
    view->startPage(kCategory);
    EXPECT_TRUE(Find("aniOnline").isVisible());
    view->finishPage(kCategory);
    EXPECT_FALSE(Find("aniOnline").isVisible());
    EXPECT_FALSE(Find("lbloading").isVisible());
    // The browser takes its full size 100 ms after the page finished, not at 99 ms.
    Advance(99);
    EXPECT_EQ(Browser().width(), 1);
    Advance(1);
    EXPECT_GT(Browser().width(), 500);
    EXPECT_GT(Browser().height(), 300);
    EXPECT_TRUE(Browser().isVisible());
}

TEST_F(ManagerOnlineTest, TheSearchOpensTheCategoryWithTheEncodedKeywordOrSaysWhyNot) {
    OpenOnline();
    auto& edit = Find<kit::Edit>("edtSearchOnline");
    struct Case {
        std::string typed;
        std::string opened; // "" when nothing opens
    };
    const std::string tooShort = "The search keyword can not be less than 2 words.";
    // The keyword is trimmed and percent-encoded byte by byte: & to %26, space to %20, # to %23, +
    // to %2B, % to %25; multibyte letters keep each byte encoded.
    const Case cases[] = {
        {"  sea  ", std::string(kCategory) + "&q=sea"},
        {"a&b #1+%", std::string(kCategory) + "&q=a%26b%20%231%2B%25"},
        {"\xC3\xA9t\xC3\xA9", std::string(kCategory) + "&q=%C3%A9t%C3%A9"},
        {" a ", ""},
        {"\xC3\xA9", ""}, // one letter in two bytes
        {"", kCategory},
    };
    for (const Case& c : cases) {
        view->navigated.clear();
        dialogs.messages.clear();
        edit.setText(c.typed);
        edit.setFocus();
        Window().keyDown(kit::kKeyEnter);
        EXPECT_EQ(view->navigated, c.opened.empty() ? Lines{} : Lines{c.opened}) << c.typed;
        ASSERT_EQ(dialogs.messages.size(), c.opened.empty() ? 1u : 0u) << c.typed;
        if (c.opened.empty()) {
            EXPECT_EQ(dialogs.messages[0].text, tooShort);
            EXPECT_TRUE(edit.isFocused());
        }
    }
}

TEST_F(ManagerOnlineTest, TheSearchButtonsClearEscapeAndHomeGoBackToTheCategory) {
    OpenOnline();
    auto& edit = Find<kit::Edit>("edtSearchOnline");
    EXPECT_TRUE(Find("btSearchOnline").isVisible());
    EXPECT_FALSE(Find("btClearOnline").isVisible());
    edit.setText("rain");
    // Typing swaps the search button for the clear button.
    EXPECT_FALSE(Find("btSearchOnline").isVisible());
    EXPECT_TRUE(Find("btClearOnline").isVisible());
    view->navigated.clear();

    // Clear, Escape, the search button and Home each navigate once, always to the category.
    Click("btClearOnline");
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(Find("btSearchOnline").isVisible());
    EXPECT_EQ(view->navigated.size(), 1u);
    edit.setFocus();
    Window().keyDown(kit::kKeyEscape);
    EXPECT_EQ(view->navigated.size(), 2u);
    Advance(1000); // the search button sits where the clear button was: no double click
    Click("btSearchOnline");
    EXPECT_EQ(view->navigated.size(), 3u);
    Click("btHome");
    EXPECT_EQ(view->navigated, (Lines{kCategory, kCategory, kCategory, kCategory}));
}

TEST_F(ManagerOnlineTest, BackAndForwardFollowTheBrowsersHistory) {
    OpenOnline();
    auto& back = Find<kit::SpeedButton>("btBack");
    auto& forward = Find<kit::SpeedButton>("btForward");
    EXPECT_FALSE(back.isEnabled());
    EXPECT_FALSE(forward.isEnabled());
    // The buttons follow the view's history flags, and each click calls the view's back or forward
    // once.
    view->setHistory(true, false);
    EXPECT_TRUE(back.isEnabled());
    EXPECT_FALSE(forward.isEnabled());
    Click("btBack");
    view->setHistory(false, true);
    Click("btForward");
    EXPECT_EQ(view->backCalls, 1);
    EXPECT_EQ(view->forwardCalls, 1);
    EXPECT_FALSE(back.isEnabled());
    EXPECT_TRUE(forward.isEnabled());
}

TEST_F(ManagerOnlineTest, TheTabZoomsThePagesToTheSquareOfTheWindowsScale) {
    OpenOnline();
    auto& tabs = Find<kit::TabControl>("tabs");
    EXPECT_EQ(view->zoomPercent, 100);
    tabs.setActiveTab(tabs.tab(0));
    // The scale is changed while another tab is shown and applied when Online returns: 1.5 squared
    // is 2.25, so 225%.
    Form().setScale(1.5f);
    tabs.setActiveTab(tabs.tab(2));
    EXPECT_EQ(view->zoomPercent, 225);
}

TEST_F(ManagerOnlineTest, AnOfferedPackageDownloadsWithProgressAndItsThemeJoinsTheList) {
    OpenOnline();
    // True means the browser hands the download over instead of fetching it itself.
    EXPECT_TRUE(view->offerDownload(kSeaPackage));
    ASSERT_EQ(host.packageDownloads.size(), 1u);
    const auto& started = Started(0);
    EXPECT_EQ(started.url, kSeaPackage);
    // The title is the file name without .zip; the local file sits in the host's download folder;
    // the target folder comes from DownloadRow::TargetFolder; theme.json is the item file.
    EXPECT_EQ(started.plan.title, "Sea_Theme");
    EXPECT_EQ(started.plan.localFile, host.downloadFolder + "Sea_Theme.zip");
    EXPECT_EQ(started.plan.targetFolder, DownloadRow::TargetFolder(uCfg::ThemesPath, "Sea_Theme.zip"));
    EXPECT_EQ(started.itemFileName, "theme.json");
    ASSERT_EQ(Downloads().count(), 1);
    EXPECT_TRUE(Downloads().isVisible());
    EXPECT_EQ(Row(0).text(), "Sea_Theme");
    EXPECT_EQ(Row(0).stateText(), "Connecting...");
    // The tab caption counts running downloads in brackets.
    EXPECT_EQ(TabText(), "Online [1]");

    // 512 KiB of 2048 KiB is 25%, shown as 0.5M/2M [25%].
    started.events.progress(512 * 1024, 2048 * 1024);
    EXPECT_EQ(Row(0).percent(), 25);
    EXPECT_EQ(Row(0).stateText(), "0.5M/2M [25%]");
    started.events.installing();
    EXPECT_EQ(Row(0).stateText(), "Installing...");
    // While installing, the row cannot be closed.
    EXPECT_FALSE(Row(0).isCloseShown());

    // The package's theme is added with a later time than any other, so it lists first after the
    // rescan.
    AddTheme("Sea_Theme", "Sea", 2'000'000'000);
    started.events.finished({});
    // Success drops the count and hides the row; 200 ms later a rescan runs, and after 2000 ms the
    // row is removed and the list hidden.
    EXPECT_EQ(TabText(), "Online");
    EXPECT_FALSE(Row(0).isVisible());
    Advance(200);
    FinishScan();
    EXPECT_EQ(Titles().front(), "Sea");
    Advance(2000);
    EXPECT_EQ(Downloads().count(), 0);
    EXPECT_FALSE(Downloads().isVisible());
}

TEST_F(ManagerOnlineTest, AFailedDownloadKeepsItsRowWithTheReasonUntilClosed) {
    OpenOnline();
    view->offerDownload(kSeaPackage);
    // A 404 keeps the row with its outcome text in the error colour and a close button; the tab
    // still counts it.
    Started(0).events.finished({DownloadRow::Result::ErrorStatus, 404});
    ASSERT_EQ(Downloads().count(), 1);
    EXPECT_EQ(Row(0).stateText(), DownloadRow::OutcomeText({DownloadRow::Result::ErrorStatus, 404}));
    EXPECT_EQ(Row(0).stateColor(), Lumivo::DownloadCard::kErrorColor);
    EXPECT_TRUE(Row(0).isCloseShown());
    EXPECT_EQ(TabText(), "Online [1]");
    // After 5 seconds the failed row is still there, and no rescan was queued.
    Advance(5000);
    EXPECT_EQ(Downloads().count(), 1);
    EXPECT_TRUE(host.background.empty()); // no rescan: nothing was installed

    // The close click takes effect once pending work runs, removing the row and the count.
    ClickClose(Row(0));
    dispatcher.processPending();
    EXPECT_EQ(Downloads().count(), 0);
    EXPECT_EQ(TabText(), "Online");
}

TEST_F(ManagerOnlineTest, AddressesWithoutAUsableNameStartNothingButAreTakenFromTheBrowser) {
    OpenOnline();
    // An empty or blank address, one without a file name, and encoded paths that climb out of
    // folders are all taken from the browser but start no download.
    for (const char* url : {"", "   ", "http://gallery.test/download/files/", "http://gallery.test/x/..%2F..",
                            "http://gallery.test/get.php?id=1&fn=..%5C.."})
        EXPECT_TRUE(view->offerDownload(url)) << url;
    EXPECT_TRUE(host.packageDownloads.empty());
    EXPECT_EQ(Downloads().count(), 0);
    EXPECT_FALSE(Downloads().isVisible());
}

TEST_F(ManagerOnlineTest, TwoDownloadsOfOneNameGoToDistinctFiles) {
    OpenOnline();
    ASSERT_TRUE(FileIO::CreateDirectoryTree(host.downloadFolder));
    // A file of the same name already in the download folder forces a different local file, while
    // the target folder stays the same.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(host.downloadFolder + "Sea_Theme.zip", "earlier"));
    view->offerDownload(kSeaPackage);
    ASSERT_EQ(host.packageDownloads.size(), 1u);
    EXPECT_NE(Started(0).plan.localFile, host.downloadFolder + "Sea_Theme.zip");
    EXPECT_EQ(Started(0).plan.targetFolder, DownloadRow::TargetFolder(uCfg::ThemesPath, "Sea_Theme.zip"));
}

// Cancelling frees the download at once (the host then stops it and removes its partial file);
// nothing it reports later reaches the row.
TEST_F(ManagerOnlineTest, CancellingARowStopsItsDownloadAndClosingAsksWhileAnyRuns) {
    OpenOnline();
    int closed = 0;
    manager->onClosed = [&closed](Lumivo::TFrmManageThemes&) { ++closed; };
    view->offerDownload(kSeaPackage);
    view->offerDownload("http://gallery.test/download/files/Rain.zip");
    EXPECT_EQ(TabText(), "Online [2]");

    // With a download running, closing asks first; Cancel keeps the window and onClosed never
    // runs.
    dialogs.messageAnswers = {kit::ModalResult::Cancel};
    EXPECT_FALSE(Form().close());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Tasks downloading, confirm exit?");
    dispatcher.processPending();
    EXPECT_EQ(closed, 0);

    // Closing row 0 cancels only its download and drops the tab count to 1.
    ClickClose(Row(0));
    EXPECT_TRUE(*Started(0).cancelled);
    EXPECT_FALSE(*Started(1).cancelled);
    EXPECT_EQ(TabText(), "Online [1]");
    dispatcher.processPending();
    EXPECT_EQ(Downloads().count(), 1);
    // Events from the cancelled download reach no row and start no rescan.
    Started(0).events.progress(1, 2); // late: its row is gone
    Started(0).events.finished({});
    Advance(200);
    EXPECT_TRUE(host.background.empty());

    // An ended download with its error row showing is not running: closing does not ask for it.
    Started(1).events.finished({DownloadRow::Result::ConnectionFailed, 0});
    // Closing now asks nothing, and onClosed runs once pending work is processed.
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    dispatcher.processPending();
    EXPECT_EQ(closed, 1);
}

TEST_F(ManagerOnlineTest, FreeingTheManagerStopsItsDownloads) {
    OpenOnline();
    view->offerDownload(kSeaPackage);
    // Freeing the manager cancels its running download.
    manager.reset();
    EXPECT_TRUE(*Started(0).cancelled);
}

} // namespace
