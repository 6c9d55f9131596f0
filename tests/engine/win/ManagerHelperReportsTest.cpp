// The theme manager's window, made in this process, takes the workshop helper's reports as the
// helper sends them: by WM_COPYDATA from a process of its own (the helper stand-in, which the
// manager starts), in UTF-16 or in UTF-8. The names report gives a downloading subscription its
// title at the next listing; a preview report puts the picture on the item's Workshop card.
#include "tests/engine/win/ManagerWindowFixture.h"

#include "tests/shared/win/FixtureControl.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "workshop/tabs/WorkshopCard.h"
#include "kit/widgets/ListBox.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "shared/win/KSteam.h"
#include "base/win/UniqueHandle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using namespace Lumivo;
using Json = nlohmann::json;
using RecorderFixture::Event;

constexpr std::uint64_t kDownloading = 5000000001; // subscribed, never installed
constexpr std::uint64_t kOther = 5000000002;
constexpr int kWaitMs = 10000;

std::string Built(const wchar_t* relative) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(relative, MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

bool Copy(const std::string& from, const std::string& to) {
    return FileIO::CreateDirectoryTree(to.substr(0, to.find_last_of('\\'))) &&
           CopyFileW(Win::toWide(from).c_str(), Win::toWide(to).c_str(), FALSE);
}

// A Steam where the first item is subscribed and stays downloading; the helper fills the cache of
// this app id.
Json World(std::uint32_t appId) {
    Json items = Json::array();
    for (std::uint64_t id : {kDownloading, kOther})
        items.push_back({{"id", id}, {"title", "Item " + std::to_string(id - kDownloading + 1)},
                         {"tags", "LiveWallpaper"}, {"timeUpdated", 1709251200 - (id - kDownloading) * 60}});
    return {{"steamRunning", true},   {"appId", appId},         {"personaName", "Tester"},
            {"items", items},         {"subscribed", {kDownloading}}, {"installAfterPumps", 1000000}};
}

class ManagerHelperReportsTest : public ManagerWindowTest {
protected:
    void SetUp() override {
        saved = {uCfg::ResPath, uCfg::ThemesPath, KPath::TempPath};
        uCfg::ResPath = program + "Res\\";
        uCfg::ThemesPath = program + "Themes\\";
        KPath::TempPath = KPath::GetTempDir();
        ASSERT_TRUE(FileIO::CreateDirectoryTree(uCfg::ThemesPath));
        ASSERT_TRUE(Copy(Built(L"fixtures\\tollmark\\Tollmark.exe"), helperFolder() + "Tollmark.exe"));
        ASSERT_TRUE(Copy(Built(L"fixtures\\fakesteam\\libSteamWrapper.dll"), program + "libSteamWrapper.dll"));
        ASSERT_TRUE(FileIO::WriteBytesAtomic(program + "fake_steam_world.json", World(appId).dump()));
        KSteam::Unit().libraryFolder = program;
    }
    void TearDown() override {
        endRun();
        uCfg::ResPath = saved[0];
        uCfg::ThemesPath = saved[1];
        KPath::TempPath = saved[2];
    }

    std::string helperFolder() const { return uCfg::ResPath + "Tools\\Steam\\"; }
    std::string cache() const {
        return KPath::GetTempDir() + "SteamWorkshopPreviewCache\\" + std::to_string(appId) + "\\";
    }
    std::vector<Json> helperLog(const RecorderFixture::Match& match) {
        return RecorderFixture::WaitForEvents({helperFolder() + "fixture-log"}, match, 0, 0);
    }
    // Pumps this thread's messages meanwhile: the helper's reports wait for the manager's window.
    std::vector<Json> waitForHelper(const RecorderFixture::Match& match) {
        dispatcher.yieldUntil([&] { return !helperLog(match).empty(); }, kWaitMs);
        return helperLog(match);
    }
    static RecorderFixture::Match Sent(std::string_view text) {
        return [text = std::string(text)](const Json& e) {
            return e.value("ev", "") == "send" && e.value("text", "") == text;
        };
    }

    // Opens the manager, which starts the helper with these settings.
    void startRun(const Json& helperSettings) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(helperFolder() + "Tollmark.fixture.json", helperSettings.dump()));
        manager = std::make_unique<ManagerWindow>(kit, engine());
        manager->open(ManagerTab::Installed);
        const auto start = waitForHelper(Event("start"));
        ASSERT_EQ(start.size(), 1u) << "the manager did not start the helper";
        helperPid = start[0].value("pid", 0u);
    }
    // Closes the manager, ends the helper and Steam, and forgets what the run left.
    void endRun() {
        manager.reset();
        if (helperPid != 0) {
            const Win::UniqueKernelHandle helper(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, helperPid));
            if (helper) {
                TerminateProcess(helper.get(), 1);
                WaitForSingleObject(helper.get(), 5000);
            }
            helperPid = 0;
        }
        KSteam::SteamShutdown();
        KSteam::Unit() = {};
        KSteam::Unit().libraryFolder = program;
        FileIO::RemoveTree(helperFolder() + "fixture-log");
        FileIO::RemoveTree(cache());
    }

    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const kit::ListBoxItem* item : List("lbox").items())
            titles.push_back(item->text());
        return titles;
    }
    kit::ListBox& List(std::string_view name) { return dynamic_cast<kit::ListBox&>(*Find(*manager, name)); }
    WorkshopCard* WsCard(std::uint64_t id) {
        for (kit::ListBoxItem* item : List("lboxWS").items())
            if (item->detail() == std::to_string(id))
                return static_cast<WorkshopCard*>(item);
        return nullptr;
    }
    static bool HasPicture(WorkshopCard& card) {
        return !dynamic_cast<uKdSimpleImage::TKdSimpleImage&>(*card.findStyleResource("img")).bitmap().isEmpty();
    }

    const std::string program = root.path() + "\\Program\\";
    const std::uint32_t appId = 990000 + GetCurrentProcessId() % 9000;
    std::array<std::string, 3> saved;
    std::unique_ptr<ManagerWindow> manager;
    DWORD helperPid = 0;
};

