// The manager's tabs shown by another program than the engine's theme manager, with another kind
// of item: what the tabs list, query, browse and install is the kind's, and choosing an entry is
// the program's, not a theme played on a monitor.
#include "tests/engine/ManagerFixture.h"
#include "workshop/tabs/ManagerForm.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "kit/ui/WebView.h"
#include "kit/widgets/TabControl.h"

namespace {

using Lines = std::vector<std::string>;

// Records what the tabs ask of the program around them; its frame is the form's root.
class RecordingSite final : public Lumivo::ManagerSite {
public:
    // Keeps only a reference to the form; buildFrame hands back its root, so the tabs place their
    // controls straight into the form, where FindIn reaches them.
    explicit RecordingSite(kit::Form& form) : m_form(form) {}
    // Names of the site callbacks in the order the tabs called them; ApplyItem entries carry the
    // folder, so a test can check which entry was chosen.
    Lines calls;

    kit::Control& buildFrame(Lumivo::ManagerForm&) override { return m_form.root(); }
    void tabsBuilt() override { calls.push_back("tabsBuilt"); }
    // Left unrecorded, so the exact call lists the tests compare never contain language refreshes.
    void refreshFrameLang() override {}
    void firstShown() override { calls.push_back("firstShown"); }
    void closed() override { calls.push_back("closed"); }
    void chooseMonitor() override { calls.push_back("chooseMonitor"); }
    // The program's handler for a chosen entry, recorded with its folder so the test can compare
    // it with spark.
    void ApplyItem(const std::string& folder) override { calls.push_back("ApplyItem " + folder); }

private:
    kit::Form& m_form;
};

class ManagerTabsKindTest : public managertest::ManagerTest {
protected:
    // Builds the kind's items folder under the fixture's temp folder with one item folder in it;
    // both paths end in a delimiter, so spark is assetsPath + "Spark" + delimiter, the folder the
    // scan reports for its item.
    ManagerTabsKindTest() {
        assetsPath = FileIO::WithTrailingDelimiter(temp / "Assets");
        spark = FileIO::WithTrailingDelimiter(assetsPath + "Spark");
        EXPECT_TRUE(FileIO::CreateDirectoryTree(spark));
    }
    ~ManagerTabsKindTest() override {
        // The controls go first, as the engine's window lets them.
        form.reset();
        // By the time the members are destroyed both pointers are already empty, so the site,
        // which the tabs were made with, outlives them.
        tabs.reset();
    }

    // The kind drives every tab: curAssetKind becomes the Workshop tag ("particle"), TID the
    // gallery category ("?cg=14"), and AssetItemFileName the file name each package download
    // carries.
    Lumivo::ManagerItemKind particleKind() {
        Lumivo::ManagerItemKind kind;
        kind.curAssetKind = "particle";
        kind.TID = "14";
        kind.AssetItemFileName = "item.json";
        // A pointer to the fixture member, not a copy, so the fixture must outlive the tabs that
        // use the kind.
        kind.itemsPath = &assetsPath;
        // Records each folder it is asked to scan and answers with the single item Spark at spark,
        // whatever the folder holds; the first test expects exactly one scan, of assetsPath.
        kind.scan = [this](const ThemeItems::ScanInputs& inputs) {
            scannedFolders.push_back(inputs.themesPath);
            ThemeItems::TItemInfo item;
            item.name = "Spark";
            item.folderPath = spark;
            return std::vector<ThemeItems::TItemInfo>{item};
        };
        return kind;
    }
    // Order matters: the form first, then the site on it, then the tabs made from form, site, kind
    // and the fixture's services; after FinishScan the kind's scan has run, as scannedFolders
    // shows.
    void OpenAssets(Lumivo::ManagerTab tab) {
        form = std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmManageAssets"));
        site = std::make_unique<RecordingSite>(*form);
        tabs = std::make_unique<Lumivo::ManagerForm>(*form, *site, particleKind(), services, timers, host, dialogs);
        tabs->Open(tab);
        FinishScan();
    }
    // Looks up a control by name anywhere under the form's root; dynamic_cast to a reference
    // throws std::bad_cast when the control is of another class, which ends the test.
    template <class T = kit::Control> T& FindIn(std::string_view name) {
        kit::Control* found = form->root().findDescendant(name);
        EXPECT_TRUE(found) << name;
        return dynamic_cast<T&>(*found);
    }

    std::string assetsPath;
    std::string spark;
    Lines scannedFolders;
    std::unique_ptr<Lumivo::ManagerForm> tabs;
    std::unique_ptr<kit::Form> form;
    std::unique_ptr<RecordingSite> site;
};

TEST_F(ManagerTabsKindTest, TheInstalledListIsTheKindsScanAndAChosenEntryGoesToTheProgram) {
    OpenAssets(Lumivo::ManagerTab::Installed);
    // The kind's scan is run once, and given its own items folder as themesPath.
    EXPECT_EQ(scannedFolders, (Lines{assetsPath}));
    // Opening reports exactly tabsBuilt then firstShown, so no monitor is asked for on opening.
    EXPECT_EQ(site->calls, (Lines{"tabsBuilt", "firstShown"}));
    auto& list = FindIn<kit::ListBox>("lbox");
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "Spark");

    // Two clicks on one point without advancing the clock make a double click, which chooses the
    // entry.
    const kit::PointF p = list.item(0)->localToAbsolute({30, 30});
    kit::HeadlessWindow::of(*form).click(p);
    kit::HeadlessWindow::of(*form).click(p);
    EXPECT_EQ(site->calls.back(), "ApplyItem " + spark);
    // rfind from position 0 matches only at the start, so this checks that no recorded host call
    // begins with SetTheme.
    for (const std::string& call : host.calls)
        EXPECT_EQ(call.rfind("SetTheme", 0), std::string::npos) << "nothing plays: " << call;
}

TEST_F(ManagerTabsKindTest, TheWorkShopAsksForTheKindsTag) {
    OpenAssets(Lumivo::ManagerTab::WorkShop);
    // Steam's start-up is ended as running, the work it posted is run, and the rescan is finished
    // before the query is looked at.
    host.FinishSteamStart(true);
    dispatcher.processPending();
    FinishScan();
    ASSERT_FALSE(host.queries.empty());
    // The tag is the kind's curAssetKind, where the theme manager's tab asks for LiveWallpaper.
    EXPECT_EQ(host.queries[0].query.tag, "particle");
}

TEST_F(ManagerTabsKindTest, TheOnlineTabBrowsesTheKindsCategoryAndInstallsPackagesAsItsItems) {
    OpenAssets(Lumivo::ManagerTab::Online);
    // Attaching records what the tab's web view navigates to and lets the test offer it downloads.
    auto* view = &kit::HeadlessWebView::attach(FindIn<kit::WebView>("wb"));
    // The category number after cg= is the kind's TID, 14.
    EXPECT_EQ(view->navigated, (Lines{"http://gallery.test/download/index.php?cg=14"}));

    // offerDownload reports whether the tab took the download; a taken zip becomes exactly one
    // package download.
    ASSERT_TRUE(view->offerDownload("http://gallery.test/download/files/Spark.zip"));
    ASSERT_EQ(host.packageDownloads.size(), 1u);
    EXPECT_EQ(host.packageDownloads[0].itemFileName, "item.json");
    // DownloadRow::TargetFolder builds the folder from the kind's items folder and the file name,
    // so the package lands among the kind's items.
    EXPECT_EQ(host.packageDownloads[0].plan.targetFolder, DownloadRow::TargetFolder(assetsPath, "Spark.zip"));
}

} // namespace
