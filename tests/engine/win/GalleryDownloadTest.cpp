// The manager's Online tab on the real Windows backend and host, against the loopback web
// services: a package the gallery's page offers is downloaded with progress on its row, unpacked
// into a new theme that the Installed list shows first, and its file removed; a cancelled
// download leaves no partial file; a failed one leaves the themes folder as it was and says why
// on its row.
#include "tests/engine/win/ManagerWindowFixture.h"
#include "workshop/tabs/DownloadCard.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/uCfg.h"

#include "kit/ui/WebView.h"
#include "kit/widgets/ListBox.h"

#include "tests/shared/win/FakeServices.h"
#include "tests/shared/win/LoopbackHttpServer.h"

#include <map>

namespace {

using namespace Lumivo;
namespace fs = std::filesystem;

constexpr char kSea[] = "/download/files/Sea_Theme.zip";

fs::path PathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Every file below a folder with its content.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(PathOf(folder))) {
        const std::u8string path = entry.path().u8string();
        if (entry.is_regular_file())
            files[std::string(path.begin(), path.end())] = "";
    }
    return files;
}

class GalleryDownloadTest : public ManagerWindowTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(FakeServices::PortsFile().empty()) << "runs inside the loopback web services";
        ASSERT_TRUE(FakeServices::Reset());
        savedThemesPath = uCfg::ThemesPath;
        uCfg::ThemesPath = root.path() + "\\Themes\\";
        FileIO::WriteBytesAtomic(uCfg::ThemesPath + "Older\\theme.json", R"({"information":{"name":"Older"}})");
        fs::last_write_time(PathOf(uCfg::ThemesPath + "Older\\theme.json"),
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
        manager = std::make_unique<ManagerWindow>(kit, engine());
        manager->open(ManagerTab::Online);
        ASSERT_TRUE(dispatcher.yieldUntil([this] { return Items().size() == 1; }, 5000));
    }
    void TearDown() override {
        manager.reset();
        uCfg::ThemesPath = savedThemesPath;
    }

    const std::vector<ThemeItems::TItemInfo>& Items() { return manager->manager().items(); }
    kit::Control& Find(std::string_view name) {
        kit::Control* found = ManagerWindowTest::Find(*manager, name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    kit::ListBox& Downloads() { return dynamic_cast<kit::ListBox&>(Find("lboxDown")); }
    DownloadCard* Row(int index = 0) { return static_cast<DownloadCard*>(Downloads().item(index)); }
    // The page offers the package: the browser's own download is refused and ours starts.
    void Offer(const std::string& url) {
        const int rows = Downloads().count();
        EXPECT_TRUE(dynamic_cast<kit::WebView&>(Find("wb")).viewBeforeFileDownload(url));
        ASSERT_EQ(Downloads().count(), rows + 1);
    }
    void ClickClose() {
        kit::Control* close = Row()->findStyleResource("btClose");
        close->onClick(*close);
    }
    // The files of the download folder a package of that name went to.
    std::vector<std::string> DownloadedFiles(const std::string& stem) {
        std::vector<std::string> files;
        for (const auto& [file, content] : Snapshot(downloadFolder))
            if (file.find(stem) != std::string::npos)
                files.push_back(file);
        return files;
    }

    std::string savedThemesPath;
    std::string downloadFolder = KPath::GetTempDir() + "Quorvel\\";
    std::unique_ptr<ManagerWindow> manager;
};

TEST_F(GalleryDownloadTest, AnOfferedPackageArrivesWithProgressAndBecomesTheFirstTheme) {
    const std::size_t size = FakeServices::Get("service", kSea).body.size();
    ASSERT_TRUE(FakeServices::AddRule("service", kSea, {{{"throttle", size * 2}}})); // about half a second
    Offer(FakeServices::Url("service", kSea));
    EXPECT_EQ(Row()->text(), "Sea_Theme");
    ASSERT_TRUE(dispatcher.yieldUntil([this] { return Row()->percent() > 0; }, 10000));
    EXPECT_NE(Row()->stateText().find("%]"), std::string::npos) << Row()->stateText();

    ASSERT_TRUE(dispatcher.yieldUntil([this] { return Items().size() == 2; }, 10000));
    ASSERT_TRUE(FileIO::FileExists(uCfg::ThemesPath + "Sea_Theme\\preview.jpg"));
    // The package's files are dated 2024, before "Older": only the install's stamp puts it first.
    EXPECT_LT(fs::last_write_time(PathOf(uCfg::ThemesPath + "Sea_Theme\\preview.jpg")),
              fs::last_write_time(PathOf(uCfg::ThemesPath + "Older\\theme.json")));
    EXPECT_EQ(Items().front().folderPath, uCfg::ThemesPath + "Sea_Theme\\");
    EXPECT_TRUE(DownloadedFiles("Sea_Theme").empty()) << "the package is removed once unpacked";
    ASSERT_TRUE(dispatcher.yieldUntil([this] { return Downloads().count() == 0; }, 4000));
    EXPECT_FALSE(Downloads().isVisible());
}

// Offered twice before either ends, the package goes to two files, and both install.
TEST_F(GalleryDownloadTest, TwoDownloadsOfOnePackageGoToTwoFiles) {
    const std::size_t size = FakeServices::Get("service", kSea).body.size();
    ASSERT_TRUE(FakeServices::AddRule("service", kSea, {{{"throttle", size * 2}}, {{"throttle", size * 2}}}));
    Offer(FakeServices::Url("service", kSea));
    Offer(FakeServices::Url("service", kSea));
    EXPECT_NE(Row(0)->tagString(), Row(1)->tagString());
    EXPECT_EQ(DownloadedFiles("Sea_Theme").size(), 2u);
    ASSERT_TRUE(dispatcher.yieldUntil([this] { return Downloads().count() == 0; }, 10000));
    EXPECT_TRUE(FileIO::FileExists(uCfg::ThemesPath + "Sea_Theme\\theme.json"));
    EXPECT_TRUE(DownloadedFiles("Sea_Theme").empty());
}

TEST_F(GalleryDownloadTest, ACancelledDownloadLeavesNoPartialFile) {
    const std::size_t size = FakeServices::Get("service", kSea).body.size();
    ASSERT_TRUE(FakeServices::AddRule("service", kSea, {{{"throttle", size / 8}}})); // about 8 s
    const auto themes = Snapshot(uCfg::ThemesPath);
    Offer(FakeServices::Url("service", kSea));
    ASSERT_TRUE(dispatcher.yieldUntil([this] { return Row()->percent() > 0; }, 10000));
    EXPECT_EQ(DownloadedFiles("Sea_Theme").size(), 1u) << "the body goes straight to its file";

    ClickClose();
    dispatcher.waitPumping(50);
    EXPECT_EQ(Downloads().count(), 0);
    EXPECT_TRUE(dispatcher.yieldUntil([this] { return DownloadedFiles("Sea_Theme").empty(); }, 3000));
    EXPECT_EQ(Snapshot(uCfg::ThemesPath), themes);
}

TEST_F(GalleryDownloadTest, AFailedDownloadChangesNoThemeAndItsRowSaysWhy) {
    LoopbackHttpServer server;
    const std::string package = FakeServices::Get("service", kSea).body;
    LoopbackReply shortBody;
    shortBody.body = package.substr(0, package.size() / 2);
    shortBody.announcedLength = package.size();
    server.reply("/download/files/Short.zip", shortBody);
    const struct {
        std::string url;
        std::string text;
    } cases[] = {
        {FakeServices::Url("service", "/download/files/Missing.zip"), "Error:Download Failed (HTTP 404)"},
        {server.url("/download/files/Short.zip"), "Error:Download Incomplete"},
        {FakeServices::Url("service", "/download/files/Evil.zip"), "UnCompress package failed."},
    };
    const auto themes = Snapshot(uCfg::ThemesPath);
    for (const auto& c : cases) {
        Offer(c.url);
        ASSERT_TRUE(dispatcher.yieldUntil([this] { return !Row()->isRunning(); }, 15000)) << c.url;
        EXPECT_EQ(Row()->stateText(), c.text);
        EXPECT_EQ(Row()->stateColor(), DownloadCard::kErrorColor);
        EXPECT_TRUE(Row()->isVisible());
        EXPECT_EQ(Snapshot(uCfg::ThemesPath), themes) << c.url;
        EXPECT_FALSE(FileIO::FileExists(root.path() + "\\evil.txt"));
        ClickClose();
        dispatcher.waitPumping(50);
        EXPECT_EQ(Downloads().count(), 0);
    }
    EXPECT_EQ(Items().size(), 1u);
}

// The tab as a person sees it, in test-output/manager-online.png: a package arriving and one that
// failed. Under Wine the browser shows no page: there is no engine for it here.
TEST_F(GalleryDownloadTest, TheOnlineTabWithAPackageArrivingAndOneThatFailed) {
    const std::size_t size = FakeServices::Get("service", kSea).body.size();
    ASSERT_TRUE(FakeServices::AddRule("service", kSea, {{{"throttle", size / 8}}}));
    Offer(FakeServices::Url("service", kSea));
    Offer(FakeServices::Url("service", "/download/files/Autumn_Forest.zip"));
    ASSERT_TRUE(dispatcher.yieldUntil([this] { return Row(0)->percent() > 10 && !Row(1)->isRunning(); }, 10000));
    dispatcher.waitPumping(200);
    EXPECT_TRUE(SavePicture(*manager, "manager-online.png"));
}

} // namespace