TEST_F(ManagerHelperReportsTest, TheHelpersNamesAndPreviewReportsArriveInEitherEncoding) {
    const struct {
        const char* name;
        bool utf8;
        ULONG_PTR dwData;
    } cases[] = {{"UTF-16", false, 0}, {"UTF-8", true, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper waits long enough for the lists to show before it writes anything.
        startRun({{"utf8", c.utf8}, {"detailDelayMs", 1500}, {"perPreviewMs", 1500}});
        const std::string byId = std::to_string(kDownloading);
        ASSERT_TRUE(dispatcher.yieldUntil(
            [&] {
                const auto titles = Titles();
                return std::find(titles.begin(), titles.end(), byId) != titles.end() && WsCard(kDownloading);
            },
            kWaitMs))
            << "the lists never showed the subscription and its Workshop card";
        ASSERT_TRUE(helperLog(Event("send")).empty()) << "the helper reported before the lists showed";
        EXPECT_FALSE(HasPicture(*WsCard(kDownloading)));

        // The names file: taken at the report, shown at the next listing (the helper's report of an
        // installed package, by WM_COPYDATA as well).
        const auto names = waitForHelper(Sent("WorkshopQueryItemDetialCompleted"));
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].value("dwData", ULONG_PTR{99}), c.dwData);
        EXPECT_TRUE(names[0].value("delivered", false));
        ASSERT_TRUE(SendFixtureControl("Tollmark", helperPid, "installed"));
        EXPECT_TRUE(dispatcher.yieldUntil(
            [&] {
                const auto titles = Titles();
                return std::find(titles.begin(), titles.end(), "Item 1") != titles.end();
            },
            kWaitMs))
            << "the downloading subscription kept its id for a title";

        // The preview: the card that said it was loading shows the picture the helper wrote.
        ASSERT_EQ(waitForHelper(Sent("PreviewDownloaded:" + byId)).size(), 1u);
        EXPECT_TRUE(dispatcher.yieldUntil([&] { return WsCard(kDownloading) && HasPicture(*WsCard(kDownloading)); },
                                           kWaitMs))
            << "the preview never reached the card";
        endRun();
    }
}

} // namespace
